// Every write of the terminal on the embedded engine meets a database that fails part-way: a
// statement refused (by a trigger of the test), the commit refused, the link lost between two
// statements, or a handle already closed. Each time the whole write is undone, the operator sees
// the write's own failure message, and a roll that was not saved gets no label.

#include "HandleFaults.h"
#include "MainScreenFixture.h"
#include "PtyPair.h"
#include "RequirementGridTouch.h"
#include "RequirementLogData.h"
#include "RollSeed.h"
#include "platform/TouchGrid.h"
#include "screens/requirement_log/DateField.h"
#include "tst_fjfq0107_support.h"
#include "tst_rolls_panels_support.h"

#include <QSqlRecord>
#include <algorithm>

using namespace MainScreenTest;

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kSaveFailed = QStringLiteral("자료가 저장되지 않았습니다. 다시시도하여주십시오.     ") +
                            kCrLf2 + QStringLiteral("Could not be saved. Please try again.     ");
const QString kUpdateFailed = QStringLiteral("자료가 수정되지 않았습니다. 다시 수정하여주십시오.     ") +
                              kCrLf2 + QStringLiteral("Update error.     ");
const QString kDeleteFailed =
    QStringLiteral("자료를 삭제중 에러가 발생 했습니다.    ") + kCrLf2 + QStringLiteral("Delete error.    ");
const QString kCloseFailed = QStringLiteral("작업지시 종료가 실행되지 않았습니다.     ") + kCrLf2 +
                             QStringLiteral("Can not complete.     ");
const QString kMemoFailed =
    QStringLiteral("저장중 에러가 발생하여저장하지 못했습니다. 다시 저장하여 주십시오.");
// The memo save shows a refused begin or commit as a run-time error: its own text, this title.
const QString kRunTimeErrorTitle = QStringLiteral("자료 관리");
const QString kCommitRefused = QStringLiteral("The changes could not be saved and were rolled back: ");
const QString kNotOpen = QStringLiteral("The database connection is not open.");

// Every table a write of the terminal changes, itself or through the database's triggers.
const QStringList kWrittenTables = {
    QStringLiteral("MK_DAYMAKE"),          QStringLiteral("MK_DAYMAKE_MAIN"),
    QStringLiteral("KT_DAYMAKE_MAIN_SUM"), QStringLiteral("KT_ROLL_ORDER_MADE"),
    QStringLiteral("KT_LINE_MADE"),        QStringLiteral("MK_ROLL_ORDER"),
    QStringLiteral("MK_WS_STYLE")};

// What the database file holds in those tables, read through a connection of its own (so only
// what was committed counts), each table's rows sorted.
QStringList fileContents(const QString& path)
{
    static int n = 0;
    const QString name = QStringLiteral("write-faults-check-%1").arg(++n);
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            return {QStringLiteral("<cannot open>")};
        }
        for (const QString& table : kWrittenTables) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT * FROM ") + table)) {
                out << table + QStringLiteral(": <unreadable>");
                continue;
            }
            QStringList rows;
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i) {
                    cols << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
                }
                rows << cols.join(QLatin1Char('|'));
            }
            std::sort(rows.begin(), rows.end());
            out << table + QStringLiteral(": ") + rows.join(QStringLiteral(" / "));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

enum class Fault {
    // A statement refused: the detail is a TEMP trigger that raises.
    Refuse,
    CommitRefused,
    LinkLostAfterBegin,
    // The link lost once a write ran: detail "OP TABLE n", the n-th row of OP on TABLE.
    LinkLostAfterWrite,
    HandleClosed,
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class TstWriteFaults : public QObject
{
    Q_OBJECT

private slots:
    void faultUndoesTheWholeWrite_data();
    void faultUndoesTheWholeWrite();
};

void TstWriteFaults::faultUndoesTheWholeWrite_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("title");
    // The message, or (ending in "…") the start of a run-time error's text.
    QTest::addColumn<QString>("text");

    const auto refuse = [](const QString& when, const QString& table, const QString& condition = {}) {
        return QStringLiteral("CREATE TEMP TRIGGER fault_refuse BEFORE %1 ON main.%2 %3 "
                              "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
            .arg(when, table, condition);
    };

    // Saving a roll: one insert, which the database's triggers carry into the summaries.
    const QString save = QStringLiteral("save");
    QTest::newRow("save: insert refused")
        << save << Fault::Refuse << refuse("INSERT", "MK_DAYMAKE") << "Save" << kSaveFailed;
    QTest::newRow("save: summary write inside the insert refused")
        << save << Fault::Refuse << refuse("INSERT", "MK_DAYMAKE_MAIN") << "Save" << kSaveFailed;
    QTest::newRow("save: commit refused")
        << save << Fault::CommitRefused << QString() << "Save" << kSaveFailed;
    QTest::newRow("save: link lost before the insert")
        << save << Fault::LinkLostAfterBegin << QString() << "Save" << kSaveFailed;
    QTest::newRow("save: link lost before the commit")
        << save << Fault::LinkLostAfterWrite << "INSERT MK_DAYMAKE 1"
        << "Save" << kSaveFailed;
    QTest::newRow("save: handle closed") << save << Fault::HandleClosed << QString() << "Save" << kSaveFailed;

    // Correcting a roll: the roll, then its work order.
    const QString modify = QStringLiteral("modify");
    QTest::newRow("modify: first statement refused")
        << modify << Fault::Refuse << refuse("UPDATE", "MK_DAYMAKE") << "Update" << kUpdateFailed;
    QTest::newRow("modify: second (last) statement refused")
        << modify << Fault::Refuse << refuse("UPDATE", "MK_ROLL_ORDER") << "Update" << kUpdateFailed;
    QTest::newRow("modify: commit refused")
        << modify << Fault::CommitRefused << QString() << "Update" << kUpdateFailed;
    QTest::newRow("modify: link lost before the first statement")
        << modify << Fault::LinkLostAfterBegin << QString() << "Update" << kUpdateFailed;
    QTest::newRow("modify: link lost between the two statements")
        << modify << Fault::LinkLostAfterWrite << "UPDATE MK_DAYMAKE 1"
        << "Update" << kUpdateFailed;
    QTest::newRow("modify: link lost before the commit")
        << modify << Fault::LinkLostAfterWrite << "UPDATE MK_ROLL_ORDER 1"
        << "Update" << kUpdateFailed;
    QTest::newRow("modify: handle closed")
        << modify << Fault::HandleClosed << QString() << "Update" << kUpdateFailed;

    // Deleting a roll: one delete, carried into the summaries.
    const QString del = QStringLiteral("delete");
    QTest::newRow("delete: delete refused")
        << del << Fault::Refuse << refuse("DELETE", "MK_DAYMAKE") << "Delete" << kDeleteFailed;
    QTest::newRow("delete: summary write inside the delete refused")
        << del << Fault::Refuse << refuse("DELETE", "MK_DAYMAKE_MAIN") << "Delete" << kDeleteFailed;
    QTest::newRow("delete: commit refused")
        << del << Fault::CommitRefused << QString() << "Delete" << kDeleteFailed;
    QTest::newRow("delete: link lost before the delete")
        << del << Fault::LinkLostAfterBegin << QString() << "Delete" << kDeleteFailed;
    QTest::newRow("delete: link lost before the commit")
        << del << Fault::LinkLostAfterWrite << "DELETE MK_DAYMAKE 1"
        << "Delete" << kDeleteFailed;
    QTest::newRow("delete: handle closed")
        << del << Fault::HandleClosed << QString() << "Delete" << kDeleteFailed;

    // Closing a work order: one update.
    const QString close = QStringLiteral("close");
    QTest::newRow("close: update refused")
        << close << Fault::Refuse << refuse("UPDATE", "MK_ROLL_ORDER") << "Warning" << kCloseFailed;
    QTest::newRow("close: commit refused")
        << close << Fault::CommitRefused << QString() << "Warning" << kCloseFailed;
    QTest::newRow("close: link lost before the update")
        << close << Fault::LinkLostAfterBegin << QString() << "Warning" << kCloseFailed;
    QTest::newRow("close: link lost before the commit")
        << close << Fault::LinkLostAfterWrite << "UPDATE MK_ROLL_ORDER 1"
        << "Warning" << kCloseFailed;
    QTest::newRow("close: handle closed")
        << close << Fault::HandleClosed << QString() << "Warning" << kCloseFailed;

    // The memos of three requirement lines: one update each.
    const QString memo = QStringLiteral("memo");
    for (const auto& [which, po] :
         {std::pair{"first", "PO-1"}, std::pair{"second", "PO-2"}, std::pair{"last", "PO-3"}}) {
        QTest::newRow(qPrintable(QStringLiteral("memo: %1 statement refused").arg(QLatin1String(which))))
            << memo << Fault::Refuse
            << refuse("UPDATE", "MK_WS_STYLE", QStringLiteral("WHEN NEW.PO_NO = '%1'").arg(QLatin1String(po)))
            << "저장실패" << kMemoFailed;
    }
    QTest::newRow("memo: commit refused") << memo << Fault::CommitRefused << QString() << kRunTimeErrorTitle
                                          << kCommitRefused + QStringLiteral("…");
    QTest::newRow("memo: link lost before the first statement")
        << memo << Fault::LinkLostAfterBegin << QString() << "저장실패" << kMemoFailed;
    QTest::newRow("memo: link lost between the first and second statements")
        << memo << Fault::LinkLostAfterWrite << "UPDATE MK_WS_STYLE 1"
        << "저장실패" << kMemoFailed;
    QTest::newRow("memo: link lost before the commit")
        << memo << Fault::LinkLostAfterWrite << "UPDATE MK_WS_STYLE 3" << kRunTimeErrorTitle
        << kCommitRefused + QStringLiteral("…");
    QTest::newRow("memo: handle closed")
        << memo << Fault::HandleClosed << QString() << kRunTimeErrorTitle << kNotOpen;
}

namespace {

// Machine M01 (BTN_HO_1 of department 1) with its ordinary and sample order lines for the day
// shift of 2024/03/07, three passed lots, and (withRoll) one saved roll R1 of the first line.
bool seedRolls(MainScreen& t, bool withRoll)
{
    return RollSeed::base(t.fx) && RollSeed::order(t.fx, QStringLiteral("M01"), 1, "2024/03/07", "D") &&
           RollSeed::order(t.fx, QStringLiteral("M01"), 2, "2024/03/07", "D") &&
           t.fx.exec(QStringLiteral("UPDATE MK_DAY_ORDER SET RPM = 25")) && RollSeed::lots(t.fx, 3) &&
           (!withRoll || RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "R1", "L02", 15.5));
}

} // namespace

void TstWriteFaults::faultUndoesTheWholeWrite()
{
    QFETCH(QString, path);
    QFETCH(Fault, fault);
    QFETCH(QString, detail);
    QFETCH(QString, title);
    QFETCH(QString, text);

    Pty pty;
    QVERIFY(pty.ok());
    std::unique_ptr<MainScreen> t;
    std::unique_ptr<Fjfq0107Test::Screen> log;
    DbTestFixture* fx = nullptr;

    // --- up to the touch that writes ---
    std::function<void()> write;
    if (path == QStringLiteral("memo")) {
        log = std::make_unique<Fjfq0107Test::Screen>();
        QVERIFY(log->ok());
        fx = &log->fx;
        for (const char* po : {"PO-1", "PO-2", "PO-3"}) {
            RequirementLogData::Line l;
            l.po = QString::fromLatin1(po);
            l.styleNo = QStringLiteral("ST-") + l.po;
            l.memo = QStringLiteral("old");
            QVERIFY(log->addLine(l));
        }
        log->bar()->NOWDate()->setText(QStringLiteral("2024/05/31"));
        log->log->Data_Query();
        QCOMPARE(log->shape(), QStringLiteral("D 계 소계 D 계 소계 D 계 소계 합계"));
        RequirementGridTouch::editMessage(log->grid(), 1, QStringLiteral("첫째"));
        RequirementGridTouch::editMessage(log->grid(), 4, QStringLiteral("둘째"));
        RequirementGridTouch::editMessage(log->grid(), 7, QStringLiteral("셋째"));
        QCOMPARE(log->grid()->memoSavePlan().rows().size(), 3);
        write = [&] { log->log->Data_Save(); };
    } else {
        t = std::make_unique<MainScreen>(dayShift(), true, pty.path(), kBoardAddress);
        QVERIFY2(t->ok(), qPrintable(t->fx.error()));
        fx = &t->fx;
        t->recordLabels();
        QVERIFY(seedRolls(*t, path == QStringLiteral("modify") || path == QStringLiteral("delete")));
        t->chooseMachine(1, 1);
        if (path == QStringLiteral("save")) {
            t->click(QStringLiteral("BTNORD_1"));
            QCOMPARE(t->shownPanel(), QStringLiteral("SP4"));
            QTest::mouseClick(t->rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")),
                              Qt::LeftButton);
            t->typeKeys(QStringLiteral("130"));
            QVERIFY(pty.send("  12.31kg\r\n"));
            QTRY_COMPARE(t->rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
                         QStringLiteral("12.31kg"));
            write = [&] { t->click(QStringLiteral("BTNSAVE")); };
        } else if (path == QStringLiteral("close")) {
            QCOMPARE(t->visiblePanels(), (QStringList{"1", "2"}));
            write = [&] {
                MessageBox::setNextAnswer(MessageBox::Yes);
                t->click(QStringLiteral("BTNEND_1"));
            };
        } else {
            t->click(QStringLiteral("BTNSNOW"));
            QVERIFY(touchCell(t->find<TouchGrid>(QStringLiteral("SS1")), 1, 1));
            QCOMPARE(t->shownPanel(), QStringLiteral("SP4"));
            QTest::mouseClick(t->rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")),
                              Qt::LeftButton);
            t->typeKeys(QStringLiteral("555"));
            write = [&] {
                MessageBox::setNextAnswer(MessageBox::Yes);
                t->click(path == QStringLiteral("modify") ? QStringLiteral("BTNMOD")
                                                          : QStringLiteral("BTNDEL"));
            };
        }
    }
    const QStringList before = fileContents(fx->databasePath());
    QVERIFY(before.join(QString()).contains(QStringLiteral("|")));
    MessageBox::clear();

    // --- the fault, then the touch ---
    HandleFaults faults(fx->connection()->database());
    QVERIFY(faults.ok());
    switch (fault) {
    case Fault::Refuse:
        QVERIFY(fx->exec(detail));
        break;
    case Fault::CommitRefused:
        faults.refuseCommit();
        break;
    case Fault::LinkLostAfterBegin:
        faults.dropAfterBegin();
        break;
    case Fault::LinkLostAfterWrite: {
        const QStringList parts = detail.split(QLatin1Char(' '));
        QVERIFY(faults.dropAfterWrite(parts[0], parts[1], parts[2].toInt()));
        break;
    }
    case Fault::HandleClosed:
        faults.close();
        break;
    }
    write();

    // --- what the operator sees ---
    auto records = MessageBox::takeRecords();
    if (path == QStringLiteral("modify") || path == QStringLiteral("delete") ||
        path == QStringLiteral("close")) {
        // The question came first.
        QVERIFY(!records.isEmpty());
        QCOMPARE(records.takeFirst().buttons, MessageBox::YesNo);
    }
    // A lost link leaves the rollback unconfirmed: the connection is closed as lost, and a write of
    // the terminal then ends the program with that reason (the others at the next clock read).
    const bool lost = fault == Fault::LinkLostAfterBegin || fault == Fault::LinkLostAfterWrite;
    QCOMPARE(fx->connection()->lost(), lost);
    const bool ends = lost && t && path != QStringLiteral("close");
    if (ends) {
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1].title, kRunTimeErrorTitle);
        QVERIFY2(records[1].text.startsWith(QStringLiteral("The connection to the database was closed: ")),
                 qPrintable(records[1].text));
        records.removeLast();
    }
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, title);
    if (text.endsWith(QStringLiteral("…"))) {
        QVERIFY2(records[0].text.startsWith(text.chopped(1)), qPrintable(records[0].text));
    } else {
        QCOMPARE(records[0].text, text);
    }
    if (fault == Fault::LinkLostAfterBegin || fault == Fault::LinkLostAfterWrite) {
        QVERIFY(faults.dropped());
    }
    if (t) {
        // No label for a roll that was not saved; the program goes on unless it ended for the link.
        QVERIFY(t->labels.printed.isEmpty());
        QCOMPARE(t->quits, ends ? QList<int>{1} : QList<int>());
    }
    if (t && !ends) {
        // The screen where the operator can go on.
        const QString panel = path == QStringLiteral("save")    ? QStringLiteral("SP1")
                              : path == QStringLiteral("close") ? QStringLiteral("SP3")
                                                                : QStringLiteral("SP4");
        QCOMPARE(t->shownPanel(), panel);
        if (path == QStringLiteral("modify") || path == QStringLiteral("delete")) {
            QCOMPARE(t->rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(),
                     QStringLiteral("555"));
        }
        if (path == QStringLiteral("close")) {
            QCOMPARE(t->visiblePanels(), (QStringList{"1", "2"}));
        }
    }

    // --- nothing half-written ---
    // The program takes its transaction as over, and (short of a lost link, which leaves it to
    // the handle's end) the engine has undone it already.
    QVERIFY(!fx->connection()->inTransaction());
    if (fault == Fault::Refuse || fault == Fault::CommitRefused) {
        QVERIFY(!faults.inTransaction());
    }
    faults.close();
    QCOMPARE(fileContents(fx->databasePath()), before);
}

QTEST_MAIN(TstWriteFaults)
#include "tst_write_faults.moc"

// Every write of the terminal on the sqlserver engine, over the real FreeTDS and Qt ODBC drivers,
// against the TDS server on loopback, which refuses the first, second or last statement of the
// write or its commit, or drops the connection before, between or after the statements. The
// server reports what it would have kept: no statement of a failed write, and the operator sees
// the write's own failure message; a roll that was not saved gets no label.

#include "../gui/MainScreenFixture.h"
#include "PeerConnection.h"
#include "PtyPair.h"
#include "TdsMillRows.h"
#include "TdsPeer.h"
#include "TdsRoad.h"

#include "config/DeploymentSettings.h"
#include "core/devices/LabelComponent.h"
#include "db/DbConnection.h"
#include "db/DbConnector.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/TouchGrid.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/requirement_log/FJFQ0107.h"
#include "screens/requirement_log/RequirementGrid.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

using namespace TdsMillRows;
using namespace Expected;

const QString kMemoFailed =
    QStringLiteral("저장중 에러가 발생하여저장하지 못했습니다. 다시 저장하여 주십시오.");
const QString kMemoSaved = QStringLiteral("자료를 저장하였습니다.");
// Start of the run-time error's text; the rows that expect it append "…", so only this prefix is
// compared.
const QString kCommitRefused = QStringLiteral("The changes could not be saved and were rolled back: ");

// The write statements of each path, by a piece of their text.
class RecordingLabel : public LabelComponent
{
public:
    // One entry per finished label, holding the items last set before finish.
    QList<LabelItems> printed;
    void setItems(const LabelItems& items) override { m_items = items; }
    void print() override {}
    // A label counts as printed only at finish, with the items from the last setItems call.
    void finish() override { printed.append(m_items); }

private:
    LabelItems m_items;
};

} // namespace

// One data-driven test covers all five write paths, each with every fault and without one.
class TstTdsWriteFaults : public QObject
{
    Q_OBJECT

private slots:
    void faultKeepsNothingOfTheWrite_data();
    void faultKeepsNothingOfTheWrite();
};

void TstTdsWriteFaults::faultKeepsNothingOfTheWrite_data()
{
    // One of save, modify, delete, close or memo, choosing both the setup and the touch that
    // writes.
    QTest::addColumn<QString>("path");
    // Rules for the server, added after the ordinary answers; none: the write succeeds.
    QTest::addColumn<QJsonArray>("rules");
    QTest::addColumn<QString>("title");
    // The message (empty title: none), or (ending in "…") the start of a run-time error's text.
    QTest::addColumn<QString>("text");
    // The link is lost, so the rollback cannot be confirmed and the connection counts as lost; a
    // write of the terminal then ends the program with the lost connection's message after its own
    // (the others at the next clock read).
    QTest::addColumn<bool>("lost");

    // The error returned for a refused statement: number 547 with its constraint message.
    const QJsonObject refused{{"number", 547}, {"message", "The statement conflicted with a constraint."}};
    // Refuses the nth statement containing piece; for memo, n of 1, 2 or 3 picks which of its
    // three updates fails.
    const auto refuseNth = [&](const QString& piece, int n) {
        return QJsonArray{QJsonObject{{"contains", piece}, {"nth", n}, {"error", refused}}};
    };
    // Drops the connection as soon as a statement containing piece arrives, so that statement
    // never runs.
    const auto dropOn = [](const QString& piece) {
        return QJsonArray{QJsonObject{{"contains", piece}, {"drop", true}}};
    };
    // Runs the nth such statement with one changed row and then drops, so the statement ran but no
    // commit can follow.
    const auto dropAfterNth = [](const QString& piece, int n) {
        return QJsonArray{
            QJsonObject{{"contains", piece}, {"nth", n}, {"rowcount", 1}, {"drop_after", true}}};
    };
    // Only the first commit is refused, so later commits in the same row are answered as usual.
    const QJsonArray commitRefused{QJsonObject{{"sql", "COMMIT TRANSACTION"},
                                               {"times", 1},
                                               {"error", QJsonObject{{"number", 3902}, {"message", "no"}}}}};
    // With no times limit, every commit that arrives drops the link.
    const QJsonArray dropOnCommit{QJsonObject{{"sql", "COMMIT TRANSACTION"}, {"drop", true}}};

    const QString save = QStringLiteral("save");
    // A successful save shows no message at all, hence the empty title.
    QTest::newRow("save: without a fault") << save << QJsonArray() << QString() << QString() << false;
    QTest::newRow("save: insert refused")
        << save << refuseNth(kInsertRoll, 1) << "Save" << kSaveFailed << false;
    QTest::newRow("save: commit refused") << save << commitRefused << "Save" << kSaveFailed << false;
    QTest::newRow("save: connection lost before the insert")
        << save << dropOn(kInsertRoll) << "Save" << kSaveFailed << true;
    QTest::newRow("save: connection lost after the insert")
        << save << dropAfterNth(kInsertRoll, 1) << "Save" << kSaveFailed << true;
    QTest::newRow("save: connection lost at the commit")
        << save << dropOnCommit << "Save" << kSaveFailed << true;

    const QString modify = QStringLiteral("modify");
    QTest::newRow("modify: without a fault") << modify << QJsonArray() << "Update" << kUpdateDone << false;
    QTest::newRow("modify: first statement refused")
        << modify << refuseNth(kUpdateRoll, 1) << "Update" << kUpdateFailed << false;
    // Modify sends the roll update and then the order update; refusing the order update fails the
    // write at its last statement.
    QTest::newRow("modify: second (last) statement refused")
        << modify << refuseNth(kUpdateOrder, 1) << "Update" << kUpdateFailed << false;
    QTest::newRow("modify: commit refused") << modify << commitRefused << "Update" << kUpdateFailed << false;
    QTest::newRow("modify: connection lost before the first statement")
        << modify << dropOn(kUpdateRoll) << "Update" << kUpdateFailed << true;
    QTest::newRow("modify: connection lost between the two statements")
        << modify << dropAfterNth(kUpdateRoll, 1) << "Update" << kUpdateFailed << true;
    QTest::newRow("modify: connection lost after the last statement")
        << modify << dropAfterNth(kUpdateOrder, 1) << "Update" << kUpdateFailed << true;
    QTest::newRow("modify: connection lost at the commit")
        << modify << dropOnCommit << "Update" << kUpdateFailed << true;

    const QString del = QStringLiteral("delete");
    QTest::newRow("delete: without a fault") << del << QJsonArray() << "Delete" << kDeleteDone << false;
    QTest::newRow("delete: delete refused")
        << del << refuseNth(kDeleteRoll, 1) << "Delete" << kDeleteFailed << false;
    QTest::newRow("delete: commit refused") << del << commitRefused << "Delete" << kDeleteFailed << false;
    QTest::newRow("delete: connection lost before the delete")
        << del << dropOn(kDeleteRoll) << "Delete" << kDeleteFailed << true;
    QTest::newRow("delete: connection lost after the delete")
        << del << dropAfterNth(kDeleteRoll, 1) << "Delete" << kDeleteFailed << true;
    QTest::newRow("delete: connection lost at the commit")
        << del << dropOnCommit << "Delete" << kDeleteFailed << true;

    const QString close = QStringLiteral("close");
    // A successful close shows nothing beyond its question, which the test removes before
    // checking.
    QTest::newRow("close: without a fault") << close << QJsonArray() << QString() << QString() << false;
    QTest::newRow("close: update refused")
        << close << refuseNth(kUpdateOrder, 1) << "Warning" << kCloseFailed << false;
    QTest::newRow("close: commit refused") << close << commitRefused << "Warning" << kCloseFailed << false;
    QTest::newRow("close: connection lost before the update")
        << close << dropOn(kUpdateOrder) << "Warning" << kCloseFailed << true;
    QTest::newRow("close: connection lost after the update")
        << close << dropAfterNth(kUpdateOrder, 1) << "Warning" << kCloseFailed << true;
    QTest::newRow("close: connection lost at the commit")
        << close << dropOnCommit << "Warning" << kCloseFailed << true;

    const QString memo = QStringLiteral("memo");
    QTest::newRow("memo: without a fault") << memo << QJsonArray() << "저장완료" << kMemoSaved << false;
    QTest::newRow("memo: first statement refused")
        << memo << refuseNth(kUpdateMemo, 1) << "저장실패" << kMemoFailed << false;
    QTest::newRow("memo: second statement refused")
        << memo << refuseNth(kUpdateMemo, 2) << "저장실패" << kMemoFailed << false;
    QTest::newRow("memo: last statement refused")
        << memo << refuseNth(kUpdateMemo, 3) << "저장실패" << kMemoFailed << false;
    // A refused commit fails the memo save with a run-time error under another title, not with the
    // memo's own failure text.
    QTest::newRow("memo: commit refused")
        << memo << commitRefused << "자료 관리" << kCommitRefused + "…" << false;
    QTest::newRow("memo: connection lost before the first statement")
        << memo << dropOn(kUpdateMemo) << "저장실패" << kMemoFailed << true;
    QTest::newRow("memo: connection lost between the first and second statements")
        << memo << dropAfterNth(kUpdateMemo, 1) << "저장실패" << kMemoFailed << true;
    // All three updates ran before the drop, so the failure surfaces at the commit, as when the
    // commit is refused, but with the link lost.
    QTest::newRow("memo: connection lost after the last statement")
        << memo << dropAfterNth(kUpdateMemo, 3) << "자료 관리" << kCommitRefused + "…" << true;
    QTest::newRow("memo: connection lost at the commit")
        << memo << dropOnCommit << "자료 관리" << kCommitRefused + "…" << true;
}

void TstTdsWriteFaults::faultKeepsNothingOfTheWrite()
{
    QFETCH(QString, path);
    QFETCH(QJsonArray, rules);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, lost);
    // Rows in which a second message, the lost connection's, is expected after the write's own.
    const bool ends = lost && (path == QStringLiteral("save") || path == QStringLiteral("modify") ||
                               path == QStringLiteral("delete"));
    // Messages are recorded instead of shown; clear drops records left by an earlier row.
    MessageBox::setTestMode(true);
    MessageBox::clear();

    // --- the server's ordinary answers ---
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    // The ordinary answers go in before the connection and the fault rules only after the setup,
    // so the setup never meets a fault.
    QVERIFY(answerTheRoad(peer));
    const auto connector = PeerConnection::connect(peer);
    QVERIFY(connector);

    // --- up to the touch that writes ---
    Pty pty;
    QVERIFY(pty.ok());
    RecordingLabel labels;
    MainScreenTest::ProgramScreen frm;
    std::unique_ptr<FJFQ0107> log;
    std::function<void()> write;
    // Fails with the button's name when it is missing or hidden, so a row stops at the step that
    // went wrong.
    const auto click = [&frm](const QString& name) {
        auto* b = frm->findChild<QAbstractButton*>(name);
        QVERIFY2(b && b->isVisible(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    };
    if (path == QStringLiteral("memo")) {
        // The memo path runs on the requirement log screen with no main screen; the helper can
        // fail inside, so the test returns at once when it has.
        TdsRoad::openLogWithThreeMemos(log, connector->Connection());
        if (QTest::currentTestFailed())
            return;
        // Three memo rows pending, so the memo write sends three update statements.
        QCOMPARE(log->findChild<RequirementGrid*>(QStringLiteral("SS"))->memoSavePlan().rows().size(), 3);
        write = [&] { log->Data_Save(); };
    } else {
        DeploymentSettings settings;
        settings.fullScreen = false;
        // An address that may close orders.
        settings.localAddress = QStringLiteral("192.168.0.21");
        settings.scaleDevice = pty.path();
        // The recording label is passed in, so finished labels can be counted at the end.
        frm = MainScreenTest::drivenMainScreen(connector->Connection(), settings, &labels);
        frm->show();
        frm->activateWindow();
        // The window must be active before the clicks reach its buttons.
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        // Department 1, then machine 1, brings up that machine's orders.
        click(QStringLiteral("BTN_S_1"));
        click(QStringLiteral("BTN_HO_1"));
        QVERIFY(MessageBox::takeRecords().isEmpty());
        auto* entry = frm->findChild<RollEntryPanel*>(QStringLiteral("SP4_IN"));
        if (path == QStringLiteral("save")) {
            // Taking order 1 opens the roll entry panel with the order's roll number.
            click(QStringLiteral("BTNORD_1"));
            QCOMPARE(entry->findChild<QLabel*>(QStringLiteral("LBLROLL_NO"))->text(),
                     QStringLiteral("K05-24030701"));
            QTest::mouseClick(entry->findChild<QLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
            click(QStringLiteral("BTN_NUM_1"));
            click(QStringLiteral("BTN_NUM_3"));
            // The reading arrives through the event loop, so QTRY waits until the weight label
            // shows it.
            QVERIFY(pty.send("  12.31kg\r\n"));
            QTRY_COMPARE(entry->findChild<QLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
                         QStringLiteral("12.31kg"));
            write = [&] { click(QStringLiteral("BTNSAVE")); };
        } else if (path == QStringLiteral("close")) {
            // The close asks a question first; the answer is set before the click so the question
            // returns yes.
            write = [&] {
                MessageBox::setNextAnswer(MessageBox::Yes);
                click(QStringLiteral("BTNEND_2"));
            };
        } else {
            // Lists the saved rolls, chooses the first, and changes its count with key 5 before
            // modify or delete.
            click(QStringLiteral("BTNSNOW"));
            auto* list = frm->findChild<TouchGrid*>(QStringLiteral("SS1"));
            QVERIFY(list);
            QCOMPARE(list->text(1, 1), QStringLiteral("K05-24030701"));
            frm->terminal().rolls().chooseListedRoll(1);
            QTest::mouseClick(entry->findChild<QLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
            click(QStringLiteral("BTN_NUM_5"));
            write = [&] {
                MessageBox::setNextAnswer(MessageBox::Yes);
                click(path == QStringLiteral("modify") ? QStringLiteral("BTNMOD") : QStringLiteral("BTNDEL"));
            };
        }
        // The setup must raise no message, so the records checked after the write belong to the
        // write alone.
        QVERIFY(MessageBox::takeRecords().isEmpty());
    }
    // Events and kept statements are cleared, so everything checked afterwards comes from the
    // write.
    peer.clearEvents();

    // --- the fault, then the touch ---
    for (const QJsonValue& r : rules) {
        QVERIFY(peer.rule(r.toObject()));
    }
    write();

    auto records = MessageBox::takeRecords();
    // These three paths ask yes or no first; that question is taken off before the write's outcome
    // is checked.
    if (path == QStringLiteral("modify") || path == QStringLiteral("delete") ||
        path == QStringLiteral("close")) {
        QVERIFY(!records.isEmpty());
        QCOMPARE(records.takeFirst().buttons, MessageBox::YesNo);
    }
    if (ends) {
        // The write's own message, then the lost connection's, which is removed once checked.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1].title, QStringLiteral("자료 관리"));
        QVERIFY2(records[1].text.startsWith(QStringLiteral("The connection to the database was closed: ")),
                 qPrintable(records[1].text));
        records.removeLast();
    }
    // The connection counts as lost exactly in the rows that drop the link.
    QCOMPARE(connector->Connection()->lost(), lost);
    if (title.isEmpty()) {
        QCOMPARE(records.size(), 0);
    } else {
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].title, title);
        // A text ending in "…" holds only the start of a run-time error, compared as a prefix
        // without the final character.
        if (text.endsWith(QStringLiteral("…"))) {
            QVERIFY2(records[0].text.startsWith(text.chopped(1)), qPrintable(records[0].text));
        } else {
            QCOMPARE(records[0].text, text);
        }
    }

    // --- what the server kept ---
    const QString writePiece = path == QStringLiteral("save")     ? kInsertRoll
                               : path == QStringLiteral("modify") ? kUpdateRoll
                               : path == QStringLiteral("delete") ? kDeleteRoll
                               : path == QStringLiteral("close")  ? kUpdateOrder
                                                                  : kUpdateMemo;
    QStringList keptWrites;
    for (const QString& sql : peer.kept()) {
        if (sql.contains(writePiece) || sql.contains(kUpdateOrder)) {
            keptWrites << sql;
        }
    }
    // With any fault nothing of the write may be kept; without one, modify keeps 2 statements,
    // memo 3 and the others 1.
    const int expectedWrites = !rules.isEmpty()                   ? 0
                               : path == QStringLiteral("modify") ? 2
                               : path == QStringLiteral("memo")   ? 3
                                                                  : 1;
    QCOMPARE(keptWrites.size(), expectedWrites);
    if (!rules.isEmpty()) {
        // What the server had run of it was undone: rolled back, or left open on a closed link.
        int undone = 0;
        // Each rolled_back or abandoned event shows the server undid what it had run of the write.
        for (const QJsonObject& e : peer.events()) {
            const QString kind = e.value("event").toString();
            undone += kind == QStringLiteral("rolled_back") || kind == QStringLiteral("abandoned") ? 1 : 0;
        }
        QVERIFY(undone > 0);
        // The connection must not stay inside a transaction after a failed write.
        QVERIFY(!connector->Connection()->inTransaction());
    }
    if (path == QStringLiteral("save")) {
        // A label only for a saved roll: one without a fault, none with one.
        QCOMPARE(labels.printed.size(), rules.isEmpty() ? 1 : 0);
    }
}

QTEST_MAIN(TstTdsWriteFaults)
#include "tst_tds_write_faults.moc"

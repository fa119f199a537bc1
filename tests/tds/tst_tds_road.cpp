// The road of one shift on one connection, over the real FreeTDS and Qt ODBC drivers, against a
// server that behaves as SQL Server does: it keeps the production list's SET NOCOUNT ON for the
// session, a trigger on MK_DAYMAKE may send its own counts first, a listed roll's keys may be NULL,
// and it ends a transaction itself on a deadlock or an error under XACT_ABORT. Every write shows
// its own message and the server keeps it exactly once, or nothing of it.

#include "../gui/MainScreenFixture.h"
#include "../gui/RequirementGridTouch.h"
#include "PeerConnection.h"
#include "PtyPair.h"
#include "TdsMillRows.h"
#include "TdsPeer.h"

#include "platform/TouchGrid.h"
#include "screens/requirement_log/DateField.h"
#include "screens/requirement_log/FJFQ0107.h"
#include "screens/requirement_log/RequirementFilterBar.h"
#include "screens/requirement_log/RequirementGrid.h"

namespace {

using namespace TdsMillRows;

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
const QString kSaveFailed = QStringLiteral("자료가 저장되지 않았습니다. 다시시도하여주십시오.     ") +
                            kCrLf2 + QStringLiteral("Could not be saved. Please try again.     ");
const QString kUpdateFailed = QStringLiteral("자료가 수정되지 않았습니다. 다시 수정하여주십시오.     ") +
                              kCrLf2 + QStringLiteral("Update error.     ");
const QString kUpdateDone =
    QStringLiteral("자료를 수정하였습니다.     ") + kCrLf2 + QStringLiteral("Update complete ");
const QString kDeleteDone =
    QStringLiteral("자료를 삭제하였습니다.     ") + kCrLf2 + QStringLiteral("Delete complete.     ");
const QString kMemoSaved = QStringLiteral("자료를 저장하였습니다.");

class RecordingLabel : public LabelComponent
{
public:
    int finished = 0;
    void setItems(const LabelItems&) override {}
    void print() override {}
    void finish() override { ++finished; }
};

// The terminal on the sqlserver engine against the peer, its scale a pty.
class Road
{
public:
    // bodyGubun: the listed roll's BODY_GUBUN; xactAbort: the session's XACT_ABORT from the login.
    explicit Road(const QJsonValue& bodyGubun = QString(), bool xactAbort = false)
    {
        MessageBox::setTestMode(true);
        MessageBox::clear();
        if (!peer.ok() || !pty.ok() || !peer.sessionOptions(false, xactAbort) ||
            !answerTheRoad(peer, bodyGubun)) {
            return;
        }
        connector = PeerConnection::connect(peer);
        if (!connector) {
            return;
        }
        DeploymentSettings settings;
        settings.fullScreen = false;
        settings.localAddress = QStringLiteral("192.168.0.21"); // may close orders
        settings.scaleDevice = pty.path();
        frm = MainScreenTest::drivenMainScreen(connector->Connection(), settings, &labels);
        frm->show();
        frm->activateWindow();
        if (!QTest::qWaitForWindowActive(frm.get())) {
            frm.reset();
        }
    }
    ~Road() { MessageBox::clear(); }
    bool ok() const { return frm != nullptr; }

    void click(const QString& name)
    {
        auto* b = frm->findChild<QAbstractButton*>(name);
        QVERIFY2(b && b->isVisible(), qPrintable(name));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void chooseMachine()
    {
        // A chosen department's button stays hidden until another one is chosen.
        if (frm->findChild<QAbstractButton*>(QStringLiteral("BTN_S_1"))->isVisible()) {
            click(QStringLiteral("BTN_S_1"));
        }
        click(QStringLiteral("BTN_HO_1"));
    }
    RollEntryPanel* entry() { return frm->findChild<RollEntryPanel*>(QStringLiteral("SP4_IN")); }

    void save()
    {
        chooseMachine();
        click(QStringLiteral("BTNORD_1"));
        QTest::mouseClick(entry()->findChild<QLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
        click(QStringLiteral("BTN_NUM_1"));
        click(QStringLiteral("BTN_NUM_3"));
        QVERIFY(pty.send("  12.31kg\r\n"));
        QTRY_COMPARE(entry()->findChild<QLabel*>(QStringLiteral("LBLWEIGHT"))->text(),
                     QStringLiteral("12.31kg"));
        click(QStringLiteral("BTNSAVE"));
    }
    void openListedRoll()
    {
        chooseMachine();
        click(QStringLiteral("BTNSNOW"));
        auto* list = frm->findChild<TouchGrid*>(QStringLiteral("SS1"));
        QVERIFY(list);
        QCOMPARE(list->text(1, 1), QStringLiteral("K05-24030701"));
        frm->terminal().chooseListedRoll(1);
    }
    void correct()
    {
        openListedRoll();
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(entry()->findChild<QLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
        click(QStringLiteral("BTN_NUM_5"));
        MessageBox::setNextAnswer(MessageBox::Yes);
        click(QStringLiteral("BTNMOD"));
    }
    void remove()
    {
        openListedRoll();
        if (QTest::currentTestFailed())
            return;
        MessageBox::setNextAnswer(MessageBox::Yes);
        click(QStringLiteral("BTNDEL"));
    }
    void closeOrder()
    {
        chooseMachine();
        MessageBox::setNextAnswer(MessageBox::Yes);
        click(QStringLiteral("BTNEND_2"));
    }
    // The requirement log on the same connection: three messages typed, then saved.
    void saveMemos()
    {
        log = std::make_unique<FJFQ0107>(RequirementLog::opener(connector->Connection()));
        log->show();
        log->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(log.get()));
        log->filterBar()->NOWDate()->setText(QStringLiteral("2024/05/31"));
        log->Data_Query();
        QVERIFY(MessageBox::takeRecords().isEmpty());
        for (int row : {1, 4, 7}) {
            RequirementGridTouch::editMessage(log->findChild<RequirementGrid*>(QStringLiteral("SS")), row,
                                              QStringLiteral("new %1").arg(row));
            if (QTest::currentTestFailed())
                return;
        }
        log->Data_Save();
    }

    // The messages since the last call, questions left out.
    QStringList messages()
    {
        QStringList out;
        for (const MessageBox::Record& r : MessageBox::takeRecords()) {
            if (r.buttons != MessageBox::YesNo) {
                out << r.text;
            }
        }
        return out;
    }
    // Kept statements containing `piece`.
    int kept(const QString& piece)
    {
        int n = 0;
        for (const QString& sql : peer.kept()) {
            n += sql.contains(piece) ? 1 : 0;
        }
        return n;
    }
    bool serverHoldsAnOpenTransaction()
    {
        for (const QJsonObject& c : peer.connections()) {
            if (c.value(QLatin1String("open")).toBool()) {
                return true;
            }
        }
        return false;
    }

    TdsPeer peer;
    Pty pty;
    RecordingLabel labels;
    std::unique_ptr<DbConnector> connector;
    MainScreenTest::ProgramScreen frm;
    std::unique_ptr<FJFQ0107> log;
};

} // namespace

class TstTdsRoad : public QObject
{
    Q_OBJECT

private slots:
    void everyWriteKeptOnce_data();
    void everyWriteKeptOnce();
    void correctionOfARollWithNullKeys();
    void rollDeletedMeanwhileIsRefused();
    void serverEndsTheWrite_data();
    void serverEndsTheWrite();
};

void TstTdsRoad::everyWriteKeptOnce_data()
{
    // The trigger on MK_DAYMAKE: its statements' counts (none: no trigger), and whether they are sent.
    QTest::addColumn<QList<int>>("trigger");
    QTest::addColumn<bool>("counted");
    QTest::newRow("no trigger") << QList<int>{} << true;
    QTest::newRow("trigger counting 0 rows") << QList<int>{0} << true;
    QTest::newRow("trigger counting 1 row") << QList<int>{1} << true;
    QTest::newRow("trigger counting 2 rows") << QList<int>{2} << true;
    QTest::newRow("trigger of two statements") << QList<int>{2, 0} << true;
    QTest::newRow("trigger without counts") << QList<int>{2} << false;
}

// Save, production list, correction, deletion, save again, order close, memo save; the list's
// SET NOCOUNT ON stays on the server's session.
void TstTdsRoad::everyWriteKeptOnce()
{
    QFETCH(QList<int>, trigger);
    QFETCH(bool, counted);
    Road r;
    QVERIFY(r.ok());
    QVERIFY(r.peer.trigger(QStringLiteral("MK_DAYMAKE"), trigger, counted));

    r.save();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList());
    QCOMPARE(r.labels.finished, 1);
    r.correct();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList{kUpdateDone});
    r.remove();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList{kDeleteDone});
    r.save();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList());
    QCOMPARE(r.labels.finished, 2);
    r.closeOrder();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList());
    r.saveMemos();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList{kMemoSaved});

    QCOMPARE(r.kept(kInsertRoll), 2);
    QCOMPARE(r.kept(kUpdateRoll), 1);
    QCOMPARE(r.kept(kUpdateOrder), 2); // the correction's and the close
    QCOMPARE(r.kept(kDeleteRoll), 1);
    QCOMPARE(r.kept(kUpdateMemo), 3);
    QVERIFY(r.peer.rolledBack().isEmpty());
    QVERIFY(!r.serverHoldsAnOpenTransaction());
}

// The list gives BODY_GUBUN as NULL: the order update compares it with '' and matches no row on
// the server. The roll is still corrected, and the order row stays as it was.
void TstTdsRoad::correctionOfARollWithNullKeys()
{
    Road r{QJsonValue::Null};
    QVERIFY(r.ok());
    QVERIFY(r.peer.rule({{"regex", "UPDATE MK_ROLL_ORDER SET .* AND BODY_GUBUN = '' "}, {"rowcount", 0}}));
    r.correct();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList{kUpdateDone});
    QCOMPARE(r.kept(kUpdateRoll), 1);
    QVERIFY(r.peer.rolledBack().isEmpty());
    QVERIFY(!r.serverHoldsAnOpenTransaction());
}

// Another terminal deleted the roll between the list and the correction: the roll's update
// changes no row, and the correction is refused with nothing kept.
void TstTdsRoad::rollDeletedMeanwhileIsRefused()
{
    Road r;
    QVERIFY(r.ok());
    QVERIFY(r.peer.rule({{"contains", kUpdateRoll}, {"rowcount", 0}}));
    r.correct();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList{kUpdateFailed});
    QCOMPARE(r.kept(kUpdateRoll), 0);
    QCOMPARE(r.kept(kUpdateOrder), 0);
    QVERIFY(!r.serverHoldsAnOpenTransaction());
}

void TstTdsRoad::serverEndsTheWrite_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("xactAbort");
    QTest::addColumn<QJsonObject>("rule");
    QTest::addColumn<QString>("failure");

    const QJsonObject deadlock{{"number", 1205},
                               {"class", 13},
                               {"message",
                                "Transaction (Process ID 57) was deadlocked on lock resources with "
                                "another process and has been chosen as the deadlock victim. "
                                "Rerun the transaction."}};
    const QJsonObject duplicate{
        {"number", 2627},
        {"class", 14},
        {"message", "Violation of PRIMARY KEY constraint 'PK_MK_DAYMAKE'. Cannot insert duplicate key."}};
    const QJsonObject conflict{
        {"number", 547}, {"class", 16}, {"message", "The UPDATE statement conflicted."}};
    QTest::newRow("deadlock victim on the save's insert")
        << "save" << false << QJsonObject{{"contains", kInsertRoll}, {"error", deadlock}, {"times", 1}}
        << kSaveFailed;
    QTest::newRow("duplicate key on the save's insert")
        << "save" << false << QJsonObject{{"contains", kInsertRoll}, {"error", duplicate}, {"times", 1}}
        << kSaveFailed;
    QTest::newRow("error under XACT_ABORT on the correction's order update")
        << "correct" << true << QJsonObject{{"contains", kUpdateOrder}, {"error", conflict}, {"times", 1}}
        << kUpdateFailed;
}

// The operation's own failure message, nothing of it kept, no transaction left open; the next
// save is kept, once, in a transaction of its own.
void TstTdsRoad::serverEndsTheWrite()
{
    QFETCH(QString, path);
    QFETCH(bool, xactAbort);
    QFETCH(QJsonObject, rule);
    QFETCH(QString, failure);
    Road r{QString(), xactAbort};
    QVERIFY(r.ok());
    QVERIFY(r.peer.rule(rule));
    if (path == QStringLiteral("save")) {
        r.save();
    } else {
        r.correct();
    }
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList{failure});
    QCOMPARE(r.labels.finished, 0);
    QVERIFY(r.peer.kept().filter(QRegularExpression(QStringLiteral("INSERT|UPDATE|DELETE"))).isEmpty());
    QVERIFY(!r.serverHoldsAnOpenTransaction());
    QVERIFY(!r.connector->Connection()->inTransaction());

    if (path != QStringLiteral("save")) {
        r.click(QStringLiteral("BTNCAN")); // a refused correction stays on the roll
    }
    r.peer.clearEvents();
    r.save();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList());
    QCOMPARE(r.labels.finished, 1);
    QCOMPARE(r.kept(kInsertRoll), 1);
    for (const QJsonObject& e : r.peer.events(QStringLiteral("kept"))) {
        for (const QJsonValue& sql : e.value("statements").toArray()) {
            QVERIFY2(!sql.toString().contains(kInsertRoll) || !e.value("auto").toBool(),
                     "the save ran outside its transaction");
        }
    }
    QVERIFY(!r.serverHoldsAnOpenTransaction());
}

QTEST_MAIN(TstTdsRoad)
#include "tst_tds_road.moc"

// The real main screen and order board on the sqlserver engine, over the real FreeTDS and Qt ODBC
// drivers, against a TDS server on loopback: a statement past its time limit, a clock read that
// hangs, a server that drops the connection during a shift, and an order close that changes no row.

#include "PeerConnection.h"
#include "TdsPeer.h"

#include "../gui/MainScreenFixture.h"
#include "config/DeploymentSettings.h"
#include "core/terminal/Terminal.h"
#include "db/DbConnector.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "screens/board/MachineBoard.h"
#include "screens/main_screen/FRMFAC.h"

#include <QElapsedTimer>
#include <QtTest>
#include <memory>

namespace {

const QString kClock = QStringLiteral(" SELECT GETDATE() ");
// The operator texts, as the terminal must show them.
const QString kServerError =
    QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.     \r\n\r\n"
                   "Server not connected, please contact the administrator     ");
const QString kCloseFailed =
    QStringLiteral("작업지시 종료가 실행되지 않았습니다.     \r\n\r\nCan not complete.     ");

// One work-order row of 38 columns: an order with a shortfall, so its panel and end button show.
QJsonArray workOrderRow(int nameNo)
{
    QJsonArray row;
    for (int j = 1; j <= 38; ++j) {
        row.append(QStringLiteral("c%1").arg(j));
    }
    row[0] = QString::number(nameNo);
    row[1] = QStringLiteral("[ST-1] 면 스판 - 블랙");
    row[2] = QStringLiteral("100");    // 3 target kg
    row[4] = QStringLiteral("10");     // 5 made kg
    row[6] = QStringLiteral("M05");    // 7 MACH_CODE
    row[8] = QStringLiteral("0001");   // 9 COM_CODE
    row[10] = QString::number(nameNo); // 11 NAME_NO
    row[31] = QStringLiteral("0");     // 32 over-production
    row[33] = QStringLiteral("PO-1");  // 34 PO_NO
    row[34] = QStringLiteral("1");     // 35 WS_SERL
    row[35] = QString();               // 36 SMP_NO
    row[36] = QString();               // 37 BODY_GUBUN
    return row;
}

QJsonArray textColumns(int n)
{
    QJsonArray columns;
    for (int j = 1; j <= n; ++j) {
        columns.append(TdsPeer::column(QStringLiteral("C%1").arg(j)));
    }
    return columns;
}

// The main screen connected to the TDS server, its clock at 10:00 on 2024-03-07 (day shift), with
// department 1 holding machines K05 and K06 and machine K05 two orders.
class TerminalScreen
{
public:
    TerminalScreen()
    {
        MessageBox::setTestMode(true);
        MessageBox::clear();
        if (!peer.ok() ||
            !peer.rows(QStringLiteral("GETDATE"), {TdsPeer::column(QString(), QStringLiteral("datetime"))},
                       {QJsonArray{QStringLiteral("2024-03-07 10:00:00")}}) ||
            !peer.rows(QStringLiteral("From MK_MACHINE"), textColumns(2),
                       {QJsonArray{QStringLiteral("M05"), QStringLiteral("K05")},
                        QJsonArray{QStringLiteral("M06"), QStringLiteral("K06")}}) ||
            !peer.rows(QStringLiteral(" SELECT A.NAME_NO, "), textColumns(38),
                       {workOrderRow(1), workOrderRow(2)})) {
            return;
        }
        connector = PeerConnection::connect(peer, 2, 1);
        if (!connector) {
            return;
        }
        DeploymentSettings settings;
        settings.fullScreen = false;
        settings.localAddress = QStringLiteral("192.168.0.21");
        settings.scaleDevice = QStringLiteral("/nonexistent/knitterm-test-scale");
        frm = MainScreenTest::ProgramScreen(connector->Connection(), settings);
        frm->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        frm->setQuitHandler([this](int status) { quits.append(status); });
        frm->show();
        // The address is read at activation, which an offscreen show need not bring.
        frm->Form_Activate();
        QCOMPARE(frm->terminal().localAddress(), settings.localAddress);
        peer.clearEvents();
    }
    ~TerminalScreen() { MessageBox::clear(); }

    bool ok() const { return frm != nullptr; }

    void department(int i)
    {
        QTest::mouseClick(frm->findChild<ThreeDButton*>(QStringLiteral("BTN_S_%1").arg(i)), Qt::LeftButton);
    }
    void tick() { frm->Timer1_Timer(); }
    int visibleMachines() const
    {
        int n = 0;
        for (int i = 1; i <= MachineBoard::kMachineButtons; ++i) {
            n += frm->findChild<ThreeDButton*>(QStringLiteral("BTN_HO_%1").arg(i))->isVisible() ? 1 : 0;
        }
        return n;
    }
    int batchesWith(const QString& piece)
    {
        int n = 0;
        for (const QString& sql : peer.batches()) {
            n += sql.contains(piece) ? 1 : 0;
        }
        return n;
    }

    TdsPeer peer;
    std::unique_ptr<DbConnector> connector;
    MainScreenTest::ProgramScreen frm;
    QList<int> quits;
};

} // namespace

class TstTdsTerminal : public QObject
{
    Q_OBJECT

private slots:
    void touchPastTheTimeLimitShowsTheServerMessage();
    void clockReadThatHangsEndsTheProgram();
    void droppedConnectionDuringAShift_data();
    void droppedConnectionDuringAShift();
    void orderClose_data();
    void orderClose();
};

// The machine query waits on a lock: the touch fails at the limit with the board's own message,
// and the screen answers the next touch.
void TstTdsTerminal::touchPastTheTimeLimitShowsTheServerMessage()
{
    TerminalScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.peer.rule({{"contains", "From MK_MACHINE"}, {"delay", 5}, {"times", 1}}));

    QElapsedTimer timer;
    timer.start();
    t.department(1);
    QVERIFY2(timer.elapsed() < 2000 + 1000, qPrintable(QString::number(timer.elapsed())));
    auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, kServerError);
    QCOMPARE(records[0].title, QStringLiteral("Server Error"));
    QCOMPARE(records[0].icon, MessageBox::Critical);
    QCOMPARE(t.visibleMachines(), 0);
    QVERIFY(t.quits.isEmpty());

    // The same touch again once the screen is back (touches queued during the wait are dropped),
    // now answered in time; the clock goes on too.
    QTest::qWait(50);
    t.department(1);
    QVERIFY(MessageBox::takeRecords().isEmpty());
    QCOMPARE(t.visibleMachines(), 2);
    QCOMPARE(t.frm->findChild<ThreeDButton*>(QStringLiteral("BTN_HO_1"))->text(), QStringLiteral("K05"));
    t.tick();
    QVERIFY(MessageBox::records().isEmpty());
    QVERIFY(t.quits.isEmpty());
}

// A half-open link: the clock read gets no answer at all. The program ends with the read's
// error, within twice the clock limit (the driver waits as long again for its cancel).
void TstTdsTerminal::clockReadThatHangsEndsTheProgram()
{
    TerminalScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.peer.rule({{"sql", kClock}, {"hang", true}}));
    t.frm->findChild<QTimer*>(QStringLiteral("Timer1"))->start();

    QElapsedTimer timer;
    timer.start();
    t.tick();
    QVERIFY2(timer.elapsed() < 2 * 1000 + 1000, qPrintable(QString::number(timer.elapsed())));
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("자료 관리"));
    QCOMPARE(records[0].icon, MessageBox::Exclamation);
    QVERIFY2(records[0].text.contains(QStringLiteral("Timeout expired")), qPrintable(records[0].text));
    QCOMPARE(t.quits.size(), 1);
    QVERIFY(t.quits[0] != 0);
    QVERIFY(!t.frm->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    QVERIFY(!t.frm->isVisible());
}

void TstTdsTerminal::droppedConnectionDuringAShift_data()
{
    QTest::addColumn<QString>("next");
    QTest::newRow("clock tick") << "tick";
    QTest::newRow("department touch") << "department";
    QTest::newRow("machine touch") << "machine";
}

// The server goes away while the terminal runs: whatever comes next ends the program with the
// clock read's message at once, with nothing shown in between.
void TstTdsTerminal::droppedConnectionDuringAShift()
{
    QFETCH(QString, next);
    TerminalScreen t;
    QVERIFY(t.ok());
    t.department(1);
    QCOMPARE(t.visibleMachines(), 2);
    t.tick();
    QVERIFY(MessageBox::takeRecords().isEmpty());

    QVERIFY(t.peer.dropConnections());
    QVERIFY(t.peer.waitFor([](const QJsonObject& e) { return e.value("event") == "closed"; }));
    QElapsedTimer timer;
    timer.start();
    if (next == "tick") {
        t.tick();
    } else if (next == "department") {
        t.department(2);
    } else {
        t.frm->findChild<MachineBoard*>()->BTN_HO_Click(1);
    }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("자료 관리"));
    QVERIFY(!records[0].text.isEmpty());
    QCOMPARE(t.quits.size(), 1);
    QVERIFY(t.quits[0] != 0);
    QVERIFY(!t.frm->terminal().hasSession());
    // Later ticks or touches do nothing more.
    t.tick();
    QVERIFY(MessageBox::records().isEmpty());
    QCOMPARE(t.quits.size(), 1);
}

void TstTdsTerminal::orderClose_data()
{
    QTest::addColumn<int>("changed");
    QTest::newRow("no row changed") << 0;
    QTest::newRow("one row changed") << 1;
    // A session with NOCOUNT on: the close is not confirmed.
    QTest::newRow("no count given") << -1;
}

void TstTdsTerminal::orderClose()
{
    QFETCH(int, changed);
    TerminalScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.peer.rule(changed < 0
                            ? QJsonObject{{"contains", "UPDATE MK_ROLL_ORDER SET"}}
                            : QJsonObject{{"contains", "UPDATE MK_ROLL_ORDER SET"}, {"rowcount", changed}}));
    t.department(1);
    t.frm->findChild<MachineBoard*>()->BTN_HO_Click(1);
    QVERIFY(MessageBox::takeRecords().isEmpty());
    QCOMPARE(t.batchesWith(QStringLiteral(" SELECT A.NAME_NO, ")), 1);
    t.peer.clearEvents();

    MessageBox::setNextAnswer(MessageBox::Yes);
    t.frm->findChild<MachineBoard*>()->BTNEND_Click(2);
    const auto records = MessageBox::takeRecords();
    // The close's own requests: its update opens the transaction, which is then committed or not.
    const QStringList requests =
        t.peer.requests().filter(QRegularExpression(QStringLiteral("TRANSACTION|^tm")));
    QCOMPARE(t.batchesWith(QStringLiteral(" AND NAME_NO = 2 ")), 1);
    if (changed <= 0) {
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1].text, kCloseFailed);
        QCOMPARE(records[1].title, QStringLiteral("Warning"));
        QCOMPARE(records[1].icon, MessageBox::Exclamation);
        QCOMPARE(requests.size(), 2);
        QVERIFY2(requests[0].startsWith(QStringLiteral(
                     "batch: BEGIN TRANSACTION\nIF @@TRANCOUNT = 0 RETURN\n UPDATE MK_ROLL_ORDER SET")),
                 qPrintable(requests[0]));
        QCOMPARE(requests[1],
                 QStringLiteral("batch: IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION\nSELECT @@TRANCOUNT"));
        // The board stays as it was: no reload.
        QCOMPARE(t.batchesWith(QStringLiteral(" SELECT A.NAME_NO, ")), 0);
    } else {
        QCOMPARE(records.size(), 1); // the question only
        QCOMPARE(requests.size(), 2);
        QVERIFY2(requests[0].startsWith(QStringLiteral(
                     "batch: BEGIN TRANSACTION\nIF @@TRANCOUNT = 0 RETURN\n UPDATE MK_ROLL_ORDER SET")),
                 qPrintable(requests[0]));
        QCOMPARE(requests[1], QStringLiteral("batch: COMMIT TRANSACTION"));
        QCOMPARE(t.batchesWith(QStringLiteral(" SELECT A.NAME_NO, ")), 1);
    }
    QVERIFY(t.quits.isEmpty());
}

QTEST_MAIN(TstTdsTerminal)
#include "tst_tds_terminal.moc"

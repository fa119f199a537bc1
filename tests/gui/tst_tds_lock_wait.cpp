// The main screen on the sqlserver engine, over the real FreeTDS and Qt ODBC drivers, against a TDS
// server on loopback that answers a statement only after the time limit (a lock wait on the
// server): the touch ends at the limit with the board's message, and touches made while it waited
// are not delivered afterwards.

#include "TdsPeer.h"
#include "TouchTiming.h"

#include "app/TerminalProgram.h"
#include "config/DeploymentSettings.h"
#include "db/DbConnector.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "screens/board/MachineBoard.h"
#include "screens/main_screen/FRMFAC.h"

#include <QtTest>
#include <memory>

namespace {

const QString kServerError =
    QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.     \r\n\r\n"
                   "Server not connected, please contact the administrator     ");
constexpr int kStatementLimitS = 2;

QJsonArray textColumns(int n)
{
    QJsonArray columns;
    for (int j = 1; j <= n; ++j) {
        columns.append(TdsPeer::column(QStringLiteral("C%1").arg(j)));
    }
    return columns;
}

} // namespace

class TstTdsLockWait : public QObject
{
    Q_OBJECT

private slots:
    void touchesDuringAStatementPastItsLimitChangeNothing();
};

void TstTdsLockWait::touchesDuringAStatementPastItsLimitChangeNothing()
{
    MessageBox::setTestMode(true);
    MessageBox::clear();
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    QVERIFY(peer.rows(QStringLiteral("GETDATE"), {TdsPeer::column(QString(), QStringLiteral("datetime"))},
                      {QJsonArray{QStringLiteral("2024-03-07 10:00:00")}}));
    QVERIFY(peer.rows(QStringLiteral("From MK_MACHINE"), textColumns(2),
                      {QJsonArray{QStringLiteral("M05"), QStringLiteral("K05")}}));
    DbEngineOptions options;
    options.engine = QStringLiteral("sqlserver");
    options.port = peer.port();
    options.encryption = QStringLiteral("request"); // the peer offers no encryption
    options.trustFile = QStringLiteral("none");
    options.loginTimeoutSeconds = 3;
    options.statementTimeoutSeconds = kStatementLimitS;
    options.clockTimeoutSeconds = 1;
    DbConnector connector(options);
    connector.SetUser(QStringLiteral("knit"));
    connector.SetPassword(QStringLiteral("pw"));
    connector.SetDatabase(QStringLiteral("HVMES"));
    connector.SetServer(QStringLiteral("127.0.0.1"));
    try {
        connector.Connect();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    DeploymentSettings settings;
    settings.fullScreen = false;
    settings.localAddress = QStringLiteral("192.168.0.21");
    settings.scaleDevice = QStringLiteral("/nonexistent/knitterm-test-scale");
    const TerminalProgram program(connector.Connection(), settings);
    const std::unique_ptr<FRMFAC> made = program.makeScreen();
    FRMFAC& frm = *made;
    frm.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    QList<int> quits;
    frm.setQuitHandler([&quits](int status) { quits.append(status); });
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));

    // The machine list waits on the server past the limit, once.
    QVERIFY(peer.rule({{"contains", "From MK_MACHINE"}, {"delay", 5}, {"times", 1}}));
    auto* department1 = frm.findChild<ThreeDButton*>(QStringLiteral("BTN_S_1"));
    auto* department2 = frm.findChild<ThreeDButton*>(QStringLiteral("BTN_S_2"));
    peer.clearEvents();
    const qint64 elapsed =
        TouchTiming::whileTouching([department1] { QTest::mouseClick(department1, Qt::LeftButton); },
                                   {{500, department2}, {300, department1}});
    QVERIFY2(TouchTiming::withinLimit(elapsed, kStatementLimitS), qPrintable(QString::number(elapsed)));
    auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, kServerError);
    QCOMPARE(records[0].title, QStringLiteral("Server Error"));

    // The queued touches would have asked for the machines again and shown them.
    QTest::qWait(800);
    QVERIFY(MessageBox::takeRecords().isEmpty());
    int machineQueries = 0;
    for (const QString& sql : peer.batches()) {
        machineQueries += sql.contains(QStringLiteral("From MK_MACHINE")) ? 1 : 0;
    }
    QCOMPARE(machineQueries, 1);
    QVERIFY(!frm.findChild<ThreeDButton*>(QStringLiteral("BTN_HO_1"))->isVisible());
    QVERIFY(quits.isEmpty());

    // A touch made now is answered.
    QTest::mouseClick(department1, Qt::LeftButton);
    QVERIFY(MessageBox::takeRecords().isEmpty());
    QVERIFY(frm.findChild<ThreeDButton*>(QStringLiteral("BTN_HO_1"))->isVisible());
}

QTEST_MAIN(TstTdsLockWait)
#include "tst_tds_lock_wait.moc"

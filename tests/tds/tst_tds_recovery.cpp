// The sqlserver engine's transactions over the real FreeTDS and Qt ODBC drivers, against the TDS
// peer: after a failed write the connection is either confirmed out of any transaction (the
// server counts none, the driver is in autocommit) and the next write runs in a transaction of its
// own, or it is closed as lost and no later write reaches the server.

#include "PeerConnection.h"
#include "TdsPeer.h"

#include "core/rolls/WritePlan.h"
#include "db/DbConnection.h"
#include "db/DbConnector.h"
#include "db/DbError.h"
#include "db/DbSession.h"

#include <QtTest>
#include <memory>

#include <sql.h>
#include <sqlext.h>

namespace {

const QString kWrite = QStringLiteral(" UPDATE MK_DAYMAKE SET LOT_NO = 'L-2' WHERE ROLL_NUM = 'R1'");
const QString kRecovery = QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
// Start of the lost reason on the connection and of a later write's failure reason, once the
// connection is closed as lost.
const QString kClosed = QStringLiteral("The connection to the database was closed: ");

// A server error as the peer's rules take it: number, severity class and message.
QJsonObject error(int number, int klass, const QString& message)
{
    return QJsonObject{{"number", number}, {"class", klass}, {"message", message}};
}

} // namespace

class TstTdsRecovery : public QObject
{
    Q_OBJECT

private slots:
    void failedWriteLeavesTheConnectionChecked_data();
    void failedWriteLeavesTheConnectionChecked();
    void refusedBeginKeepsNothing();
    void transactionWithoutStatementsSendsNothing();
};

void TstTdsRecovery::failedWriteLeavesTheConnectionChecked_data()
{
    // How the write fails: a rule for it, or a trigger on MK_DAYMAKE.
    QTest::addColumn<QJsonObject>("rule");
    QTest::addColumn<QJsonObject>("trigger");
    QTest::addColumn<bool>("xactAbort");
    // A rule for the rollback's statements (none: the server answers as SQL Server does).
    QTest::addColumn<QJsonObject>("recovery");
    // The driver is put in manual-commit mode before the write, as nothing of the program does.
    QTest::addColumn<bool>("manualCommit");
    // Whether the failed write must leave the connection closed as lost; when true, the test then
    // checks that nothing more reaches the server.
    QTest::addColumn<bool>("lost");

    // Each failure source applies to the first UPDATE only; the row order below is rule, trigger,
    // xactAbort, recovery, manualCommit, lost.
    const QJsonObject refused{{"contains", "UPDATE"}, {"error", error(547, 16, "Conflict.")}};
    const QJsonObject deadlock{{"contains", "UPDATE"}, {"error", error(1205, 13, "Deadlock victim.")}};
    // The UPDATE itself succeeds with one row, so the failure comes from the trigger's error.
    const QJsonObject counted{{"contains", "UPDATE"}, {"rowcount", 1}};
    // With ends_batch set, the trigger's error stands for THROW; without it (raised), for
    // RAISERROR.
    const QJsonObject thrown{
        {"error", QJsonObject{{"number", 50000}, {"message", "No."}, {"ends_batch", true}}}};
    const QJsonObject raised{{"error", QJsonObject{{"number", 50000}, {"message", "No."}}}};
    const QJsonObject none;
    QTest::newRow("statement refused, its transaction open")
        << refused << none << false << none << false << false;
    QTest::newRow("deadlock victim: the server rolled back")
        << deadlock << none << false << none << false << false;
    QTest::newRow("error under XACT_ABORT: the server rolled back")
        << refused << none << true << none << false << false;
    QTest::newRow("trigger THROW: the server rolled back")
        << counted << thrown << false << none << false << false;
    QTest::newRow("trigger RAISERROR: the transaction open")
        << counted << raised << false << none << false << false;

    const QJsonObject recoveryRefused{{"sql", kRecovery}, {"error", error(50000, 16, "Rollback refused.")}};
    const QJsonObject recoveryDropped{{"sql", kRecovery}, {"drop", true}};
    // Answers SELECT @@TRANCOUNT with one row holding 1, so the check after the rollback finds a
    // transaction still open and the connection is closed as lost.
    QJsonObject stillCounted = TdsPeer::result({TdsPeer::column(QString(), "int")}, {{1}});
    stillCounted.insert("sql", "SELECT @@TRANCOUNT");
    QTest::newRow("deadlock victim, the rollback refused")
        << deadlock << none << false << recoveryRefused << false << true;
    QTest::newRow("statement refused, the rollback refused")
        << refused << none << false << recoveryRefused << false << true;
    QTest::newRow("deadlock victim, the link lost at the rollback")
        << deadlock << none << false << recoveryDropped << false << true;
    QTest::newRow("deadlock victim, a transaction still counted")
        << deadlock << none << false << stillCounted << false << true;
    QTest::newRow("statement refused, the driver in manual-commit mode")
        << refused << none << false << none << true << true;
}

void TstTdsRecovery::failedWriteLeavesTheConnectionChecked()
{
    QFETCH(QJsonObject, rule);
    QFETCH(QJsonObject, trigger);
    QFETCH(bool, xactAbort);
    QFETCH(QJsonObject, recovery);
    QFETCH(bool, manualCommit);
    QFETCH(bool, lost);
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    // xactAbort sets the session's XACT_ABORT as the row asks.
    QVERIFY(peer.sessionOptions(false, xactAbort));
    QVERIFY(peer.rule({{"contains", "UPDATE"}, {"rowcount", 1}}));
    QJsonObject once = rule;
    once.insert("times", 1);
    QVERIFY(peer.rule(once));
    // An empty trigger or recovery object means the row installs none.
    QVERIFY(trigger.isEmpty() || peer.trigger(QStringLiteral("MK_DAYMAKE"), trigger));
    QVERIFY(recovery.isEmpty() || peer.rule(recovery));
    const auto c = PeerConnection::connect(peer);
    QVERIFY(c);
    const std::shared_ptr<DbConnection> connection = c->Connection();
    // Autocommit is switched off directly on the ODBC handle under the connection.
    if (manualCommit) {
        QVERIFY(SQL_SUCCEEDED(
            SQLSetConnectAttr(static_cast<SQLHDBC>(connection->odbcHandle()), SQL_ATTR_AUTOCOMMIT,
                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER)));
    }
    DbSession session;
    session.SetConnection(connection);
    const WritePlan plan{{PlannedWrite{kWrite, 1, 1}}};

    // The first write hits the one-time failure; the connection must then be out of any
    // transaction and must hold nothing of the write.
    const WriteOutcome failed = runWritePlan(session, plan);
    QVERIFY(!failed.done);
    QVERIFY(!connection->inTransaction());
    QVERIFY(peer.kept().filter(kWrite).isEmpty());
    // Never a plain ROLLBACK the server has to refuse.
    QVERIFY(peer.events(QStringLiteral("refused")).isEmpty());
    QCOMPARE(connection->lost(), lost);
    QCOMPARE(peer.batches().filter(kRecovery).size(), 1);
    // The trigger is removed so the retry below is not failed by it.
    QVERIFY(peer.trigger(QStringLiteral("MK_DAYMAKE"), QJsonObject()));
    if (lost) {
        // Waits until the peer has recorded the link closed, before its events are cleared.
        QVERIFY(peer.waitFor([](const QJsonObject& e) { return e.value("event") == "closed"; }));
    }
    // From here on, requests() and kept() show only what the next steps send.
    peer.clearEvents();
    if (lost) {
        QVERIFY2(connection->lostReason().startsWith(kClosed), qPrintable(connection->lostReason()));
        // On a lost connection, BeginTrans and Execute throw DbError, and a write plan fails with
        // the close reason; the peer receives no request at all.
        QVERIFY_THROWS_EXCEPTION(DbError, session.BeginTrans());
        QVERIFY_THROWS_EXCEPTION(DbError, session.Execute(kWrite));
        const WriteOutcome again = runWritePlan(session, plan);
        QVERIFY(!again.done);
        QVERIFY2(again.reason.contains(kClosed), qPrintable(again.reason));
        QVERIFY(peer.requests().isEmpty());
        QVERIFY(peer.kept().filter(kWrite).isEmpty());
        return;
    }
    // Retry on a connection confirmed clean: it must cost exactly two requests. The first is BEGIN
    // with the TRANCOUNT guard, the write and its own row count in one batch; the second is
    // COMMIT.
    const WriteOutcome next = runWritePlan(session, plan);
    QVERIFY2(next.done, qPrintable(next.reason));
    QCOMPARE(peer.kept(), QStringList{kWrite});
    // auto false: the peer kept the write inside a transaction, not in autocommit.
    QVERIFY(!peer.events(QStringLiteral("kept")).first().value("auto").toBool());
    QCOMPARE(peer.requests(),
             (QStringList{QStringLiteral("batch: BEGIN TRANSACTION\nIF @@TRANCOUNT = 0 RETURN\n") + kWrite +
                              QStringLiteral("\nSELECT @@ROWCOUNT AS OWN_ROWCOUNT"),
                          QStringLiteral("batch: COMMIT TRANSACTION")}));
}

// The server refuses the BEGIN that goes with the write: the batch ends before the write, which
// fails with nothing kept, and the connection goes on.
void TstTdsRecovery::refusedBeginKeepsNothing()
{
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    QVERIFY(peer.rule({{"contains", "UPDATE"}, {"rowcount", 1}}));
    // BEGIN TRANSACTION fails once with severity 16, so only the first plan's batch ends before
    // the write.
    QVERIFY(
        peer.rule({{"sql", "BEGIN TRANSACTION"}, {"times", 1}, {"error", error(50000, 16, "No BEGIN.")}}));
    const auto c = PeerConnection::connect(peer);
    QVERIFY(c);
    DbSession session;
    session.SetConnection(c->Connection());
    const WritePlan plan{{PlannedWrite{kWrite, 1, 1}}};

    const WriteOutcome refused = runWritePlan(session, plan);
    QVERIFY(!refused.done);
    QVERIFY2(refused.reason.contains(QStringLiteral("No BEGIN.")), qPrintable(refused.reason));
    QVERIFY(peer.kept().filter(kWrite).isEmpty());
    // A refused BEGIN does not close the connection; the second plan must then be kept once,
    // inside a transaction.
    QVERIFY(!c->Connection()->lost());

    peer.clearEvents();
    const WriteOutcome next = runWritePlan(session, plan);
    QVERIFY2(next.done, qPrintable(next.reason));
    QCOMPARE(peer.kept(), QStringList{kWrite});
    QVERIFY(!peer.events(QStringLiteral("kept")).first().value("auto").toBool());
}

// A transaction that ends before any statement never reaches the server.
void TstTdsRecovery::transactionWithoutStatementsSendsNothing()
{
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    const auto c = PeerConnection::connect(peer);
    QVERIFY(c);
    DbSession session;
    session.SetConnection(c->Connection());
    // Clears the connect-time events, so the final comparison sees only what the empty
    // transactions send.
    peer.clearEvents();
    // Both an empty commit and an empty rollback succeed without any request reaching the peer.
    QVERIFY(session.BeginTrans());
    QVERIFY(session.CommitTrans());
    QVERIFY(session.BeginTrans());
    QVERIFY(session.RollbackTrans());
    QVERIFY(!c->Connection()->inTransaction());
    QCOMPARE(peer.requests(), QStringList());
}

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TstTdsRecovery)
#include "tst_tds_recovery.moc"

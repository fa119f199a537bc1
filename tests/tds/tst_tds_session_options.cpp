// The sqlserver engine's writes against a server that behaves as SQL Server does, over the real
// FreeTDS and Qt ODBC drivers: a SET NOCOUNT made in a batch stays for the session, a trigger's
// statements send their counts before the statement's own, and a deadlock or an error under
// XACT_ABORT ends the transaction on the server. What the server kept is checked each time.

#include "PeerConnection.h"
#include "TdsPeer.h"

#include "core/rolls/WritePlan.h"
#include "db/DbConnection.h"
#include "db/DbConnector.h"
#include "db/DbSession.h"

#include <QtTest>
#include <memory>

#include <sql.h>
#include <sqlext.h>

namespace {

const QString kWrite = QStringLiteral(" UPDATE MK_DAYMAKE SET LOT_NO = 'L-2' WHERE ROLL_NUM = 'R1'");
const QString kSecondWrite = QStringLiteral(" UPDATE MK_ROLL_ORDER SET LOT_NO = 'L-2' WHERE SERL = 1");
const QString kList = QStringLiteral(" SET NOCOUNT ON \n SELECT A.ROLL_NUM FROM MK_DAYMAKE A");

std::unique_ptr<DbConnector> connectTo(TdsPeer& peer)
{
    return PeerConnection::connect(peer, 3, 1);
}

// Every count the driver gives for one batch: after the execute, then after each further result.
QList<qint64> driverCounts(void* dbc, const QString& sql)
{
    QList<qint64> counts;
    SQLHSTMT st = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc), &st))) {
        return counts;
    }
    std::u16string text = sql.toStdU16String();
    SQLRETURN r = SQLExecDirectW(st, reinterpret_cast<SQLWCHAR*>(text.data()), SQLINTEGER(text.size()));
    // An update that changed no row ends its execute with SQL_NO_DATA; further results may follow.
    bool more = SQL_SUCCEEDED(r) || r == SQL_NO_DATA;
    while (more) {
        SQLLEN n = -2;
        SQLRowCount(st, &n);
        counts << qint64(n);
        more = SQL_SUCCEEDED(SQLMoreResults(st));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return counts;
}

// The writes the server kept, committed or outside a transaction.
QStringList keptWrites(TdsPeer& peer)
{
    return peer.kept().filter(QStringLiteral(" UPDATE "));
}

bool connectionOpen(TdsPeer& peer)
{
    for (const QJsonObject& c : peer.connections()) {
        if (c.value(QLatin1String("open")).toBool()) {
            return true;
        }
    }
    return false;
}

} // namespace

class TstTdsSessionOptions : public QObject
{
    Q_OBJECT

private slots:
    void driverReportsTheTriggersLastCount_data();
    void driverReportsTheTriggersLastCount();
    void writeCountIsTheStatementsOwn_data();
    void writeCountIsTheStatementsOwn();
    void triggerRowsAndErrors_data();
    void triggerRowsAndErrors();
    void writeAfterTheListIsConfirmed();
    void serverEndedTransaction_data();
    void serverEndedTransaction();
};

void TstTdsSessionOptions::driverReportsTheTriggersLastCount_data()
{
    QTest::addColumn<QList<int>>("trigger");
    QTest::addColumn<QList<qint64>>("counts");
    QTest::newRow("no trigger") << QList<int>{} << QList<qint64>{3};
    QTest::newRow("trigger changing no row") << QList<int>{0} << QList<qint64>{0};
    QTest::newRow("trigger changing two rows") << QList<int>{2} << QList<qint64>{2};
    QTest::newRow("trigger of two statements") << QList<int>{1, 2} << QList<qint64>{2};
}

// What the driver (FreeTDS 1.3.17) makes of a trigger's counts: the row count after the execute
// is the trigger's last one, and no further result carries the statement's own.
void TstTdsSessionOptions::driverReportsTheTriggersLastCount()
{
    QFETCH(QList<int>, trigger);
    QFETCH(QList<qint64>, counts);
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    QVERIFY(peer.rule({{"contains", "UPDATE MK_DAYMAKE"}, {"rowcount", 3}}));
    QVERIFY(peer.trigger(QStringLiteral("MK_DAYMAKE"), trigger));
    const auto c = connectTo(peer);
    QVERIFY(c);
    QCOMPARE(driverCounts(c->Connection()->odbcHandle(), kWrite), counts);
}

void TstTdsSessionOptions::writeCountIsTheStatementsOwn_data()
{
    QTest::addColumn<QList<int>>("trigger");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<bool>("nocountAtLogin");
    QTest::addColumn<int>("rows");
    QTest::newRow("no trigger") << QList<int>{} << true << false << 1;
    QTest::newRow("trigger: 0 rows") << QList<int>{0} << true << false << 1;
    QTest::newRow("trigger: 1 row") << QList<int>{1} << true << false << 1;
    QTest::newRow("trigger: 2 rows") << QList<int>{2} << true << false << 1;
    QTest::newRow("trigger: 2 statements") << QList<int>{2, 0} << true << false << 1;
    QTest::newRow("trigger without counts") << QList<int>{2} << false << false << 1;
    // A server whose user options say NOCOUNT counts no statement on the wire.
    QTest::newRow("session NOCOUNT from the server") << QList<int>{2} << true << true << 1;
    QTest::newRow("no row changed, trigger: 2 rows") << QList<int>{2} << true << false << 0;
    QTest::newRow("no row changed, session NOCOUNT") << QList<int>{} << true << true << 0;
    QTest::newRow("two rows changed, trigger: 1 row") << QList<int>{1} << true << false << 2;
}

// The count a write is checked by is its own, whatever its trigger sent and whatever the
// session's NOCOUNT: a write that changed one row is kept, one that changed none or two is
// rolled back.
void TstTdsSessionOptions::writeCountIsTheStatementsOwn()
{
    QFETCH(QList<int>, trigger);
    QFETCH(bool, counted);
    QFETCH(bool, nocountAtLogin);
    QFETCH(int, rows);
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    QVERIFY(peer.rule({{"contains", "UPDATE MK_DAYMAKE"}, {"rowcount", rows}}));
    QVERIFY(peer.trigger(QStringLiteral("MK_DAYMAKE"), trigger, counted));
    QVERIFY(peer.sessionOptions(nocountAtLogin, false));
    const auto c = connectTo(peer);
    QVERIFY(c);
    DbSession session;
    session.SetConnection(c->Connection());
    QVERIFY2(session.Execute(kWrite), qPrintable(session.LastError()));
    QCOMPARE(session.RowsAffected(), rows);

    const WriteOutcome out = runWritePlan(session, WritePlan{{PlannedWrite{kWrite, 1, 1}}});
    QCOMPARE(out.done, rows == 1);
    QCOMPARE(keptWrites(peer), rows == 1 ? (QStringList{kWrite, kWrite}) : QStringList{kWrite});
    QCOMPARE(peer.rolledBack(), rows == 1 ? QStringList() : QStringList{kWrite});
    QVERIFY(!connectionOpen(peer));
}

void TstTdsSessionOptions::triggerRowsAndErrors_data()
{
    // The trigger on MK_DAYMAKE, as tds_peer.py describes it.
    QTest::addColumn<QJsonObject>("trigger");
    QTest::addColumn<bool>("nocountAtLogin");
    // The rows the statement changes itself.
    QTest::addColumn<int>("rows");
    // The trigger's error the write fails with; empty: the write goes through with `rows`.
    QTest::addColumn<QString>("error");

    const QJsonArray number{TdsPeer::column(QString(), QStringLiteral("int"))};
    const auto selecting = [](const QJsonArray& columns, const QList<QJsonArray>& rows) {
        return QJsonArray{TdsPeer::result(columns, rows)};
    };
    const QJsonObject three{{"selects", selecting(number, {QJsonArray{3}})}};
    const QJsonObject one{{"selects", selecting(number, {QJsonArray{1}})}};
    const QJsonObject rows{{"counts", QJsonArray{2}},
                           {"selects", selecting(number, {QJsonArray{4}, QJsonArray{5}, QJsonArray{6}})}};
    const QJsonObject columns{
        {"selects", selecting({TdsPeer::column(QStringLiteral("OWN_ROWCOUNT"), QStringLiteral("int")),
                               TdsPeer::column(QStringLiteral("NOTE"))},
                              {QJsonArray{7, QStringLiteral("x")}})}};
    // A trigger's result under the count's own name, a column of its own.
    const QJsonObject named{
        {"selects", selecting({TdsPeer::column(QStringLiteral("OWN_ROWCOUNT"), QStringLiteral("int"))},
                              {QJsonArray{1}})}};
    const QString refusal = QStringLiteral("The mill's check refused the row.");
    QJsonObject raised = three;
    raised.insert("error", QJsonObject{{"number", 50000}, {"class", 16}, {"message", refusal}});
    // The error after a second result: a reader that stops at the first result with rows misses it.
    QJsonObject twice = raised;
    twice.insert("selects", QJsonArray{TdsPeer::result(number, {QJsonArray{3}}),
                                       TdsPeer::result(number, {QJsonArray{4}})});
    QJsonObject thrown = raised;
    thrown.insert("error",
                  QJsonObject{{"number", 50000}, {"class", 16}, {"message", refusal}, {"ends_batch", true}});

    QTest::newRow("selects one number") << three << false << 1 << QString();
    QTest::newRow("selects one number, session NOCOUNT") << three << true << 1 << QString();
    QTest::newRow("selects 1, the statement changed no row") << one << false << 0 << QString();
    QTest::newRow("selects 1 under the count's name, no row changed") << named << false << 0 << QString();
    QTest::newRow("counts, then selects several rows") << rows << false << 2 << QString();
    QTest::newRow("counts, then selects several rows, session NOCOUNT") << rows << true << 1 << QString();
    QTest::newRow("selects several columns") << columns << false << 1 << QString();
    QTest::newRow("raises an error after its changes (RAISERROR)") << raised << false << 1 << refusal;
    QTest::newRow("raises an error, session NOCOUNT") << raised << true << 1 << refusal;
    QTest::newRow("selects twice, then raises an error") << twice << false << 1 << refusal;
    QTest::newRow("raises an error that ends the batch (THROW)") << thrown << false << 1 << refusal;
}

// Rows a trigger selects come before the write's own count and are not taken for it; an error
// the trigger raises, even after rows, fails the write.
void TstTdsSessionOptions::triggerRowsAndErrors()
{
    QFETCH(QJsonObject, trigger);
    QFETCH(bool, nocountAtLogin);
    QFETCH(int, rows);
    QFETCH(QString, error);
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    QVERIFY(peer.rule({{"contains", "UPDATE MK_DAYMAKE"}, {"rowcount", rows}}));
    QVERIFY(peer.trigger(QStringLiteral("MK_DAYMAKE"), trigger));
    QVERIFY(peer.sessionOptions(nocountAtLogin, false));
    const auto c = connectTo(peer);
    QVERIFY(c);
    DbSession session;
    session.SetConnection(c->Connection());
    if (error.isEmpty()) {
        QVERIFY2(session.Execute(kWrite), qPrintable(session.LastError()));
        QCOMPARE(session.RowsAffected(), rows);
    } else {
        QVERIFY(!session.Execute(kWrite));
        QVERIFY2(session.LastError().contains(error), qPrintable(session.LastError()));
        QCOMPARE(session.RowsAffected(), -1);
    }
}

// The production list's batch sets NOCOUNT, which the server keeps for the session; the next
// write is still confirmed by its own count.
void TstTdsSessionOptions::writeAfterTheListIsConfirmed()
{
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    QVERIFY(peer.rows(QStringLiteral("A.ROLL_NUM"), {TdsPeer::column(QStringLiteral("ROLL_NUM"))},
                      {QJsonArray{QStringLiteral("R1")}, QJsonArray{QJsonValue::Null}}));
    QVERIFY(peer.rule({{"contains", "UPDATE MK_DAYMAKE"}, {"rowcount", 1}}));
    const auto c = connectTo(peer);
    QVERIFY(c);
    DbSession session;
    session.SetConnection(c->Connection());
    peer.clearEvents();

    QVERIFY2(session.OpenQuery(kList), qPrintable(session.LastError()));
    QCOMPARE(session.RecordCount(), 2);
    QCOMPARE(session.FieldText(0), QStringLiteral("R1"));
    session.MoveNext();
    QVERIFY(session.FieldIsNull(0));
    QCOMPARE(peer.batches(), QStringList{kList});
    const QList<QJsonObject> connections = peer.connections();
    QCOMPARE(connections.size(), 1);
    QCOMPARE(connections[0].value("nocount").toBool(), true);

    const WriteOutcome out = runWritePlan(session, WritePlan{{PlannedWrite{kWrite, 1, 1}}});
    QVERIFY2(out.done, qPrintable(out.reason));
    QCOMPARE(keptWrites(peer), QStringList{kWrite});
}

void TstTdsSessionOptions::serverEndedTransaction_data()
{
    QTest::addColumn<bool>("xactAbort");
    QTest::addColumn<QJsonObject>("error");
    // Which of the two writes the server refuses.
    QTest::addColumn<QString>("refused");
    // Who rolled the transaction back: the server itself or the client's request.
    QTest::addColumn<QString>("by");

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
    QTest::newRow("deadlock victim on the first write") << false << deadlock << kWrite << "server";
    QTest::newRow("deadlock victim on the second write") << false << deadlock << kSecondWrite << "server";
    QTest::newRow("error under XACT_ABORT on the second write")
        << true << conflict << kSecondWrite << "server";
    QTest::newRow("duplicate key: only the statement ends") << false << duplicate << kWrite << "client";
    QTest::newRow("error without XACT_ABORT: only the statement ends")
        << false << conflict << kSecondWrite << "client";
}

// The write fails and nothing of it is kept, whoever ended the transaction; a rollback the server
// has already done is no second failure, and the next write runs in a transaction of its own.
void TstTdsSessionOptions::serverEndedTransaction()
{
    QFETCH(bool, xactAbort);
    QFETCH(QJsonObject, error);
    QFETCH(QString, refused);
    QFETCH(QString, by);
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    QVERIFY(peer.rule({{"contains", " UPDATE "}, {"rowcount", 1}}));
    QVERIFY(peer.rule({{"sql", refused}, {"error", error}, {"times", 1}}));
    QVERIFY(peer.sessionOptions(false, xactAbort));
    const auto c = connectTo(peer);
    QVERIFY(c);
    DbSession session;
    session.SetConnection(c->Connection());
    const WritePlan plan{{PlannedWrite{kWrite, 1, 1}, PlannedWrite{kSecondWrite, 0, -1}}};

    const WriteOutcome failed = runWritePlan(session, plan);
    QVERIFY(!failed.done);
    QVERIFY2(failed.reason.contains(error.value("message").toString().left(20)), qPrintable(failed.reason));
    QVERIFY(keptWrites(peer).isEmpty());
    // The first rollback ends the write; nothing else is rolled back.
    const QList<QJsonObject> rollbacks = peer.events(QStringLiteral("rolled_back"));
    QVERIFY(!rollbacks.isEmpty());
    QCOMPARE(rollbacks[0].value("by").toString(), by);
    QCOMPARE(rollbacks[0].value("statements").toArray().size(), refused == kWrite ? 0 : 1);
    for (qsizetype i = 1; i < rollbacks.size(); ++i) {
        QVERIFY(rollbacks[i].value("statements").toArray().isEmpty());
    }
    QVERIFY(!connectionOpen(peer));
    QVERIFY(!c->Connection()->inTransaction());

    peer.clearEvents();
    const WriteOutcome next = runWritePlan(session, plan);
    QVERIFY2(next.done, qPrintable(next.reason));
    QCOMPARE(keptWrites(peer), (QStringList{kWrite, kSecondWrite}));
    for (const QJsonObject& e : peer.events(QStringLiteral("kept"))) {
        QVERIFY2(!e.value("auto").toBool(), "a write ran outside its transaction");
    }
    QVERIFY(peer.events(QStringLiteral("tm_refused")).isEmpty());
    QVERIFY(peer.events(QStringLiteral("refused")).isEmpty());
    QVERIFY(!connectionOpen(peer));
}

QTEST_GUILESS_MAIN(TstTdsSessionOptions)
#include "tst_tds_session_options.moc"

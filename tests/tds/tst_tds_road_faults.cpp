// The road's writes when the server ends them, over the real FreeTDS and Qt ODBC drivers: a
// statement refused, a deadlock or an error under XACT_ABORT that rolls the transaction back on
// the server, a trigger that raises an error after its changes. The operator reads the write's own
// failure and the next write is kept once. When the connection cannot be confirmed out of its
// transaction afterwards, the program ends as on a lost server, and nothing more is written.

#include "TdsRoad.h"

#include "db/DbError.h"
#include "db/DbSession.h"

namespace {

using namespace TdsRoad;

const QJsonObject kDeadlock{{"number", 1205},
                            {"class", 13},
                            {"message", "Transaction (Process ID 57) was deadlocked on lock resources with "
                                        "another process and has been chosen as the deadlock victim. "
                                        "Rerun the transaction."}};
const QJsonObject kDuplicate{
    {"number", 2627},
    {"class", 14},
    {"message", "Violation of PRIMARY KEY constraint 'PK_MK_DAYMAKE'. Cannot insert duplicate key."}};
const QString kRecovery = QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
const QString kConnectionClosed = QStringLiteral("The connection to the database was closed: ");

// A trigger that changes a row, selects a number twice and then raises an error.
QJsonObject failingTrigger(bool endsBatch)
{
    const QJsonArray number{TdsPeer::column(QString(), QStringLiteral("int"))};
    return QJsonObject{
        {"counts", QJsonArray{1}},
        {"selects", QJsonArray{TdsPeer::result(number, {{1}}), TdsPeer::result(number, {{1}})}},
        {"error", QJsonObject{{"number", 50000},
                              {"class", 16},
                              {"message", "The mill's check refused the row."},
                              {"ends_batch", endsBatch}}}};
}

} // namespace

class TstTdsRoadFaults : public QObject
{
    Q_OBJECT

private slots:
    void serverEndsTheWrite_data();
    void serverEndsTheWrite();
    void uncheckedRecoveryEndsTheProgram_data();
    void uncheckedRecoveryEndsTheProgram();
};

void TstTdsRoadFaults::serverEndsTheWrite_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("xactAbort");
    QTest::addColumn<QJsonObject>("rule");
    // A trigger on the table of the given name ("table"), for the write only.
    QTest::addColumn<QJsonObject>("trigger");
    QTest::addColumn<QString>("failure");

    const QJsonObject conflict{
        {"number", 547}, {"class", 16}, {"message", "The UPDATE statement conflicted."}};
    QTest::newRow("deadlock victim on the save's insert")
        << "save" << false << QJsonObject{{"contains", kInsertRoll}, {"error", kDeadlock}, {"times", 1}}
        << QJsonObject() << kSaveFailed;
    QTest::newRow("duplicate key on the save's insert")
        << "save" << false << QJsonObject{{"contains", kInsertRoll}, {"error", kDuplicate}, {"times", 1}}
        << QJsonObject() << kSaveFailed;
    QTest::newRow("error under XACT_ABORT on the correction's order update")
        << "correct" << true << QJsonObject{{"contains", kUpdateOrder}, {"error", conflict}, {"times", 1}}
        << QJsonObject() << kUpdateFailed;
    for (const bool endsBatch : {false, true}) {
        const char* how = endsBatch ? "THROW" : "RAISERROR";
        QJsonObject onRolls = failingTrigger(endsBatch);
        onRolls.insert("table", "MK_DAYMAKE");
        QJsonObject onOrders = failingTrigger(endsBatch);
        onOrders.insert("table", "MK_ROLL_ORDER");
        QTest::addRow("trigger error (%s) after the save's insert", how)
            << "save" << false << QJsonObject() << onRolls << kSaveFailed;
        QTest::addRow("trigger error (%s) after the correction's order update", how)
            << "correct" << false << QJsonObject() << onOrders << kUpdateFailed;
    }
}

// The operation's own failure message, nothing of it kept, no transaction left open; the next
// save is kept, once, in a transaction of its own.
void TstTdsRoadFaults::serverEndsTheWrite()
{
    QFETCH(QString, path);
    QFETCH(bool, xactAbort);
    QFETCH(QJsonObject, rule);
    QFETCH(QJsonObject, trigger);
    QFETCH(QString, failure);
    Road r{QString(), xactAbort};
    QVERIFY(r.ok());
    const QString table = trigger.take("table").toString();
    if (path == QStringLiteral("save")) {
        r.readyToSave();
    } else {
        r.readyToCorrect();
    }
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(rule.isEmpty() || r.peer.rule(rule));
    QVERIFY(table.isEmpty() || r.peer.trigger(table, trigger));
    r.touch();
    QCOMPARE(r.messages(), QStringList{failure});
    QCOMPARE(r.labels.finished, 0);
    QVERIFY(r.peer.kept().filter(QRegularExpression(QStringLiteral("INSERT|UPDATE|DELETE"))).isEmpty());
    QVERIFY(!r.serverHoldsAnOpenTransaction());
    QVERIFY(!r.connector->Connection()->inTransaction());
    QVERIFY(!r.connector->Connection()->lost());

    QVERIFY(table.isEmpty() || r.peer.trigger(table, QJsonObject()));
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
    QVERIFY(r.quits.isEmpty());
}

void TstTdsRoadFaults::uncheckedRecoveryEndsTheProgram_data()
{
    // How the save's insert fails, and what the server does with the rollback that follows.
    QTest::addColumn<QJsonObject>("error");
    QTest::addColumn<QJsonObject>("recovery");
    const QJsonObject refused{{"sql", kRecovery},
                              {"error", QJsonObject{{"number", 50000}, {"message", "Rollback refused."}}}};
    const QJsonObject dropped{{"sql", kRecovery}, {"drop", true}};
    QJsonObject stillOpen = TdsPeer::result({TdsPeer::column(QString(), QStringLiteral("int"))}, {{1}});
    stillOpen.insert("sql", QStringLiteral("SELECT @@TRANCOUNT"));
    QTest::newRow("deadlock victim, the rollback refused") << kDeadlock << refused;
    QTest::newRow("deadlock victim, the link lost at the rollback") << kDeadlock << dropped;
    QTest::newRow("deadlock victim, a transaction still counted") << kDeadlock << stillOpen;
    QTest::newRow("duplicate key, the rollback refused") << kDuplicate << refused;
    QTest::newRow("duplicate key, the link lost at the rollback") << kDuplicate << dropped;
}

// The save fails and its rollback cannot be confirmed: the operator reads the save's failure and
// why the connection was closed, the program ends for its supervisor, the server keeps nothing,
// and no later save can write a row on that connection.
void TstTdsRoadFaults::uncheckedRecoveryEndsTheProgram()
{
    QFETCH(QJsonObject, error);
    QFETCH(QJsonObject, recovery);
    Road r;
    QVERIFY(r.ok());
    r.readyToSave();
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(r.peer.rule({{"contains", kInsertRoll}, {"error", error}, {"times", 1}}));
    QVERIFY(r.peer.rule(recovery));
    r.touch();

    const QStringList messages = r.messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0], kSaveFailed);
    QVERIFY2(messages[1].startsWith(kConnectionClosed), qPrintable(messages[1]));
    QCOMPARE(r.quits, QList<int>{1});
    QCOMPARE(r.labels.finished, 0);
    QVERIFY(r.connector->Connection()->lost());
    QVERIFY(r.peer.waitFor([](const QJsonObject& e) { return e.value("event") == "closed"; }));
    QCOMPARE(r.kept(kInsertRoll), 0);

    // A save tried again on that connection reaches no server.
    r.peer.clearEvents();
    DbSession again;
    again.SetConnection(r.connector->Connection());
    QVERIFY_THROWS_EXCEPTION(DbError, again.BeginTrans());
    QVERIFY_THROWS_EXCEPTION(
        DbError, again.Execute(QStringLiteral("INSERT INTO MK_DAYMAKE (ROLL_NUM) VALUES ('R2')")));
    QVERIFY(r.peer.requests().isEmpty());
    QCOMPARE(r.kept(kInsertRoll), 0);
}

QTEST_MAIN(TstTdsRoadFaults)
#include "tst_tds_road_faults.moc"

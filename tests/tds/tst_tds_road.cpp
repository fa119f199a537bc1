// The road of one shift on one connection, over the real FreeTDS and Qt ODBC drivers, against a
// server that behaves as SQL Server does: it keeps the production list's SET NOCOUNT ON for the
// session, a trigger on MK_DAYMAKE and MK_ROLL_ORDER may send its own counts and select rows before
// the statement's own count, and a listed roll's keys may be NULL. Every write shows its own message
// and the server keeps it exactly once, or nothing of it.

#include "TdsRoad.h"

namespace {

using namespace TdsRoad;

const QJsonArray kOneNumber{TdsPeer::column(QString(), QStringLiteral("int"))};

} // namespace

class TstTdsRoad : public QObject
{
    Q_OBJECT

private slots:
    void everyWriteKeptOnce_data();
    void everyWriteKeptOnce();
    void triggerRowsAreNotTheWritesCount_data();
    void triggerRowsAreNotTheWritesCount();
    void correctionOfARollWithNullKeys_data();
    void correctionOfARollWithNullKeys();
    void rollDeletedMeanwhileIsRefused();
};

void TstTdsRoad::everyWriteKeptOnce_data()
{
    // The trigger on MK_DAYMAKE and on MK_ROLL_ORDER (empty: none), as tds_peer.py describes it.
    QTest::addColumn<QJsonObject>("trigger");
    // The server's user options say NOCOUNT: no statement is counted on the wire.
    QTest::addColumn<bool>("nocount");
    const auto counts = [](const QJsonArray& n, bool counted = true) {
        return QJsonObject{{"counts", n}, {"counted", counted}};
    };
    QTest::newRow("no trigger") << QJsonObject() << false;
    QTest::newRow("trigger counting 0 rows") << counts({0}) << false;
    QTest::newRow("trigger counting 1 row") << counts({1}) << false;
    QTest::newRow("trigger counting 2 rows") << counts({2}) << false;
    QTest::newRow("trigger of two statements") << counts({2, 0}) << false;
    QTest::newRow("trigger without counts") << counts({2}, false) << false;

    const QJsonObject three = TdsPeer::result(kOneNumber, {QJsonArray{3}});
    const QJsonObject one{{"selects", QJsonArray{three}}};
    const QJsonObject several{
        {"selects", QJsonArray{TdsPeer::result(kOneNumber, {QJsonArray{1}, QJsonArray{1}, QJsonArray{1}})}}};
    const QJsonObject columns{
        {"selects", QJsonArray{TdsPeer::result({TdsPeer::column(QStringLiteral("ROLL_NUM")),
                                                TdsPeer::column(QStringLiteral("N"), QStringLiteral("int"))},
                                               {QJsonArray{QStringLiteral("K05-24030701"), 1}})}}};
    QJsonObject counted = several;
    counted.insert("counts", QJsonArray{1});
    counted.insert("selects", QJsonArray{TdsPeer::result(kOneNumber, {QJsonArray{1}}), three});
    QTest::newRow("trigger selecting one number") << one << false;
    QTest::newRow("trigger selecting one number, session NOCOUNT") << one << true;
    QTest::newRow("trigger selecting several rows") << several << false;
    QTest::newRow("trigger selecting several rows, session NOCOUNT") << several << true;
    QTest::newRow("trigger selecting several columns") << columns << false;
    QTest::newRow("trigger counting a row, then selecting twice") << counted << false;
    counted.insert("counted", false);
    QTest::newRow("trigger selecting twice with its own NOCOUNT") << counted << false;
}

// Save, production list, correction, deletion, save again, order close, memo save; the list's
// SET NOCOUNT ON stays on the server's session. Whatever the triggers send or select before it,
// each write is confirmed by its own count.
void TstTdsRoad::everyWriteKeptOnce()
{
    QFETCH(QJsonObject, trigger);
    QFETCH(bool, nocount);
    Road r{QString(), false, nocount};
    QVERIFY(r.ok());
    QVERIFY(r.peer.trigger(QStringLiteral("MK_DAYMAKE"), trigger));
    QVERIFY(r.peer.trigger(QStringLiteral("MK_ROLL_ORDER"), trigger));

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
    QVERIFY(r.quits.isEmpty());
}

void TstTdsRoad::triggerRowsAreNotTheWritesCount_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("failure");
    QTest::newRow("correction") << "correct" << kUpdateRoll << kUpdateFailed;
    QTest::newRow("deletion") << "remove" << kDeleteRoll << kDeleteFailed;
}

// Another terminal deleted the roll meanwhile, so the write changes no row, while the trigger on
// MK_DAYMAKE selects the number 1: the write is refused and nothing of it is kept.
void TstTdsRoad::triggerRowsAreNotTheWritesCount()
{
    QFETCH(QString, path);
    QFETCH(QString, write);
    QFETCH(QString, failure);
    Road r;
    QVERIFY(r.ok());
    QVERIFY(r.peer.rule({{"contains", write}, {"rowcount", 0}}));
    QVERIFY(
        r.peer.trigger(QStringLiteral("MK_DAYMAKE"),
                       QJsonObject{{"selects", QJsonArray{TdsPeer::result(kOneNumber, {QJsonArray{1}})}}}));
    if (path == QStringLiteral("remove")) {
        r.remove();
    } else {
        r.correct();
    }
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList{failure});
    QCOMPARE(r.labels.finished, 0);
    QCOMPARE(r.kept(write), 0);
    QCOMPARE(r.kept(kUpdateOrder), 0);
    QCOMPARE(r.peer.rolledBack().filter(write).size(), 1);
    QVERIFY(!r.serverHoldsAnOpenTransaction());
}

void TstTdsRoad::correctionOfARollWithNullKeys_data()
{
    // What the server answers to the order update: its row count, or (-1) no count at all.
    QTest::addColumn<int>("orderRows");
    QTest::addColumn<QString>("message");
    QTest::newRow("the order update changes no row") << 0 << kUpdateDone;
    QTest::newRow("the order update comes back without a count") << -1 << kUpdateFailed;
}

// The list gives BODY_GUBUN as NULL: the order update compares it with '' and matches no row on
// the server. The roll is still corrected, and the order row stays as it was; but an order update
// without any count is no proof of that, and the correction is refused.
void TstTdsRoad::correctionOfARollWithNullKeys()
{
    QFETCH(int, orderRows);
    QFETCH(QString, message);
    Road r{QJsonValue::Null};
    QVERIFY(r.ok());
    QJsonObject rule{{"regex", "UPDATE MK_ROLL_ORDER SET .* AND BODY_GUBUN = '' "}, {"rowcount", 0}};
    if (orderRows < 0) {
        rule.insert("own_count", false);
    }
    QVERIFY(r.peer.rule(rule));
    r.correct();
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(r.messages(), QStringList{message});
    QCOMPARE(r.kept(kUpdateRoll), orderRows < 0 ? 0 : 1);
    QCOMPARE(r.peer.rolledBack().isEmpty(), orderRows >= 0);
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

QTEST_MAIN(TstTdsRoad)
#include "tst_tds_road.moc"

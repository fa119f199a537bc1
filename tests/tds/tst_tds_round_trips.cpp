// What each write of the road costs on the link, as the server counts the requests it answers
// (one round trip each), over the real FreeTDS and Qt ODBC drivers: the transaction's BEGIN goes
// with its first statement, each statement carries its own count, then one COMMIT. No request of
// the driver's transaction manager is left, and the transaction means what it did: every write is
// kept once, in its transaction.

#include "TdsRoad.h"

namespace {

using namespace TdsRoad;

const QString kOwnCount = QStringLiteral("\nSELECT @@ROWCOUNT AS OWN_ROWCOUNT");

// The requests of the write: from the one that opens its transaction to the last that ends one.
QStringList writeRequests(const QStringList& all)
{
    const auto opens = [](const QString& r) {
        return r == QStringLiteral("tm: begin") || r.startsWith(QStringLiteral("batch: BEGIN TRANSACTION"));
    };
    const auto ends = [](const QString& r) {
        return r.startsWith(QStringLiteral("tm: ")) || r == QStringLiteral("batch: COMMIT TRANSACTION") ||
               r.contains(QStringLiteral("ROLLBACK"));
    };
    qsizetype first = 0;
    while (first < all.size() && !opens(all.at(first))) {
        ++first;
    }
    qsizetype last = all.size() - 1;
    while (last >= first && !ends(all.at(last))) {
        --last;
    }
    return all.mid(first, last - first + 1);
}

} // namespace

class TstTdsRoundTrips : public QObject
{
    Q_OBJECT

private slots:
    void writeCostsAtMostThreeRoundTrips_data();
    void writeCostsAtMostThreeRoundTrips();
};

void TstTdsRoundTrips::writeCostsAtMostThreeRoundTrips_data()
{
    QTest::addColumn<QString>("path");
    // Each request of the write: the start of its text, and for a write the count after it.
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("messages");
    const QString begin = QStringLiteral("batch: BEGIN TRANSACTION\nIF @@TRANCOUNT = 0 RETURN\n");
    const QString commit = QStringLiteral("batch: COMMIT TRANSACTION");
    QTest::newRow("save") << "save" << QStringList{begin + kInsertRoll, commit} << kInsertRoll
                          << QStringList();
    QTest::newRow("correction") << "correct"
                                << QStringList{begin + kUpdateRoll, QStringLiteral("batch: ") + kUpdateOrder,
                                               commit}
                                << kUpdateRoll << QStringList{kUpdateDone};
    QTest::newRow("deletion") << "remove" << QStringList{begin + kDeleteRoll, commit} << kDeleteRoll
                              << QStringList{kDeleteDone};
    QTest::newRow("order close") << "close" << QStringList{begin + kUpdateOrder, commit} << kUpdateOrder
                                 << QStringList();
}

void TstTdsRoundTrips::writeCostsAtMostThreeRoundTrips()
{
    QFETCH(QString, path);
    QFETCH(QStringList, requests);
    QFETCH(QString, kept);
    QFETCH(QStringList, messages);
    Road r;
    QVERIFY(r.ok());
    if (path == QStringLiteral("save")) {
        r.readyToSave();
    } else if (path == QStringLiteral("correct")) {
        r.readyToCorrect();
    } else if (path == QStringLiteral("remove")) {
        r.readyToRemove();
    } else {
        r.readyToCloseOrder();
    }
    QVERIFY(!QTest::currentTestFailed());
    r.peer.clearEvents();
    r.touch();
    QCOMPARE(r.messages(), messages);

    const QStringList all = r.peer.requests();
    const QStringList write = writeRequests(all);
    // The wire, for the reader: each request on a line, long statements shortened in the middle.
    for (QString request : write) {
        request.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace(QLatin1Char('\n'), QStringLiteral(" | "));
        qInfo("%s",
              qPrintable(request.size() > 130 ? request.left(80) + QStringLiteral(" … ") + request.right(45)
                                              : request));
    }
    QVERIFY2(write.size() <= 3, qPrintable(QString::number(write.size())));
    QCOMPARE(write.size(), requests.size());
    for (qsizetype i = 0; i < write.size(); ++i) {
        QVERIFY2(write[i].startsWith(requests[i]), qPrintable(write[i]));
        if (i + 1 < write.size()) {
            QVERIFY2(write[i].endsWith(kOwnCount), qPrintable(write[i]));
        }
    }
    QVERIFY(all.filter(QRegularExpression(QStringLiteral("^tm: "))).isEmpty());
    QCOMPARE(r.kept(kept), 1);
    for (const QJsonObject& e : r.peer.events(QStringLiteral("kept"))) {
        for (const QJsonValue& sql : e.value("statements").toArray()) {
            QVERIFY2(!sql.toString().contains(kept) || !e.value("auto").toBool(),
                     "the write ran outside its transaction");
        }
    }
    QVERIFY(!r.serverHoldsAnOpenTransaction());
}

QTEST_MAIN(TstTdsRoundTrips)
#include "tst_tds_round_trips.moc"

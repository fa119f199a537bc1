// The sqlserver engine over the real FreeTDS ODBC driver and Qt's ODBC driver, against a TDS
// server on loopback: the login, statements as written, values, transactions, time limits and a
// lost server.

#include "PeerConnection.h"
#include "TdsPeer.h"

#include "core/board/BoardStatements.h"
#include "core/shift/ServerTime.h"
#include "db/DbConnection.h"
#include "db/DbConnector.h"
#include "db/DbError.h"
#include "db/DbSession.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>
#include <memory>

namespace {

const QString kUser = QStringLiteral("knit");
// Holds a semicolon, both braces and an equals sign, the characters that separate or quote values
// in an ODBC connection string, so the default login already checks that they reach the server
// unaltered.
const QString kPassword = QStringLiteral("p;w{x}=1");
const QString kDatabase = QStringLiteral("HVMES");

// Engine options aimed at the loopback peer on the given port. Tests start from these and change
// single fields where they need to, such as loginTimeoutSeconds, port, odbcDriver or
// statementTimeoutSeconds.
DbEngineOptions peerOptions(quint16 port)
{
    return PeerConnection::options(port, 2, 1);
}

// Builds a connector with the four login values set but does not connect; each caller calls
// Connect itself. The default server is the loopback address, which the login test expects to see
// echoed in the peer's login event.
std::unique_ptr<DbConnector> connector(const DbEngineOptions& options, const QString& user = kUser,
                                       const QString& password = kPassword,
                                       const QString& database = kDatabase,
                                       const QString& server = QStringLiteral("127.0.0.1"))
{
    auto c = std::make_unique<DbConnector>(options);
    c->SetUser(user);
    c->SetPassword(password);
    c->SetDatabase(database);
    c->SetServer(server);
    return c;
}

// Peer events are JSON objects whose "event" member names their kind. This matches one kind inside
// waitFor predicates, such as "attention" after a cancel or "closed" after a dropped link.
bool isEvent(const QJsonObject& e, const QString& kind)
{
    return e.value(QLatin1String("event")).toString() == kind;
}

} // namespace

class TstTdsSession : public QObject
{
    Q_OBJECT

private slots:
    // Each slot with a _data partner runs once per row that partner adds, and reads that row's
    // columns with QFETCH under the same names.
    void loginValuesArriveExactly_data();
    void loginValuesArriveExactly();
    void valueNoFormCarriesIsRefusedBeforeConnecting();
    void failedConnectSaysWhy_data();
    void failedConnectSaysWhy();

    void statementsArriveAsWritten();
    void valuesComeBackAsText_data();
    void valuesComeBackAsText();
    void transactionsAndRowCounts();

    void statementPastItsLimitFails_data();
    void statementPastItsLimitFails();
    void clockReadOnAHangingServerThrows();
    void droppedConnectionFailsTheNextStatement();
};

void TstTdsSession::loginValuesArriveExactly_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");

    QTest::newRow("braces, semicolon, equals") << kUser << kPassword << kDatabase;
    QTest::newRow("Korean and blanks") << kUser << QStringLiteral(" p;w{x}=1 한글 암호 ") << kDatabase;
    // A value holding a doubled brace and ending in one checks that brace escaping is neither
    // skipped nor applied twice on the way to the server.
    QTest::newRow("ends in a brace") << kUser << QStringLiteral("a}}b}") << kDatabase;
    QTest::newRow("starts with a brace") << kUser << QStringLiteral("{x;y}=") << kDatabase;
    // A null QString, so the login is sent with no password text at all.
    QTest::newRow("empty password") << kUser << QString() << kDatabase;
    // Qt reads a connection string holding ".dsn" as a file data source.
    QTest::newRow(".dsn in every value")
        << QStringLiteral("a.dsn user") << QStringLiteral("x.DSN;y") << QStringLiteral("생산 HV.dsn");
}

void TstTdsSession::loginValuesArriveExactly()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, database);
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    // Registers the user and password the peer expects at login; a mismatch would make the Connect
    // below fail.
    QVERIFY(peer.expectLogin(user, password));

    auto c = connector(peerOptions(peer.port()), user, password, database);
    try {
        // A DbError is turned into a QFAIL carrying its text, so a failed login reports why
        // instead of leaving an exception uncaught.
        QVERIFY(c->Connect());
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.text()));
    }
    const auto logins = peer.events(QStringLiteral("login"));
    // A single login event means the connect reached the server once, with no second attempt.
    QCOMPARE(logins.size(), 1);
    QCOMPARE(logins[0].value("password").toString(), password);
    QCOMPARE(logins[0].value("user").toString(), user);
    QCOMPARE(logins[0].value("database").toString(), database);
    QCOMPARE(logins[0].value("server").toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(logins[0].value("tds_version").toString(), QStringLiteral("74000004"));
    // The shown form never holds the password.
    if (password.size() > 3) {
        // Only passwords longer than three characters are checked, since a short one could occur
        // elsewhere in the shown form by chance.
        QVERIFY(!c->ConnectionString().contains(password));
    }
}

void TstTdsSession::valueNoFormCarriesIsRefusedBeforeConnecting()
{
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    // The password holds "};" followed by text shaped like another connection-string key. The test
    // expects Connect to throw rather than send it.
    auto c = connector(peerOptions(peer.port()), kUser, QStringLiteral("ab};DRIVER=x"));
    try {
        c->Connect();
        QFAIL("a password holding \"};\" was sent");
    } catch (const DbError& e) {
        // The error must name the field at fault but must not echo the text after "};".
        QVERIFY2(e.text().contains(QStringLiteral("login password")), qPrintable(e.text()));
        QVERIFY2(!e.text().contains(QStringLiteral("DRIVER=x")), qPrintable(e.text()));
    }
    // Gives the peer time to record a login, had one been attempted, so the empty check below is
    // not merely early.
    QTest::qWait(200);
    QVERIFY(peer.events(QStringLiteral("login")).isEmpty());
}

void TstTdsSession::failedConnectSaysWhy_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("login refused") << "refuse" << int(DbError::Kind::LoginRefused) << "Login refused:"
                                   << "knit";
    QTest::newRow("database missing")
        << "nodb" << int(DbError::Kind::DatabaseMissing) << "Database missing:" << kDatabase;
    QTest::newRow("nothing listens") << "closed" << int(DbError::Kind::ServerUnreachable)
                                     << "Server unreachable:"
                                     << "127.0.0.1";
    // A listener that accepts the TCP connection but never answers; only the two-second login
    // limit ends this attempt.
    QTest::newRow("listens, never answers")
        << "silent" << int(DbError::Kind::ServerUnreachable) << "Server unreachable:"
        << "127.0.0.1";
    // Names under the .invalid domain are reserved and never resolve, so the look-up fails without
    // a network.
    QTest::newRow("unknown server") << "unknown" << int(DbError::Kind::ServerUnreachable)
                                    << "Server unreachable:"
                                    << "no-such-host.invalid";
    QTest::newRow("driver missing") << "nodriver" << int(DbError::Kind::DriverMissing) << "Driver missing:"
                                    << "/nonexistent/libtdsodbc.so";
}

void TstTdsSession::failedConnectSaysWhy()
{
    QFETCH(QString, situation);
    QFETCH(int, kind);
    QFETCH(QString, start);
    QFETCH(QString, mentions);
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    // Used only by the "closed" and "silent" rows; the peer itself is started for every row.
    QTcpServer silent;
    DbEngineOptions options = peerOptions(peer.port());
    options.loginTimeoutSeconds = 2;
    QString server = QStringLiteral("127.0.0.1");
    if (situation == "refuse") {
        QVERIFY(peer.refuseLogins());
    } else if (situation == "nodb") {
        QVERIFY(peer.expectLogin(kUser, kPassword, {QStringLiteral("OTHER")}));
    } else if (situation == "closed" || situation == "silent") {
        // Port 0 lets the system pick a free port, which is then read back into the options.
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        options.port = silent.serverPort();
        if (situation == "closed") {
            // Closing right after taking the port leaves a port with no listener, so the connect
            // is refused rather than left waiting.
            silent.close();
        }
    } else if (situation == "unknown") {
        server = QStringLiteral("no-such-host.invalid");
    } else if (situation == "nodriver") {
        options.odbcDriver = QStringLiteral("/nonexistent/libtdsodbc.so");
    }

    auto c = connector(options, kUser, kPassword, kDatabase, server);
    QElapsedTimer timer;
    timer.start();
    try {
        c->Connect();
        QFAIL("connected");
    } catch (const DbError& e) {
        // Within the login limit; a name look-up is the resolver's business, not the driver's.
        if (situation != "unknown") {
            // Two seconds of login limit plus two seconds of slack. For the silent listener this
            // shows the login limit, not some longer default, ended the wait.
            QVERIFY2(timer.elapsed() < 2000 + 2000, qPrintable(QString::number(timer.elapsed())));
        }
        // The data column holds the kind as an int, so both sides are cast before comparing.
        QCOMPARE(int(e.kind()), kind);
        QVERIFY2(e.text().startsWith(start), qPrintable(e.text()));
        QVERIFY2(e.text().contains(mentions), qPrintable(e.text()));
        QVERIFY2(!e.text().contains(kPassword), qPrintable(e.text()));
    }
    // After a failed Connect the connector exposes no connection, so no caller can pick up a
    // half-opened one.
    QVERIFY(!c->Connection());
}

void TstTdsSession::statementsArriveAsWritten()
{
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    auto c = connector(peerOptions(peer.port()));
    QVERIFY(c->Connect());
    // Drops the batches sent while logging in, so the comparison below sees only the statements
    // issued in this test.
    peer.clearEvents();

    // The quote and the Korean text in the values check that the statement reaches the server byte
    // for byte, with its quoting intact.
    const QString closeOrder = *BoardStatements::closeOrderStatement(
        {QStringLiteral("M05"), QStringLiteral("PO'1 한글"), QStringLiteral("0002"), QStringLiteral("3"),
         QStringLiteral("12"), QString(), QString()});
    const QStringList reads = {
        ServerTime::kStatement,
        BoardStatements::machineQuery(QStringLiteral("3")),
        BoardStatements::workOrderQuery({QStringLiteral("K05"), QStringLiteral("03"),
                                         QStringLiteral("2024/03/05"), QStringLiteral("(Night)")}),
        BoardStatements::nextRollNoQuery(QStringLiteral("M05"), QStringLiteral("2024/03/05")),
    };
    DbSession s;
    s.SetConnection(c->Connection());
    for (const QString& sql : reads) {
        // Each read goes through OpenQuery in list order, which is the order the expected batch
        // list assumes.
        QVERIFY2(s.OpenQuery(sql), qPrintable(s.LastError()));
    }
    QVERIFY2(s.Execute(closeOrder), qPrintable(s.LastError()));
    // The clock read with its own, shorter limit goes the other way through the driver.
    QCOMPARE(ServerTime::read(c->Connection()), QString());

    // A write carries the query of its own row count in its batch.
    const QStringList expected =
        reads + QStringList{closeOrder + QStringLiteral("\nSELECT @@ROWCOUNT AS OWN_ROWCOUNT"),
                            ServerTime::kStatement};
    // Reads arrive unchanged and in order, then the write with the row-count query appended, then
    // the clock statement.
    QCOMPARE(peer.batches(), expected);
    // Plain batches: no server cursor, no prepared statement.
    QVERIFY(peer.events(QStringLiteral("rpc")).isEmpty());
}

void TstTdsSession::valuesComeBackAsText_data()
{
    QTest::addColumn<bool>("ownLimit");
    QTest::newRow("connection limit (Qt's driver)") << false;
    QTest::newRow("own limit (direct)") << true;
}

void TstTdsSession::valuesComeBackAsText()
{
    QFETCH(bool, ownLimit);
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    // Four columns: a name column with no type given, then int, float and datetime.
    const QJsonArray columns{TdsPeer::column("name"), TdsPeer::column("n", "int"),
                             TdsPeer::column("kg", "float"), TdsPeer::column("at", "datetime")};
    // The peer answers any statement matching "FROM T" with these three rows, the last made
    // entirely of NULLs.
    QVERIFY(
        peer.rows(QStringLiteral("FROM T"), columns,
                  {QJsonArray{QStringLiteral("원단 A'"), 42, 12.5, QStringLiteral("2024-03-05 05:59:30.123")},
                   QJsonArray{QString(), -7, 3.0, QStringLiteral("2024-12-31 23:59:59")},
                   QJsonArray{QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null}}));
    auto c = connector(peerOptions(peer.port()));
    QVERIFY(c->Connect());

    DbSession s;
    s.SetConnection(c->Connection());
    if (ownLimit) {
        // With its own one-second limit the session takes the direct path; without it, Qt's driver
        // and the connection's limit are used.
        s.SetTimeLimit(1);
    }
    QVERIFY2(s.OpenQuery(QStringLiteral(" SELECT * FROM T ")), qPrintable(s.LastError()));
    // The count of three is known as soon as the query opens, before any row is walked.
    QCOMPARE(s.RecordCount(), 3);
    QCOMPARE(s.FieldCount(), 4);
    QStringList rows;
    for (; !s.IsEof(); s.MoveNext()) {
        rows << QStringList{s.FieldText(0), s.FieldText(1), s.FieldText(2), s.FieldText(3)}.join('|');
    }
    // Each value comes back as text. The float 12.5 stays "12.5", while 3.0 becomes "3". The
    // datetime loses its milliseconds, so ".123" is dropped. A NULL reads as empty text.
    QCOMPARE(rows, (QStringList{QStringLiteral("원단 A'|42|12.5|2024-03-05 05:59:30"),
                                QStringLiteral("|-7|3|2024-12-31 23:59:59"), QStringLiteral("|||")}));
    // Rewinds after the loop reached the end; two MoveNext calls then land on the third row.
    s.MoveFirst();
    QVERIFY(!s.FieldIsNull(0));
    s.MoveNext();
    s.MoveNext();
    // NULL is told apart from empty text: FieldText gave "" for these fields, while FieldIsNull
    // reports them as NULL.
    QVERIFY(s.FieldIsNull(0) && s.FieldIsNull(1) && s.FieldIsNull(2) && s.FieldIsNull(3));
}

void TstTdsSession::transactionsAndRowCounts()
{
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    // Rules match by substring: the first UPDATE reports one row, the WHERE 1 = 0 update none, and
    // NO_SUCH fails with error 208.
    QVERIFY(peer.rule({{"contains", "SET HIDE_YN"}, {"rowcount", 1}}));
    QVERIFY(peer.rule({{"contains", "WHERE 1 = 0"}, {"rowcount", 0}}));
    QVERIFY(
        peer.rule({{"contains", "NO_SUCH"},
                   {"error", QJsonObject{{"number", 208}, {"message", "Invalid object name 'NO_SUCH'."}}}}));
    auto c = connector(peerOptions(peer.port()));
    QVERIFY(c->Connect());
    peer.clearEvents();
    DbSession s;
    s.SetConnection(c->Connection());

    // BeginTrans sends nothing by itself; the BEGIN goes out with the first statement's batch, as
    // the expected requests show.
    QVERIFY(s.BeginTrans());
    QVERIFY(s.Execute(QStringLiteral(" UPDATE MK_ROLL_ORDER SET HIDE_YN = 'Y' ")));
    QCOMPARE(s.RowsAffected(), 1);
    QVERIFY(s.Execute(QStringLiteral(" UPDATE MK_ROLL_ORDER SET X = 1 WHERE 1 = 0 ")));
    QCOMPARE(s.RowsAffected(), 0);
    QVERIFY(!s.Execute(QStringLiteral(" DELETE FROM NO_SUCH ")));
    // A failed statement reports -1, not the count of the statement before it.
    QCOMPARE(s.RowsAffected(), -1);
    QVERIFY2(s.LastError().contains(QStringLiteral("Invalid object name 'NO_SUCH'.")),
             qPrintable(s.LastError()));
    QVERIFY(s.RollbackTrans());
    const QString count = QStringLiteral("\nSELECT @@ROWCOUNT AS OWN_ROWCOUNT");
    // The server's own transaction statements, the BEGIN in the first statement's batch; the
    // driver stays in autocommit and sends no transaction-manager request.
    QCOMPARE(
        peer.requests(),
        (QStringList{QStringLiteral("batch: BEGIN TRANSACTION\nIF @@TRANCOUNT = 0 RETURN\n UPDATE "
                                    "MK_ROLL_ORDER SET HIDE_YN = 'Y' ") +
                         count,
                     QStringLiteral("batch:  UPDATE MK_ROLL_ORDER SET X = 1 WHERE 1 = 0 ") + count,
                     QStringLiteral("batch:  DELETE FROM NO_SUCH ") + count,
                     QStringLiteral("batch: IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION\nSELECT @@TRANCOUNT")}));
    // The peer reports two statements undone by the rollback and none kept, so nothing from the
    // failed transaction survives.
    QCOMPARE(peer.rolledBack().size(), 2);
    QVERIFY(peer.kept().isEmpty());

    // Clears the first round's requests so the commit round is compared on its own.
    peer.clearEvents();
    QVERIFY(s.BeginTrans());
    QVERIFY(s.Execute(QStringLiteral(" UPDATE MK_ROLL_ORDER SET HIDE_YN = 'Y' ")));
    QVERIFY(s.CommitTrans());
    QCOMPARE(peer.requests(),
             (QStringList{QStringLiteral("batch: BEGIN TRANSACTION\nIF @@TRANCOUNT = 0 RETURN\n UPDATE "
                                         "MK_ROLL_ORDER SET HIDE_YN = 'Y' ") +
                              count,
                          QStringLiteral("batch: COMMIT TRANSACTION")}));
    QCOMPARE(peer.kept(), QStringList{QStringLiteral(" UPDATE MK_ROLL_ORDER SET HIDE_YN = 'Y' ")});
}

void TstTdsSession::statementPastItsLimitFails_data()
{
    QTest::addColumn<int>("connectionLimit");
    QTest::addColumn<int>("sessionLimit");
    QTest::addColumn<int>("expected");
    // The limit expected to apply is the session's own when it is nonzero, whether shorter or
    // longer than the connection's, else the connection's. For example, 5 and 1 give 1; 1 and 2
    // give 2; 1 and 0 give 1.
    QTest::newRow("connection limit") << 1 << 0 << 1;
    QTest::newRow("the session's own, shorter limit") << 5 << 1 << 1;
    QTest::newRow("the session's own, longer limit") << 1 << 2 << 2;
}

// The server answers late but does answer the cancel: the statement fails at its limit, and the
// connection stays usable.
void TstTdsSession::statementPastItsLimitFails()
{
    QFETCH(int, connectionLimit);
    QFETCH(int, sessionLimit);
    QFETCH(int, expected);
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    const QJsonArray one{TdsPeer::column("n", "int")};
    QJsonArray slowRows;
    slowRows.append(QJsonArray{1});
    // The peer holds back the SLOW answer for five seconds, longer than any limit in the data
    // rows.
    QVERIFY(peer.rule({{"contains", "SLOW"}, {"delay", 5}, {"columns", one}, {"rows", slowRows}}));
    QVERIFY(peer.rows(QStringLiteral("QUICK"), one, {QJsonArray{2}}));
    DbEngineOptions options = peerOptions(peer.port());
    options.statementTimeoutSeconds = connectionLimit;
    auto c = connector(options);
    QVERIFY(c->Connect());
    DbSession s;
    s.SetConnection(c->Connection());
    s.SetTimeLimit(sessionLimit);

    QElapsedTimer timer;
    timer.start();
    QVERIFY(!s.OpenQuery(QStringLiteral(" SELECT * FROM SLOW ")));
    const qint64 elapsed = timer.elapsed();
    // Allows 100 ms early and up to a second late; for an expected limit of 2 this is 1900 to 2999
    // ms.
    QVERIFY2(elapsed >= expected * 1000 - 100 && elapsed < expected * 1000 + 1000,
             qPrintable(QString::number(elapsed)));
    QVERIFY2(s.LastError().contains(QStringLiteral("Timeout expired")), qPrintable(s.LastError()));
    // The client sent a TDS attention, the cancel, which the peer records.
    QVERIFY(peer.waitFor([](const QJsonObject& e) { return isEvent(e, "attention"); }));

    // After the cancel the same connection still answers a normal query.
    QVERIFY2(s.OpenQuery(QStringLiteral(" SELECT * FROM QUICK ")), qPrintable(s.LastError()));
    QCOMPARE(s.FieldText(0), QStringLiteral("2"));
}

// A half-open link: nothing comes back, not even for the cancel. The clock read fails within its
// own limit twice over (the driver waits as long again for the cancel, then drops the link), and
// says so by throwing.
void TstTdsSession::clockReadOnAHangingServerThrows()
{
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    // The peer never answers the exact clock statement, not even its cancel.
    QVERIFY(peer.rule({{"sql", ServerTime::kStatement}, {"hang", true}}));
    DbEngineOptions options = peerOptions(peer.port());
    // The connection's limit of ten seconds is far above the bound checked below. A read ending
    // within three seconds therefore used the clock read's own limit.
    options.statementTimeoutSeconds = 10;
    auto c = connector(options);
    QVERIFY(c->Connect());

    QElapsedTimer timer;
    timer.start();
    QVERIFY_THROWS_EXCEPTION(DbError, ServerTime::read(c->Connection()));
    QVERIFY2(timer.elapsed() < 2 * 1000 + 1000, qPrintable(QString::number(timer.elapsed())));
    // The link is gone: the next statement fails at once instead of waiting its own 10 s.
    timer.restart();
    DbSession s;
    s.SetConnection(c->Connection());
    // The link dropped by the driver fails this query straight away.
    QVERIFY(!s.OpenQuery(QStringLiteral(" SELECT 1 ")));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
}

void TstTdsSession::droppedConnectionFailsTheNextStatement()
{
    TdsPeer peer;
    QVERIFY2(peer.ok(), qPrintable(peer.error()));
    // The clock statement is matched by "GETDATE" and answered with one datetime in an unnamed
    // column.
    QVERIFY(peer.rows(QStringLiteral("GETDATE"), {TdsPeer::column("", "datetime")},
                      {QJsonArray{QStringLiteral("2024-03-05 10:00:00")}}));
    auto c = connector(peerOptions(peer.port()));
    QVERIFY(c->Connect());
    // A working read returns the server's time as the peer sent it, proving the link worked before
    // the drop.
    QCOMPARE(ServerTime::read(c->Connection()), QStringLiteral("2024-03-05 10:00:00"));

    QVERIFY(peer.dropConnections());
    // Waits until the peer has closed the link, so the read below meets a connection that is
    // really gone.
    QVERIFY(peer.waitFor([](const QJsonObject& e) { return isEvent(e, "closed"); }));
    QElapsedTimer timer;
    timer.start();
    try {
        ServerTime::read(c->Connection());
        QFAIL("the clock read on a dropped connection gave a time");
    } catch (const DbError& e) {
        QVERIFY2(!e.text().isEmpty(), "no reason given");
    }
    // The failure comes in under a second, without waiting out any statement limit.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    DbSession s;
    s.SetConnection(c->Connection());
    // Both a query and a write fail on the dead connection, each returning false instead of
    // throwing.
    QVERIFY(!s.OpenQuery(QStringLiteral(" SELECT 1 ")));
    QVERIFY(!s.Execute(QStringLiteral(" UPDATE T SET A = 1 ")));
}

// Runs the tests under a core application without a GUI, giving the event loop that qWait and the
// peer's waits use.
QTEST_GUILESS_MAIN(TstTdsSession)
#include "tst_tds_session.moc"

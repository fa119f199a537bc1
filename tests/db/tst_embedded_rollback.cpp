// The embedded engine's rollback, on both transports, when SQLite has ended the transaction itself
// (here a trigger's RAISE(ROLLBACK); a full disk or an interrupted write do the same): the write
// fails with nothing of it kept, and the engine sends no statement to recover. On Qt's SQLite
// driver the connection is then seen in autocommit, and the next write is kept in a transaction
// of its own. Over ODBC the SQLite driver still counts the ended transaction, and nothing tells
// otherwise without another statement: the connection is given up as lost, so that no write runs
// in a transaction nobody began. What went to the ODBC driver is read from unixODBC's own trace.

#include "DbTestFixture.h"

#include "core/rolls/WritePlan.h"
#include "db/DbConnection.h"
#include "db/DbError.h"
#include "db/DbSession.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

const QString kInsert = QStringLiteral("INSERT INTO KT_PROBE (A) VALUES (%1)");

// The values KT_PROBE holds, read from the file on a connection of its own.
QList<int> probeValues(const QString& file)
{
    QList<int> values;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe-reader"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT A FROM KT_PROBE ORDER BY A"));
            while (q.next()) {
                values << q.value(0).toInt();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe-reader"));
    return values;
}

int traceStatement(unsigned, void* context, void*, void* sql)
{
    static_cast<QStringList*>(context)->append(QString::fromUtf8(static_cast<const char*>(sql)));
    return 0;
}

} // namespace

class TstEmbeddedRollback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void transactionEndedBySqlite_data();
    void transactionEndedBySqlite();

private:
    QTemporaryDir m_odbcConfig;
    QString m_odbcTrace;
};

void TstEmbeddedRollback::initTestCase()
{
    // unixODBC reads its trace setting from the odbcinst.ini of ODBCSYSINI when the program
    // allocates its first environment.
    QVERIFY(m_odbcConfig.isValid());
    m_odbcTrace = m_odbcConfig.filePath(QStringLiteral("odbc-trace.log"));
    QFile ini(m_odbcConfig.filePath(QStringLiteral("odbcinst.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[ODBC]\nTrace=Yes\nTraceFile=%1\n").arg(m_odbcTrace).toUtf8());
    ini.close();
    qputenv("ODBCSYSINI", m_odbcConfig.path().toLocal8Bit());
}

void TstEmbeddedRollback::transactionEndedBySqlite_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<bool>("lost");
    QTest::newRow("qsqlite") << QStringLiteral("qsqlite") << false;
    QTest::newRow("odbc") << QStringLiteral("odbc") << true;
}

void TstEmbeddedRollback::transactionEndedBySqlite()
{
    QFETCH(QString, transport);
    QFETCH(bool, lost);
    QFile::remove(m_odbcTrace);
    DbTestFixture db(transport);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE KT_PROBE (A INTEGER)")));
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER KT_PROBE_CHECK BEFORE INSERT ON KT_PROBE WHEN NEW.A = 2 "
                                   "BEGIN SELECT RAISE(ROLLBACK, 'refused by the check'); END")));
    QStringList statements;
    if (transport == QStringLiteral("qsqlite")) {
        const QVariant handle = db.connection()->database().driver()->handle();
        sqlite3_trace_v2(*static_cast<sqlite3* const*>(handle.constData()), SQLITE_TRACE_STMT, traceStatement,
                         &statements);
    }
    auto session = db.session();

    const WriteOutcome failed = runWritePlan(
        *session, WritePlan{{PlannedWrite{kInsert.arg(1), 1, 1}, PlannedWrite{kInsert.arg(2), 1, 1}}});
    QVERIFY(!failed.done);
    QVERIFY2(failed.reason.contains(QStringLiteral("refused by the check")), qPrintable(failed.reason));
    QVERIFY(probeValues(db.databasePath()).isEmpty());
    QVERIFY(!db.connection()->inTransaction());
    QCOMPARE(db.connection()->lost(), lost);
    if (transport == QStringLiteral("qsqlite")) {
        // The driver's BEGIN and ROLLBACK around the inserts, and nothing after.
        QCOMPARE(statements.filter(QRegularExpression(QStringLiteral("^(BEGIN|COMMIT|ROLLBACK)\\b"))),
                 (QStringList{QStringLiteral("BEGIN"), QStringLiteral("ROLLBACK")}));
        QCOMPARE(statements.last(), QStringLiteral("ROLLBACK"));
    } else {
        QFile trace(m_odbcTrace);
        QVERIFY2(trace.open(QIODevice::ReadOnly), qPrintable(m_odbcTrace));
        const QString text = QString::fromUtf8(trace.readAll());
        const qsizetype rollback = text.lastIndexOf(QStringLiteral("SQLEndTran"));
        QVERIFY(rollback > text.lastIndexOf(kInsert.arg(2)));
        QVERIFY2(!text.mid(rollback).contains(QStringLiteral("SQLExecDirect")),
                 qPrintable(text.mid(rollback)));
        QVERIFY2(!text.mid(rollback).contains(QStringLiteral("SQLSetConnectAttr")),
                 qPrintable(text.mid(rollback)));
    }

    const WriteOutcome next = runWritePlan(*session, WritePlan{{PlannedWrite{kInsert.arg(3), 1, 1}}});
    QCOMPARE(next.done, !lost);
    QCOMPARE(probeValues(db.databasePath()), lost ? QList<int>() : QList<int>{3});
    if (lost) {
        QVERIFY_THROWS_EXCEPTION(DbError, session->Execute(kInsert.arg(4)));
        QVERIFY(probeValues(db.databasePath()).isEmpty());
    }
}

QTEST_GUILESS_MAIN(TstEmbeddedRollback)
#include "tst_embedded_rollback.moc"

/*
 * Builds the embedded SQLite database file in the fixture's temporary directory over a short-lived
 * Qt connection of its own, then points a DbConnector at that file and connects it. createDatabase
 * registers the engine's functions on the raw sqlite3 handle, creates the schema and, for a valid
 * day, the demo data, and closes its connection before the connector opens the file. The clock and
 * exec helpers all work on the database of the connector's shared connection, so they are meant
 * for a fixture whose ok() is true.
 */
#include "DbTestFixture.h"

#include "db/DbError.h"
#include "db/embedded/DemoData.h"
#include "db/embedded/EmbeddedDatabase.h"
#include "db/embedded/ServerClock.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const char kFileName[] = "knitterm.db";

bool createDatabase(const QString& path, const QDate& demoDay, QString* error)
{
    // Each call gets its own connection name, so fixtures never reuse one: the second call uses
    // "db-fixture-setup-2".
    static int counter = 0;
    const QString name = QStringLiteral("db-fixture-setup-%1").arg(++counter);
    bool ok = false;
    {
        // Kept in an inner scope so no QSqlDatabase handle to this connection is left when
        // removeDatabase runs below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            const QVariant handle = db.driver()->handle();
            // The handle is cast to sqlite3* only after its type name matches. The && chain stops
            // at the first failing step, whose text is left in error.
            ok = qstrcmp(handle.typeName(), "sqlite3*") == 0 &&
                 EmbeddedDatabase::registerFunctions(*static_cast<sqlite3* const*>(handle.constData()),
                                                     error) &&
                 EmbeddedDatabase::createSchema(db, error) &&
                 (!demoDay.isValid() || DemoData::create(db, demoDay, error));
            // Closed before the connector opens the same file.
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

DbTestFixture::DbTestFixture(const QString& transport, const QDate& demoDay)
{
    DbEngineOptions options;
    options.engine = QStringLiteral("sqlite");
    options.transport = transport;
    options.baseDir = m_dir.path();
    // The connector is built even when the directory is invalid, so connector() stays usable while
    // ok() is false.
    m_connector = std::make_unique<DbConnector>(options);
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return;
    }
    if (!createDatabase(databasePath(), demoDay, &m_error))
        return;
    // Only the file name is passed; the directory was given as baseDir above.
    m_connector->SetDatabase(QString::fromLatin1(kFileName));
    try {
        m_connector->Connect();
        m_ok = true;
    } catch (const DbError& e) {
        m_error = e.text();
    }
}

DbTestFixture::~DbTestFixture() = default;

QString DbTestFixture::databasePath() const
{
    return m_dir.filePath(QString::fromLatin1(kFileName));
}

std::shared_ptr<DbConnection> DbTestFixture::connection() const
{
    return m_connector->Connection();
}

std::unique_ptr<DbSession> DbTestFixture::session() const
{
    auto s = std::make_unique<DbSession>();
    s->SetConnection(connection());
    return s;
}

bool DbTestFixture::pinClock(const QDateTime& at)
{
    QSqlDatabase db = connection()->database();
    return ServerClock::pin(db, at);
}

bool DbTestFixture::shiftClock(qint64 seconds)
{
    QSqlDatabase db = connection()->database();
    return ServerClock::shift(db, seconds);
}

bool DbTestFixture::releaseClock()
{
    QSqlDatabase db = connection()->database();
    return ServerClock::release(db);
}

bool DbTestFixture::exec(const QString& sqliteSql)
{
    QSqlQuery q(connection()->database());
    if (q.exec(sqliteSql))
        return true;
    qWarning("refused: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sqliteSql));
    return false;
}

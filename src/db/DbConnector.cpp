#include "DbConnector.h"

#include "DbConnection.h"
#include "DbError.h"
#include "OdbcDrivers.h"
#include "db/embedded/EmbeddedDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

namespace {

const char kFreeTdsLibrary[] = "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so";
const char kSqliteOdbcLibrary[] = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// An ODBC connection-string value: braced (with "}" doubled) when it holds a character that
// would otherwise end or restructure the attribute, so a value can never add an attribute.
QString odbcValue(const QString& value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                       !value.contains(QLatin1Char('}')) && value == value.trimmed();
    if (plain)
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("knitterm-db-%1").arg(++counter);
}

} // namespace

struct DbConnector::Private
{
    DbEngineOptions options;
    QString server;
    QString user;
    QString password;
    QString database;
    std::shared_ptr<DbConnection> connection;

    bool embedded() const
    {
        return options.engine.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
    }
    bool overOdbc() const
    {
        return options.transport.compare(QLatin1String("odbc"), Qt::CaseInsensitive) == 0;
    }
    QString databaseFile() const
    {
        if (database.isEmpty())
            return QString();
        return QDir::cleanPath(QDir(options.baseDir.isEmpty() ? QDir::currentPath() : options.baseDir)
                                   .absoluteFilePath(database));
    }
    QString extension() const
    {
        return options.extensionPath.isEmpty() ? EmbeddedDatabase::extensionPath() : options.extensionPath;
    }
    QString sqliteOdbcString() const
    {
        const QString driver = options.sqliteOdbcDriver.isEmpty() ? QString::fromLatin1(kSqliteOdbcLibrary)
                                                                  : options.sqliteOdbcDriver;
        return QStringLiteral("DRIVER={%1};Database=%2;LoadExt=%3;NoCreat=1;BigInt=1;Timeout=5000")
            .arg(driver, databaseFile(), extension());
    }
    QString sqlServerString(bool withPassword) const
    {
        const QString driver = OdbcDrivers::resolve(options.odbcDriver, QString::fromLatin1(kFreeTdsLibrary));
        return QStringLiteral("DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;TDS_Version=%7;"
                              "Encryption=%8;ClientCharset=UTF-8")
            .arg(driver, odbcValue(server), QString::number(options.port), odbcValue(database),
                 odbcValue(user), withPassword ? odbcValue(password) : QStringLiteral("***"),
                 odbcValue(options.tdsVersion), odbcValue(options.encryption));
    }
    QString hidePassword(QString text) const
    {
        if (!password.isEmpty())
            text.replace(password, QStringLiteral("***"));
        return text;
    }

    std::shared_ptr<DbConnection> openSqlServer();
    std::shared_ptr<DbConnection> openEmbedded();
};

DbConnector::DbConnector(DbEngineOptions options) : d(std::make_unique<Private>())
{
    d->options = std::move(options);
}

DbConnector::~DbConnector() = default;

void DbConnector::SetServer(const QString& server)
{
    d->server = server;
}

void DbConnector::SetUser(const QString& user)
{
    d->user = user;
}

void DbConnector::SetPassword(const QString& password)
{
    d->password = password;
}

void DbConnector::SetDatabase(const QString& database)
{
    d->database = database;
}

QString DbConnector::ConnectionString(bool withPassword) const
{
    if (d->embedded())
        return d->overOdbc() ? d->sqliteOdbcString() : d->databaseFile();
    return d->sqlServerString(withPassword);
}

std::shared_ptr<DbConnection> DbConnector::Private::openSqlServer()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw DbError(QStringLiteral("The Qt ODBC driver (QODBC) is not installed."));
    const QString name = nextConnectionName();
    auto opened = std::make_shared<DbConnection>(name, DbConnection::Engine::SqlServer, false);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    // Without a login timeout a server that does not answer blocks the open for minutes.
    const int timeout = options.loginTimeoutSeconds > 0 ? options.loginTimeoutSeconds : 5;
    db.setConnectOptions(
        QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeout));
    db.setDatabaseName(sqlServerString(true));
    if (!db.open()) {
        const QString reason = hidePassword(db.lastError().text());
        throw DbError(QStringLiteral("Cannot connect to database %1 on server %2 (port %3): %4")
                          .arg(database, server, QString::number(options.port), reason));
    }
    return opened;
}

std::shared_ptr<DbConnection> DbConnector::Private::openEmbedded()
{
    const QString file = databaseFile();
    // Both drivers would quietly create an empty database in place of a missing one.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        throw DbError(
            QStringLiteral("The database file %1 does not exist.").arg(file.isEmpty() ? database : file));

    const QString name = nextConnectionName();
    auto opened = std::make_shared<DbConnection>(name, DbConnection::Engine::Sqlite, true);
    if (overOdbc()) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            throw DbError(QStringLiteral("The Qt ODBC driver (QODBC) is not installed."));
        // The SQLite ODBC driver reads attributes up to ';' and knows no quoting.
        if (file.contains(QLatin1Char(';')) || extension().contains(QLatin1Char(';')))
            throw DbError(
                QStringLiteral("The database path %1 cannot be used over ODBC (it contains ';').").arg(file));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(sqliteOdbcString());
        if (!db.open())
            throw DbError(QStringLiteral("Cannot open the database file %1 over ODBC: %2")
                              .arg(file, db.lastError().text()));
    } else {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            throw DbError(QStringLiteral("The Qt SQLite driver (QSQLITE) is not installed."));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            throw DbError(
                QStringLiteral("Cannot open the database file %1: %2").arg(file, db.lastError().text()));
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DbError(QStringLiteral("The Qt SQLite driver gives no database handle."));
        QString error;
        if (!EmbeddedDatabase::registerFunctions(*static_cast<sqlite3* const*>(handle.constData()), &error))
            throw DbError(QStringLiteral("Cannot register the database functions: %1").arg(error));
    }

    // A file that is not a database, or functions that did not load, show up on the first
    // statement; better here, where start-up reports them.
    QSqlQuery probe(opened->database());
    probe.setForwardOnly(true);
    if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
        throw DbError(QStringLiteral("%1 is not a usable database: %2").arg(file, probe.lastError().text()));
    if (!probe.exec(QStringLiteral("SELECT GETDATE()")))
        throw DbError(QStringLiteral("The database functions are not available on %1: %2")
                          .arg(file, probe.lastError().text()));
    return opened;
}

bool DbConnector::Connect()
{
    d->connection.reset();
    if (d->embedded()) {
        d->connection = d->openEmbedded();
    } else if (d->options.engine.compare(QLatin1String("sqlserver"), Qt::CaseInsensitive) == 0) {
        d->connection = d->openSqlServer();
    } else {
        throw DbError(QStringLiteral("Unknown database engine '%1' (expected sqlserver or sqlite).")
                          .arg(d->options.engine));
    }
    return true;
}

std::shared_ptr<DbConnection> DbConnector::Connection() const
{
    return d->connection;
}

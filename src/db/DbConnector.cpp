#include "DbConnector.h"

#include "DbConnection.h"
#include "DbError.h"
#include "FreeTdsConfFile.h"
#include "FreeTdsEntry.h"
#include "OdbcDrivers.h"
#include "ServerTlsProbe.h"
#include "SqlServerRefusal.h"
#include "db/embedded/EmbeddedDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>

namespace {

const char kFreeTdsLibrary[] = "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so";
const char kSqliteOdbcLibrary[] = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// An ODBC connection-string value in braces. FreeTDS ends a braced value at the first "};" (or at
// a "}" that ends the string) and reads every other character as it is: a doubled "}" is not
// undone. So every value is braced as it is, and one that holds "};" cannot be given at all.
QString braced(const QString& value)
{
    return QLatin1Char('{') + value + QLatin1Char('}');
}

bool bracable(const QString& value)
{
    return !value.contains(QLatin1String("};")) && !value.contains(QChar(0));
}

// The tables every screen of the terminal reads or writes.
const char* const kRequiredTables[] = {"MK_MACHINE", "MK_ROLL_ORDER", "MK_DAY_ORDER", "MK_DAYMAKE",
                                       "KT_PROCEDURE"};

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
    DbConnection::TimeLimits limits() const
    {
        DbConnection::TimeLimits l;
        if (options.statementTimeoutSeconds > 0)
            l.statement = options.statementTimeoutSeconds;
        if (options.clockTimeoutSeconds > 0)
            l.clock = options.clockTimeoutSeconds;
        return l;
    }
    QString sqliteOdbcString() const
    {
        const QString driver = options.sqliteOdbcDriver.isEmpty() ? QString::fromLatin1(kSqliteOdbcLibrary)
                                                                  : options.sqliteOdbcDriver;
        // Timeout: how long the driver waits for a locked database, in ms.
        return QStringLiteral("DRIVER={%1};Database=%2;LoadExt=%3;NoCreat=1;BigInt=1;Timeout=%4")
            .arg(driver, databaseFile(), extension(), QString::number(limits().statement * 1000));
    }
    QString freeTdsDriver() const
    {
        return OdbcDrivers::resolve(options.odbcDriver, QString::fromLatin1(kFreeTdsLibrary));
    }
    // Qt reads a connection string that contains ".dsn" anywhere as a file data source and then
    // appends ";UID=" + user name + ";PWD=" + password. The configured values therefore travel in
    // those two appended parts, which that check never sees; the first part holds only settings.
    // Timeout is FreeTDS's time limit for every statement of the connection. Host and port, with
    // the certificate to trust, come from the server's FreeTDS entry (FreeTdsEntry).
    QString sqlServerSettingsPart() const
    {
        return QStringLiteral("DRIVER={%1};TDS_Version=%2;Encryption=%3;ClientCharset=UTF-8;Timeout=%4")
            .arg(freeTdsDriver(), options.tdsVersion, options.encryption,
                 QString::number(limits().statement));
    }
    QString sqlServerUserPart() const
    {
        return braced(user) + QStringLiteral(";SERVERNAME=") + braced(server) + QStringLiteral(";DATABASE=") +
               braced(database);
    }
    // Qt passes the string's terminating NUL along; the closing ";" keeps it out of the password.
    QString sqlServerPasswordPart() const { return braced(password) + QLatin1Char(';'); }
    QString sqlServerString(bool withPassword) const
    {
        return sqlServerSettingsPart() + QStringLiteral(";UID=") + sqlServerUserPart() +
               QStringLiteral(";PWD=") + (withPassword ? sqlServerPasswordPart() : QStringLiteral("***"));
    }
    // The driver does not echo the password; this is for safety's sake. A very short one would
    // blot out ordinary words instead.
    QString hidePassword(QString text) const
    {
        if (password.size() >= 4)
            text.replace(password, QStringLiteral("***"));
        return text;
    }

    std::shared_ptr<DbConnection> openSqlServer();
    std::shared_ptr<DbConnection> openEmbedded();
    // The start-up reason when the file lacks the terminal's tables, else "".
    QString missingTables(QSqlQuery& probe) const;
    void useWriteAheadLog(QSqlQuery& probe) const;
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
        throw DbError(
            QStringLiteral("Driver missing: the Qt ODBC driver (QODBC, package libqt6sql6-odbc) is not "
                           "installed."),
            DbError::Kind::DriverMissing);
    const QString driver = freeTdsDriver();
    if (driver.startsWith(QLatin1Char('/')) && !QFileInfo(driver).isFile())
        throw DbError(QStringLiteral("Driver missing: the ODBC driver %1 (package tdsodbc) is not installed.")
                          .arg(driver),
                      DbError::Kind::DriverMissing);
    const std::pair<const char*, QString> values[] = {{"server name", server},
                                                      {"login user", user},
                                                      {"login password", password},
                                                      {"database name", database},
                                                      {"ODBC driver", driver}};
    for (const auto& [name, value] : values) {
        if (!bracable(value))
            throw DbError(QStringLiteral("The %1 holds \"};\", which cannot be passed to the ODBC driver.")
                              .arg(QString::fromLatin1(name)));
    }

    QString error;
    const auto entry = freeTdsEntry(server, options, &error);
    if (!entry)
        throw DbError(QStringLiteral("Settings refused: ") + error, DbError::Kind::SettingsRefused);
    if (options.encryption.compare(QLatin1String("off"), Qt::CaseInsensitive) != 0) {
        if (const QString problem = trustFileProblem(options.trustFile); !problem.isEmpty())
            throw DbError(QStringLiteral("File unreadable: [Database] TrustFile: %1.").arg(problem),
                          DbError::Kind::FileUnreadable);
    }
    const FreeTdsConfFile conf(*entry);
    if (!conf.ok())
        throw DbError(conf.error());

    const QString name = nextConnectionName();
    auto opened = std::make_shared<DbConnection>(name, DbConnection::Engine::SqlServer, false, limits());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    // Without a login timeout a server that does not answer blocks the open for minutes.
    const int timeout = options.loginTimeoutSeconds > 0 ? options.loginTimeoutSeconds : 5;
    db.setConnectOptions(
        QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeout));
    db.setDatabaseName(sqlServerSettingsPart());
    db.setUserName(sqlServerUserPart());
    db.setPassword(sqlServerPasswordPart());
    if (!db.open()) {
        const QSqlError failure = db.lastError();
        const QString label = QStringLiteral("%1 (port %2)").arg(server).arg(entry->port);
        throw sqlServerRefusal(failure, hidePassword(failure.text()), {server, user, database, driver, label},
                               *entry, options);
    }
    return opened;
}

QString DbConnector::Private::missingTables(QSqlQuery& probe) const
{
    if (!probe.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return QStringLiteral("File unreadable: the database file %1 is not a usable database: %2")
            .arg(databaseFile(), probe.lastError().text());
    QStringList tables;
    while (probe.next())
        tables << probe.value(0).toString().toUpper();
    probe.finish();
    QStringList missing;
    for (const char* table : kRequiredTables) {
        if (!tables.contains(QLatin1String(table)))
            missing << QLatin1String(table);
    }
    if (missing.isEmpty())
        return QString();
    return QStringLiteral("Database without schema: the database file %1 lacks the terminal's tables (%2).")
        .arg(databaseFile(), missing.join(QStringLiteral(", ")));
}

void DbConnector::Private::useWriteAheadLog(QSqlQuery& probe) const
{
    // Readers then go on while another process writes, so the clock never waits for a save.
    // Where the folder lets no -wal and -shm file be made the file keeps its rollback journal:
    // every wait is still bounded by the statement limits.
    if (probe.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
        probe.finish();
}

std::shared_ptr<DbConnection> DbConnector::Private::openEmbedded()
{
    const QString file = databaseFile();
    // Both drivers would quietly create an empty database in place of a missing one.
    if (file.isEmpty())
        throw DbError(QStringLiteral("Database missing: the connection file names no database."),
                      DbError::Kind::DatabaseMissing);
    const QFileInfo info(file);
    if (!info.isFile())
        throw DbError(QStringLiteral("Database missing: the database file %1 does not exist.").arg(file),
                      DbError::Kind::DatabaseMissing);
    // SQLite takes an empty file for an empty database: the terminal would start and then fail
    // every touch.
    if (info.size() == 0)
        throw DbError(QStringLiteral("Database empty: the database file %1 is 0 bytes long.").arg(file),
                      DbError::Kind::DatabaseMissing);

    const QString name = nextConnectionName();
    auto opened = std::make_shared<DbConnection>(name, DbConnection::Engine::Sqlite, true, limits());
    if (overOdbc()) {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            throw DbError(QStringLiteral("Driver missing: the Qt ODBC driver (QODBC) is not installed."),
                          DbError::Kind::DriverMissing);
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
            throw DbError(QStringLiteral("Driver missing: the Qt SQLite driver (QSQLITE) is not installed."),
                          DbError::Kind::DriverMissing);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Qt's busy timeout is replaced below by the statement deadline.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open())
            throw DbError(QStringLiteral("File unreadable: the database file %1 cannot be opened: %2")
                              .arg(file, db.lastError().text()),
                          DbError::Kind::FileUnreadable);
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DbError(QStringLiteral("The Qt SQLite driver gives no database handle."));
        sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());
        QString error;
        if (!EmbeddedDatabase::registerFunctions(sqlite, &error))
            throw DbError(QStringLiteral("Cannot register the database functions: %1").arg(error));
        opened->attachSqlite(sqlite);
    }

    // A file that is not a database, one without the terminal's tables, or functions that did
    // not load show up on the first statement; better here, where start-up reports them.
    QSqlQuery probe(opened->database());
    probe.setForwardOnly(true);
    // A lock held by another process ends the start within the statement limit.
    opened->armDeadline(limits().statement);
    const QString missing = missingTables(probe);
    opened->disarmDeadline();
    if (!missing.isEmpty())
        throw DbError(missing, DbError::Kind::DatabaseMissing);
    useWriteAheadLog(probe);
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

/*
 * Creates a ready-to-run demo folder: an embedded SQLite database with its schema and demo rows, a
 * knitterm.ini for a windowed terminal, and the connection file naming the database.
 * createDemoConfiguration refuses a folder where any of the three already exists, then creates the
 * folder and writes the database, the ini and lastly the connection file. When any step fails, the
 * database and the ini are removed again.
 */
#include "DemoSetup.h"

#include "config/ConfigFileWriter.h"
#include "config/ConfigStore.h"
#include "db/embedded/DemoData.h"
#include "db/embedded/EmbeddedDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

namespace {

const QString kDatabaseName = QStringLiteral("knitterm-demo.db");

const char* const kDemoIni = "; Demo terminal: the embedded database, a window instead of full screen,\n"
                             "; labels as PDF files in labels/, the report data source kept in this folder.\n"
                             "[Database]\n"
                             "Engine=sqlite\n"
                             "\n"
                             "[Label]\n"
                             "Printer=pdf\n"
                             "PdfFolder=labels\n"
                             "\n"
                             "[Terminal]\n"
                             "FullScreen=false\n"
                             "\n"
                             "[Odbc]\n"
                             "OdbcIni=odbc.ini\n"
                             "FreeTdsConf=freetds.conf\n";

// db lives in an inner block so it is destroyed before removeDatabase, which Qt expects to be
// called with no QSqlDatabase still using the connection. The fixed connection name allows one
// build at a time.
bool buildDatabase(const QString& path, QString* error)
{
    const QString connection = QStringLiteral("knitterm-config-demo");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = QStringLiteral("cannot create %1: %2").arg(path, db.lastError().text());
        } else {
            // The QSQLITE driver's handle is a QVariant holding the sqlite3 pointer. The routines
            // are registered on it before the schema and data. && stops at the first step that
            // fails, and that step has set error.
            const QVariant v = db.driver()->handle();
            sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
            ok = EmbeddedDatabase::registerFunctions(handle, error) &&
                 EmbeddedDatabase::createSchema(db, error) &&
                 DemoData::create(db, QDate::currentDate(), error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

bool writeIni(const QString& path, QString* error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial knitterm.ini behind.
    if (!file.open(QIODevice::WriteOnly) || file.write(kDemoIni) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

bool createDemoConfiguration(const QString& dirPath, QString* error)
{
    const QDir dir(dirPath);
    const QString dbPath = dir.filePath(kDatabaseName);
    const QString iniPath = dir.filePath(QStringLiteral("knitterm.ini"));
    const QString confPath = dir.filePath(QString::fromLatin1(kConfigFileName));
    // The check covers all three files before anything is created, so an existing file is never
    // overwritten.
    for (const QString& p : {confPath, iniPath, dbPath}) {
        if (QFile::exists(p)) {
            *error = QStringLiteral("%1 already exists; remove the demo folder to start again").arg(p);
            return false;
        }
    }
    if (!QDir().mkpath(dirPath)) {
        *error = QStringLiteral("cannot create the folder %1").arg(dirPath);
        return false;
    }

    ConfigValues values;
    values.server = QStringLiteral("localhost");
    values.user = QStringLiteral("demo");
    values.database = kDatabaseName;

    // The connection file comes last: a folder that has it holds a complete demo.
    if (!buildDatabase(dbPath, error) || !writeIni(iniPath, error) ||
        !fnConfigWriteFile(dirPath, values, error)) {
        // Whichever step failed, the connection file was never written. Removing a file that was
        // not created returns false and changes nothing.
        QFile::remove(dbPath);
        QFile::remove(iniPath);
        return false;
    }
    return true;
}

// knitterm-datagen: fills a new embedded database with a year of production for a full mill
// (seven departments, three shifts, about fifteen rolls per machine and day through the
// database's triggers, roll and day orders, workers, lots, customer requirement lines). The same
// seed and end date always give the same data.
#include "MillPlan.h"
#include "SqliteInsert.h"
#include "YearWriter.h"

#include "db/embedded/EmbeddedDatabase.h"
#include "db/embedded/ServerClock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <sqlite3.h>
#include <stdexcept>

namespace {

QTextStream& out()
{
    // One stream on stdout, created on first use, carries the closing summary.
    static QTextStream s(stdout);
    return s;
}

// The schema through the embedded engine's own code, then the connection is closed again.
void createSchema(const QString& path, const QDateTime& pinAt)
{
    const QString name = QStringLiteral("knitterm-datagen");
    QString error;
    bool ok = false;
    {
        // The QSqlDatabase lives only inside this block, so no handle is left when
        // removeDatabase() drops the named connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            const QVariant h = db.driver()->handle();
            // The driver's handle holds the raw sqlite3 pointer. The engine's functions are
            // registered on it before createSchema runs on the same connection.
            ok = EmbeddedDatabase::registerFunctions(*static_cast<sqlite3* const*>(h.constData()), &error) &&
                 EmbeddedDatabase::createSchema(db, &error);
            // The clock is pinned only when a valid time was passed.
            if (ok && pinAt.isValid() && !ServerClock::pin(db, pinAt)) {
                error = QStringLiteral("cannot pin the server clock");
                ok = false;
            }
        } else {
            error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // The error is thrown only after the connection has been closed and removed.
    if (!ok)
        throw std::runtime_error(error.toStdString());
}

void writeYear(const QString& path, const MillPlan& plan, qint64* rolls, qint64* dayOrders)
{
    sqlite3* db = nullptr;
    // There is no create flag, so the file made by createSchema must already exist.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails; it is closed before throwing.
        const std::string text = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        throw std::runtime_error(text);
    }
    try {
        // A half-written file is thrown away, so nothing needs a journal or a sync; a cache that
        // holds the whole year writes each page once.
        sqliteRun(db, "PRAGMA journal_mode = OFF");
        sqliteRun(db, "PRAGMA synchronous = OFF");
        // A negative cache_size counts kibibytes, so this allows 512 MiB.
        sqliteRun(db, "PRAGMA cache_size = -524288");
        sqliteRun(db, "PRAGMA locking_mode = EXCLUSIVE");
        // Every row goes into one transaction. If anything throws, COMMIT never runs and the
        // handle is closed with the transaction still open.
        sqliteRun(db, "BEGIN");
        YearWriter writer(db, plan);
        writer.write();
        sqliteRun(db, "COMMIT");
        *rolls = writer.rolls();
        *dayOrders = writer.dayOrders();
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    // A failed close counts as a failed run, even after COMMIT, so main() deletes the file.
    if (sqlite3_close(db) != SQLITE_OK)
        throw std::runtime_error("cannot close the database");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("knitterm-datagen"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills a new embedded knitterm database with a year of production for a full mill."));
    parser.addHelpOption();
    const QCommandLineOption outOpt({QStringLiteral("o"), QStringLiteral("out")},
                                    QStringLiteral("The database file to create."), QStringLiteral("file"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the data (default 1)."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption endOpt(QStringLiteral("end"),
                                    QStringLiteral("Last job date, yyyy-MM-dd (default 2025-06-30)."),
                                    QStringLiteral("date"), QStringLiteral("2025-06-30"));
    const QCommandLineOption daysOpt(QStringLiteral("days"),
                                     QStringLiteral("Days of production (default 365)."), QStringLiteral("n"),
                                     QStringLiteral("365"));
    const QCommandLineOption pinOpt(
        QStringLiteral("pin-clock"),
        QStringLiteral("Stop the database's server clock at 10:00 of the last day."));
    const QCommandLineOption forceOpt(QStringLiteral("force"), QStringLiteral("Replace an existing file."));
    parser.addOptions({outOpt, seedOpt, endOpt, daysOpt, pinOpt, forceOpt});
    parser.process(app);

    const QString path = parser.value(outOpt);
    bool seedOk = false;
    bool daysOk = false;
    MillOptions options;
    // The seed and day count must parse as numbers, and the end date must match yyyy-MM-dd. Bad
    // input exits with 2; a failure during the run exits with 1.
    options.seed = parser.value(seedOpt).toULongLong(&seedOk);
    options.days = parser.value(daysOpt).toInt(&daysOk);
    options.endDate = QDate::fromString(parser.value(endOpt), QStringLiteral("yyyy-MM-dd"));
    if (path.isEmpty() || !seedOk || !daysOk || !options.endDate.isValid()) {
        QTextStream(stderr) << "knitterm-datagen: give --out, and a number for --seed and --days, a "
                               "yyyy-MM-dd date for --end\n";
        return 2;
    }
    // An existing target is replaced only with --force.
    if (QFileInfo::exists(path) && !parser.isSet(forceOpt)) {
        QTextStream(stderr) << "knitterm-datagen: " << path << " exists (--force replaces it)\n";
        return 2;
    }

    // Written beside the target and renamed at the end: a failed run leaves no half a year behind.
    const QString part = path + QStringLiteral(".part");
    // Any leftover .part file from an earlier run is removed first.
    QFile::remove(part);
    QElapsedTimer clock;
    clock.start();
    try {
        // The whole plan is built in memory before any file is touched. planned splits the timing
        // into planning and writing.
        const MillPlan plan = MillPlan::make(options);
        const qint64 planned = clock.elapsed();
        // With --pin-clock, the server clock stops at 10:00 on the end date; otherwise an invalid
        // QDateTime leaves it running.
        createSchema(part, parser.isSet(pinOpt) ? QDateTime(options.endDate, QTime(10, 0)) : QDateTime());
        qint64 rolls = 0;
        qint64 dayOrders = 0;
        writeYear(part, plan, &rolls, &dayOrders);
        // QFile::rename does not overwrite, so the old target is removed first.
        QFile::remove(path);
        if (!QFile::rename(part, path))
            throw std::runtime_error("cannot rename the finished file");
        int machines = 0;
        // Only machines in use are counted in the summary.
        for (const Machine& m : plan.machines)
            machines += m.inUse ? 1 : 0;
        out() << "knitterm-datagen: " << path << "\n"
              << "  seed " << options.seed << ", " << options.days << " days up to "
              << options.endDate.toString(Qt::ISODate) << "\n"
              << "  " << machines << " machines in use in 7 departments, " << plan.rollOrders.size()
              << " roll orders, " << dayOrders << " day orders, " << rolls << " rolls\n"
              << "  " << plan.workerCodes.size() << " workers, " << plan.lots.size() << " lots, "
              << plan.requirements.size() << " requirement lines (" << plan.listedRequirements
              << " listed on the last day)\n"
              << "  long line " << plan.lines[size_t(plan.bigLine)].po << "/"
              << plan.lines[size_t(plan.bigLine)].wsSerl << "/" << plan.lines[size_t(plan.bigLine)].nameNo
              << " on K0101.., short line " << plan.lines[size_t(plan.smallLine)].po << "/"
              << plan.lines[size_t(plan.smallLine)].wsSerl << "/" << plan.lines[size_t(plan.smallLine)].nameNo
              << " on K0201\n"
              << "  planned in " << planned << " ms, written in " << (clock.elapsed() - planned) / 1000.0
              << " s, " << QFileInfo(path).size() / (1024 * 1024) << " MB" << Qt::endl;
    } catch (const std::exception& e) {
        // Any std::exception, from planning through the rename, removes the partial file and exits
        // with 1.
        QFile::remove(part);
        QTextStream(stderr) << "knitterm-datagen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

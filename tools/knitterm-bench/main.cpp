// knitterm-bench: times the terminal's operator actions through the program's own code on real
// widgets (offscreen) over a database file, next to the same statements run alone through the
// SQLite C API, and prints the table. Not a test: run it through scripts/bench.sh.
#include "BenchActions.h"
#include "BenchHarness.h"
#include "BenchSteps.h"
#include "BenchTerminal.h"
#include "RawDatabase.h"

#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/TerminalProgram.h"
#include "config/ConfigFileWriter.h"
#include "config/DeploymentSettings.h"
#include "config/DsnRegistration.h"
#include "db/DbConnector.h"
#include "platform/ThreeDPanel.h"
#include "screens/main_screen/FRMFAC.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>

namespace {

// One stdout stream for the report, created on first use and shared by every later write, so the
// table and the notes after it come out in order. main flushes it at the end.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// The high-water mark of this process's own memory. Not getrusage: across exec Linux keeps the
// highest mark of the parent that started it, and the children here are started by a benchmark
// that has been reading the year.
long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    // Used only when the status file cannot be opened or has no VmHWM line. On Linux, ru_maxrss is
    // also in kB.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Only watches: it records that a Paint event reached the watched widget and returns false, so the
// widget still paints.
class FirstPaint : public QObject
{
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }

public:
    bool painted = false;
};

// The terminal's start as main() runs it, up to the first paint of the home panel; then it says
// so with its peak memory and ends.
int startupChild(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("knitterm"));
    QApplication::setFont(QFont(QStringLiteral("NanumGothic")));
    const QString configDir = Startup::useConfigDir(QApplication::arguments());
    SingleInstance guard(configDir);
    // Any start-up step that fails returns 1 before the "painted" line is written, and the parent
    // then throws with the child's standard error.
    if (!Startup::checkSingleInstance(guard))
        return 1;
    DeploymentSettings settings;
    if (!Startup::loadSettings(configDir, &settings))
        return 1;
    const std::unique_ptr<DbConnector> connector = Startup::sbStartup(settings);
    if (!connector)
        return 1;
    sbRegisterDsn(settings);
    QApplication::setQuitOnLastWindowClosed(false);
    const TerminalProgram program(connector->Connection(), settings);
    const std::unique_ptr<FRMFAC> made = program.makeScreen();
    FRMFAC& screen = *made;
    FirstPaint home;
    // The filter sits on the child named SP1, so the wait below ends on that widget's first paint
    // and not on an earlier paint of the window around it.
    screen.findChild<QWidget*>(QStringLiteral("SP1"))->installEventFilter(&home);
    screen.showTerminal();
    // WaitForMoreEvents blocks until events arrive instead of spinning. The loop has no limit of
    // its own; the parent stops reading after ten seconds without output.
    while (!home.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // One more pass handles the events queued during the paint before the memory figure is taken.
    QCoreApplication::processEvents();
    // The parent reads exactly this: "painted", a space, then the peak RSS in kB.
    QTextStream(stdout) << "painted " << peakRssKb() << Qt::endl;
    return 0;
}

// A configuration folder for the terminal on the database file.
void writeStartupConfig(const QString& dir, const QString& databaseFile)
{
    // The ini selects the embedded engine, a scale device path inside the folder, PDF labels and a
    // window instead of full screen. The year.db link and the connection file naming it follow.
    QFile ini(QDir(dir).filePath(QStringLiteral("knitterm.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write knitterm.ini");
    ini.write(QStringLiteral("[Database]\nEngine=sqlite\n[Scale]\nDevice=%1/no-scale\n[Label]\nPrinter=pdf\n"
                             "PdfFolder=labels\n[Terminal]\nFullScreen=false\nLocalAddress=10.20.30.165\n"
                             "[Odbc]\nOdbcIni=odbc.ini\nFreeTdsConf=freetds.conf\n")
                  .arg(dir)
                  .toUtf8());
    ini.close();
    // The connection file keeps 30 characters of the name: a link beside it names the file.
    if (!QFile::link(QFileInfo(databaseFile).absoluteFilePath(),
                     QDir(dir).filePath(QStringLiteral("year.db"))))
        throw std::runtime_error("cannot link the database into the configuration folder");
    // The connection file names year.db, the link made just above, so the terminal opens the
    // benchmark's file through it.
    ConfigValues values;
    values.server = QStringLiteral("localhost");
    values.user = QStringLiteral("bench");
    values.database = QStringLiteral("year.db");
    QString error;
    if (!fnConfigWriteFile(dir, values, &error))
        throw std::runtime_error(error.toStdString());
}

// Runs runs + 1 start-ups, each a fresh process of this same binary, and drops the first. Each
// start is timed from launch to the "painted" line; after it the same file is opened alone through
// openLikeStartup for the floor. For example, runs = 10 gives 11 starts and 10 entries in
// programMs, floorMs and childRssKb.
BenchResult measureStartup(const QString& databaseFile, int runs, std::vector<double>* childRssKb)
{
    QTemporaryDir dir;
    writeStartupConfig(dir.path(), databaseFile);
    BenchResult r;
    r.name = QStringLiteral("start-up to the painted home panel (new process)");
    for (int i = 0; i < runs + 1; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        const double t0 = wallNowMs();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--startup-child"), QStringLiteral("--config-dir"), dir.path()});
        QByteArray line;
        // Output can arrive in pieces, so reads are appended until the text starts with "painted".
        // Ten seconds with no output ends the loop.
        while (!line.startsWith("painted") && child.waitForReadyRead(10000))
            line += child.readAllStandardOutput();
        // The clock stops at the painted line, before the wait for the child to exit, so shutdown
        // is not counted.
        const double elapsed = wallNowMs() - t0;
        child.waitForFinished(10000);
        // Checked after waitForFinished, so the child's standard error is complete when it is
        // quoted.
        if (!line.startsWith("painted"))
            throw std::runtime_error("the terminal did not start: " +
                                     child.readAllStandardError().toStdString());
        const double f0 = wallNowMs();
        // The floor is measured after the child has ended, so the two never use the file at the
        // same time.
        RawDatabase::openLikeStartup(databaseFile);
        const double floorMs = wallNowMs() - f0;
        if (i == 0)
            continue; // the first start warms the file cache
        r.programMs.push_back(elapsed);
        r.floorMs.push_back(floorMs);
        // "painted " is eight characters long, so mid(8) is the RSS figure in kB.
        childRssKb->push_back(line.mid(8).trimmed().toDouble());
    }
    return r;
}

// A terminal of its own for a day of use: its peak memory is the terminal's, not the benchmark's
// (which holds connections of its own and has read the history for the "before" figures).
int dayChild(int argc, char* argv[])
{
    // The same application set-up as the start-up child, followed by one simulated day on a
    // BenchTerminal of its own.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("knitterm"));
    QApplication::setFont(QFont(QStringLiteral("NanumGothic")));
    const QStringList args = QApplication::arguments();
    // Each option's value is the argument that follows it, in the order measureDay passes them.
    const QString file = args.value(args.indexOf(QStringLiteral("--day-child")) + 1);
    const int rolls = args.value(args.indexOf(QStringLiteral("--day-orders")) + 1).toInt();
    const QDateTime now =
        QDateTime::fromString(args.value(args.indexOf(QStringLiteral("--at")) + 1), Qt::ISODate);
    try {
        BenchTerminal terminal(file, now);
        BenchSteps::setProcedureSource(terminal.connection());
        BenchContext ctx;
        ctx.databaseFile = file;
        ctx.serverNow = now;
        ctx.terminal = &terminal;
        QTextStream progress(stderr);
        // Progress goes to standard error, which the parent forwards as it arrives.
        const DayCounts day = runDay(ctx, 1, rolls, 2 * 60 * 60 * 24, progress);
        // One stdout line: "day", the peak RSS in kB and five counts. These are the seven fields
        // that measureDay splits and checks.
        QTextStream(stdout) << "day " << peakRssKb() << " " << day.rolls << " " << day.lists << " "
                            << day.corrections << " " << day.requirementQueries << " " << day.ticks
                            << Qt::endl;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "knitterm-bench: the day of use: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// The day child's figures as measureDay parsed them. peakRssKb stays 0 when no day is run.
struct DayResult
{
    double peakRssKb = 0;
    DayCounts counts;
};

// Starts this binary with --day-child and waits up to thirty minutes. A timeout or a nonzero exit
// throws. Standard error is forwarded so the child's progress shows live, while stdout is kept for
// the figure line.
DayResult measureDay(const QString& databaseFile, const QDateTime& now, int rolls)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--day-child"), databaseFile, QStringLiteral("--day-orders"),
                 QString::number(rolls), QStringLiteral("--at"), now.toString(Qt::ISODate)});
    if (!child.waitForFinished(30 * 60 * 1000) || child.exitCode() != 0)
        throw std::runtime_error("the day of use did not finish");
    // trimmed drops the line end, so a well-formed reply splits into exactly seven fields.
    // Anything else is refused.
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 7 || f[0] != "day")
        throw std::runtime_error("the day of use gave no figures");
    DayResult r;
    r.peakRssKb = f[1].toDouble();
    // The five counts are taken in the order dayChild writes them.
    r.counts = {f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt()};
    return r;
}

} // namespace

// The child markers are looked for anywhere in argv before any parser runs, so a child never meets
// the benchmark's options. Each child builds its own QApplication and returns from main.
int main(int argc, char* argv[])
{
    // Offscreen is the default, so the widgets run without a display. A platform already set in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--startup-child") == 0)
            return startupChild(argc, argv);
        if (qstrcmp(argv[i], "--day-child") == 0)
            return dayChild(argc, argv);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("knitterm-bench"));
    QApplication::setFont(QFont(QStringLiteral("NanumGothic")));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the terminal's operator actions on a database file."));
    parser.addHelpOption();
    const QCommandLineOption dbOpt(QStringLiteral("db"),
                                   QStringLiteral("The database file (it is written to)."),
                                   QStringLiteral("file"));
    const QCommandLineOption itOpt(QStringLiteral("iterations"),
                                   QStringLiteral("Timed runs per action (200)."), QStringLiteral("n"),
                                   QStringLiteral("200"));
    const QCommandLineOption startOpt(QStringLiteral("startup-runs"), QStringLiteral("Start-ups timed (10)."),
                                      QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption dayOpt(QStringLiteral("day-orders"),
                                    QStringLiteral("Rolls saved in the day of use (450; 0: no day)."),
                                    QStringLiteral("n"), QStringLiteral("450"));
    const QCommandLineOption longOpt(
        QStringLiteral("long-machine"),
        QStringLiteral("A machine on the all-year line of many machines (K0101)."), QStringLiteral("code"),
        QStringLiteral("K0101"));
    const QCommandLineOption shortOpt(QStringLiteral("short-machine"),
                                      QStringLiteral("A machine on a line of one machine (K0201)."),
                                      QStringLiteral("code"), QStringLiteral("K0201"));
    const QCommandLineOption onlyOpt(QStringLiteral("only"),
                                     QStringLiteral("Time only the actions whose name holds this text."),
                                     QStringLiteral("text"));
    parser.addOptions({dbOpt, itOpt, startOpt, dayOpt, longOpt, shortOpt, onlyOpt});
    parser.process(app);
    const QString file = parser.value(dbOpt);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        QTextStream(stderr) << "knitterm-bench: give an existing database file with --db\n";
        return 2;
    }
    QTextStream progress(stderr);
    try {
        // Two separate connections to the same file, each with its own statements and page cache.
        // They are handed to the context as raw and rawBefore.
        RawDatabase raw(file);
        RawDatabase rawBefore(file);
        // MAX of a yyyy/MM/dd column is the latest date. The server clock is pinned to 10:00 that
        // day. An empty table gives NULL, an empty value, an invalid date and a stop.
        const QDate end =
            QDate::fromString(QString::fromLatin1(raw.value("SELECT MAX(ORDER_DATE) FROM MK_DAY_ORDER")),
                              QStringLiteral("yyyy/MM/dd"));
        if (!end.isValid())
            throw std::runtime_error("the database holds no day orders");
        BenchContext ctx;
        ctx.databaseFile = file;
        ctx.serverNow = QDateTime(end, QTime(10, 0));
        ctx.iterations = parser.value(itOpt).toInt();
        ctx.raw = &raw;
        ctx.rawBefore = &rawBefore;
        BenchHarness harness;
        ctx.harness = &harness;
        BenchTerminal terminal(file, ctx.serverNow);
        ctx.terminal = &terminal;
        BenchSteps::setProcedureSource(terminal.connection());
        const QString longMachine = parser.value(longOpt);
        const QString shortMachine = parser.value(shortOpt);

        QFile loadFile(QStringLiteral("/proc/loadavg"));
        const QByteArray load =
            loadFile.open(QIODevice::ReadOnly) ? loadFile.readAll().split(' ').value(0) : "?";
        progress << "knitterm-bench on " << file << ", server clock at "
                 << ctx.serverNow.toString(Qt::ISODate) << Qt::endl;
        std::vector<double> childRss;
        harness.setFilter(parser.value(onlyOpt));
        // --startup-runs 0 skips the start-up measurement and leaves childRss empty.
        if (parser.value(startOpt).toInt() > 0)
            harness.addResult(measureStartup(file, parser.value(startOpt).toInt(), &childRss));
        // These calls only register actions with the harness. harness.run below times them in one
        // pass, in the order they were added.
        addDepartmentTouch(ctx, 1);
        addMachineTouch(ctx, longMachine, QStringLiteral("long line"), false);
        addMachineTouch(ctx, shortMachine, QStringLiteral("short line"), false);
        addTakeOrder(ctx, longMachine);
        addRollSave(ctx, longMachine);
        addShiftList(ctx, longMachine);
        addCorrection(ctx, longMachine);
        addLotPanel(ctx, longMachine);
        addWorkerPanel(ctx, longMachine);
        addRequirementQuery(ctx);
        addClockTick(ctx);
        addSessionStatements(ctx, QStringLiteral("database part of the department touch (DbSession)"),
                             departmentTouchStatements(1));
        addSessionStatements(
            ctx, QStringLiteral("database part of the machine touch %1 (DbSession)").arg(longMachine),
            machineTouchStatements(ctx, longMachine));
        addSessionStatements(
            ctx, QStringLiteral("database part of the machine touch %1 (DbSession)").arg(shortMachine),
            machineTouchStatements(ctx, shortMachine));
        addSessionStatements(ctx, QStringLiteral("database part of taking an order (DbSession)"),
                             takeOrderStatements(ctx, longMachine));
        addRollDatabaseParts(ctx, longMachine);
        addRequirementDatabasePart(ctx);
        // The program as it was last, so its long reads disturb nothing measured after them.
        addMachineTouch(ctx, longMachine, QStringLiteral("long line"), true);
        addMachineTouch(ctx, shortMachine, QStringLiteral("short line"), true);
        addHistoryComparisons(ctx, longMachine, shortMachine);
        harness.run(progress);
        // Read before the day child is started. It covers this process through the timed actions,
        // while the day's memory is measured in its own process.
        const long rssActions = peakRssKb();
        const int dayOrders = parser.value(dayOpt).toInt();
        DayResult day;
        // With --day-orders 0 no day runs, and the day line is left out of the report.
        if (dayOrders > 0)
            day = measureDay(file, ctx.serverNow, dayOrders);

        out() << "\n## knitterm-bench\n\n"
              << "- database: " << QFileInfo(file).fileName() << ", "
              << QFileInfo(file).size() / (1024 * 1024) << " MB, "
              << raw.value("SELECT COUNT(*) FROM MK_DAYMAKE") << " rolls, "
              << raw.value("SELECT COUNT(*) FROM MK_MACHINE WHERE USE_YN = 'Y'") << " machines in use\n"
              << "- server clock pinned at " << ctx.serverNow.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
              << "\n"
              << "- machine: " << QThread::idealThreadCount() << " processors, load average " << load
              << " at the start (wall times include waiting for a processor; the CPU column does not)\n"
              << "- " << describeLine(raw, longMachine) << "\n"
              << "- " << describeLine(raw, shortMachine) << "\n"
              << "- program: touch to painted panel through the terminal's own handlers (offscreen); floor: "
                 "the "
                 "same statements alone through the SQLite C API on the same file\n"
              << "- \"before\": MAKE_JAN summed from every roll, prepared on every call, and every statement "
                 "rewritten anew\n\n";
        harness.printTable(out());
        out() << "\n";
        harness.printComparisons(out());
        out() << "\n- a \"now\" figure next to a \"before\" one runs right after that long read of the "
                 "rolls and pays for the processor caches it emptied; the now-against-now rows compare the "
                 "long "
                 "and the short line without it\n";
        // The median of the start-up children's peak RSS, converted from kB to MB with one
        // decimal.
        out() << "\n- peak RSS of a start-up (median of " << childRss.size()
              << "): " << QString::number(percentile(childRss, 50) / 1024.0, 'f', 1) << " MB\n"
              << "- peak RSS of this process after the timed actions: "
              << QString::number(rssActions / 1024.0, 'f', 1) << " MB\n";
        if (dayOrders > 0)
            out() << "- peak RSS of a terminal after a day's use (a process of its own: " << day.counts.rolls
                  << " rolls saved with their labels, each with the lot and worker panels opened; "
                  << day.counts.lists << " shift lists and " << day.counts.corrections << " corrections; "
                  << day.counts.requirementQueries << " requirement queries; " << day.counts.ticks
                  << " clock ticks): " << QString::number(day.peakRssKb / 1024.0, 'f', 1) << " MB\n";
        out().flush();
    } catch (const std::exception& e) {
        QTextStream(stderr) << "knitterm-bench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

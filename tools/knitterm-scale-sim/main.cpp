// knitterm-scale-sim: a weighing scale on a pseudo-terminal, for demos and tests without the
// real scale. Prints the device to give the terminal (DeploymentSettings [Scale] Device) on the
// first line, then sends readings.
#include "ScaleSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {
// Parses "LOW:HIGH" into the two outputs, for example "8:25" gives 8 and 25 and returns true,
// while "25:8", "8" or "8:x" return false; the outputs are written even when it fails.
bool parseRange(const QString& text, double* low, double* high)
{
    // Exactly one colon is required, so "8:25:30" gives three parts and is rejected.
    const QStringList parts = text.split(u':');
    if (parts.size() != 2) {
        return false;
    }
    bool okLow = false;
    bool okHigh = false;
    *low = parts[0].toDouble(&okLow);
    *high = parts[1].toDouble(&okHigh);
    // An equal pair such as "10:10" passes, which gives a range of a single value.
    return okLow && okHigh && *low <= *high;
}
} // namespace

// Validates the options, opens the pty, prints the slave path as the first line of output, and
// runs the event loop until the simulator signals finished. Usage errors exit with 2 and a failed
// open exits with 1.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("knitterm-scale-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulates the roll scale on a pseudo-terminal. The first line printed is the device path."));
    parser.addHelpOption();
    const QCommandLineOption weightOpt(QStringLiteral("weight"), QStringLiteral("Send a fixed weight in kg."),
                                       QStringLiteral("kg"));
    const QCommandLineOption randomOpt(QStringLiteral("random"),
                                       QStringLiteral("Send random weights between LOW and HIGH kg."),
                                       QStringLiteral("LOW:HIGH"));
    const QCommandLineOption stdinOpt(QStringLiteral("stdin"),
                                      QStringLiteral("Send each line typed on standard input, with CR LF."));
    const QCommandLineOption intervalOpt(QStringLiteral("interval"),
                                         QStringLiteral("Milliseconds between readings (default 1000)."),
                                         QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption countOpt(QStringLiteral("count"), QStringLiteral("Stop after N readings."),
                                      QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption marksOpt(
        QStringLiteral("marks"),
        QStringLiteral("Mark each reading stable or unstable, as ST,GS,+0012.45kg or US,GS,+0012.45kg."));
    const QCommandLineOption settleOpt(
        QStringLiteral("settle"),
        QStringLiteral("Send N unstable readings swinging around each weight before the stable one "
                       "(implies --marks)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption scanOpt(
        QStringLiteral("scan"),
        QStringLiteral(
            "Be a serial bar-code scanner: send CODE as one line (repeat the option for more codes, "
            "one an interval). --stdin sends each typed line, which serves as a scanner too."),
        QStringLiteral("CODE"));
    parser.addOptions({weightOpt, randomOpt, stdinOpt, intervalOpt, countOpt, marksOpt, settleOpt, scanOpt});
    parser.process(app);

    ScaleSimulator::Options options;
    // Counts the mode options so that at most one can be given; with none of them, the default
    // Fixed mode and default weight apply.
    const int modes = int(parser.isSet(weightOpt)) + int(parser.isSet(randomOpt)) +
                      int(parser.isSet(stdinOpt)) + int(parser.isSet(scanOpt));
    if (modes > 1) {
        std::fprintf(stderr, "knitterm-scale-sim: choose one of --weight, --random, --stdin, --scan\n");
        return 2;
    }
    // Starts as true so that the stdin and scan modes, and the default case with no mode option,
    // pass the number check below.
    bool ok = true;
    if (parser.isSet(randomOpt)) {
        options.mode = ScaleSimulator::Random;
        ok = parseRange(parser.value(randomOpt), &options.low, &options.high);
    } else if (parser.isSet(stdinOpt)) {
        options.mode = ScaleSimulator::Stdin;
    } else if (parser.isSet(scanOpt)) {
        options.mode = ScaleSimulator::Scan;
        options.codes = parser.values(scanOpt);
    } else if (parser.isSet(weightOpt)) {
        // --weight alone keeps the default Fixed mode and only replaces the weight.
        options.weight = parser.value(weightOpt).toDouble(&ok);
    }
    if (!ok) {
        std::fprintf(stderr, "knitterm-scale-sim: the weight or range is not a number\n");
        return 2;
    }
    bool okSettle = false;
    options.marks = parser.isSet(marksOpt);
    // The option defaults to "0", so an absent --settle parses as zero and passes.
    options.settle = parser.value(settleOpt).toInt(&okSettle);
    if (!okSettle || options.settle < 0) {
        std::fprintf(stderr, "knitterm-scale-sim: --settle must be zero or more\n");
        return 2;
    }
    // Stdin sends typed lines verbatim, so options that add stability headers or extra unstable
    // readings cannot apply to it.
    if (options.mode == ScaleSimulator::Stdin && (options.marks || options.settle > 0)) {
        std::fprintf(stderr, "knitterm-scale-sim: --stdin sends the lines as typed; type the marks\n");
        return 2;
    }
    bool okInterval = false;
    bool okCount = false;
    options.intervalMs = parser.value(intervalOpt).toInt(&okInterval);
    options.count = parser.value(countOpt).toInt(&okCount);
    // --interval must be at least 1 ms, while --count may be 0, which means no limit.
    if (!okInterval || options.intervalMs < 1 || !okCount || options.count < 0) {
        std::fprintf(stderr,
                     "knitterm-scale-sim: --interval must be a positive number, --count zero or more\n");
        return 2;
    }

    ScaleSimulator sim(options);
    QString error;
    if (!sim.open(&error)) {
        std::fprintf(stderr, "knitterm-scale-sim: %s\n", qPrintable(error));
        return 1;
    }
    // A caller reading this output takes the first line as the device to open, so it is flushed at
    // once rather than left in the buffer when stdout is a pipe.
    std::printf("%s\n", qPrintable(sim.slavePath()));
    std::fflush(stdout);
    // Queued, so the exit code reaches QCoreApplication::exit through the event loop after the
    // simulator's own call has returned, and app.exec() then returns it.
    QObject::connect(&sim, &ScaleSimulator::finished, &app, &QCoreApplication::exit, Qt::QueuedConnection);
    // Deferred with a zero delay so that start runs inside app.exec(), after the path has been
    // printed and the finished connection made.
    QTimer::singleShot(0, &sim, &ScaleSimulator::start);
    return app.exec();
}

/*
 * Starts the scale simulator as a separate process, reads the device path it prints, and checks
 * what arrives on that device. The output is read either raw through readRaw or parsed by a
 * ScaleLink. The tests fix the simulator's line formats, its settle swings and random range, and
 * its own exit after --count or at the end of standard input. They also check that bad arguments
 * are refused with exit code 2. Each test owns its QProcess, which ends either by itself or
 * through stop.
 */
#include "core/devices/ScaleLink.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Starts the simulator and reads the device path from its first line.
bool startSim(QProcess& sim, const QStringList& args, QString* device)
{
    // KNITTERM_SCALE_SIM is the simulator's path, given at build time.
    sim.setProgram(QStringLiteral(KNITTERM_SCALE_SIM));
    sim.setArguments(args);
    sim.start();
    if (!sim.waitForStarted(5000)) {
        return false;
    }
    // The device path is the first line of standard output. Each wait allows 5 s, and a path
    // outside /dev/ counts as a failed start.
    while (!sim.canReadLine()) {
        if (!sim.waitForReadyRead(5000)) {
            return false;
        }
    }
    *device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    return device->startsWith(QStringLiteral("/dev/"));
}

// Reads raw bytes from the device until `want` bytes came or the time ran out.
QByteArray readRaw(const QString& device, qsizetype want, int timeoutMs = 5000)
{
    // The device is opened without blocking and without becoming the controlling terminal, so the
    // loop can poll in 100 ms steps until `want` bytes have come or the timeout has passed. It
    // returns empty if the device cannot be opened.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < want && t.elapsed() < timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) {
            char buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                // One read takes up to 256 bytes, so more than `want` may be kept if the simulator
                // sent them.
                got.append(buf, n);
            }
        }
    }
    ::close(fd);
    return got;
}

void stop(QProcess& sim)
{
    if (sim.state() != QProcess::NotRunning) {
        // A simulator started without --count does not end by itself, so it is killed;
        // waitForFinished then collects its exit.
        sim.kill();
        sim.waitForFinished(5000);
    }
}

} // namespace

class TstScaleSim : public QObject
{
    Q_OBJECT
private slots:
    void fixedWeightReachesTheScaleLink()
    {
        QProcess sim;
        QString device;
        QVERIFY(startSim(sim, {"--weight", "12.45", "--interval", "100"}, &device));
        ScaleLink link(device);
        QSignalSpy accepted(&link, &ScaleLink::weightAccepted);
        QVERIFY(link.openPort());
        // Right after openPort, the English status text is the connected text, CR LF included.
        QCOMPARE(link.statusTextEng(), QStringLiteral("CONNECTED\r\n"));
        // Readings come every 100 ms. The spy keeps every accepted weight, and each must be the
        // fixed weight with two decimals and "kg".
        QTRY_VERIFY_WITH_TIMEOUT(accepted.size() >= 2, 5000);
        for (const auto& args : accepted) {
            QCOMPARE(args[0].toString(), QStringLiteral("12.45kg"));
        }
        stop(sim);
    }

    void linesHaveTheScaleFormat_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("stdinText");
        QTest::addColumn<QByteArray>("expected");

        // An unmarked line is two blanks, the weight with two decimals, "kg", then CR LF.
        QTest::newRow("fixed weight, two readings")
            << QStringList{"--weight", "7.5", "--interval", "50", "--count", "2"} << QByteArray()
            << QByteArray("  7.50kg\r\n  7.50kg\r\n");
        // Each standard-input line goes out as typed, the empty one included, and a last line
        // without LF still gets CR LF.
        QTest::newRow("stdin lines sent exactly with CR LF, until end of input")
            << QStringList{"--stdin"} << QByteArray("  12.45kg\nWEIGHT 1 KG\n\nno line feed")
            << QByteArray("  12.45kg\r\nWEIGHT 1 KG\r\n\r\nno line feed\r\n");
        // With marks, a stable header and a signed, zero-padded weight come before the unit.
        QTest::newRow("marked readings")
            << QStringList{"--weight", "7.5", "--marks", "--interval", "50", "--count", "2"} << QByteArray()
            << QByteArray("ST,GS,+0007.50kg\r\nST,GS,+0007.50kg\r\n");
        // A few hundred grams either side, dying down, then the weight holds.
        QTest::newRow("a fixed weight swings, then settles")
            << QStringList{"--weight", "12.45", "--settle", "3", "--interval", "50", "--count", "5"}
            << QByteArray()
            << QByteArray("US,GS,+0012.85kg\r\nUS,GS,+0012.18kg\r\nUS,GS,+0012.58kg\r\n"
                          "ST,GS,+0012.45kg\r\nST,GS,+0012.45kg\r\n");
    }

    void linesHaveTheScaleFormat()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, stdinText);
        QFETCH(QByteArray, expected);

        QProcess sim;
        QString device;
        QVERIFY(startSim(sim, args, &device));
        // Closing the write channel lets the simulator see the end of input and exit by itself.
        if (!stdinText.isEmpty()) {
            sim.write(stdinText);
            QVERIFY(sim.waitForBytesWritten(5000));
            sim.closeWriteChannel();
        }
        // The bytes on the device must match the expected lines exactly.
        QCOMPARE(readRaw(device, expected.size()), expected);
        // Both end by themselves: after --count readings, or at the end of standard input.
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 0);
    }

    void randomWeightsStayInRangeAndCountStops()
    {
        QProcess sim;
        QString device;
        QVERIFY(startSim(sim, {"--random", "8.0:25.0", "--interval", "50", "--count", "5"}, &device));
        ScaleLink link(device);
        QSignalSpy accepted(&link, &ScaleLink::weightAccepted);
        QVERIFY(link.openPort());
        QTRY_VERIFY_WITH_TIMEOUT(accepted.size() >= 1, 5000);
        for (const auto& a : accepted) {
            QString w = a[0].toString();
            QVERIFY2(w.endsWith(QStringLiteral("kg")), qPrintable(w));
            // chop removes "kg" so the rest parses as a number.
            w.chop(2);
            bool ok = false;
            const double kg = w.toDouble(&ok);
            QVERIFY2(ok && kg >= 8.0 && kg <= 25.0, qPrintable(w));
        }
        // It stops by itself after its fifth reading.
        QVERIFY(sim.waitForFinished(10000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);
    }

    // Random weights with --settle: each roll swings, then one stable reading, then the next roll.
    void randomRollsSettleOneByOne()
    {
        QProcess sim;
        QString device;
        QVERIFY(startSim(sim, {"--random", "8.0:25.0", "--settle", "2", "--interval", "50", "--count", "6"},
                         &device));
        // Each marked line is 18 bytes, as in "ST,GS,+0012.45kg\r\n", so six readings are 108
        // bytes. Splitting on LF gives six lines and an empty tail: 7 parts.
        const QList<QByteArray> lines = readRaw(device, 6 * 18).split('\n');
        QCOMPARE(lines.size(), 7);
        for (int roll = 0; roll < 2; ++roll) {
            // With --settle 2 each roll is two swings and then the settled line, so indices 2 and
            // 5 hold the settled readings of rolls one and two.
            const QByteArray settled = lines[roll * 3 + 2];
            QVERIFY2(settled.startsWith("ST,GS,+00") && settled.endsWith("kg\r"), settled.constData());
            // mid(6, 8) skips "ST,GS," and takes the signed weight; for example "+0012.45" gives
            // 12.45.
            const double kg = settled.mid(6, 8).toDouble();
            QVERIFY2(kg >= 8.0 && kg <= 25.0, settled.constData());
            for (int i = 0; i < 2; ++i) {
                const QByteArray swing = lines[roll * 3 + i];
                QVERIFY2(swing.startsWith("US,GS,"), swing.constData());
                const double off = swing.mid(6, 8).toDouble() - kg;
                // Each swing must differ from its settled weight by more than 0.1 kg and less than
                // 0.45 kg.
                QVERIFY2(qAbs(off) > 0.1 && qAbs(off) < 0.45, swing.constData());
            }
        }
        QVERIFY(sim.waitForFinished(5000));
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("range without colon") << QStringList{"--random", "8"};
        QTest::newRow("weight not a number") << QStringList{"--weight", "abc"};
        QTest::newRow("two modes") << QStringList{"--weight", "1", "--stdin"};
        QTest::newRow("zero interval") << QStringList{"--interval", "0"};
        QTest::newRow("negative settle") << QStringList{"--settle", "-1"};
        QTest::newRow("marks on typed lines") << QStringList{"--stdin", "--marks"};
    }

    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, args);
        QProcess sim;
        sim.start(QStringLiteral(KNITTERM_SCALE_SIM), args);
        QVERIFY(sim.waitForFinished(5000));
        // A refused run exits with 2, prints no device line and says why on standard error.
        QCOMPARE(sim.exitCode(), 2);
        QVERIFY(sim.readAllStandardOutput().isEmpty());
        QVERIFY(!sim.readAllStandardError().isEmpty());
    }
};

QTEST_MAIN(TstScaleSim)
#include "tst_scalesim.moc"

// The serial scanner's link through a real pty, and the simulator sending scans on one.

#include "PtyPair.h"
#include "core/devices/ScannerLink.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <termios.h>

class TstScannerLink : public QObject
{
    Q_OBJECT
private slots:
    void codesArriveOneALine()
    {
        Pty pty;
        QVERIFY(pty.ok());
        ScannerLink link(pty.path(), 19200);
        QVERIFY(link.openPort());
        QVERIFY(link.portOpened());
        termios tio{};
        QCOMPARE(::tcgetattr(pty.slave(), &tio), 0);
        QCOMPARE(::cfgetispeed(&tio), speed_t(B19200));
        QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(tio.c_cflag & PARENB, tcflag_t(0));

        QSignalSpy read(&link, &ScannerLink::codeRead);
        QVERIFY(pty.send("K01"));
        QVERIFY(pty.send("01\rL0"));
        QTRY_COMPARE(read.size(), 1);
        QVERIFY(pty.send("2\r\n" + QByteArray(3000, 'X') + "\nE002\r"));
        QTRY_COMPARE(read.size(), 4);
        QCOMPARE(read.at(0).at(0).toString(), QStringLiteral("K0101"));
        QCOMPARE(read.at(1).at(0).toString(), QStringLiteral("L02"));
        // Cut at the bound: refused later as too long, and the next code is whole.
        QCOMPARE(read.at(2).at(0).toString().size(), ScanLines::kMaxLine + 1);
        QCOMPARE(read.at(3).at(0).toString(), QStringLiteral("E002"));
    }

    void aPortThatCannotOpen()
    {
        ScannerLink link(QStringLiteral("/nonexistent/knitterm-scanner"), 9600);
        QVERIFY(!link.openPort());
        QVERIFY(!link.portOpened());
    }

    void theSimulatorSendsScans()
    {
        QProcess sim;
        sim.start(QStringLiteral(KNITTERM_SCALE_SIM),
                  {"--scan", "K0101", "--scan", "L01' OR 1=1", "--interval", "500"});
        QVERIFY(sim.waitForStarted());
        QVERIFY(sim.waitForReadyRead(10000));
        const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
        QVERIFY2(device.startsWith(QStringLiteral("/dev/")), qPrintable(device));
        ScannerLink link(device, 9600);
        QSignalSpy read(&link, &ScannerLink::codeRead);
        QVERIFY(link.openPort());
        // Codes sent before the port opened may be gone; the last one always comes after.
        QTRY_VERIFY(!read.isEmpty() && read.last().at(0).toString() == QStringLiteral("L01' OR 1=1"));
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TstScannerLink)
#include "tst_scanner_link.moc"

/*
 * Drives ScaleLink against a pseudo-terminal pair, writing scale output on one end and watching
 * the link read the device at the other. The tests check that opening sets the line to 9600 baud,
 * 8 data bits, no parity, one stop bit and no flow control. They also check that each open, failed
 * open or lost line updates the paired local and English status texts and emits statusChanged
 * once. Received bytes are held in recvBuffer until a reading ending in kg is accepted through
 * weightAccepted, and a correction-visible callback blocks acceptance while it returns true.
 */
#include "PtyPair.h"
#include "core/devices/ScaleLink.h"

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Status texts come in pairs, local language and English, each ending in CRLF; statusChanged
// carries both as its two arguments.
const QString kConnected = QStringLiteral("COM2 포트 전송률 9600로 연결되었습니다.\r\n");
const QString kConnectedEng = QStringLiteral("CONNECTED\r\n");
const QString kNotConnected = QStringLiteral("연결이 해제되었습니다.\r\n");
const QString kNotConnectedEng = QStringLiteral("NOT CONNECTED\r\n");

} // namespace

class TstScaleLink : public QObject
{
    Q_OBJECT
private slots:
    void opensThePortAt9600_8N1()
    {
        Pty pty;
        QVERIFY(pty.ok());
        ScaleLink link(pty.path());
        // The spy is created before openPort so the status change of this first open is counted.
        QSignalSpy status(&link, &ScaleLink::statusChanged);
        QVERIFY(link.openPort());
        QVERIFY(link.portOpened());
        QCOMPARE(link.statusText(), kConnected);
        QCOMPARE(link.statusTextEng(), kConnectedEng);
        QCOMPARE(status.size(), 1);
        QCOMPARE(status[0][0].toString(), kConnected);
        QCOMPARE(status[0][1].toString(), kConnectedEng);

        // The line settings as the tty itself reports them.
        termios tio{};
        // The slave descriptor reports the terminal settings applied by the link; with ICRNL and
        // IGNCR off, carriage returns arrive unchanged for the link to handle itself.
        QCOMPARE(::tcgetattr(pty.slave(), &tio), 0);
        QCOMPARE(::cfgetispeed(&tio), speed_t(B9600));
        QCOMPARE(::cfgetospeed(&tio), speed_t(B9600));
        QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(tio.c_cflag & PARENB, tcflag_t(0));
        QCOMPARE(tio.c_cflag & CSTOPB, tcflag_t(0));
        QCOMPARE(tio.c_cflag & CRTSCTS, tcflag_t(0));
        QCOMPARE(tio.c_iflag & (IXON | IXOFF | ICRNL | IGNCR), tcflag_t(0));

        // Opening again closes the first port and opens it anew.
        QVERIFY(link.openPort());
        QVERIFY(link.portOpened());
        link.closePort();
        QVERIFY(!link.portOpened());
    }

    void portThatCannotOpenShowsNotConnected()
    {
        Pty pty;
        QVERIFY(pty.ok());
        ScaleLink link(pty.path());
        QVERIFY(link.openPort());
        // The device goes away between two activations.
        link.setDevice(QStringLiteral("/dev/knitterm-no-such-tty"));
        QSignalSpy status(&link, &ScaleLink::statusChanged);
        QVERIFY(!link.openPort());
        QVERIFY(!link.portOpened());
        QCOMPARE(link.statusText(), kNotConnected);
        QCOMPARE(link.statusTextEng(), kNotConnectedEng);
        QCOMPARE(status.size(), 1);
        QCOMPARE(status[0][1].toString(), kNotConnectedEng);
    }

    void readingsOverThePty_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("weights");
        QTest::addColumn<QString>("bufferAfter");

        // Each row lists the byte chunks written, the readings expected from weightAccepted in
        // order, and the text left in recvBuffer.
        QTest::newRow("one reading") << QList<QByteArray>{"  12.45kg\r\n"} << QStringList{"12.45kg"} << "";
        QTest::newRow("the line feed starts the next reading")
            << QList<QByteArray>{"  12.45kg\r\n", "  13.10kg\r\n"} << QStringList{"12.45kg", "13.10kg"} << "";
        QTest::newRow("reading split over two reads")
            << QList<QByteArray>{"  12.", "45kg\r\n"} << QStringList{"12.45kg"} << "";
        // Only the first reading of a burst is accepted and the buffer ends empty, so the rest of
        // the burst is dropped.
        QTest::newRow("two readings in one burst")
            << QList<QByteArray>{"  12.45kg\r\n  13.00kg\r\n"} << QStringList{"12.45kg"} << "";
        // Without a lower-case kg no reading completes: carriage returns are dropped, line feeds
        // are kept, and all the text stays buffered.
        QTest::newRow("capital KG never accepted") << QList<QByteArray>{"  12.45KG\r\n", "  13.10KG\r\n"}
                                                   << QStringList{} << "  12.45KG\n  13.10KG\n";
        // The accepted text is the trimmed reading cut to its last ten characters, 00123.45kg.
        QTest::newRow("long weight text cut to its last ten")
            << QList<QByteArray>{"  ST,GS,+00123.45kg\r\n"} << QStringList{"00123.45kg"} << "";
    }

    void readingsOverThePty()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, weights);
        QFETCH(QString, bufferAfter);

        Pty pty;
        QVERIFY(pty.ok());
        ScaleLink link(pty.path());
        QSignalSpy accepted(&link, &ScaleLink::weightAccepted);
        QVERIFY(link.openPort());
        for (const QByteArray& chunk : chunks) {
            // Each chunk is taken by the link before the next one is written: every chunk here
            // changes the held text or gives a weight.
            const QString before = link.recvBuffer();
            const qsizetype acceptedBefore = accepted.size();
            QVERIFY(pty.send(chunk));
            // Waiting here makes each chunk a separate read, which the row with a reading split
            // over two reads depends on.
            QTRY_VERIFY(link.recvBuffer() != before || accepted.size() != acceptedBefore);
        }
        QTRY_COMPARE(accepted.size(), weights.size());
        QStringList got;
        for (const auto& args : accepted) {
            got << args[0].toString();
        }
        QCOMPARE(got, weights);
        QCOMPARE(link.recvBuffer(), bufferAfter);
    }

    void noReadingAcceptedWhileCorrectionShown()
    {
        Pty pty;
        QVERIFY(pty.ok());
        ScaleLink link(pty.path());
        bool spupVisible = true;
        // The callback is asked when a reading completes, so flipping the captured flag changes
        // the behaviour without another setCorrectionVisible call.
        link.setCorrectionVisible([&spupVisible] { return spupVisible; });
        QSignalSpy accepted(&link, &ScaleLink::weightAccepted);
        QVERIFY(link.openPort());

        // Readings completed during the correction are dropped: only the line feed that starts
        // the next reading stays.
        QVERIFY(pty.send("  12.4"));
        QTRY_COMPARE(link.recvBuffer(), QStringLiteral("  12.4"));
        QVERIFY(pty.send("5kg\r\n"));
        // The completed reading is thrown away and only the line feed after it remains.
        QTRY_COMPARE(link.recvBuffer(), QStringLiteral("\n"));
        QVERIFY(pty.send("  13.00kg\r"));
        // A reading ending in kg and a carriage return, with no line feed, empties the buffer and
        // is still not accepted.
        QTRY_COMPARE(link.recvBuffer(), QString());
        QCOMPARE(accepted.size(), 0);

        // Back in new-roll mode the next reading is the one shown, never one sent meanwhile.
        spupVisible = false;
        QVERIFY(pty.send("  14.00kg\r\n"));
        QTRY_COMPARE(accepted.size(), 1);
        QCOMPARE(accepted[0][0].toString(), QStringLiteral("14.00kg"));
        QCOMPARE(link.recvBuffer(), QString());
    }

    void lostLineShowsNotConnected()
    {
        Pty pty;
        QVERIFY(pty.ok());
        ScaleLink link(pty.path());
        QVERIFY(link.openPort());
        QVERIFY(pty.send("  12."));
        QTRY_COMPARE(link.recvBuffer(), QStringLiteral("  12."));
        QSignalSpy status(&link, &ScaleLink::statusChanged);

        // The scale end of the line goes away, as when an adapter is pulled.
        pty.closeMaster();
        QTRY_VERIFY(!link.portOpened());
        QCOMPARE(link.statusText(), kNotConnected);
        QCOMPARE(link.statusTextEng(), kNotConnectedEng);
        QCOMPARE(status.size(), 1);
        QCOMPARE(link.recvBuffer(), QString());

        // The next activation connects again once the line is back.
        Pty fresh;
        QVERIFY(fresh.ok());
        // The same link object is reused: setDevice followed by openPort is enough for it to read
        // from the new line.
        link.setDevice(fresh.path());
        QSignalSpy accepted(&link, &ScaleLink::weightAccepted);
        QVERIFY(link.openPort());
        QVERIFY(fresh.send("  9.80kg\r\n"));
        QTRY_COMPARE(accepted.size(), 1);
        QCOMPARE(accepted[0][0].toString(), QStringLiteral("9.80kg"));
    }
};

QTEST_MAIN(TstScaleLink)
#include "tst_scalelink.moc"

/*
 * Table-driven tests for scaleReceive. It takes the carried receive state (text buffer and
 * skip-to-CR flag), the bytes waiting on the port and whether a correction is shown. It returns a
 * weight, the new state, the number of bytes it consumed and a stability mark. The receive rows
 * fix how a CR ends a reading, how the text is cut to at most ten characters ending in the first
 * "kg", and how readings are dropped during a correction or cut on overflow. The marks rows check
 * header and status marks and, through scaleWeightSavable, whether a save may take the weight.
 */
#include "core/devices/ScaleReceive.h"

#include <QTest>

using OptString = std::optional<QString>;
// addColumn and QFETCH need both custom types registered as metatypes, so the optional weight and
// the stability enum can sit in the data tables.
Q_DECLARE_METATYPE(OptString)
Q_DECLARE_METATYPE(ScaleStability)

class TstScaleReceive : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the state and bytes going in and what must come out. leftWaiting is what
    // scaleReceive leaves unconsumed: of the 11 bytes of "  12.45kg\r\n", 10 are consumed and the
    // LF, 1, is left for the next call.
    void receive_data()
    {
        QTest::addColumn<QString>("bufferIn");
        QTest::addColumn<bool>("skipIn");
        QTest::addColumn<QByteArray>("waiting");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<OptString>("weight");
        QTest::addColumn<QString>("bufferOut");
        QTest::addColumn<int>("leftWaiting");
        QTest::addColumn<bool>("skipOut");

        // An empty optional stands for no weight from this call.
        const OptString none;
        QTest::newRow("reading with CR LF: LF stays waiting")
            << "" << false << QByteArray("  12.45kg\r\n") << false << OptString("12.45kg") << "" << 1
            << false;
        QTest::newRow("line feed starts the next reading")
            << "" << false << QByteArray("\n  13.10kg\r\n") << false << OptString("13.10kg") << "" << 1
            << false;
        QTest::newRow("reading without line feed")
            << "" << false << QByteArray("  9.50kg\r") << false << OptString("9.50kg") << "" << 0 << false;
        // The first CR has 12 bytes after it and is dropped, so both readings join into one text.
        // The last CR ends it, and the cut at the first "kg" keeps "12.45kg".
        QTest::newRow("two readings in one burst show the first")
            << "" << false << QByteArray("  12.45kg\r\n  13.00kg\r\n") << false << OptString("12.45kg") << ""
            << 1 << false;
        // As these rows show, a CR counts only while at most one byte follows it among the waiting
        // bytes. This one has LF and a blank after it, so it is removed and the rest stays
        // buffered.
        QTest::newRow("CR with two bytes still waiting is dropped")
            << "" << false << QByteArray("  12.45kg\r\n ") << false << none << "  12.45kg\n " << 0 << false;
        // Without a lower-case "kg" the CR ends nothing: the text stays buffered with its LF, and
        // all 11 bytes are consumed.
        QTest::newRow("upper-case KG is never accepted")
            << "" << false << QByteArray("  12.45KG\r\n") << false << none << "  12.45KG\n"
            << 0 << false;
        // "ERR" plus "  13.00kg" is 12 characters; the last ten up to "kg" give "R  13.00kg", with
        // the inner blanks kept.
        QTest::newRow("text without kg joins the next reading")
            << "ERR" << false << QByteArray("  13.00kg\r") << false << OptString("R  13.00kg") << "" << 0
            << false;
        QTest::newRow("longer than ten characters: last ten up to kg")
            << "" << false << QByteArray("  ST,GS,+00123.45kg\r\n") << false << OptString("00123.45kg") << ""
            << 1 << false;
        QTest::newRow("first kg wins, the rest is cut") << "" << false << QByteArray("  12.45kg  13.00kg\r")
                                                        << false << OptString("12.45kg") << "" << 0 << false;
        QTest::newRow("no carriage return yet: text is kept")
            << "" << false << QByteArray("  12.4") << false << none << "  12.4" << 0 << false;
        // A reading completed while a roll is being corrected is dropped, not kept for the next
        // save: the first weight after the correction is a fresh one.
        QTest::newRow("correction shown: reading dropped")
            << "" << false << QByteArray("  12.45kg\r\n") << true << none << "\n"
            << 0 << false;
        // Here the correction drops the joined text, and the final LF goes into the buffer instead
        // of being left waiting.
        QTest::newRow("correction shown: a burst of two readings dropped")
            << "" << false << QByteArray("  12.45kg\r\n  13.00kg\r\n") << true << none << "\n"
            << 0 << false;
        QTest::newRow("correction shown: reading begun before it dropped")
            << "  12.4" << false << QByteArray("5kg\r") << true << none << "" << 0 << false;
        QTest::newRow("correction shown: text without kg dropped too")
            << "ERR" << false << QByteArray("\r") << true << none << "" << 0 << false;
        // The "\n" carried over from the correction is ignored, and the reading is taken whole.
        QTest::newRow("after correction the next reading is fresh")
            << "\n"
            << false << QByteArray("  13.00kg\r\n") << false << OptString("13.00kg") << "" << 1 << false;
        QTest::newRow("reading begun during correction, ended after it, is taken")
            << "  12." << false << QByteArray("50kg\r") << false << OptString("12.50kg") << "" << 0 << false;
        // The buffer already holds kRecvBufferLimit characters, so "yy" overflows it. The cut line
        // is dropped up to the first CR, and the reading after it is taken.
        QTest::newRow("overflow drops the cut line up to the next CR")
            << QString(kRecvBufferLimit, u'x') << false << QByteArray("yy\r  12.45kg\r") << false
            << OptString("12.45kg") << "" << 0 << false;
        // With skipToCr set, bytes up to the CR are dropped even though they end in "kg". The CR
        // clears the flag.
        QTest::newRow("a cut reading after overflow gives no weight")
            << "" << true << QByteArray("45kg\r") << false << none << "" << 0 << false;
        // No CR arrives, so the flag stays set and nothing is buffered.
        QTest::newRow("skipping goes on across reads")
            << "" << true << QByteArray("12.45kg") << false << none << "" << 0 << true;
    }

    void receive()
    {
        QFETCH(QString, bufferIn);
        QFETCH(bool, skipIn);
        QFETCH(QByteArray, waiting);
        QFETCH(bool, correction);
        QFETCH(OptString, weight);
        QFETCH(QString, bufferOut);
        QFETCH(int, leftWaiting);
        QFETCH(bool, skipOut);

        const ScaleReceiveResult r = scaleReceive({bufferIn, skipIn}, waiting, correction);
        QCOMPARE(r.weight, weight);
        QCOMPARE(r.state.recvBuffer, bufferOut);
        // The bytes not consumed must be offered again on the next call, so this count is checked
        // exactly.
        QCOMPARE(waiting.size() - r.consumed, qsizetype(leftWaiting));
        QCOMPARE(r.state.skipToCr, skipOut);
    }

    // One complete reading with the steady-weight setting off (marks not read) and on: the weight
    // text, the mark, and whether the save may take it.
    void marks_data()
    {
        QTest::addColumn<QByteArray>("reading");
        QTest::addColumn<bool>("readMarks");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<ScaleStability>("stability");
        QTest::addColumn<bool>("savable");

        const auto unknown = ScaleStability::Unknown;
        const auto stable = ScaleStability::Stable;
        const auto unstable = ScaleStability::Unstable;
        QTest::newRow("off: stable header")
            << QByteArray("ST,GS,+0012.34kg\r\n") << false << "+0012.34kg" << unknown << true;
        QTest::newRow("off: unstable reading taken as it comes")
            << QByteArray("US,GS,+0012.80kg\r\n") << false << "+0012.80kg" << unknown << true;
        // With marks off the header is part of the text, and "ST,1.23kg" fits in ten characters,
        // so it is kept whole.
        QTest::newRow("off: a short header stays in the weight text")
            << QByteArray("ST,1.23kg\r") << false << "ST,1.23kg" << unknown << true;
        QTest::newRow("off: moving mark after the unit")
            << QByteArray("      12.73 kg    ?\r\n") << false << "12.73 kg" << unknown << true;
        QTest::newRow("off: unmarked")
            << QByteArray("  12.45kg\r\n") << false << "12.45kg" << unknown << true;

        QTest::newRow("stable, gross")
            << QByteArray("ST,GS,+0012.34kg\r\n") << true << "+0012.34kg" << stable << true;
        QTest::newRow("stable, net") << QByteArray("ST,NT,+0012.34kg\r\n") << true << "+0012.34kg" << stable
                                     << true;
        // "+00012.34 kg" is longer than ten characters, so the cut to the last ten drops the sign.
        QTest::newRow("stable, header alone, blank before the unit")
            << QByteArray("ST,+00012.34 kg\r\n") << true << "0012.34 kg" << stable << true;
        // With marks on, a header at the very start of the line is taken out before the cut.
        QTest::newRow("short reading: the header left out of the weight")
            << QByteArray("ST,1.23kg\r") << true << "1.23kg" << stable << true;
        // A leading LF left from the previous reading does not stop the header from being read.
        QTest::newRow("after the last reading's line feed")
            << QByteArray("\nST,GS,+0012.34kg\r") << true << "+0012.34kg" << stable << true;
        QTest::newRow("unstable") << QByteArray("US,GS,+0012.80kg\r\n") << true << "+0012.80kg" << unstable
                                  << false;
        QTest::newRow("out of range")
            << QByteArray("OL,GS,+9999.99kg\r\n") << true << "+9999.99kg" << unstable << false;
        QTest::newRow("status pair settled")
            << QByteArray("S S      12.34 kg\r\n") << true << "12.34 kg" << stable << true;
        QTest::newRow("status pair moving")
            << QByteArray("S D      12.61 kg\r\n") << true << "12.61 kg" << unstable << false;
        QTest::newRow("question mark after the unit")
            << QByteArray("      12.73 kg    ?\r\n") << true << "12.73 kg" << unstable << false;
        QTest::newRow("unmarked") << QByteArray("  12.45kg\r\n") << true << "12.45kg" << unknown << false;
        // Only an upper-case header followed by its comma at the start of the line is read as a
        // mark, as this row and the next three show. Otherwise the mark is Unknown and the save
        // refuses the weight.
        QTest::newRow("lower-case header")
            << QByteArray("st,gs,+0012.34kg\r") << true << "+0012.34kg" << unknown << false;
        QTest::newRow("header without its comma")
            << QByteArray("ST+0012.34kg\r") << true << "+0012.34kg" << unknown << false;
        QTest::newRow("header with a blank inside")
            << QByteArray("S T,+0012.34kg\r") << true << "+0012.34kg" << unknown << false;
        QTest::newRow("unknown header")
            << QByteArray("XX,GS,+0012.34kg\r") << true << "+0012.34kg" << unknown << false;
        // The header after "E1" stays unread, and the ten-character cut leaves ",+012.34kg".
        QTest::newRow("header after other text")
            << QByteArray("E1ST,GS,+012.34kg\r") << true << ",+012.34kg" << unknown << false;
        QTest::newRow("unknown status pair")
            << QByteArray("S X 12.34kg\r") << true << "X 12.34kg" << unknown << false;
        // A question mark counts only after the unit; before it the mark stays Unknown and the
        // character stays in the text.
        QTest::newRow("question mark before the unit")
            << QByteArray("?  12.34kg\r") << true << "?  12.34kg" << unknown << false;
    }

    void marks()
    {
        QFETCH(QByteArray, reading);
        QFETCH(bool, readMarks);
        QFETCH(QString, weight);
        QFETCH(ScaleStability, stability);
        QFETCH(bool, savable);

        // Default state and no correction; each reading is complete, so the buffer must end empty.
        const ScaleReceiveResult r = scaleReceive({}, reading, false, readMarks);
        QCOMPARE(r.weight, OptString(weight));
        QCOMPARE(r.stability, stability);
        QCOMPARE(r.state.recvBuffer, QString());
        // With marks off every row is savable whatever the mark; with them on only Stable is.
        QCOMPARE(scaleWeightSavable(r.stability, readMarks), savable);
    }

    // A scale that never sends a carriage return must not grow the buffer without bound.
    void endlessLineStaysBounded()
    {
        ScaleReceiveState state;
        // 200 chunks of 700 bytes with no CR, 140000 bytes in all, far past kRecvBufferLimit. Each
        // call must consume every byte and keep the buffer within the limit.
        const QByteArray chunk(700, 'z');
        for (int i = 0; i < 200; ++i) {
            const ScaleReceiveResult r = scaleReceive(state, chunk, false);
            QCOMPARE(r.consumed, chunk.size());
            QVERIFY(!r.weight);
            state = r.state;
            QVERIFY(state.recvBuffer.size() <= kRecvBufferLimit);
        }
        // The first complete reading after the endless line is taken normally.
        ScaleReceiveResult r = scaleReceive(state, QByteArray("\r"), false);
        // The lone CR sent just before ends the overlong line, so this reading has nothing in
        // front of it.
        r = scaleReceive(r.state, QByteArray("  12.45kg\r\n"), false);
        QCOMPARE(r.weight, OptString("12.45kg"));
    }

    // Bytes above 127 arrive as the single characters they are.
    void highBytesAreKeptAsCharacters()
    {
        // Each byte becomes the character with the same code, 0xB1 becoming U+00B1 and 0xFF
        // becoming U+00FF, as Latin-1 decoding gives.
        const ScaleReceiveResult r = scaleReceive({}, QByteArray("\xB1\xFF"), false);
        QCOMPARE(r.state.recvBuffer, QStringLiteral("\u00B1\u00FF"));
    }
};

// Runs every private slot of TstScaleReceive; each *_data slot feeds the test of the same name.
QTEST_MAIN(TstScaleReceive)
#include "tst_scalereceive.moc"

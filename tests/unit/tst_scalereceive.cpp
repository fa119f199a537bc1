#include "core/devices/ScaleReceive.h"

#include <QTest>

using OptString = std::optional<QString>;
Q_DECLARE_METATYPE(OptString)

class TstScaleReceive : public QObject
{
    Q_OBJECT
private slots:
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

        const OptString none;
        QTest::newRow("reading with CR LF: LF stays waiting")
            << "" << false << QByteArray("  12.45kg\r\n") << false << OptString("12.45kg") << "" << 1
            << false;
        QTest::newRow("line feed starts the next reading")
            << "" << false << QByteArray("\n  13.10kg\r\n") << false << OptString("13.10kg") << "" << 1
            << false;
        QTest::newRow("reading without line feed")
            << "" << false << QByteArray("  9.50kg\r") << false << OptString("9.50kg") << "" << 0 << false;
        QTest::newRow("two readings in one burst show the first")
            << "" << false << QByteArray("  12.45kg\r\n  13.00kg\r\n") << false << OptString("12.45kg") << ""
            << 1 << false;
        QTest::newRow("CR with two bytes still waiting is dropped")
            << "" << false << QByteArray("  12.45kg\r\n ") << false << none << "  12.45kg\n " << 0 << false;
        QTest::newRow("upper-case KG is never accepted")
            << "" << false << QByteArray("  12.45KG\r\n") << false << none << "  12.45KG\n"
            << 0 << false;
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
        QTest::newRow("correction shown: a burst of two readings dropped")
            << "" << false << QByteArray("  12.45kg\r\n  13.00kg\r\n") << true << none << "\n"
            << 0 << false;
        QTest::newRow("correction shown: reading begun before it dropped")
            << "  12.4" << false << QByteArray("5kg\r") << true << none << "" << 0 << false;
        QTest::newRow("correction shown: text without kg dropped too")
            << "ERR" << false << QByteArray("\r") << true << none << "" << 0 << false;
        QTest::newRow("after correction the next reading is fresh")
            << "\n"
            << false << QByteArray("  13.00kg\r\n") << false << OptString("13.00kg") << "" << 1 << false;
        QTest::newRow("reading begun during correction, ended after it, is taken")
            << "  12." << false << QByteArray("50kg\r") << false << OptString("12.50kg") << "" << 0 << false;
        QTest::newRow("overflow drops the cut line up to the next CR")
            << QString(kRecvBufferLimit, u'x') << false << QByteArray("yy\r  12.45kg\r") << false
            << OptString("12.45kg") << "" << 0 << false;
        QTest::newRow("a cut reading after overflow gives no weight")
            << "" << true << QByteArray("45kg\r") << false << none << "" << 0 << false;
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
        QCOMPARE(waiting.size() - r.consumed, qsizetype(leftWaiting));
        QCOMPARE(r.state.skipToCr, skipOut);
    }

    // A scale that never sends a carriage return must not grow the buffer without bound.
    void endlessLineStaysBounded()
    {
        ScaleReceiveState state;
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
        r = scaleReceive(r.state, QByteArray("  12.45kg\r\n"), false);
        QCOMPARE(r.weight, OptString("12.45kg"));
    }

    // Bytes above 127 arrive as the single characters they are.
    void highBytesAreKeptAsCharacters()
    {
        const ScaleReceiveResult r = scaleReceive({}, QByteArray("\xB1\xFF"), false);
        QCOMPARE(r.state.recvBuffer, QStringLiteral("\u00B1\u00FF"));
    }
};

QTEST_MAIN(TstScaleReceive)
#include "tst_scalereceive.moc"

/*
 * Checks the ring buffer's contract. It holds at most 1023 bytes and refuses a put when full
 * rather than overwriting the oldest byte. A read from an empty queue returns false and sets the
 * output byte to 0. Both indexes wrap without losing order, and clear resets the size and both
 * indexes to 0.
 */
#include "core/devices/ByteQueue.h"

#include <QTest>

class TstByteQueue : public QObject
{
    Q_OBJECT
private slots:
    void holdsAtMost1023Bytes()
    {
        ByteQueue q;
        // Bytes 0 to 1022 go in; if a put is refused, the failure message names its index.
        for (int i = 0; i < 1023; ++i) {
            QVERIFY2(q.putByte(quint8(i)), qPrintable(QString::number(i)));
        }
        QCOMPARE(q.size(), 1023);
        // The 1024th put fails: capacity is one less than the 1024 index positions the wrap test
        // below shows.
        QVERIFY(!q.putByte(0xAA));
        QCOMPARE(q.size(), 1023);
        // The refused byte was not stored over the oldest one.
        quint8 b = 0xFF;
        QVERIFY(q.getByte(b));
        QCOMPARE(b, quint8(0));
        // One read frees one slot, so a put succeeds again and the size is back at the limit.
        QVERIFY(q.putByte(0xAB));
        QCOMPARE(q.size(), 1023);
    }

    void emptyQueueGivesFalseAndZero()
    {
        ByteQueue q;
        quint8 b = 0x55;
        // A failed read still overwrites b with 0, so a caller never sees a stale byte from an
        // earlier read.
        QVERIFY(!q.getByte(b));
        QCOMPARE(b, quint8(0));
        QVERIFY(q.putByte(7));
        QVERIFY(q.getByte(b));
        QCOMPARE(b, quint8(7));
        b = 0x55;
        QVERIFY(!q.getByte(b));
        QCOMPARE(b, quint8(0));
        QCOMPARE(q.size(), 0);
    }

    void indexesWrapAndKeepOrder()
    {
        ByteQueue q;
        quint8 b = 0;
        // Move both indexes to the last slot.
        for (int i = 0; i < 1023; ++i) {
            QVERIFY(q.putByte(1));
            QVERIFY(q.getByte(b));
        }
        QCOMPARE(q.writeIndex(), 1023);
        QCOMPARE(q.readIndex(), 1023);
        for (int i = 0; i < 10; ++i) {
            QVERIFY(q.putByte(quint8(100 + i)));
        }
        // Starting from 1023, the first put wraps the index to 0 and nine more leave it at 9,
        // which means (1023 + 10) mod 1024.
        QCOMPARE(q.writeIndex(), 9);
        QCOMPARE(q.size(), 10);
        for (int i = 0; i < 10; ++i) {
            QVERIFY(q.getByte(b));
            QCOMPARE(b, quint8(100 + i));
        }
        QCOMPARE(q.readIndex(), 9);
        QCOMPARE(q.size(), 0);
    }

    void clearEmptiesTheQueue()
    {
        ByteQueue q;
        for (int i = 0; i < 600; ++i) {
            QVERIFY(q.putByte(quint8(i)));
        }
        q.clear();
        QCOMPARE(q.size(), 0);
        QCOMPARE(q.writeIndex(), 0);
        QCOMPARE(q.readIndex(), 0);
        quint8 b = 1;
        QVERIFY(!q.getByte(b));
        QCOMPARE(b, quint8(0));
    }
};

QTEST_MAIN(TstByteQueue)
#include "tst_bytequeue.moc"

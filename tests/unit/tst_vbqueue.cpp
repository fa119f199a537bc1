/*
 * Checks a byte queue whose read and write indexes run from 0 to 1023 and wrap, holding at most
 * 1023 bytes. PutByte refuses a byte when the queue is full, GetByte gives false and zero when it
 * is empty, and Clear resets both indexes.
 */
#include "devices/vbQueue.h"

#include <QTest>

class TstVbQueue : public QObject
{
    Q_OBJECT
private slots:
    void holdsAtMost1023Bytes()
    {
        vbQueue q;
        for (int i = 0; i < 1023; ++i) {
            QVERIFY2(q.PutByte(quint8(i)), qPrintable(QString::number(i)));
        }
        QCOMPARE(q.QueueSize(), 1023);
        // A full queue refuses the byte and keeps its size.
        QVERIFY(!q.PutByte(0xAA));
        QCOMPARE(q.QueueSize(), 1023);
        // The refused byte was not stored over the oldest one.
        quint8 b = 0xFF;
        QVERIFY(q.GetByte(b));
        QCOMPARE(b, quint8(0));
        // Taking one byte frees one slot.
        QVERIFY(q.PutByte(0xAB));
        QCOMPARE(q.QueueSize(), 1023);
    }

    void emptyQueueGivesFalseAndZero()
    {
        vbQueue q;
        quint8 b = 0x55;
        QVERIFY(!q.GetByte(b));
        // An empty read overwrites the caller's byte with zero.
        QCOMPARE(b, quint8(0));
        QVERIFY(q.PutByte(7));
        QVERIFY(q.GetByte(b));
        QCOMPARE(b, quint8(7));
        b = 0x55;
        QVERIFY(!q.GetByte(b));
        QCOMPARE(b, quint8(0));
        QCOMPARE(q.QueueSize(), 0);
    }

    void indexesWrapAndKeepOrder()
    {
        vbQueue q;
        quint8 b = 0;
        // Move both indexes to the last slot.
        for (int i = 0; i < 1023; ++i) {
            QVERIFY(q.PutByte(1));
            QVERIFY(q.GetByte(b));
        }
        QCOMPARE(q.writeIndex(), 1023);
        QCOMPARE(q.readIndex(), 1023);
        for (int i = 0; i < 10; ++i) {
            QVERIFY(q.PutByte(quint8(100 + i)));
        }
        // The first byte goes to slot 1023, the next nine wrap to slots 0 to 8, and the write
        // index is left at 9.
        QCOMPARE(q.writeIndex(), 9);
        QCOMPARE(q.QueueSize(), 10);
        for (int i = 0; i < 10; ++i) {
            QVERIFY(q.GetByte(b));
            QCOMPARE(b, quint8(100 + i));
        }
        QCOMPARE(q.readIndex(), 9);
        QCOMPARE(q.QueueSize(), 0);
    }

    void clearEmptiesTheQueue()
    {
        vbQueue q;
        for (int i = 0; i < 600; ++i) {
            QVERIFY(q.PutByte(quint8(i)));
        }
        // Clear sets both indexes back to 0, not only the size.
        q.Clear();
        QCOMPARE(q.QueueSize(), 0);
        QCOMPARE(q.writeIndex(), 0);
        QCOMPARE(q.readIndex(), 0);
        quint8 b = 1;
        QVERIFY(!q.GetByte(b));
        QCOMPARE(b, quint8(0));
    }
};

QTEST_MAIN(TstVbQueue)
#include "tst_vbqueue.moc"

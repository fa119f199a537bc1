// The scale's adapter pulled out in the middle of a shift and put back: the home panel says the
// link is gone, the terminal works on without a message, and the next activation of the main
// screen connects again and takes readings.

#include "MainScreenFixture.h"
#include "PtyPair.h"
#include "core/devices/ScaleLink.h"

#include <QFile>
#include <QTemporaryDir>

using namespace MainScreenTest;

class TstScaleUnplugged : public QObject
{
    Q_OBJECT

private slots:
    void unpluggedAndPluggedBack()
    {
        // The device path the settings name is a link, as udev gives a USB adapter a stable name.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString device = dir.filePath(QStringLiteral("ttyScale"));
        auto first = std::make_unique<Pty>();
        QVERIFY(first->ok());
        QVERIFY(QFile::link(first->path(), device));

        MainScreen t(dayShift(), true, device);
        QVERIFY(t.ok());
        QVERIFY(t.active);
        QCOMPARE(t.LBLCONN_ENG()->text(), Expected::kScaleConnectedEng);
        QLabel* weight = t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"));
        QVERIFY(first->send("  12.45kg\r\n"));
        QTRY_COMPARE(weight->text(), QStringLiteral("12.45kg"));

        // Unplugged, half-way through a reading.
        QVERIFY(first->send("  20.0"));
        first->closeMaster();
        QTRY_COMPARE(t.LBLCONN_ENG()->text(), Expected::kScaleNotConnectedEng);
        QCOMPARE(t.LBLCONN()->text(), Expected::kScaleNotConnected);
        QVERIFY(!t.scale()->portOpened());
        QCOMPARE(weight->text(), QStringLiteral("12.45kg"));
        QVERIFY(MessageBox::records().isEmpty());
        // The terminal works on: the clock ticks without ending the program.
        t.frm->Timer1_Timer();
        QVERIFY(t.quits.isEmpty());
        first.reset();

        // Plugged back (a new line behind the same name); the next activation connects.
        Pty second;
        QVERIFY(second.ok());
        QVERIFY(QFile::remove(device));
        QVERIFY(QFile::link(second.path(), device));
        QCOMPARE(t.LBLCONN_ENG()->text(), Expected::kScaleNotConnectedEng);
        // Another window of the terminal (as the requirement log) comes and goes.
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.hide();
        QVERIFY(QTest::qWaitForWindowActive(t.frm.get()));
        QTRY_COMPARE(t.LBLCONN_ENG()->text(), Expected::kScaleConnectedEng);
        QCOMPARE(t.LBLCONN()->text(), Expected::kScaleConnected);
        QVERIFY(t.scale()->portOpened());
        // The reading cut by the unplugging is not joined to the first one after the return (that
        // would show ".0  7.80kg").
        QVERIFY(second.send("  7.80kg\r\n"));
        QTRY_COMPARE(weight->text(), QStringLiteral("7.80kg"));
        QVERIFY(second.send("  6.50kg\r\n"));
        QTRY_COMPARE(weight->text(), QStringLiteral("6.50kg"));
        QVERIFY(MessageBox::records().isEmpty());
    }
};

QTEST_MAIN(TstScaleUnplugged)
#include "tst_scale_unplugged.moc"

// The scale on the real main screen: activation opens the device of the settings, the home panel
// shows the link state, readings reach the roll entry's weight field.

#include "MainScreenFixture.h"
#include "PtyPair.h"
#include "RollSeed.h"
#include "core/devices/ScaleLink.h"

using namespace MainScreenTest;

class TstFrmfacScale : public QObject
{
    Q_OBJECT

private slots:
    void activationOpensScaleAndShowsWeights()
    {
        Pty pty;
        QVERIFY(pty.ok());
        MainScreen t(dayShift(), true, pty.path());
        QVERIFY(t.ok());
        QCOMPARE(t.LBLCONN()->text(), Expected::kScaleConnected);
        QCOMPARE(t.LBLCONN_ENG()->text(), Expected::kScaleConnectedEng);
        QVERIFY(t.scale()->portOpened());

        QLabel* weight = t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"));
        QVERIFY(pty.send("  12.45kg\r\n"));
        QTRY_COMPARE(weight->text(), QStringLiteral("12.45kg"));

        // The line feed of the first reading begins the next one; the weight still comes clean.
        QVERIFY(pty.send("  8.10kg\r\n"));
        QTRY_COMPARE(weight->text(), QStringLiteral("8.10kg"));
        QVERIFY(MessageBox::records().isEmpty());
    }

    void correctionDropsReadings()
    {
        Pty pty;
        QVERIFY(pty.ok());
        MainScreen t(dayShift(), true, pty.path());
        QVERIFY(t.ok());
        QLabel* weight = t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"));
        QVERIFY(pty.send("  12.45kg\r\n"));
        QTRY_COMPARE(weight->text(), QStringLiteral("12.45kg"));

        // A listed roll under correction keeps its stored weight.
        QVERIFY(RollSeed::savableOrder(t.fx, 3, QStringLiteral("2024/03/07"), QStringLiteral("D")));
        QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "K-01-24030701", "L01", 12.45));
        Terminal& term = t.frm->terminal();
        term.orders().chooseDepartment(1);
        term.orders().chooseMachine(1);
        term.rolls().listShift();
        term.rolls().chooseListedRoll(1);
        QVERIFY(term.rolls().correcting());
        QCOMPARE(weight->text(), QStringLiteral("12.45"));
        QVERIFY(pty.send("  20.0"));
        QTRY_COMPARE(t.scale()->recvBuffer(), QStringLiteral("\n  20.0"));
        QVERIFY(pty.send("0kg\r"));
        // The reading is dropped, not shown and not kept for the next roll.
        QTRY_COMPARE(t.scale()->recvBuffer(), QString());
        QCOMPARE(weight->text(), QStringLiteral("12.45"));

        // A new roll of an order takes the scale's readings again.
        term.rolls().cancelCorrection();
        term.takeOrder(1);
        QVERIFY(!term.rolls().correcting());
        QVERIFY(pty.send("  8.10kg\r"));
        QTRY_COMPARE(weight->text(), QStringLiteral("8.10kg"));
    }

    void missingDeviceShowsNotConnectedWithoutMessage()
    {
        MainScreen t;
        QVERIFY(t.ok());
        QCOMPARE(t.LBLCONN()->text(), Expected::kScaleNotConnected);
        QCOMPARE(t.LBLCONN_ENG()->text(), Expected::kScaleNotConnectedEng);
        QVERIFY(!t.scale()->portOpened());
        QVERIFY(MessageBox::records().isEmpty());
    }
};

QTEST_MAIN(TstFrmfacScale)
#include "tst_frmfac_scale.moc"

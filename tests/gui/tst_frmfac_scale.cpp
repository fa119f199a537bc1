// The scale on the real main screen: activation opens the device of the settings, the home panel
// shows the link state, readings reach the roll entry's weight field.

#include "PtyPair.h"
#include "devices/ScaleLink.h"
#include "tst_frmfac_support.h"

using namespace FrmfacTest;

class TstFrmfacScale : public QObject
{
    Q_OBJECT

private slots:
    void activationOpensScaleAndShowsWeights()
    {
        Pty pty;
        QVERIFY(pty.ok());
        Terminal t(dayShift(), true, pty.path());
        QVERIFY(t.ok());
        QCOMPARE(t.frm->LBLCONN()->text(), ScaleLink::connectedText());
        QCOMPARE(t.frm->LBLCONN_ENG()->text(), ScaleLink::connectedTextEng());
        QVERIFY(t.frm->scale()->portOpened());

        QLabel* weight = t.frm->rollEntry()->LBLWEIGHT();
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
        Terminal t(dayShift(), true, pty.path());
        QVERIFY(t.ok());
        QLabel* weight = t.frm->rollEntry()->LBLWEIGHT();
        QVERIFY(pty.send("  12.45kg\r\n"));
        QTRY_COMPARE(weight->text(), QStringLiteral("12.45kg"));

        t.frm->rollEntry()->SPUP()->setVisible(true);
        QVERIFY(pty.send("  20.0"));
        QTRY_COMPARE(t.frm->scale()->recvBuffer(), QStringLiteral("\n  20.0"));
        QVERIFY(pty.send("0kg\r"));
        // The reading is dropped, not shown and not kept for the next roll.
        QTRY_COMPARE(t.frm->scale()->recvBuffer(), QString());
        QCOMPARE(weight->text(), QStringLiteral("12.45kg"));

        t.frm->rollEntry()->SPUP()->setVisible(false);
        QVERIFY(pty.send("  8.10kg\r"));
        QTRY_COMPARE(weight->text(), QStringLiteral("8.10kg"));
    }

    void missingDeviceShowsNotConnectedWithoutMessage()
    {
        Terminal t;
        QVERIFY(t.ok());
        QCOMPARE(t.frm->LBLCONN()->text(), ScaleLink::notConnectedText());
        QCOMPARE(t.frm->LBLCONN_ENG()->text(), ScaleLink::notConnectedTextEng());
        QVERIFY(!t.frm->scale()->portOpened());
        QVERIFY(MessageBox::records().isEmpty());
    }
};

QTEST_MAIN(TstFrmfacScale)
#include "tst_frmfac_scale.moc"

// [Scale] SteadyOnly on the real main screen: the simulated scale swings before it settles, and
// only the settled reading may be saved. Without the setting the first reading saves as before.

#include "MainScreenFixture.h"
#include "PtyPair.h"
#include "RollSeed.h"
#include "platform/TouchGrid.h"
#include "tst_rolls_panels_support.h"

#include <QProcess>

using namespace MainScreenTest;

namespace {
const QString kUnsteadyWeight =
    QStringLiteral("저울의 중량이 안정되지 않았습니다. 중량이 멈춘 뒤 다시 저장하여 주십시오.\r\n\r\n"
                   "The scale has not reported a steady weight. Wait until it settles, then save again.");
// The simulator's three swings around 12.45 kg, then the settled weight.
const QStringList kSwings{QStringLiteral("+0012.85kg"), QStringLiteral("+0012.18kg"),
                          QStringLiteral("+0012.58kg")};
const QString kSettled = QStringLiteral("+0012.45kg");
const QColor kGreyed(0x90, 0x90, 0x90);

bool startSim(QProcess& sim, QString* device)
{
    sim.setProgram(QStringLiteral(KNITTERM_SCALE_SIM));
    sim.setArguments({"--weight", "12.45", "--settle", "3", "--interval", "700"});
    sim.start();
    if (!sim.waitForStarted(5000)) {
        return false;
    }
    while (!sim.canReadLine()) {
        if (!sim.waitForReadyRead(5000)) {
            return false;
        }
    }
    *device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    return device->startsWith(QStringLiteral("/dev/"));
}

QString savedWeights(MainScreen& t)
{
    return RollSeed::rows(t.fx, QStringLiteral("SELECT REAL_KG, WEIGHT FROM MK_DAYMAKE")).join(u'/');
}
} // namespace

class TstSteadyWeight : public QObject
{
    Q_OBJECT

private slots:
    void saveWaitsForTheSettledReading_data()
    {
        QTest::addColumn<bool>("steadyOnly");
        QTest::newRow("setting on: the swing is refused") << true;
        QTest::newRow("setting off: the reading is taken as it comes") << false;
    }

    void saveWaitsForTheSettledReading()
    {
        QFETCH(bool, steadyOnly);

        MainScreen t(dayShift(), true, kNoScale, kTerminalAddress, steadyOnly);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        QVERIFY(RollSeed::savableOrder(t.fx, 3));
        t.recordLabels();
        t.chooseMachine(1, 1);
        t.click(QStringLiteral("BTNORD_1"));
        QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
        QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")),
                          Qt::LeftButton);
        t.typeKeys(QStringLiteral("130"));

        // The scale comes on once the roll is on it, so its swings reach the entry.
        QProcess sim;
        QString device;
        QVERIFY(startSim(sim, &device));
        t.scale()->setDevice(device);
        QVERIFY(t.scale()->openPort());

        QLabel* weight = t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"));
        auto* mark = t.find<QLabel>(QStringLiteral("weightUnsteadyMark"));
        QVERIFY(mark);
        QTRY_VERIFY_WITH_TIMEOUT(kSwings.contains(weight->text()), 5000);
        const QString swing = weight->text();
        QCOMPARE(mark->isVisible(), steadyOnly);
        QCOMPARE(weight->palette().color(QPalette::WindowText) == kGreyed, steadyOnly);

        t.click(QStringLiteral("BTNSAVE"));
        if (steadyOnly) {
            const auto shown = MessageBox::takeRecords();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].text, kUnsteadyWeight);
            QCOMPARE(shown[0].title, QStringLiteral("Save"));
            QCOMPARE(savedWeights(t), QString());
            QVERIFY(t.labels.printed.isEmpty());
            QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));

            QTRY_COMPARE_WITH_TIMEOUT(weight->text(), kSettled, 5000);
            QVERIFY(!mark->isVisible());
            QVERIFY(weight->palette().color(QPalette::WindowText) != kGreyed);
            t.click(QStringLiteral("BTNSAVE"));
            QCOMPARE(MessageBox::takeRecords().size(), 0);
            QCOMPARE(savedWeights(t), QStringLiteral("12.45|12.5"));
        } else {
            QCOMPARE(MessageBox::takeRecords().size(), 0);
            // The roll is written with the swinging weight, as without a stability mark.
            QCOMPARE(savedWeights(t).section(u'|', 0, 0), swing.mid(3).chopped(2));
        }
        QCOMPARE(t.labels.printed.size(), 1);
        QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));
        sim.kill();
        sim.waitForFinished(5000);
    }

    // A reading whose mark is not understood is shown as unsteady and refused as unsteady, not
    // as a missing weight; the mark goes as soon as the weight shown is no live reading.
    void markFollowsTheWeightShown()
    {
        MainScreen t(dayShift(), true, kNoScale, kTerminalAddress, true);
        QVERIFY2(t.ok(), qPrintable(t.fx.error()));
        QVERIFY(RollSeed::savableOrder(t.fx, 3));
        QVERIFY(RollSeed::roll(t.fx, "M01", "2024/03/07", "D", 1, "K-01-24030701", "L-OLD", 12.4));
        t.recordLabels();
        Pty pty;
        QVERIFY(pty.ok());
        t.scale()->setDevice(pty.path());
        QVERIFY(t.scale()->openPort());
        t.chooseMachine(1, 1);
        t.click(QStringLiteral("BTNORD_1"));
        QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")),
                          Qt::LeftButton);
        t.typeKeys(QStringLiteral("130"));

        QLabel* weight = t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"));
        auto* mark = t.find<QLabel>(QStringLiteral("weightUnsteadyMark"));
        QVERIFY(pty.send("S T,  12.45kg\r\n"));
        QTRY_VERIFY_WITH_TIMEOUT(weight->text().contains(QStringLiteral("12.45kg")), 5000);
        QVERIFY(mark->isVisible());
        t.click(QStringLiteral("BTNSAVE"));
        const auto shown = MessageBox::takeRecords();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kUnsteadyWeight);
        QCOMPARE(savedWeights(t).count(u'|'), 1);

        // Left for the production list: a listed roll's stored weight carries no mark, and neither
        // does the cleared weight after it.
        t.click(QStringLiteral("BTNCANCEL"));
        QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));
        QVERIFY(!mark->isHidden());
        // The department stays chosen after the cancel: its button is hidden.
        if (t.find<QAbstractButton>(QStringLiteral("BTN_S_1"))->isVisible()) {
            t.click(QStringLiteral("BTN_S_1"));
        }
        t.click(QStringLiteral("BTN_HO_1"));
        t.click(QStringLiteral("BTNSNOW"));
        QVERIFY(touchCell(t.find<TouchGrid>(QStringLiteral("SS1")), 1, 1));
        QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
        QCOMPARE(weight->text(), QStringLiteral("12.4"));
        QVERIFY(mark->isHidden());
        QVERIFY(weight->palette().color(QPalette::WindowText) != kGreyed);
        t.click(QStringLiteral("BTNCAN"));
        QCOMPARE(weight->text(), QStringLiteral("0.0"));
        QVERIFY(mark->isHidden());
    }
};

QTEST_MAIN(TstSteadyWeight)
#include "tst_steady_weight.moc"

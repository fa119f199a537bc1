// The input gate's press and release pairing: a release goes with its press, so a touch cut in
// half by a long wait neither clicks nor leaves a control drawn sunk.

#include "platform/ThreeDButton.h"
#include "screens/main_screen/InputGate.h"

#include <QSignalSpy>
#include <QtTest>

using Step = InputGate::MouseStep;
Q_DECLARE_METATYPE(InputGate::MouseStep)

namespace {
// A save button on a shown window, the gate over that window, and the button's clicks.
struct GatedButton
{
    GatedButton()
    {
        button->setGeometry(10, 10, 100, 60);
        window.show();
    }

    QWidget window;
    ThreeDButton* button = new ThreeDButton(&window, QStringLiteral("BTNSAVE"), QStringLiteral("SAVE"));
    InputGate gate{&window};
    QSignalSpy clicked{button, &QAbstractButton::clicked};
};
} // namespace

class TstInputGate : public QObject
{
    Q_OBJECT

private slots:
    void mouseStep_data()
    {
        QTest::addColumn<QEvent::Type>("type");
        QTest::addColumn<bool>("shut");
        QTest::addColumn<bool>("pressPassed");
        QTest::addColumn<bool>("pressDropped");
        QTest::addColumn<Step>("expected");
        const auto press = QEvent::MouseButtonPress;
        const auto release = QEvent::MouseButtonRelease;
        const auto dbl = QEvent::MouseButtonDblClick;
        QTest::newRow("open: press") << press << false << false << false << Step::PassPress;
        QTest::newRow("open: release of a press") << release << false << true << false << Step::PassRelease;
        QTest::newRow("open: release of nothing seen") << release << false << false << false << Step::Pass;
        QTest::newRow("open: release of a dropped press")
            << release << false << false << true << Step::DropRelease;
        QTest::newRow("shut: press") << press << true << false << false << Step::DropPress;
        QTest::newRow("shut: double click") << dbl << true << false << false << Step::DropPress;
        QTest::newRow("shut: release of a press before")
            << release << true << true << false << Step::CancelRelease;
        QTest::newRow("shut: release of a dropped press")
            << release << true << false << true << Step::DropRelease;
        QTest::newRow("shut: release of nothing seen")
            << release << true << false << false << Step::DropRelease;
    }
    void mouseStep()
    {
        QFETCH(QEvent::Type, type);
        QFETCH(bool, shut);
        QFETCH(bool, pressPassed);
        QFETCH(bool, pressDropped);
        QFETCH(Step, expected);
        QCOMPARE(InputGate::mouseStep(type, shut, pressPassed, pressDropped), expected);
    }

    // On a real button: the press before a wait, the release during it.
    void releaseDuringAWaitRaisesTheButtonWithoutAClick()
    {
        GatedButton g;
        QVERIFY(QTest::qWaitForWindowExposed(&g.window));

        QTest::mousePress(g.button, Qt::LeftButton);
        QVERIFY(g.button->isDown());
        g.gate.statementWaiting(true);
        QTest::mouseRelease(g.button, Qt::LeftButton);
        QVERIFY(!g.button->isDown());
        QCOMPARE(g.clicked.count(), 0);
        g.gate.statementWaiting(false);

        // The next whole touch clicks.
        QTest::mouseClick(g.button, Qt::LeftButton);
        QCOMPARE(g.clicked.count(), 1);
    }

    // The press during a wait, the release after it: no half touch lands.
    void pressDuringAWaitTakesItsReleaseAlong()
    {
        GatedButton g;
        QVERIFY(QTest::qWaitForWindowExposed(&g.window));

        g.gate.statementWaiting(true);
        QTest::mousePress(g.button, Qt::LeftButton);
        QVERIFY(!g.button->isDown());
        g.gate.statementWaiting(false);
        QVERIFY(!g.gate.isShut());
        QTest::mouseRelease(g.button, Qt::LeftButton);
        QCOMPARE(g.clicked.count(), 0);
        QVERIFY(!g.button->isDown());

        QTest::mouseClick(g.button, Qt::LeftButton);
        QCOMPARE(g.clicked.count(), 1);
    }
};

QTEST_MAIN(TstInputGate)
#include "tst_input_gate.moc"

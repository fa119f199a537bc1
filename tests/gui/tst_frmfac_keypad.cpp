// The on-screen keypads on the real main screen: which entry they type into, when they are
// inert, and the highlight of the roll-entry fields.

#include "MainScreenFixture.h"

#include "platform/TouchLabel.h"

using namespace MainScreenTest;

class TestFrmfacKeypad : public QObject
{
    Q_OBJECT

private slots:
    void rollCounterTouchStartsItEmpty();
    void rollCounterEditing();
    void passwordKeepsTheFocus();
    void lotSearchEditing();
    void keysInertOnHomeAndWorkerPanel_data();
    void keysInertOnHomeAndWorkerPanel();
    void hiddenTargetIsStillTyped();
    void weightAndRpmTouchesChangeNothing();
    void departmentOrMachineFocusClearsTarget_data();
    void departmentOrMachineFocusClearsTarget();
};

namespace {
// The roll entry as an order leaves it: SP4 shown, the order's counter as default.
void openRollEntry(MainScreen& t, const QString& counter = QStringLiteral("555"))
{
    // The counter text becomes the order's unit count, and the day order weighs 100 kg. Machine 1
    // of department 1 and the first order button then open SP4 with that count already in the
    // counter.
    t.machine("M05", "K05", "01");
    t.order({.unitCount = counter.toInt()});
    t.dayOrder({.kg = 100});
    t.chooseMachine(1, 1);
    t.click(QStringLiteral("BTNORD_1"));
    QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(), counter);
}

// Reads a roll-entry panel's background by object name. The tests expect 0xC7C89B for the field
// the keypads aim at and white for every other field.
QColor colour(MainScreen& t, const char* panel)
{
    return t.find<ThreeDPanel>(QString::fromLatin1(panel))->backColor();
}
} // namespace

void TestFrmfacKeypad::rollCounterTouchStartsItEmpty()
{
    MainScreen t;
    QVERIFY(t.ok());
    openRollEntry(t);
    QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
    QCOMPARE(t.frm->terminal().keypads().target(), KeypadTarget::RollCounter);
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(), QString());
    QCOMPARE(colour(t, "SPROLL_COUNT"), QColor(0xC7, 0xC8, 0x9B));
    for (const char* p : {"SPLOT_NO", "SPRPM", "SPWEIGHT"}) {
        QCOMPARE(colour(t, p), QColor(Qt::white));
    }
    t.typeKeys(QStringLiteral("120"));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(),
             QStringLiteral("120"));

    // Its panel does the same as the label.
    t.rollEntry()->highlight(KeypadTarget::None);
    QCOMPARE(colour(t, "SPROLL_COUNT"), QColor(Qt::white));
    // The touch lands near the panel's corner, so it is the panel itself that has to empty the
    // counter and highlight it.
    QTest::mouseClick(t.rollEntry()->findChild<ThreeDPanel*>(QStringLiteral("SPROLL_COUNT")), Qt::LeftButton,
                      {}, QPoint(4, 4));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(), QString());
    QCOMPARE(colour(t, "SPROLL_COUNT"), QColor(0xC7, 0xC8, 0x9B));
}

void TestFrmfacKeypad::rollCounterEditing()
{
    MainScreen t;
    QVERIFY(t.ok());
    openRollEntry(t);
    QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
    QLabel* counter = t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"));
    t.typeKeys(QStringLiteral("12"));
    t.typeKeys(QStringLiteral("AZ")); // letters are not for the counter
    QCOMPARE(counter->text(), QStringLiteral("12"));
    t.clickKey(QStringLiteral("BTN_NUM_12")); // its backspace removes nothing
    QCOMPARE(counter->text(), QStringLiteral("12"));
    t.typeKeys(QStringLiteral(".-,3"));
    QCOMPARE(counter->text(), QStringLiteral("12.-,3"));
    t.clickKey(QStringLiteral("BTN_STR_26"));
    QCOMPARE(counter->text(), QString());
}

void TestFrmfacKeypad::passwordKeepsTheFocus()
{
    MainScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.active);
    t.doubleTouchLbl();
    QCOMPARE(t.frm->terminal().keypads().target(), KeypadTarget::Password);
    t.typeKeys(QStringLiteral("74AB"));
    QCOMPARE(t.TXTPW()->text(), QStringLiteral("74AB"));
    t.clickKey(QStringLiteral("BTN_NUM_12"));
    QCOMPARE(t.TXTPW()->text(), QStringLiteral("74A"));
    // The entry keeps the keyboard focus through every key touch.
    QVERIFY(t.TXTPW()->hasFocus());
    // Keys never take the focus themselves.
    for (const char* key : {"BTN_NUM_0", "BTN_NUM_12", "BTN_STR_0", "BTN_STR_26"}) {
        QCOMPARE(t.find(QString::fromLatin1(key))->focusPolicy(), Qt::NoFocus);
    }
    t.clickKey(QStringLiteral("BTN_STR_26"));
    QCOMPARE(t.TXTPW()->text(), QString());
    t.clickKey(QStringLiteral("BTN_NUM_12"));
    QCOMPARE(t.TXTPW()->text(), QString());
    QVERIFY(t.TXTPW()->hasFocus());
}

void TestFrmfacKeypad::lotSearchEditing()
{
    MainScreen t;
    QVERIFY(t.ok());
    // The lot panel's search box, as the lot panel registers it.
    auto* search = new QLineEdit(t.panelContent(Panel::Lots));
    search->setObjectName(QStringLiteral("TxtLot_Search"));
    t.frm->setLotSearchBox(search);
    openRollEntry(t);
    t.frm->terminal().rolls().openLots();
    QCOMPARE(t.shownPanel(), QStringLiteral("sspLot"));
    t.frm->terminal().keypads().aim(KeypadTarget::LotSearch);
    // The comma key adds a blank after the comma: "AB1," is typed and "AB1, " is expected.
    t.typeKeys(QStringLiteral("AB1,"));
    QCOMPARE(search->text(), QStringLiteral("AB1, "));
    // One backspace removes the trailing blank, the next removes the comma.
    t.clickKey(QStringLiteral("BTN_NUM_12")); // trailing blanks go first
    QCOMPARE(search->text(), QStringLiteral("AB1,"));
    t.clickKey(QStringLiteral("BTN_NUM_12"));
    QCOMPARE(search->text(), QStringLiteral("AB1"));
    t.clickKey(QStringLiteral("BTN_STR_26"));
    QCOMPARE(search->text(), QString());
    // Backspace on an empty search box leaves it empty.
    t.clickKey(QStringLiteral("BTN_NUM_12"));
    QCOMPARE(search->text(), QString());
    QVERIFY(search->hasFocus()); // the letter keypad's clear key put it back
}

void TestFrmfacKeypad::keysInertOnHomeAndWorkerPanel_data()
{
    QTest::addColumn<KeypadTarget>("target");
    QTest::addColumn<bool>("workerPanel");
    QTest::newRow("counter, home panel") << KeypadTarget::RollCounter << false;
    QTest::newRow("counter, worker panel") << KeypadTarget::RollCounter << true;
    QTest::newRow("exit code, home panel") << KeypadTarget::Password << false;
}

void TestFrmfacKeypad::keysInertOnHomeAndWorkerPanel()
{
    QFETCH(KeypadTarget, target);
    QFETCH(bool, workerPanel);
    MainScreen t;
    QVERIFY(t.ok());
    if (workerPanel) {
        openRollEntry(t, QStringLiteral("77"));
        t.frm->terminal().rolls().openWorkers();
    } else {
        QCOMPARE(t.shownPanel(), QStringLiteral("SP1"));
        // The counter is given a value by hand so the test can show that keys leave it alone.
        t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->setText(QStringLiteral("77"));
    }
    t.TXTPW()->setText(QStringLiteral("74"));
    t.frm->terminal().keypads().aim(target);
    // The idle count is restarted and then advanced by 20000 ms. The check at the end expects 0,
    // so the key touches, though inert, still count as operator actions.
    t.frm->terminal().clock().acted();
    t.frm->terminal().clock().tick(20000);
    t.typeKeys(QStringLiteral("9A"));
    // Clear and backspace are tried too, since they act differently from plain keys in the other
    // tests.
    t.clickKey(QStringLiteral("BTN_STR_26"));
    t.clickKey(QStringLiteral("BTN_NUM_12"));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(),
             QStringLiteral("77"));
    QCOMPARE(t.TXTPW()->text(), QStringLiteral("74"));
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
}

void TestFrmfacKeypad::hiddenTargetIsStillTyped()
{
    MainScreen t;
    QVERIFY(t.ok());
    openRollEntry(t, QStringLiteral("5"));
    // The counter holds "5" and is aimed without being touched, so its text is not emptied.
    t.frm->terminal().keypads().aim(KeypadTarget::RollCounter);
    // Back on the board the counter is out of sight, yet a shown board makes the keys live.
    t.frm->terminal().orders().chooseMachine(1);
    QCOMPARE(t.shownPanel(), QStringLiteral("SP3"));
    t.typeKeys(QStringLiteral("6"));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(),
             QStringLiteral("56"));
}

void TestFrmfacKeypad::weightAndRpmTouchesChangeNothing()
{
    MainScreen t;
    QVERIFY(t.ok());
    openRollEntry(t);
    // The counter is aimed first; each later click must keep that target and its highlight.
    QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
    RollEntryPanel* e = t.rollEntry();
    for (QWidget* w : std::initializer_list<QWidget*>{e->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT")),
                                                      e->findChild<ThreeDPanel*>(QStringLiteral("SPWEIGHT")),
                                                      e->findChild<TouchLabel*>(QStringLiteral("LBLRPM")),
                                                      e->findChild<ThreeDPanel*>(QStringLiteral("SPRPM"))}) {
        // Each weight and rpm label and panel is touched near its top-left corner, and none may
        // move the target or the highlight.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(t.frm->terminal().keypads().target(), KeypadTarget::RollCounter);
        QCOMPARE(colour(t, "SPROLL_COUNT"), QColor(0xC7, 0xC8, 0x9B));
    }
}

void TestFrmfacKeypad::departmentOrMachineFocusClearsTarget_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("department") << "BTN_S_2";
    QTest::newRow("machine") << "BTN_HO_41";
}

void TestFrmfacKeypad::departmentOrMachineFocusClearsTarget()
{
    QFETCH(QString, button);
    MainScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.active);
    openRollEntry(t);
    QTest::mouseClick(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT")), Qt::LeftButton);
    t.typeKeys(QStringLiteral("42"));
    // The entry stands open; idle time is counted only outside it.
    ShiftClock& clock = t.frm->terminal().clock();
    // The entry flag is switched off only while 20000 ms are counted and then switched back on.
    // The count holds 20000, which proves that an open entry freezes it rather than resetting it.
    clock.setEntryInProgress(false);
    clock.tick(20000);
    clock.setEntryInProgress(true);
    QCOMPARE(clock.idleMs(), 20000);
    QWidget* b = t.find(button);
    // The button is shown so that it can take the focus while the roll entry is up.
    b->show();
    // The focus alone does it; the button's click is the board's business.
    b->setFocus(Qt::MouseFocusReason);
    QVERIFY(b->hasFocus());
    QCOMPARE(t.frm->terminal().keypads().target(), KeypadTarget::None);
    // Taking the focus also restarts the idle count and returns the counter's panel to white.
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
    QCOMPARE(colour(t, "SPROLL_COUNT"), QColor(Qt::white));
    // The counter keeps what was typed; only the touch of the counter empties it.
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(),
             QStringLiteral("42"));
}

QTEST_MAIN(TestFrmfacKeypad)
#include "tst_frmfac_keypad.moc"

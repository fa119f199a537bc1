// The main screen's controls, panel stack, exit panel and exit, on the real screen and database.

#include "MainScreenFixture.h"

#include "core/rolls/RollSave.h"
#include "platform/Twips.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

using namespace MainScreenTest;

namespace {
// The inspection-room code the entry's option group stands for, as the save writes it.
QString roomCode(const QWidget* entry)
{
    // Returns RollSave's code for the first checked button of OPTIPT_1 to OPTIPT_4. With none
    // checked it asks iptCode for -1, which the test below expects to give "04", the same code as
    // room 4.
    for (int i = 1; i <= 4; ++i) {
        if (entry->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(i))->isChecked()) {
            return RollSave::iptCode(i);
        }
    }
    return RollSave::iptCode(-1);
}
} // namespace

class TestFrmfac : public QObject
{
    Q_OBJECT

private slots:
    void startsWithOnlyTheHomePanel();
    void panelsShareOneCorner_data();
    void panelsShareOneCorner();
    void permanentControlsAtDesignPositions_data();
    void permanentControlsAtDesignPositions();
    void departmentButtonsCoverTheirChosenLook();
    void headingsAndPrompts();
    void rollEntryFieldsAndOptionGroup();
    void showPanelLeavesWorkerPanelAlone();
    void activationReadsAddressAndArmsTheReturn();
    void exitPanelOpensAndCloses();
    void wrongExitCodeReturnsHomeSilently_data();
    void wrongExitCodeReturnsHomeSilently();
    void rightExitCodeEndsTheProgram();
    void returnFromAnotherFormActivates();
    void screenSizeScalesTheDesign_data();
    void screenSizeScalesTheDesign();
    void messageBoxIsNoActivation();
};

void TestFrmfac::startsWithOnlyTheHomePanel()
{
    MainScreen t(dayShift(), false);
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    // At start only SP1 is shown and every machine button from 1 to the upper bound is hidden.
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP1")});
    for (int i = 1; i <= t.BTN_HO_UBound(); ++i) {
        QVERIFY2(t.BTN_HO(i)->isHidden(), qPrintable(QString::number(i)));
    }
    // The upper bounds are 70 machine buttons and 7 department buttons, both indexed from 1.
    QCOMPARE(t.BTN_HO_UBound(), 70);
    QCOMPARE(t.BTN_S_UBound(), 7);
    // Until the first tick: the PC's date with blanks in the hidden label, placeholders shown.
    QCOMPARE(t.LBLDATE()->text(), QDate::currentDate().toString(QStringLiteral("yyyy / MM / dd")));
    QVERIFY(t.LBLDATE()->isHidden());
    QVERIFY(!t.LBLDATE1()->text().contains(QRegularExpression(QStringLiteral("\\d"))));
    QVERIFY(!QStringList({"(Day)", "(Night)", "(Evening)"}).contains(t.LBLDN()->text()));
    // The clock timer runs every 500 ms, and the terminal holds a session from construction
    // onward.
    QVERIFY(t.Timer1()->interval() == 500);
    QVERIFY(t.frm->terminal().hasSession());
}

void TestFrmfac::panelsShareOneCorner_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Every panel shares the design corner at 3071, 990 twips; only the width and height change
    // per row.
    QTest::newRow("SP1") << "SP1" << 8070 << 7125;
    QTest::newRow("SP2") << "SP2" << 9030 << 7125;
    QTest::newRow("SP3") << "SP3" << 11025 << 7485;
    QTest::newRow("SP4") << "SP4" << 9030 << 7125;
    QTest::newRow("SP5") << "SP5" << 9030 << 7125;
    QTest::newRow("SP6") << "SP6" << 9030 << 7125;
    QTest::newRow("SP7") << "SP7" << 9030 << 7125;
    QTest::newRow("sspLot") << "sspLot" << 9030 << 7725;
}

void TestFrmfac::panelsShareOneCorner()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    MainScreen t(dayShift(), false);
    QVERIFY(t.ok());
    auto* panel = t.find<ThreeDPanel>(name);
    QVERIFY(panel);
    QCOMPARE(Twips::designRect(panel), QRect(3071, 990, width, height));
    // At the 1024 x 768 window the design maps 15 twips to a pixel.
    t.frm->resize(1024, 768);
    // Edges are rounded on their own, so the height is the rounded bottom minus 66. For SP1 that
    // is (990 + 7125) / 15 = 541, minus 66 = 475, and 3071 / 15 = 204.73 rounds to 205.
    QCOMPARE(panel->geometry(), QRect(205, 66, qRound(width / 15.0), qRound((990 + height) / 15.0) - 66));
}

void TestFrmfac::permanentControlsAtDesignPositions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    // Machine buttons stand in columns of ten at a 720-twip row pitch, so BTN_HO_10 sits 9 × 720 =
    // 6480 twips below BTN_HO_1. Column 3 starts 1995 twips right of column 1, and the right block
    // begins at 11220.
    QTest::newRow("first machine") << "BTN_HO_1" << QRect(75, 990, 945, 705);
    QTest::newRow("end of column 1") << "BTN_HO_10" << QRect(75, 990 + 720 * 9, 945, 705);
    QTest::newRow("column 3") << "BTN_HO_21" << QRect(2070, 990, 945, 705);
    QTest::newRow("right block starts") << "BTN_HO_31" << QRect(11220, 990, 945, 705);
    QTest::newRow("column 6 row 5") << "BTN_HO_55" << QRect(13200, 990 + 720 * 4, 945, 705);
    QTest::newRow("last machine") << "BTN_HO_70" << QRect(14160, 990 + 720 * 9, 945, 705);
    // Department buttons step 1470 twips to the right, so BTN_S_7 starts at 4845 + 6 × 1470 =
    // 13665. Each chosen-look image shares its button's rectangle.
    QTest::newRow("department 1") << "BTN_S_1" << QRect(4845, 105, 1485, 585);
    QTest::newRow("department 7") << "BTN_S_7" << QRect(4845 + 1470 * 6, 105, 1485, 585);
    QTest::newRow("chosen look 4") << "IMG_S_ON_4" << QRect(4845 + 1470 * 3, 105, 1485, 585);
    // The shown and hidden date labels occupy one rectangle.
    QTest::newRow("shown date") << "LBLDATE1" << QRect(240, 180, 2460, 360);
    QTest::newRow("hidden date") << "LBLDATE" << QRect(240, 180, 2460, 360);
    QTest::newRow("shift") << "LBLDN" << QRect(2880, 180, 645, 360);
    QTest::newRow("exit toggle") << "LBL" << QRect(2730, 0, 2520, 675);
    QTest::newRow("keypads") << "Picture4" << QRect(60, 8580, 15225, 2835);
}

void TestFrmfac::permanentControlsAtDesignPositions()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    MainScreen t(dayShift(), false);
    QVERIFY(t.ok());
    QWidget* w = t.find(name);
    QVERIFY(w);
    // designRect is compared in design twips, so the window's current size does not affect it.
    QCOMPARE(Twips::designRect(w), rect);
}

void TestFrmfac::departmentButtonsCoverTheirChosenLook()
{
    MainScreen t;
    QVERIFY(t.ok());
    for (int i = 1; i <= 7; ++i) {
        ThreeDButton* b = t.BTN_S(i);
        QCOMPARE(b->objectName(), QStringLiteral("BTN_S_%1").arg(i));
        // Tags are zero-padded department numbers, "01" to "07", and the caption repeats the
        // number in both lines.
        QCOMPARE(b->property("tag").toString(), QStringLiteral("0%1").arg(i));
        QCOMPARE(b->backColor(), QColor(0xD9, 0xD9, 0xE6));
        QCOMPARE(b->text(), QStringLiteral("생산 %1반\n(%1 TEAM)").arg(i));
    }
    // The chosen department is marked by hiding its button, which uncovers the image beneath.
    QWidget* background = t.BTN_S(3)->parentWidget();
    // childAt at the button's centre finds the button while it is visible. Once it is hidden, the
    // IMG_S_ON image beneath is found instead.
    const QPoint centre = t.BTN_S(3)->geometry().center();
    QCOMPARE(background->childAt(centre), static_cast<QWidget*>(t.BTN_S(3)));
    t.BTN_S(3)->hide();
    QCOMPARE(background->childAt(centre), static_cast<QWidget*>(t.IMG_S_ON(3)));
    // The exit toggle lies over the shift label but under the first department button.
    QCOMPARE(background->childAt(t.LBLDN()->geometry().center()), static_cast<QWidget*>(t.LBL()));
    // A point 2 pixels inside BTN_S_1's corner still hits the button, so the button is stacked
    // above the exit toggle LBL.
    QCOMPARE(background->childAt(t.BTN_S(1)->geometry().topLeft() + QPoint(2, 2)),
             static_cast<QWidget*>(t.BTN_S(1)));
}

void TestFrmfac::headingsAndPrompts()
{
    MainScreen t(dayShift(), false);
    QVERIFY(t.ok());
    // Gathers the text of every label under a panel's content, at any depth.
    auto texts = [&](Panel p) {
        QStringList out;
        for (QLabel* l : t.panelContent(p)->findChildren<QLabel*>()) {
            out << l->text();
        }
        return out;
    };
    QVERIFY(texts(Panel::Workers).contains(QStringLiteral("작업자 선택")));
    QVERIFY(texts(Panel::Workers).contains(QStringLiteral("(Choose WORKER)")));
    QVERIFY(texts(Panel::Lots).contains(QStringLiteral("LOT NO 선택")));
    QVERIFY(texts(Panel::Lots).contains(QStringLiteral("(Choose LOT NO)")));
    QVERIFY(texts(Panel::Exit).contains(QStringLiteral("Please enter password.")));
    QVERIFY(texts(Panel::Exit).contains(QStringLiteral("비밀번호를 입력하십시오.")));
    QVERIFY(t.panelContent(Panel::Home)->isAncestorOf(t.LBLCONN()));
    QVERIFY(t.panelContent(Panel::Home)->isAncestorOf(t.LBLCONN_ENG()));
    QVERIFY(t.panelContent(Panel::Exit)->isAncestorOf(t.TXTPW()));
    QVERIFY(t.panelContent(Panel::Exit)->isAncestorOf(t.cmdEXIT()));

    // The exit code box shows one "*" per character.
    QLineEdit* pw = t.TXTPW();
    QCOMPARE(pw->echoMode(), QLineEdit::Password);
    // The echo character is read through the box's own style hint and must be '*'.
    QCOMPARE(pw->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, pw), int('*'));
}

void TestFrmfac::rollEntryFieldsAndOptionGroup()
{
    MainScreen t(dayShift(), false);
    QVERIFY(t.ok());
    RollEntryPanel* e = t.rollEntry();
    QCOMPARE(t.panelContent(Panel::RollEntry), static_cast<ThreeDPanel*>(e));
    // Each caption panel's direct-child labels whose names start with the panel name and an
    // underscore must read exactly these lines, in this order. Labels deeper inside are not
    // counted.
    const QList<QPair<QString, QStringList>> captions = {
        {"SSPanel23", {"원 단 명", "(TEXTURE NAME)"}},
        {"SSPanel31", {"생 산 일", "(KNIT DATE)"}},
        {"SPWORKER", {"작 업 자", "(WORKER)"}},
        {"SPRPM", {"R.P.M"}},
        {"SSPanel25", {"단  번", "(ROLL NO)"}},
        {"SPIPT", {"검 단 실", "(INSPECT ROOM)"}},
        {"SPLOT_NO", {"LOT NO"}},
        {"SPROLL_COUNT", {"절 카운트", "(ROLL COUNT)"}},
        {"SPWEIGHT", {"중      량", "(ROLL WEIGHT)"}},
    };
    for (const auto& [panelName, expected] : captions) {
        auto* field = t.find<ThreeDPanel>(panelName);
        QVERIFY(field);
        QStringList shown;
        for (QLabel* l : field->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (l->objectName().startsWith(panelName + QLatin1Char('_'))) {
                shown << l->text();
            }
        }
        QCOMPARE(shown, expected);
    }
    // Value labels are looked up by name anywhere on the screen.
    for (const char* value : {"LBLSNAME", "LBLMAKEDATE", "LBLWORKER", "LBLRPM", "LBLROLL_NO", "LBLLOT_NO",
                              "LBLPASS_COM", "LBLROLL_COUNT", "LBLWEIGHT"}) {
        QVERIFY2(t.find<QLabel>(QString::fromLatin1(value)), value);
    }
    // The weight starts at "0.0". SPINS, which holds the save and cancel buttons, is shown, and
    // SPUP, which holds the cancel, modify and delete buttons, is hidden.
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLWEIGHT"))->text(), QStringLiteral("0.0"));
    QVERIFY(!e->findChild<ThreeDPanel*>(QStringLiteral("SPINS"))->isHidden());
    QVERIFY(e->findChild<ThreeDPanel*>(QStringLiteral("SPUP"))->isHidden());
    QCOMPARE(e->BTNSAVE()->parentWidget(),
             static_cast<QWidget*>(e->findChild<ThreeDPanel*>(QStringLiteral("SPINS"))));
    QCOMPARE(e->BTNCANCEL()->parentWidget(),
             static_cast<QWidget*>(e->findChild<ThreeDPanel*>(QStringLiteral("SPINS"))));
    for (ThreeDButton* b : {e->BTNCAN(), e->BTNMOD(), e->BTNDEL()}) {
        QCOMPARE(b->parentWidget(),
                 static_cast<QWidget*>(e->findChild<ThreeDPanel*>(QStringLiteral("SPUP"))));
    }

    // One option group: a touch moves the choice; no choice and room 4 both give "04".
    QCOMPARE(roomCode(e), QStringLiteral("04"));
    const QStringList codes = {"01", "02", "03", "04"};
    // The panel and window must be shown and exposed so that the mouse clicks reach the radio
    // buttons.
    t.panel(Panel::RollEntry)->show();
    t.frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.frm.get()));
    for (int i = 1; i <= 4; ++i) {
        QRadioButton* option = t.find<QRadioButton>(QStringLiteral("OPTIPT_%1").arg(i));
        QCOMPARE(option, e->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(i)));
        QCOMPARE(option->text(), QStringLiteral("%1검단실").arg(i));
        // The click lands 8 pixels from the left edge at half height. Afterwards exactly the
        // clicked option is checked, and roomCode returns codes[i - 1].
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        QVERIFY(option->isChecked());
        QCOMPARE(roomCode(e), codes[i - 1]);
        for (int j = 1; j <= 4; ++j) {
            QCOMPARE(e->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(j))->isChecked(), i == j);
        }
    }
    // setIptIndex(2) gives "02". After setIptIndex(0), option 2 is unchecked and roomCode reads
    // "04".
    e->setIptIndex(2);
    QCOMPARE(roomCode(e), QStringLiteral("02"));
    e->setIptIndex(0);
    QCOMPARE(roomCode(e), QStringLiteral("04"));
    QVERIFY(!e->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(2))->isChecked());
}

void TestFrmfac::showPanelLeavesWorkerPanelAlone()
{
    // A bare PanelStack starts with SP1 only, and show() leaves just the one panel it is given.
    PanelStack stack;
    QSignalSpy changed(&stack, &PanelStack::changed);
    const auto shown = [&stack] {
        QStringList on;
        for (Panel p : kAllPanels) {
            if (stack.isShown(p)) {
                on << panelObjectName(p);
            }
        }
        return on;
    };
    QCOMPARE(shown(), QStringList{QStringLiteral("SP1")});
    stack.show(Panel::Board);
    QCOMPARE(shown(), QStringList{QStringLiteral("SP3")});
    stack.show(Panel::Lots);
    QCOMPARE(shown(), QStringList{QStringLiteral("sspLot")});
    // The worker panel is switched only against SP4, by its own buttons.
    stack.showOnly({Panel::Workers}, {Panel::RollEntry});
    stack.show(Panel::Home);
    QCOMPARE(shown(), (QStringList{QStringLiteral("SP1"), QStringLiteral("SP7")}));
    QCOMPARE(changed.size(), 4);

    // The screen draws what the terminal's stack holds.
    MainScreen t(dayShift(), false);
    QVERIFY(t.ok());
    // Opening the workers and leaving the board through the terminal ends with the same SP1 and
    // SP7 drawn on the real screen.
    t.frm->terminal().rolls().openWorkers();
    t.frm->terminal().orders().leaveBoard();
    QCOMPARE(t.shownPanels(), (QStringList{QStringLiteral("SP1"), QStringLiteral("SP7")}));
}

void TestFrmfac::activationReadsAddressAndArmsTheReturn()
{
    MainScreen t(dayShift(), false);
    QVERIFY(t.ok());
    // The scale link's statusChanged signal is counted so the test can expect it exactly once
    // after the window is shown.
    QSignalSpy serialOpens(t.scale(), &ScaleLink::statusChanged);
    // Before showing, an entry is in progress and idle time is 0. Showing and activating the
    // window is expected to set idle time to 60000 ms and clear the entry flag.
    t.frm->terminal().clock().setEntryInProgress(true);
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
    t.frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(t.frm.get()));
    QCOMPARE(t.frm->terminal().clock().idleMs(), 60000);
    QVERIFY(!t.frm->terminal().clock().entryInProgress());
    QCOMPARE(t.frm->terminal().localAddress(), QStringLiteral("10.20.30.165"));
    QCOMPARE(serialOpens.size(), 1);
}

void TestFrmfac::exitPanelOpensAndCloses()
{
    MainScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.active);
    Terminal& term = t.frm->terminal();
    term.rolls().listShift();
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP6")});
    // Button 4 is turned grey and the keypads aimed at the roll counter, so the reset done by the
    // exit toggle can be seen.
    t.BTN_HO(4)->setBackColor(QColor(0xC0, 0xC0, 0xC0));
    term.rolls().touchRollCounter();
    term.clock().tick(30000);
    term.clock().setEntryInProgress(true);
    QCOMPARE(term.clock().idleMs(), 30000);
    QCOMPARE(term.keypads().target(), KeypadTarget::RollCounter);
    t.TXTPW()->setText(QStringLiteral("12"));

    // The first double touch on LBL shows SP2. It also clears and focuses the code box, resets
    // idle time and the entry flag, and restores button 4's colour.
    t.doubleTouchLbl();
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP2")});
    QCOMPARE(t.TXTPW()->text(), QString());
    QVERIFY(t.TXTPW()->hasFocus());
    // The focus on the box makes it the keypads' target.
    QCOMPARE(t.frm->terminal().keypads().target(), KeypadTarget::Password);
    QVERIFY(!t.frm->terminal().clock().entryInProgress());
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
    QCOMPARE(t.BTN_HO(4)->backColor(), QColor(0xEC, 0xEB, 0xD2));

    // The second double touch returns to SP1, clears the box again and releases the keypads, with
    // no quit and no message.
    t.typeKeys(QStringLiteral("12"));
    QCOMPARE(t.TXTPW()->text(), QStringLiteral("12"));
    term.clock().tick(30000);
    QCOMPARE(term.clock().idleMs(), 30000);
    t.doubleTouchLbl();
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP1")});
    QCOMPARE(t.TXTPW()->text(), QString());
    QCOMPARE(t.frm->terminal().keypads().target(), KeypadTarget::None);
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
    QVERIFY(t.quits.isEmpty());
    QVERIFY(MessageBox::records().isEmpty());
}

void TestFrmfac::wrongExitCodeReturnsHomeSilently_data()
{
    QTest::addColumn<QString>("typed");
    // Only an exact match counts; other digits, a leading or trailing blank, an extra digit and an
    // empty box are all wrong.
    QTest::newRow("other digits") << "7480";
    QTest::newRow("leading blank") << " 7481";
    QTest::newRow("trailing blank") << "7481 ";
    QTest::newRow("longer") << "74811";
    QTest::newRow("empty") << "";
}

void TestFrmfac::wrongExitCodeReturnsHomeSilently()
{
    QFETCH(QString, typed);
    MainScreen t;
    QVERIFY(t.ok());
    t.doubleTouchLbl();
    t.TXTPW()->setText(typed);
    t.BTN_HO(2)->setBackColor(QColor(0xC0, 0xC0, 0xC0));
    t.frm->terminal().clock().tick(30000);
    QCOMPARE(t.frm->terminal().clock().idleMs(), 30000);
    // A wrong code shows SP1 again and leaves the typed text in the box. It restores button 2's
    // colour and resets idle time, while the window and session stay.
    QTest::mouseClick(t.cmdEXIT(), Qt::LeftButton);
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP1")});
    QCOMPARE(t.TXTPW()->text(), typed);
    QCOMPARE(t.BTN_HO(2)->backColor(), QColor(0xEC, 0xEB, 0xD2));
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
    QVERIFY(MessageBox::records().isEmpty());
    QVERIFY(t.quits.isEmpty());
    QVERIFY(t.frm->isVisible());
    QVERIFY(t.frm->terminal().hasSession());
}

void TestFrmfac::rightExitCodeEndsTheProgram()
{
    MainScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.active);
    // A plain widget named FJFQ0107 is shown so the test can expect the exit to hide it as well.
    QWidget otherForm;
    otherForm.setObjectName(QStringLiteral("FJFQ0107"));
    otherForm.show();
    t.frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.frm.get()));

    t.doubleTouchLbl();
    t.typeKeys(QStringLiteral("7481"));
    QCOMPARE(t.TXTPW()->text(), QStringLiteral("7481"));
    // The right code calls the quit handler once with 0, hides both windows, ends the session and
    // stops Timer1, all without a message box.
    QTest::mouseClick(t.cmdEXIT(), Qt::LeftButton);
    QCOMPARE(t.quits, QList<int>{0});
    QVERIFY(!t.frm->isVisible());
    QVERIFY(!otherForm.isVisible());
    QVERIFY(!t.frm->terminal().hasSession());
    QVERIFY(!t.Timer1()->isActive());
    QVERIFY(MessageBox::records().isEmpty());
}

void TestFrmfac::returnFromAnotherFormActivates()
{
    MainScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.active);
    QWidget log;
    log.setObjectName(QStringLiteral("FJFQ0107"));
    // The opener is replaced with one that shows the local widget. A click on LBLDATE1 then opens
    // it and takes activation away from the screen.
    t.frm->setRequirementLogOpener([&] {
        log.show();
        log.activateWindow();
    });
    ShiftClock& clock = t.frm->terminal().clock();
    clock.acted();
    clock.tick(1000);
    QTest::mouseClick(t.LBLDATE1(), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&log));
    // While the other window is active, the 1000 ms counted before the click is kept.
    QCOMPARE(t.frm->terminal().clock().idleMs(), 1000);
    // The next tick after the return is the way home, even from an open entry.
    t.frm->terminal().rolls().listShift();
    clock.setEntryInProgress(true);
    // Closing the widget returns activation to the screen, which is expected to set idle time to
    // 60000 ms and clear the entry flag. One tick then moves from SP6 to SP1.
    log.close();
    QTRY_COMPARE(t.frm->terminal().clock().idleMs(), 60000);
    QVERIFY(!t.frm->terminal().clock().entryInProgress());
    QCOMPARE(t.frm->terminal().localAddress(), QStringLiteral("10.20.30.165"));
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP6")});
    t.ticks(1);
    QCOMPARE(t.shownPanels(), QStringList{QStringLiteral("SP1")});
}

void TestFrmfac::screenSizeScalesTheDesign_data()
{
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("desktop window") << false;
    QTest::newRow("full screen") << true;
}

void TestFrmfac::screenSizeScalesTheDesign()
{
    QFETCH(bool, fullScreen);
    MessageBox::setTestMode(true);
    DbTestFixture fx;
    QVERIFY(fx.ok());
    DeploymentSettings settings;
    settings.fullScreen = fullScreen;
    settings.scaleDevice = QStringLiteral("/nonexistent/knitterm-test-scale");
    const TerminalProgram program(fx.connection(), settings);
    const std::unique_ptr<FRMFAC> made = program.makeScreen();
    FRMFAC& frm = *made;
    // The quit handler does nothing and Timer1 is stopped, so no tick changes the screen during
    // the size checks.
    frm.setQuitHandler([](int) {});
    frm.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    frm.showTerminal();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    const QRect screen = frm.screen()->geometry();
    // Full screen takes the screen's geometry; otherwise the window is 1024 x 768.
    const QSize expectedWindow = fullScreen ? screen.size() : QSize(1024, 768);
    QCOMPARE(frm.size(), expectedWindow);
    // One scale for both directions: the 1024 x 768 design fits and keeps its shape.
    const double scale = std::min(expectedWindow.width() / 1024.0, expectedWindow.height() / 768.0);
    QWidget* background = frm.findChild<QWidget*>(QStringLiteral("Picture1"));
    QCOMPARE(background->size(), QSize(qRound(1024 * scale), qRound(768 * scale)));
    // Edges are scaled and rounded separately, so the width is the rounded right edge minus the
    // rounded left. At scale 1, SP1 comes out at 205, 66 with a size of 743 − 205 = 538 by 541 −
    // 66 = 475.
    QCOMPARE(frm.findChild<QWidget*>(QStringLiteral("SP1"))->geometry(),
             QRect(qRound(3071 * scale / 15), qRound(990 * scale / 15),
                   qRound((3071 + 8070) * scale / 15) - qRound(3071 * scale / 15),
                   qRound((990 + 7125) * scale / 15) - qRound(990 * scale / 15)));
    // QRect::right() is left + width − 1, hence the minus one. At scale 1, (14160 + 945) / 15 =
    // 1007, so the right edge is 1006.
    QCOMPARE(frm.findChild<QWidget*>(QStringLiteral("BTN_HO_70"))->geometry().right(),
             qRound((14160 + 945) * scale / 15) - 1);
}

void TestFrmfac::messageBoxIsNoActivation()
{
    MainScreen t;
    QVERIFY(t.ok());
    QVERIFY(t.active);
    t.frm->terminal().clock().setEntryInProgress(true);
    t.frm->terminal().clock().acted();
    // A question while an order is taken must not end the roll entry.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Message"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No, t.frm.get());
    // Activating a modal question over the screen and then coming back must leave the entry flag
    // set and idle time at 0, unlike a return from another form.
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.close();
    t.frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.frm.get()));
    // The short wait lets pending activation events run before the flag is checked.
    QTest::qWait(20);
    QVERIFY(t.frm->terminal().clock().entryInProgress());
    QCOMPARE(t.frm->terminal().clock().idleMs(), 0);
}

QTEST_MAIN(TestFrmfac)
#include "tst_frmfac.moc"

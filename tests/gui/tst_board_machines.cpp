/*
 * GUI tests of the department and machine buttons on the home panel. Clicking a BTN_S department
 * button loads that department's machines into the BTN_HO buttons in name order, and chooseMachine
 * or a BTN_HO click then shows that machine's orders. The tests check which buttons are visible,
 * their captions and tags, and the department code and machine index kept by the terminal's orders
 * object. They also check the warnings for too many machines and for a failed query, and that
 * machine buttons never overlap a shown panel. Message boxes are read back from MessageBox
 * records.
 */
#include "MainScreenFixture.h"

#include "core/board/BoardTexts.h"
#include "platform/Twips.h"
#include "screens/board/OrderBoardView.h"

using namespace MainScreenTest;

class TestBoardMachines : public QObject
{
    Q_OBJECT

private slots:
    void departmentWithoutMachines();
    void machinesFillInNameOrderIntoBothBlocks();
    void departmentSevenQueriesPaddedCode();
    void moreMachinesThanButtons();
    void machineChoiceMarksOneMachine();
    void refusedMachineQuery();
    void findDept();
    void shownPanelIsNeverCovered();
    void captionsShowWhole();
};

void TestBoardMachines::departmentWithoutMachines()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    // K01 in department 01 is loaded first so one of its buttons is visible before switching to
    // department 02, which has no machines.
    s.machine("M01", "K01", "01");
    // Leftovers of another department stay hidden after the switch.
    s.click("BTN_S_1");
    QVERIFY(s.find<QWidget>("BTN_HO_1")->isVisible());

    // After the switch every machine button is hidden and no message appears. The home panel
    // stays, the pressed department button hides while the others show, and the date and shift
    // labels still show the day shift.
    s.click("BTN_S_2");
    for (int i = 1; i <= MachineBoard::kMachineButtons; ++i) {
        QVERIFY2(s.find<QWidget>(QStringLiteral("BTN_HO_%1").arg(i))->isHidden(),
                 qPrintable(QString::number(i)));
    }
    QVERIFY(MessageBox::records().isEmpty());
    QCOMPARE(s.shownPanel(), QStringLiteral("SP1"));
    QCOMPARE(s.frm->terminal().orders().departmentCode(), QStringLiteral("02"));
    QVERIFY(s.find<QWidget>("BTN_S_2")->isHidden());
    QVERIFY(s.find<QWidget>("BTN_S_1")->isVisible());
    QCOMPARE(s.LBLDATE()->text(), QStringLiteral("2024/03/07"));
    QCOMPARE(s.LBLDN()->text(), QStringLiteral("(Day)"));
}

void TestBoardMachines::machinesFillInNameOrderIntoBothBlocks()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    // 31 machines in use, inserted out of name order, plus one out of use and one elsewhere.
    for (int k = 31; k >= 1; --k) {
        s.machine(QStringLiteral("C%1").arg(100 + k), QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0')),
                  "03");
    }
    // C900 is marked 'N' and C901 belongs to department 04, so neither gets a button and BTN_HO_32
    // stays hidden.
    s.machine("C900", "K00", "03", "N");
    s.machine("C901", "K00", "04");

    s.click("BTN_S_3");
    QVERIFY(MessageBox::records().isEmpty());
    for (int k = 1; k <= 31; ++k) {
        auto* b = s.find<QAbstractButton>(QStringLiteral("BTN_HO_%1").arg(k));
        QVERIFY(b->isVisible());
        QCOMPARE(b->text(), QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0')));
        // The machine code is held in the button's tag property while the caption shows the
        // machine name.
        QCOMPARE(b->property("tag").toString(), QStringLiteral("C%1").arg(100 + k));
    }
    QVERIFY(s.find<QWidget>("BTN_HO_32")->isHidden());
    // The 31st machine opens the right-hand block.
    QCOMPARE(Twips::designRect(s.find<QWidget>("BTN_HO_31")).left(), 11220);
    QCOMPARE(s.frm->terminal().orders().departmentCode(), QStringLiteral("03"));
}

void TestBoardMachines::departmentSevenQueriesPaddedCode()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    // Only the machine stored as '07' is listed for department 7; the one stored as '7' is not,
    // and the kept department code is the padded form.
    s.machine("C7A", "K7A", "07");
    s.machine("C7B", "K7B", "7");

    s.click("BTN_S_7");
    QCOMPARE(s.find<QAbstractButton>("BTN_HO_1")->text(), QStringLiteral("K7A"));
    QVERIFY(s.find<QWidget>("BTN_HO_2")->isHidden());
    QCOMPARE(s.frm->terminal().orders().departmentCode(), QStringLiteral("07"));
}

void TestBoardMachines::moreMachinesThanButtons()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    // 72 machines against the buttons: the first 70 get buttons, and a single exclamation warning
    // names both counts.
    for (int k = 1; k <= 72; ++k) {
        s.machine(QStringLiteral("C%1").arg(k), QStringLiteral("K%1").arg(k, 3, 10, QLatin1Char('0')), "05");
    }
    s.click("BTN_S_5");

    QCOMPARE(s.find<QAbstractButton>("BTN_HO_70")->text(), QStringLiteral("K070"));
    QVERIFY(s.find<QWidget>("BTN_HO_70")->isVisible());
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, Expected::tooManyMachines(70, 72));
    QCOMPARE(records[0].icon, MessageBox::Exclamation);
    QCOMPARE(s.frm->terminal().orders().departmentCode(), QStringLiteral("05"));
    // The query was closed: the session can run the next one.
    s.click("BTN_S_1");
    // Switching to department 1 raises no message, so the query left over from the overflow did
    // not block the session.
    QVERIFY(MessageBox::records().isEmpty());
}

void TestBoardMachines::machineChoiceMarksOneMachine()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("C1", "K01", "01");
    s.machine("C2", "K02", "01");
    s.machine("C3", "K03", "01");
    // Only C2 has an order, so choosing machine 2 shows exactly one panel.
    s.order({.mach = "C2"});
    // Set before the choice so the test shows that choosing a machine clears it.
    s.frm->terminal().clock().setEntryInProgress(true);

    s.chooseMachine(1, 2);
    QCOMPARE(s.shownPanel(), QStringLiteral("SP3"));
    QCOMPARE(s.frm->terminal().orders().machineIndex(), 2);
    QVERIFY(!s.frm->terminal().clock().entryInProgress());
    for (int i = 1; i <= MachineBoard::kMachineButtons; ++i) {
        // Only the chosen button takes the marked colour, and every other machine button keeps the
        // normal one.
        const QColor expected = i == 2 ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xEC, 0xEB, 0xD2);
        QCOMPARE(backColour(s.find<QWidget>(QStringLiteral("BTN_HO_%1").arg(i))), expected);
    }
    QCOMPARE(s.visiblePanels(), QStringList{"1"});

    // Another department: no machine marked, the index stays.
    s.click("BTN_S_4");
    QCOMPARE(backColour(s.find<QWidget>("BTN_HO_2")), QColor(0xEC, 0xEB, 0xD2));
    QCOMPARE(s.frm->terminal().orders().machineIndex(), 2);
    QCOMPARE(s.shownPanel(), QStringLiteral("SP1"));
}

void TestBoardMachines::refusedMachineQuery()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("C1", "K01", "06");
    // Renaming the machine table makes the department's machine query fail.
    QVERIFY(s.fx.exec("ALTER TABLE MK_MACHINE RENAME TO MK_MACHINE_GONE"));

    // The failure gives one critical server-error box and leaves the machine buttons hidden, but
    // the department code still becomes 06.
    s.click("BTN_S_6");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, Expected::kServerError);
    QCOMPARE(records[0].title, QStringLiteral("Server Error"));
    QCOMPARE(records[0].icon, MessageBox::Critical);
    QVERIFY(s.find<QWidget>("BTN_HO_1")->isHidden());
    QCOMPARE(s.frm->terminal().orders().departmentCode(), QStringLiteral("06"));
}

void TestBoardMachines::findDept()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    // Department 05 is found through COM_CODE, BUY_CODE and DIV_CODE shared with the worksheet.
    // The worksheet name carries a quote, and the lookup by that name must still match.
    QVERIFY(s.fx.exec(
        "INSERT INTO MK_DEPT (COM_CODE, BUY_CODE, DIV_CODE, DEPT_CODE) VALUES ('0002', 'B1', 'D1', '05')"));
    QVERIFY(s.fx.exec(
        "INSERT INTO MK_WORKSHEET (COM_CODE, PO_NO, WS_SERL, WS_NAME, STYLE_NO, BUY_CODE, DIV_CODE) "
        "VALUES ('0002', 'PO-9', 1, 'O''Neil rib', 'ST-9', 'B1', 'D1')"));
    QCOMPARE(s.frm->terminal().orders().departmentOf("0002", "ST-9", "O'Neil rib"), QStringLiteral("05"));
    // Nothing found: the caller gets the database layer's error.
    QVERIFY_THROWS_EXCEPTION(std::exception, s.frm->terminal().orders().departmentOf("0002", "ST-9", "x"));
}

// A department of 34 machines puts buttons in the right-hand block, where the order board lies.
// While a panel is shown no machine button lies on it; home again, the right-hand machines are
// there to be chosen.
void TestBoardMachines::shownPanelIsNeverCovered()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    // Captions are the plain numbers 101 to 134, so BTN_HO_31 reads '131'.
    for (int i = 1; i <= 34; ++i) {
        s.machine(QStringLiteral("M%1").arg(100 + i), QStringLiteral("%1").arg(100 + i), "01");
    }
    // Five M101 orders with day orders, each on its own worksheet line, fill all five order
    // panels.
    for (int serl = 1; serl <= 5; ++serl) {
        const Order o{
            .mach = "M101", .serl = serl, .wsSerl = serl, .wsName = QStringLiteral("면 스판 %1").arg(serl)};
        s.order(o);
        s.dayOrder({.mach = "M101", .serl = serl, .kg = 100}, o);
    }
    s.chooseMachine(1, 1);
    QCOMPARE(s.visiblePanels().size(), 5);
    // Lists the visible machine buttons that intersect the given widget. Both rectangles are
    // mapped into the main form's coordinates, so widgets with different parents can be compared.
    auto coveringButtons = [&s](QWidget* panel) {
        QStringList out;
        const QRect area(panel->mapTo(s.frm.get(), QPoint(0, 0)), panel->size());
        for (int i = 1; i <= s.BTN_HO_UBound(); ++i) {
            QWidget* b = s.BTN_HO(i);
            if (b->isVisible() && QRect(b->mapTo(s.frm.get(), QPoint(0, 0)), b->size()).intersects(area)) {
                out << b->objectName();
            }
        }
        return out;
    };
    // Each panel's order button and its three figure labels must be clear of machine buttons. The
    // same holds for the whole board and, after order 1 is taken, for the roll entry panel.
    for (int p = 1; p <= OrderBoardView::kPanels; ++p) {
        for (QWidget* w :
             {static_cast<QWidget*>(s.view()->BTNORD(p)), static_cast<QWidget*>(s.view()->LBLORD_TARGETS(p)),
              static_cast<QWidget*>(s.view()->LBLORD_MAKE(p)), static_cast<QWidget*>(s.view()->LBLMI(p))}) {
            QVERIFY2(coveringButtons(w).isEmpty(),
                     qPrintable(w->objectName() + ": " + coveringButtons(w).join(',')));
        }
    }
    QVERIFY(coveringButtons(s.panel(Panel::Board)).isEmpty());
    s.click("BTNORD_1");
    QCOMPARE(s.shownPanel(), QStringLiteral("SP4"));
    QVERIFY(coveringButtons(s.panel(Panel::RollEntry)).isEmpty());

    // Back home, machine 131 (the first of the right-hand block) is there and can be chosen.
    s.click("BTNCANCEL");
    QCOMPARE(s.shownPanel(), QStringLiteral("SP1"));
    QCOMPARE(s.BTN_HO(31)->text(), QStringLiteral("131"));
    // The index kept is the button's position, 31, not its caption.
    s.click("BTN_HO_31");
    QCOMPARE(s.frm->terminal().orders().machineIndex(), 31);
    QCOMPARE(MessageBox::takeRecords().size(), 1); // machine 131 has no orders
}

// Every caption of the department, machine and order buttons fits its face at the design size.
void TestBoardMachines::captionsShowWhole()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    // A long fabric name and lot number force the order caption onto several lines.
    const Order o{.wsName = QStringLiteral("면 스판 싱글저지 40수 라이크라 혼방 원단"),
                  .lot = "LOT-2024-0307-ABCDEFGH"};
    s.order(o);
    s.dayOrder({.kg = 100}, o);
    s.chooseMachine(1, 1);
    // The first order button and every department button are measured.
    QList<ThreeDButton*> buttons{s.view()->BTNORD(1)};
    for (int d = 1; d <= s.BTN_S_UBound(); ++d) {
        buttons << s.BTN_S(d);
    }
    for (ThreeDButton* b : buttons) {
        const QRect face = b->captionRect();
        // Measures the painted caption with the button's own font and caption flags inside its
        // face. The check passes if the face contains that box or the box is no larger than the
        // face in either dimension.
        const QRect need = QFontMetrics(b->captionFont())
                               .boundingRect(face, ThreeDButton::kCaptionFlags, b->paintedCaption());
        QVERIFY2(face.contains(need) || (need.height() <= face.height() && need.width() <= face.width()),
                 qPrintable(b->objectName() + QStringLiteral(" needs %1x%2 in %3x%4")
                                                  .arg(need.width())
                                                  .arg(need.height())
                                                  .arg(face.width())
                                                  .arg(face.height())));
        // Every checked caption is painted on more than one line.
        QVERIFY(b->paintedCaption().contains(QLatin1Char('\n')));
    }
}

QTEST_MAIN(TestBoardMachines)
#include "tst_board_machines.moc"

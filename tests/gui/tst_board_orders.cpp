/*
 * GUI tests of one machine's order board. The grid SS holds every listed order, while up to five
 * panels show the first ones with their target, output, shortfall and worker, each in a colour set
 * by its value. Clicking an order button takes the order: depending on its figures the board asks
 * first, refuses, or goes straight to the roll entry panel SP4. That panel renders the RollEntry
 * value built by the terminal's RollDesk, including the next roll number and the preset inspection
 * room. Each test seeds machines, workers, orders, day orders and rolls through the MainScreen
 * fixture on a pinned day shift, then reads widgets, grid rows and captured message boxes.
 */
#include "MainScreenFixture.h"

#include "core/board/BoardRules.h"
#include "core/board/BoardStatements.h"
#include "core/board/BoardTexts.h"
#include "core/state/CurrentRoll.h"
#include "platform/Twips.h"
#include "screens/board/BoardColours.h"
#include "screens/board/OrderHeadingStrip.h"
#include "screens/rolls/RollEntryPanel.h"

#include <QApplication>
#include <QRadioButton>

using namespace MainScreenTest;

class TestBoardOrders : public QObject
{
    Q_OBJECT

private slots:
    void firstFiveOrdersInPanelsAllInGrid();
    void panelShowsTargetOutputShortfall();
    void orderWithoutDayOrder();
    void hiddenAndStylelessOrdersNeverListed();
    void machineWithoutOrders();
    void takingAnOrderFillsTheRollEntry();
    void takenOrderIsAValue();
    void changedShiftAsksEvenWithShortfall();
    void clockFailureWhileTakingAnOrder();
    void overProducedOrderIsRefused();
    void overProductionFollowsTheFigureNotTheColour();
    void balanceOfExactlyZeroIsNoOverProduction();
    void fabricNameBreak_data();
    void fabricNameBreak();
    void rollNumbers_data();
    void rollNumbers();
    void rollNumberWithNonDigitTail();
    void inspectionRoom_data();
    void inspectionRoom();
    void longWorkerNameTakesTwoLines();
    void backButton();
};

void TestBoardOrders::firstFiveOrdersInPanelsAllInGrid()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    // Seven orders created in the order 7, 6, ... 1: the board lists them by creation time.
    for (int serl = 1; serl <= 7; ++serl) {
        s.order(
            {.serl = serl, .nameNo = serl, .insDate = QStringLiteral("2024-03-0%1 08:00:00").arg(8 - serl)});
    }
    s.chooseMachine(1, 1);

    QVERIFY(MessageBox::records().isEmpty());
    QCOMPARE(s.visiblePanels(), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(s.SS().rowCount(), 7);
    // Pins the work-order statement's column count, so a change to it shows up here.
    QCOMPARE(BoardStatements::kWorkOrderColumns, 38);
    for (int r = 1; r <= 7; ++r) {
        // Row r holds serl 8 - r: row 1 is serl 7, which has the earliest insDate, so the grid
        // lists orders oldest first.
        QCOMPARE(s.SS().at(r).serl, QString::number(8 - r)); // A.SERL
        QCOMPARE(s.SS().at(r).machCode, QStringLiteral("M05"));
        QCOMPARE(s.SS().at(r).machName, QStringLiteral("K05"));
        QCOMPARE(s.SS().at(r).name, QStringLiteral("[ST-1] 면 스판 - 블랙"));
        QCOMPARE(s.SS().at(r).passCom, QStringLiteral("PC1"));
    }
    QCOMPARE(s.view()->BTNORD(1)->text(),
             QStringLiteral("[ST-1] 면 스판 - 블랙\r\n     LOT NO : LOT-A   ") + s.SS().at(1).balanceText);
    QCOMPARE(s.SS().at(1).balanceText, QStringLiteral(" [생산잔량 : -1000.00 KG]"));
    for (int p = 1; p <= 5; ++p) {
        QCOMPARE(s.view()->LBLSERL(p)->text(), QString::number(p));
        // With no day orders there is no target, so every panel shows its end button.
        QVERIFY(s.view()->BTNEND(p)->isVisible());
    }
}

void TestBoardOrders::panelShowsTargetOutputShortfall()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    s.worker("E01", "김철수");
    const Order o;
    s.order(o);
    s.dayOrder({.kg = 100, .workId = "E01"});
    // 40 kg made this shift, 5 kg in another shift that does not count here.
    s.roll("M05", "2024/03/07", "D", 1, "K05-24030701", 25);
    s.roll("M05", "2024/03/07", "D", 1, "K05-24030702", 15);
    // The 'N' roll is left out, so output is 25 + 15 = 40 and the shortfall is 100 - 40 = 60.
    s.roll("M05", "2024/03/07", "N", 1, "K05-24030703", 5);
    s.chooseMachine(1, 1);

    OrderBoardView* v = s.view();
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    QCOMPARE(v->LBLORD_TARGETS(1)->text(), QStringLiteral("100.00"));
    QCOMPARE(textColour(v->LBLORD_TARGETS(1)), buttonText);
    QCOMPARE(v->LBLORD_MAKE(1)->text(), QStringLiteral("40.00"));
    QCOMPARE(textColour(v->LBLORD_MAKE(1)), buttonText);
    QCOMPARE(v->LBLMI(1)->text(), QStringLiteral("60.00"));
    // Only the shortfall label takes the shortfall colour; target and output use the palette's
    // button text colour.
    QCOMPARE(textColour(v->LBLMI(1)), BoardColours::shortfall());
    QCOMPARE(v->LBLORD_WORKER(1)->text(), QStringLiteral("김철수"));
    // One order with a shortfall: no end button.
    QVERIFY(v->BTNEND(1)->isHidden());
    QCOMPARE(backColour(v->BTNORD(1)), BoardColours::normalButton());
    // The order button's font is 12 points at the design size.
    QCOMPARE(Twips::fontPoints(v->BTNORD(1)), 12.0);

    // The heading strip draws its four headings: the worker cell holds more than the strip colour.
    const QImage strip = v->IMGORD(1)->grab().toImage();
    // The background is sampled near the right edge. Pixels in the left tenth of the strip that
    // differ from it are counted, and more than 20 means a heading was drawn there.
    const QRgb background = strip.pixel(strip.width() - 2, strip.height() / 2);
    int inked = 0;
    for (int x = 0; x < strip.width() / 10; ++x) {
        for (int y = 0; y < strip.height(); ++y) {
            inked += strip.pixel(x, y) != background ? 1 : 0;
        }
    }
    QVERIFY(inked > 20);
}

void TestBoardOrders::orderWithoutDayOrder()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    s.order({});
    // A day order of another shift does not count.
    s.dayOrder({.gubun = "N", .kg = 100});
    s.chooseMachine(1, 1);

    OrderBoardView* v = s.view();
    // With no day order for this shift, target, output and shortfall are all zero. The first two
    // take the zero colour and the shortfall the no-shortfall colour, and the end button shows in
    // the alert colour.
    QCOMPARE(v->LBLORD_TARGETS(1)->text(), QStringLiteral("0.00"));
    QCOMPARE(textColour(v->LBLORD_TARGETS(1)), BoardColours::zeroValue());
    QCOMPARE(v->LBLORD_MAKE(1)->text(), QStringLiteral("0.00"));
    QCOMPARE(textColour(v->LBLORD_MAKE(1)), BoardColours::zeroValue());
    QCOMPARE(v->LBLMI(1)->text(), QStringLiteral("0.00"));
    QCOMPARE(textColour(v->LBLMI(1)), BoardColours::noShortfall());
    QVERIFY(v->BTNEND(1)->isVisible());
    QCOMPARE(backColour(v->BTNEND(1)), BoardColours::alert());
    QVERIFY(s.SS().at(1).dayGubun.isEmpty()); // no day-order shift code
    QVERIFY(v->LBLORD_WORKER(1)->text().isEmpty());

    // Taking it asks; No goes back to the board with the entry still counted as open.
    MessageBox::setNextAnswer(MessageBox::No);
    s.click("BTNORD_1");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    const QString crlf = "\r\n";
    // The question joins the shift date, fabric name, an empty worker and a shortfall of 0 with
    // CRLF.
    QCOMPARE(records[0].text, "선택하신 작지정보는 " + crlf + "작지정보 : 2024/03/07 (Day)" + crlf +
                                  "원단명 : [ST-1] 면 스판 - 블랙" + crlf + "작업자 :  입니다. " + crlf +
                                  "미달량 : 0" + crlf + "이작지정보로 작업하시겠습니까?");
    QCOMPARE(records[0].title, QStringLiteral("Message"));
    QCOMPARE(records[0].icon, MessageBox::Question);
    QCOMPARE(records[0].buttons, MessageBox::YesNo);
    // After No the board stays on SP3, yet row 1 is recorded as taken and the entry flag stays
    // set.
    QCOMPARE(s.shownPanel(), QStringLiteral("SP3"));
    QVERIFY(s.frm->terminal().clock().entryInProgress());
    QCOMPARE(s.frm->terminal().orders().takenRow(), 1);
}

void TestBoardOrders::hiddenAndStylelessOrdersNeverListed()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    // Only 'Y' hides an order: 'N', 'X', empty and the unset flag are all listed. The order
    // without a style is also left out.
    s.order({.serl = 1, .nameNo = 1, .hide = "Y"});
    s.order({.serl = 2, .nameNo = 2, .hide = "N"});
    s.order({.serl = 3, .nameNo = 3});
    s.order({.serl = 4, .nameNo = 4, .hide = "X"});
    s.order({.serl = 5, .nameNo = 5, .hide = ""});
    s.order({.serl = 6, .po = "PO-NOSTYLE", .withStyle = false});
    // Another machine's order and a machine of another department with the same code prefix.
    s.order({.mach = "M06", .serl = 1});
    s.chooseMachine(1, 1);

    // Of the six M05 orders four are listed, and M06's order does not appear.
    QCOMPARE(s.SS().rowCount(), 4);
    QStringList serls;
    for (int r = 1; r <= s.SS().rowCount(); ++r) {
        serls << s.SS().at(r).serl;
    }
    QCOMPARE(serls, (QStringList{"2", "3", "4", "5"}));
}

void TestBoardOrders::machineWithoutOrders()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    s.machine("M06", "K06", "01");
    s.order({.mach = "M05"});
    s.chooseMachine(1, 1);
    QCOMPARE(s.SS().rowCount(), 1);

    // K06 has no orders. Clicking it gives one no-schedule warning and leaves SP3 showing with no
    // panels.
    s.click("BTN_HO_2");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, Expected::kNoSchedule);
    QCOMPARE(records[0].title, QStringLiteral("Warning"));
    QCOMPARE(records[0].icon, MessageBox::Exclamation);
    QCOMPARE(s.shownPanel(), QStringLiteral("SP3"));
    QVERIFY(s.visiblePanels().isEmpty());
    // The grid keeps the previous machine's rows; no panel offers them.
    QCOMPARE(s.SS().rowCount(), 1);
}

void TestBoardOrders::takingAnOrderFillsTheRollEntry()
{
    // This terminal address presets inspection room 3, as the inspectionRoom rows also show.
    MainScreen s(dayShift(), true, kNoScale, QStringLiteral("192.168.0.165"));
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    s.worker("E01", "홍길동");
    const Order o{.com = "0002", .lot = "LOT-12345678901234567890", .chimSu = 2040, .unitCount = 130};
    s.order(o);
    s.dayOrder({.kg = 100, .workId = "E01", .rpm = 27}, o);
    s.roll("M05", "2024/03/07", "N", 9, "K05-24030707", 12.5); // another order, another shift: same sequence
    s.roll("M05", "2024/03/06", "D", 1, "K05-24030631", 12.5); // another date: ignored
    s.chooseMachine(1, 1);
    const QString balance = s.SS().at(1).balanceText.trimmed();
    // Idle time built up before the click must be reset to zero when the order is taken.
    s.idleFor(3000);

    s.click("BTNORD_1");
    // A shortfall remains (target 100, nothing made this shift), so no question is asked.
    QVERIFY(MessageBox::records().isEmpty());
    QCOMPARE(s.frm->terminal().clock().idleMs(), 0);
    RollEntryPanel* e = s.rollEntry();
    QCOMPARE(s.shownPanel(), QStringLiteral("SP4"));
    // The roll entry opens with SPINS shown and SPUP hidden.
    QVERIFY(e->findChild<ThreeDPanel*>(QStringLiteral("SPINS"))->isVisible());
    QVERIFY(e->findChild<ThreeDPanel*>(QStringLiteral("SPUP"))->isHidden());
    QCOMPARE(s.frm->terminal().orders().takenRow(), 1);
    QVERIFY(s.frm->terminal().clock().entryInProgress());
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLSNAME"))->text(),
             "[ST-1] 면 스판 - 블랙\r\n" + balance);
    QCOMPARE(backColour(s.find<ThreeDPanel>(QStringLiteral("SSPanel23"))), QColor(0xFF, 0xFF, 0xC0));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLMAKEDATE"))->text(),
             QStringLiteral("2024 / 03 / 07 (Day)"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLWORKER"))->text(),
             QStringLiteral("홍길동\r\n(E01)"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLRPM"))->text(), QStringLiteral("27"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO"))->text(),
             QStringLiteral("LOT-12345678901234567890"));
    // A lot number this long is set at 8 points.
    QCOMPARE(Twips::fontPoints(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO"))), 8.0);
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLPASS_COM"))->text(), QStringLiteral("PC1"));
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLROLL_COUNT"))->text(), QStringLiteral("130"));
    // The next roll number is the highest sequence for this machine and date plus one. The
    // night-shift roll ending 07 gives 08, and the previous day's roll does not count.
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(), QStringLiteral("K05-24030708"));
    // CHIM_SU is carried into the roll record as text.
    QCOMPARE(s.frm->terminal().rolls().record().CHIM_SU, QStringLiteral("2040"));
    QVERIFY(e->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(3))->isChecked());
    QVERIFY(!e->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(4))->isChecked());
}

// Taking an order yields one value that the roll entry renders; the board writes no other panel.
void TestBoardOrders::takenOrderIsAValue()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    s.worker("E07", "김철수");
    const Order o{.lot = "LOT-B", .passCom = "PX", .chimSu = 1900, .unitCount = 88};
    s.order(o);
    s.dayOrder({.kg = 100, .workId = "E07", .rpm = 31}, o);
    s.chooseMachine(1, 1);
    const RollDesk& rolls = s.frm->terminal().rolls();
    // The spy shows that the roll desk announces a new entry when the order is taken.
    QSignalSpy changed(&rolls, &RollDesk::entryChanged);

    s.click("BTNORD_1");
    // A shortfall left: no question before the roll number.
    QVERIFY(MessageBox::records().isEmpty());
    QVERIFY(!changed.isEmpty());
    // The RollEntry value holds the fields the panel shows, and the labels are compared against it
    // below.
    const RollEntry& entry = rolls.entry();
    QCOMPARE(entry.makeDate, QStringLiteral("2024 / 03 / 07 (Day)"));
    QCOMPARE(entry.worker, QStringLiteral("김철수\r\n(E07)"));
    QCOMPARE(entry.rpm, QStringLiteral("31"));
    QCOMPARE(entry.lotNo, QStringLiteral("LOT-B"));
    QCOMPARE(entry.passCom, QStringLiteral("PX"));
    QCOMPARE(entry.rollCount, QStringLiteral("88"));
    QCOMPARE(rolls.record().CHIM_SU, QStringLiteral("1900"));
    // An order with no company given yields a look whose ownCompany is false.
    QVERIFY(entry.look && !entry.look->ownCompany);
    QCOMPARE(entry.rollNo, QStringLiteral("K05-24030701"));
    // What the roll entry shows is that value.
    RollEntryPanel* e = s.rollEntry();
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLSNAME"))->text(), entry.fabricName);
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLWORKER"))->text(), entry.worker);
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLLOT_NO"))->text(), entry.lotNo);
    QCOMPARE(e->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(), QStringLiteral("K05-24030701"));
}

void TestBoardOrders::changedShiftAsksEvenWithShortfall()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    // One order on M05 with a 100 kg day target, as the shortfall of 100 in the question confirms.
    s.machineWithOneOrder(100);
    s.chooseMachine(1, 1);
    // The night shift begins while the board is shown.
    QVERIFY(s.fx.pinClock(QDateTime(QDate(2024, 3, 7), QTime(14, 0))));

    // Even with a shortfall, a shift change since the board loaded makes taking ask first. Yes
    // goes on to SP4 with the first roll number.
    MessageBox::setNextAnswer(MessageBox::Yes);
    s.click("BTNORD_1");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QVERIFY(records[0].text.contains("미달량 : 100\r\n"));
    QCOMPARE(s.shownPanel(), QStringLiteral("SP4"));
    QCOMPARE(s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(),
             QStringLiteral("K05-24030701"));
}

// The shift check meets a dead database: its message ends the program, and the order is neither
// asked about nor taken any further.
void TestBoardOrders::clockFailureWhileTakingAnOrder()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machineWithOneOrder(100);
    s.chooseMachine(1, 1);
    // The roll number is read before the connection closes, so the last check can show it did not
    // change.
    const QString rollNo = s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text();
    s.fx.connection()->database().close();

    s.click("BTNORD_1");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("자료 관리"));
    // The fixture records exactly one quit request, with a non-zero code.
    QCOMPARE(s.quits.size(), 1);
    QVERIFY(s.quits[0] != 0);
    QCOMPARE(s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(), rollNo);
}

void TestBoardOrders::overProducedOrderIsRefused()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    // 60 kg made of a 50 kg pattern: over-produced, though today's target still has 40 kg to go.
    s.order({.patternKg = 50});
    s.dayOrder({.kg = 100});
    s.roll("M05", "2024/03/07", "D", 1, "K05-24030701", 60);
    s.chooseMachine(1, 1);
    QCOMPARE(backColour(s.view()->BTNORD(1)), BoardColours::alert());
    QCOMPARE(s.SS().at(1).balanceText, QStringLiteral(" [생산잔량 : 10.00 KG]"));
    // The roll number shown is the terminal's; none is made for this order.
    const QString before = s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text();

    s.click("BTNORD_1");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, Expected::kOverProduction);
    QCOMPARE(records[0].title, QStringLiteral("Warning"));
    QCOMPARE(s.shownPanel(), QStringLiteral("SP3"));
    // The entry fields were already overwritten; no roll number was made.
    QVERIFY(s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLSNAME"))->text().startsWith("[ST-1]"));
    QCOMPARE(s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(), before);
    QCOMPARE(s.frm->terminal().rolls().entry().rollNo, before);
    // The refusal leaves the entry flag set.
    QVERIFY(s.frm->terminal().clock().entryInProgress());
}

// A line made exactly to its pattern weight is not over-produced: normal colour, and it is taken.
void TestBoardOrders::balanceOfExactlyZeroIsNoOverProduction()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    // 60 made against a 60 kg pattern gives a balance of 0.0. That counts as normal, so there is
    // no question, and the roll number follows the 01 roll with 02.
    s.order({.patternKg = 60});
    s.dayOrder({.kg = 100});
    s.roll("M05", "2024/03/07", "D", 1, "K05-24030701", 60);
    s.chooseMachine(1, 1);
    QCOMPARE(s.SS().at(1).balance, 0.0);
    QCOMPARE(backColour(s.view()->BTNORD(1)), QColor(0xD9, 0xD9, 0xE6));
    s.click("BTNORD_1");
    QVERIFY(MessageBox::takeRecords().isEmpty());
    QCOMPARE(s.shownPanel(), QStringLiteral("SP4"));
    QCOMPARE(s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(),
             QStringLiteral("K05-24030702"));
}

// The order's figure decides, not the colour its button shows: painting the buttons by hand
// changes neither the refusal nor the taking.
void TestBoardOrders::overProductionFollowsTheFigureNotTheColour()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    s.order({.patternKg = 50});
    s.dayOrder({.kg = 100});
    s.roll("M05", "2024/03/07", "D", 1, "K05-24030701", 60);
    s.chooseMachine(1, 1);
    // Painting the over-produced order in the normal colour still ends in the over-production
    // refusal.
    s.view()->BTNORD(1)->setBackColor(QColor(0xEC, 0xEB, 0xD2));
    s.click("BTNORD_1");
    auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].text, Expected::kOverProduction);
    QCOMPARE(s.shownPanel(), QStringLiteral("SP3"));

    // An order with room left, painted in the alert colour, is still taken.
    MainScreen t(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(t.ok(), qPrintable(t.fx.error()));
    t.machineWithOneOrder(100);
    t.chooseMachine(1, 1);
    t.view()->BTNORD(1)->setBackColor(BoardColours::alert());
    t.click("BTNORD_1");
    QVERIFY(MessageBox::takeRecords().isEmpty());
    QCOMPARE(t.shownPanel(), QStringLiteral("SP4"));
    QCOMPARE(t.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(),
             QStringLiteral("K05-24030701"));
}

void TestBoardOrders::fabricNameBreak_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("lineBreak");
    // 50 characters is the longest fabric name that still gets a line break before the balance in
    // LBLSNAME; at 51 the balance follows the name directly.
    QTest::newRow("50 characters") << 50 << true;
    QTest::newRow("51 characters") << 51 << false;
}

void TestBoardOrders::fabricNameBreak()
{
    QFETCH(int, length);
    QFETCH(bool, lineBreak);
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    // "[ST-1] " + name + " - " + "블랙" gives the wanted length.
    const QString wsName(length - 12, QLatin1Char('w'));
    s.order({.wsName = wsName});
    s.chooseMachine(1, 1);
    const QString fabric = s.SS().at(1).name;
    QCOMPARE(fabric.size(), length);

    s.click("BTNORD_1"); // target 0: the question comes, answered Yes
    const QString balance = s.SS().at(1).balanceText.trimmed();
    const QString caption = s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLSNAME"))->text();
    QCOMPARE(caption, lineBreak ? fabric + "\r\n" + balance : fabric + balance);
    // Captions longer than 72 characters drop from 11 to 10 points.
    QCOMPARE(Twips::fontPoints(s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLSNAME"))),
             caption.size() > 72 ? 10.0 : 11.0);
}

void TestBoardOrders::rollNumbers_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    // The next sequence is the highest existing suffix plus one: none gives 01, 03 and 07 give 08,
    // and 99 wraps to 00 within the two digits.
    QTest::newRow("first roll") << QStringList{} << "K05-24030701";
    QTest::newRow("after 07") << QStringList{"K05-24030703", "K05-24030707"} << "K05-24030708";
    QTest::newRow("after 99") << QStringList{"K05-24030799"} << "K05-24030700";
}

void TestBoardOrders::rollNumbers()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    // A 1000 kg target leaves a shortfall, so taking asks nothing.
    s.machineWithOneOrder(1000);
    for (const QString& roll : existing) {
        s.roll("M05", "2024/03/07", "D", 1, roll, 10);
    }
    s.chooseMachine(1, 1);
    s.click("BTNORD_1");
    QVERIFY(MessageBox::records().isEmpty());
    QCOMPARE(s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(), expected);
}

void TestBoardOrders::rollNumberWithNonDigitTail()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machineWithOneOrder(1000);
    // The entry shows the number made for an earlier take of the order.
    s.chooseMachine(1, 1);
    s.click("BTNORD_1");
    QCOMPARE(s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(),
             QStringLiteral("K05-24030701"));
    // Cancel returns home. The roll with a non-digit suffix is added before the order is taken
    // again.
    s.click("BTNCANCEL");
    s.roll("M05", "2024/03/07", "D", 1, "K05-2403070X", 10);
    // The department stays chosen after a cancel: its machine is touched again.
    s.click("BTN_HO_1");

    // The non-digit suffix cannot be advanced. One exclamation box names that roll, and the roll
    // number is left empty both on the label and in the entry.
    s.click("BTNORD_1");
    const auto records = MessageBox::takeRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].title, QStringLiteral("자료 관리"));
    QCOMPARE(records[0].icon, MessageBox::Exclamation);
    QVERIFY(records[0].text.contains("K05-2403070X"));
    // No number was made: the last one is not shown as this roll's.
    QCOMPARE(s.rollEntry()->findChild<TouchLabel*>(QStringLiteral("LBLROLL_NO"))->text(), QString());
    QCOMPARE(s.frm->terminal().rolls().entry().rollNo, QString());
    // The inspection room is still preset after the roll-number error.
    QVERIFY(s.rollEntry()->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(4))->isChecked());

    // Weighed and counted, the roll is still refused: nothing is written under another number.
    s.frm->terminal().rolls().scaleReading(QStringLiteral("12.31"));
    // Saving with no roll number is refused with the no-roll-number warning. MK_DAYMAKE keeps its
    // single row, the roll seeded above.
    s.click("BTNSAVE");
    const auto refused = MessageBox::takeRecords();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].text, Expected::kNoRollNo);
    QCOMPARE(s.value(QStringLiteral("SELECT COUNT(*) FROM MK_DAYMAKE")), QStringLiteral("1"));
    QCOMPARE(s.shownPanel(), QStringLiteral("SP4"));
}

void TestBoardOrders::inspectionRoom_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("room");
    // Each row maps a terminal address to the inspection room preset on taking an order; a
    // terminal with no address gets room 4.
    QTest::newRow(".165") << "192.168.0.165" << 3;
    QTest::newRow(".16") << "10.1.1.16" << 4;
    QTest::newRow(".200") << "10.0.0.200" << 4;
    QTest::newRow(".161") << "192.168.0.161" << 1;
    QTest::newRow(".162") << "192.168.0.162" << 1;
    QTest::newRow("no address") << "" << 4;
}

void TestBoardOrders::inspectionRoom()
{
    QFETCH(QString, address);
    QFETCH(int, room);
    MainScreen s(dayShift(), true, kNoScale, address);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machineWithOneOrder(1000);
    // A room chosen before must give way to the preset.
    s.rollEntry()
        ->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(room == 1 ? 2 : 1))
        ->setChecked(true);
    s.chooseMachine(1, 1);
    s.click("BTNORD_1");
    QVERIFY(MessageBox::records().isEmpty());
    // Exactly one of the four room buttons ends up checked, the expected one.
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(s.rollEntry()->findChild<QRadioButton*>(QStringLiteral("OPTIPT_%1").arg(i))->isChecked(),
                 i == room);
    }
}

void TestBoardOrders::longWorkerNameTakesTwoLines()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    s.worker("E01", "이영");
    s.worker("E02", "Nguyen Thi Thanh Huong Phuong");
    s.order({.serl = 1, .nameNo = 1});
    s.order({.serl = 2, .nameNo = 2});
    // E01 has a short name and E02 a long one, so the two panels lay out their worker labels
    // differently.
    s.dayOrder({.serl = 1, .workId = "E01"}, {.nameNo = 1});
    s.dayOrder({.serl = 2, .workId = "E02"}, {.nameNo = 2});
    s.chooseMachine(1, 1);
    // The worker label's design top is 810 for the short name and 690 for the long one, and panel
    // 2's second worker label stays hidden.
    QCOMPARE(Twips::designRect(s.view()->LBLORD_WORKER(1)).top(), 810);
    QCOMPARE(Twips::designRect(s.view()->LBLORD_WORKER(2)).top(), 690);
    QVERIFY(s.view()->LBLORD_WORKER1(2)->isHidden());
}

void TestBoardOrders::backButton()
{
    MainScreen s(dayShift(), true, kNoScale, kBoardAddress);
    QVERIFY2(s.ok(), qPrintable(s.fx.error()));
    s.machine("M05", "K05", "01");
    s.order({});
    s.chooseMachine(1, 1);
    // The entry flag and idle time are set so the back button's effect on each can be seen: idle
    // time resets, and the flag is kept.
    s.frm->terminal().clock().setEntryInProgress(true);
    s.idleFor(5000);

    s.click("Command2");
    QCOMPARE(s.shownPanel(), QStringLiteral("SP1"));
    QCOMPARE(s.frm->terminal().clock().idleMs(), 0);
    QVERIFY(s.frm->terminal().clock().entryInProgress());
    // Machine 1 is still marked on return to the home panel.
    QCOMPARE(backColour(s.find<QWidget>("BTN_HO_1")), QColor(0xC0, 0xC0, 0xC0));
}

QTEST_MAIN(TestBoardOrders)
#include "tst_board_orders.moc"

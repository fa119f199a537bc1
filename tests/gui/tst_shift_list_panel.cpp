/*
 * Tests ShiftListPanel, the shift production list, against an embedded database that RollSeed
 * fills. Each test gets a new database, session and panel, placed at a fixed size in twips and
 * shown offscreen. The list() helper loads a ShiftList through the session, passes the result to
 * the panel and returns its status. This lets tests check the grid and the SPCNT and SPKG totals
 * after Listed, Empty and Refused loads. Other cases cover column layout, choosing and editing a
 * row, ignored header touches, and the back signal.
 */
#include "DbTestFixture.h"
#include "RollSeed.h"
#include "platform/MessageBox.h"
#include "platform/ThreeDButton.h"
#include "platform/Twips.h"
#include "screens/rolls/ShiftListPanel.h"
#include "tst_rolls_panels_support.h"

#include <QHeaderView>
#include <QSignalSpy>

// The shift production list on the embedded database, offscreen.
class TstShiftListPanel : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole run; init clears the recorded messages before each test.
    void initTestCase() { MessageBox::setTestMode(true); }
    void init();
    void cleanup();
    void columns();
    void listAndTotals();
    void emptyListShowsZeroTotals();
    void refusedQueryLeavesNoTotals();
    void chooseARow();
    void headerTouchIsIgnored();
    void backButton();

private:
    // Matches the day-shift order and the twelve rolls seeded in init. emptyListShowsZeroTotals
    // changes only shiftCode, to "V".
    ShiftList::Query dayShift() const
    {
        return {QStringLiteral("2024/03/05"), QStringLiteral("D"), QStringLiteral("01"),
                QStringLiteral("M01")};
    }
    // The list as the terminal reads it, shown on the panel.
    ShiftList::Result::Status list(const ShiftList::Query& q)
    {
        // The status is returned so tests can assert Listed, Empty or Refused while the panel
        // shows the same result.
        const ShiftList::Result r = ShiftList::load(*m_session, q);
        m_panel->showList(r);
        return r.status;
    }
    // The grid and the caption panels are found by object name, so renaming them in the panel
    // breaks these lookups.
    TouchGrid* grid() const { return m_panel->findChild<TouchGrid*>(QStringLiteral("SS1")); }
    QString caption(const char* name) const
    {
        return m_panel->findChild<ThreeDPanel*>(QLatin1String(name))->caption();
    }

    std::unique_ptr<DbTestFixture> m_db;
    std::unique_ptr<DbSession> m_session;
    std::unique_ptr<ShiftListPanel> m_panel;
};

void TstShiftListPanel::init()
{
    MessageBox::clear();
    m_db = std::make_unique<DbTestFixture>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(RollSeed::base(*m_db));
    QVERIFY(
        RollSeed::order(*m_db, QStringLiteral("M01"), 1, QStringLiteral("2024/03/05"), QStringLiteral("D")));
    // Twelve rolls of 1,234.5 kg in all, and one of another shift.
    for (int i = 1; i <= 12; ++i) {
        QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"),
                               QStringLiteral("D"), 1, QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')),
                               QStringLiteral("L-1"), i == 12 ? 101.5 : 103.0));
    }
    // A night-shift order and a 20 kg roll that the day-shift query must leave out, which keeps
    // the count at 12.
    QVERIFY(
        RollSeed::order(*m_db, QStringLiteral("M01"), 1, QStringLiteral("2024/03/05"), QStringLiteral("N")));
    QVERIFY(RollSeed::roll(*m_db, QStringLiteral("M01"), QStringLiteral("2024/03/05"), QStringLiteral("N"), 1,
                           QStringLiteral("N01"), QStringLiteral("L-1"), 20));
    m_session = m_db->session();
    m_panel = std::make_unique<ShiftListPanel>();
    // The size is given in twips and converted to pixels by Twips::place.
    Twips::place(m_panel.get(), 0, 0, 8940, 7035);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TstShiftListPanel::cleanup()
{
    m_panel.reset();
    m_session.reset();
    m_db.reset();
}

void TstShiftListPanel::columns()
{
    // Thirty columns exist but only seven show. Hidden ones still carry data, such as column 16
    // for the worker code and column 30.
    QCOMPARE(grid()->columnCount(), 30);
    QCOMPARE(shownColumns(grid()), (QList<int>{1, 15, 17, 21, 22, 23, 24}));
    const QStringList headers{QStringLiteral("단번\n(Roll No)"),
                              QStringLiteral("콤보명\n(Combo)"),
                              QStringLiteral("작업자\n(Worker)"),
                              QStringLiteral("LOT NO"),
                              QStringLiteral("RPM"),
                              QStringLiteral("COUNT"),
                              QStringLiteral("중량 (Kg)\n(Weight    (Kg))")};
    const QList<int> shown{1, 15, 17, 21, 22, 23, 24};
    const QList<double> units{12.5, 14, 10.5, 9, 5.75, 6.5, 8.25};
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(grid()->horizontalHeaderItem(shown[i] - 1)->text(), headers[i]);
        QCOMPARE(grid()->columnUnits(shown[i]), units[i]);
        // Pixel width comes from width units times kTwipsPerWidthUnit, converted at scale 1.0. For
        // example, column 1 uses 12.5 units.
        QCOMPARE(grid()->columnWidth(shown[i] - 1),
                 Twips::toPixels(int(units[i] * TouchGrid::kTwipsPerWidthUnit), 1.0));
    }
    // Before any list is loaded, SPKG reads "0 (Kg)". This differs from an empty list's "0.00
    // (Kg)", which has two decimals and two spaces.
    QCOMPARE(caption("SPKG"), QStringLiteral("0 (Kg)"));
}

void TstShiftListPanel::listAndTotals()
{
    QCOMPARE(list(dayShift()), ShiftList::Result::Status::Listed);
    QCOMPARE(grid()->rowCount(), 12);
    QCOMPARE(m_panel->rollCount(), 12);
    QCOMPARE(caption("SPCNT"), QStringLiteral("12"));
    // The total uses a thousands separator, two decimals and two spaces before the unit.
    QCOMPARE(caption("SPKG"), QStringLiteral("1,234.50  (Kg)"));
    // text() takes the column first, then the row, both 1-based. Column 17 shows the worker name.
    QCOMPARE(grid()->text(1, 1), QStringLiteral("R01"));
    QCOMPARE(grid()->text(17, 1), QStringLiteral("Kim"));
    QCOMPARE(grid()->text(24, 12), QStringLiteral("101.5"));
    QCOMPARE(grid()->text(30, 12), QStringLiteral("P1"));
    QVERIFY(MessageBox::records().isEmpty());
}

void TstShiftListPanel::emptyListShowsZeroTotals()
{
    // A full list is loaded first, so the empty result must also clear the rows already shown.
    list(dayShift());
    ShiftList::Query q = dayShift();
    q.shiftCode = QStringLiteral("V");
    QCOMPARE(list(q), ShiftList::Result::Status::Empty);
    QCOMPARE(grid()->rowCount(), 0);
    QCOMPARE(m_panel->rollCount(), 0);
    QCOMPARE(caption("SPCNT"), QStringLiteral("0"));
    QCOMPARE(caption("SPKG"), QStringLiteral("0.00  (Kg)"));
}

void TstShiftListPanel::refusedQueryLeavesNoTotals()
{
    list(dayShift());
    QCOMPARE(caption("SPCNT"), QStringLiteral("12"));
    // Dropping the table makes the next load fail on the server.
    QVERIFY(m_db->exec(QStringLiteral("DROP TABLE TSL15")));
    // The server message is the terminal's (tst_terminal_road). The last list's totals would
    // stand beside an empty grid as if they were this one's.
    QCOMPARE(list(dayShift()), ShiftList::Result::Status::Refused);
    QCOMPARE(grid()->rowCount(), 0);
    // Both captions go blank rather than keeping the previous totals.
    QCOMPARE(caption("SPCNT"), QString());
    QCOMPARE(caption("SPKG"), QString());
}

void TstShiftListPanel::chooseARow()
{
    list(dayShift());
    QSignalSpy chosen(m_panel.get(), &ShiftListPanel::rollChosen);
    // Touching column 17 of row 3 emits rollChosen with the 1-based row, 3.
    QVERIFY(touchCell(grid(), 17, 3));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0][0].toInt(), 3);
    QCOMPARE(m_panel->roll(3).rollNo, QStringLiteral("R03"));

    // The lot and worker panels write into the chosen row; the listed lot stays for deletion.
    ShiftRoll corrected = m_panel->roll(3);
    corrected.lotNo = QStringLiteral("L-9");
    corrected.workerCode = QStringLiteral("E002");
    m_panel->setRoll(3, corrected);
    QCOMPARE(grid()->text(21, 3), QStringLiteral("L-9"));
    // The new worker code appears in hidden column 16, and the roll number in column 1 is kept.
    QCOMPARE(grid()->text(16, 3), QStringLiteral("E002"));
    QCOMPARE(grid()->text(1, 3), QStringLiteral("R03"));
    QCOMPARE(grid()->text(21, 4), QStringLiteral("L-1"));
    QCOMPARE(m_panel->roll(3).lotNo, QStringLiteral("L-9"));
    QCOMPARE(m_panel->roll(3).workerCode, QStringLiteral("E002"));
    // listedLot keeps the lot the row was listed with, even after lotNo changes.
    QCOMPARE(m_panel->roll(3).listedLot, QStringLiteral("L-1"));
    QCOMPARE(m_panel->roll(4).lotNo, QStringLiteral("L-1"));
}

void TstShiftListPanel::headerTouchIsIgnored()
{
    list(dayShift());
    QSignalSpy chosen(m_panel.get(), &ShiftListPanel::rollChosen);
    QHeaderView* header = grid()->horizontalHeader();
    // Clicks the first column header and the second row header; neither may count as choosing a
    // roll.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    QHeaderView* rows = grid()->verticalHeader();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rows->width() / 2, rows->sectionViewportPosition(1) + 5));
    QCOMPARE(chosen.size(), 0);
}

void TstShiftListPanel::backButton()
{
    QSignalSpy back(m_panel.get(), &ShiftListPanel::backRequested);
    auto* button = m_panel->findChild<ThreeDButton*>(QStringLiteral("BTNBEFORE"));
    QVERIFY(button);
    // The button caption has Korean and English lines separated by a newline.
    QCOMPARE(button->text(), QStringLiteral("이전 화면\nBEFORE"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(back.size(), 1);
}

QTEST_MAIN(TstShiftListPanel)
#include "tst_shift_list_panel.moc"

/*
 * Builds the shift list panel. SS1 starts with every column hidden, then shows the layout's
 * visible columns with their headers, widths and alignment. Under it sit a totals row (caption,
 * roll count, kilograms, back button) and a side report button. showList refills the grid from a
 * ShiftList::Result and keeps its rolls in m_rolls. roll, setRoll and the cell-touch handler index
 * m_rolls by 1-based grid row, so the grid's rows and m_rolls must stay in step. drawRow turns one
 * roll into cell texts through ShiftList::cellsOf.
 */
#include "ShiftListPanel.h"

#include "SideButton.h"
#include "core/rolls/ReprintReportTexts.h"
#include "core/rolls/RollListTexts.h"
#include "core/rolls/ShiftListLayout.h"
#include "platform/PlacedControls.h"
#include "platform/ThreeDButton.h"
#include "platform/TouchGrid.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QLabel>

namespace {
const QColor kButtonColor(0xD9, 0xD9, 0xE6);
const QColor kTotalColor(0xFF, 0xFF, 0xFF);
constexpr int kTotalsTop = 5820;
constexpr int kTotalsHeight = 1080;

ThreeDPanel* makeTotal(QWidget* parent, const QString& name, const QString& caption, int left, int width)
{
    auto* panel = new ThreeDPanel(parent, name);
    panel->setBackColor(kTotalColor);
    panel->setBevel(ThreeDPanel::Bevel::Inset);
    panel->setCaption(caption);
    Twips::place(panel, left, kTotalsTop, width, kTotalsHeight);
    Twips::setFontPoints(panel, 14);
    QFont f = panel->font();
    f.setBold(true);
    panel->setFont(f);
    return panel;
}
} // namespace

ShiftListPanel::ShiftListPanel(QWidget* parent) : ThreeDPanel(parent, QStringLiteral("SP6_IN"))
{
    using namespace RollListTexts;
    setBevel(Bevel::Inset);
    setBevelWidth(1);

    m_grid = new TouchGrid(this, QStringLiteral("SS1"));
    m_grid->setColumns(ShiftList::kColumns);
    m_grid->setRowTwips(450);
    QStringList headers;
    // Starts with one empty header per column, so setHorizontalHeaderLabels gets a full list and
    // hidden columns keep blank headers.
    for (int c = 1; c <= ShiftList::kColumns; ++c) {
        headers << QString();
        m_grid->setColumnShown(c, false);
    }
    for (const auto& col : ShiftListLayout::visibleColumns()) {
        // A column with no Korean caption shows only the English one; otherwise the two go on two
        // lines.
        headers[col.column - 1] =
            col.korean.isEmpty() ? col.english : col.korean + QStringLiteral("\n") + col.english;
        m_grid->setColumnUnits(col.column, col.width);
        m_grid->setColumnRightAligned(col.column, col.number);
        m_grid->setColumnShown(col.column, true);
    }
    m_grid->setHorizontalHeaderLabels(headers);
    // The English caption of a narrow column wraps under the Korean one, as it was laid out to.
    m_grid->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment::fromInt(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    Twips::place(m_grid, 60, 60, 7920, 5640);
    Twips::setFontPoints(m_grid, 9);
    Twips::setFontPoints(m_grid->horizontalHeader(), 8);
    m_grid->setHeaderTwips(720);

    auto* total = new ThreeDPanel(this, QStringLiteral("SPTOTAL"));
    total->setBackColor(kButtonColor);
    // The totals row, 60 twips between parts: SPTOTAL 60..1380, SPCNT 1440..2580, unit labels
    // 2640..3480, SPKG 3540..6480, BTNBEFORE 6540..7980.
    Twips::place(total, 60, kTotalsTop, 1320, kTotalsHeight);
    PlacedControls::label(total, QStringLiteral("LBLTOTAL_KOR"), kTotalKor, 30, 90, 1260, 480, 14, true);
    PlacedControls::label(total, QStringLiteral("LBLTOTAL_ENG"), kTotalEng, 30, 570, 1260, 420, 11);

    // No count shown until a list arrives.
    m_count = makeTotal(this, QStringLiteral("SPCNT"), QString(), 1440, 1140);
    PlacedControls::label(this, QStringLiteral("LBLCNT_KOR"), kRollUnitKor, 2640, kTotalsTop + 90, 840, 480,
                          13, true);
    PlacedControls::label(this, QStringLiteral("LBLCNT_ENG"), kRollUnitEng, 2640, kTotalsTop + 570, 840, 420,
                          11);
    // kKgDesign shows until a list arrives.
    m_kg = makeTotal(this, QStringLiteral("SPKG"), kKgDesign, 3540, 2940);

    m_before = new ThreeDButton(this, QStringLiteral("BTNBEFORE"), kBefore);
    m_before->setBackColor(kButtonColor);
    m_before->setFocusPolicy(Qt::NoFocus);
    Twips::place(m_before, 6540, kTotalsTop, 1440, kTotalsHeight);
    Twips::setFontPoints(m_before, 12);

    connect(m_grid, &TouchGrid::cellTouched, this, [this](int, int row) {
        // Only rows 1..rollCount pass, so touches outside the listed rolls are dropped.
        if (row >= 1 && row <= rollCount()) {
            emit rollChosen(row);
        }
    });
    connect(m_before, &ThreeDButton::clicked, this, &ShiftListPanel::backRequested);

    // Level with the totals and the back button.
    m_report = SideButton::make(this, QStringLiteral("BTNREPORT"), ReprintReportTexts::kReportFace,
                                kTotalsTop, kTotalsHeight);
    connect(m_report, &ThreeDButton::clicked, this, &ShiftListPanel::reportRequested);
}

void ShiftListPanel::showList(const ShiftList::Result& list)
{
    using Status = ShiftList::Result::Status;
    // The grid and m_rolls are emptied before the status is checked, so a refused or failed list
    // also leaves no rows.
    m_grid->setRows(0);
    m_rolls.clear();
    switch (list.status) {
    case Status::Refused:
    case Status::Failed:
        // No figures: the last list's would belong to another shift or machine, and zero would
        // say the shift made nothing.
        m_count->setCaption(QString());
        m_kg->setCaption(QString());
        return;
    case Status::Empty:
        // Zero totals rather than the last list's, which would belong to another shift or machine.
        showTotals(0, 0);
        return;
    case Status::Listed:
        break;
    }
    m_rolls = list.rolls;
    m_grid->setUpdatesEnabled(false);
    // Rows are sized before drawRow writes into them.
    m_grid->setRows(int(m_rolls.size()));
    for (int row = 1; row <= m_rolls.size(); ++row) {
        drawRow(row);
    }
    m_grid->setUpdatesEnabled(true);
    showTotals(int(m_rolls.size()), list.totalKg);
}

ShiftRoll ShiftListPanel::roll(int row) const
{
    // A row outside 1..size gives a default-built ShiftRoll.
    return row >= 1 && row <= m_rolls.size() ? m_rolls.at(row - 1) : ShiftRoll();
}

void ShiftListPanel::setRoll(int row, const ShiftRoll& roll)
{
    // A row outside the list changes nothing and redraws nothing.
    if (row < 1 || row > m_rolls.size()) {
        return;
    }
    m_rolls[row - 1] = roll;
    drawRow(row);
}

void ShiftListPanel::drawRow(int row)
{
    // Cell texts come in column order; text c - 1 goes to column c.
    const QStringList cells = ShiftList::cellsOf(m_rolls.at(row - 1));
    for (int c = 1; c <= cells.size(); ++c) {
        m_grid->setText(c, row, cells.at(c - 1));
    }
}

void ShiftListPanel::showTotals(int rolls, double kg)
{
    // ShiftList formats both figures, so SPCNT and SPKG always show the same wording as the list
    // they belong to.
    m_count->setCaption(ShiftList::countText(rolls));
    m_kg->setCaption(ShiftList::totalKgText(kg));
}

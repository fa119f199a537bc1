/*
 * Places the four grand-total titles and values directly on the window, side by side in one row,
 * and the window owns the labels. reset puts zero back in black. show formats each total through
 * RequirementRules and draws it in red when totalIsRed holds. Both walk totals 0 to 3 in the same
 * order as the labels.
 */
#include "RequirementTotalsRow.h"

#include "Fjfq0107Texts.h"
#include "core/requirement_log/RequirementRules.h"
#include "platform/Twips.h"

#include <QLabel>

namespace T = Fjfq0107Texts;

RequirementTotalsRow::RequirementTotalsRow(QWidget* window)
{
    const QString names[4] = {QStringLiteral("lblTALLOC"), QStringLiteral("lblTDCHUL"),
                              QStringLiteral("lblTTCHUL"), QStringLiteral("lblTJAN")};
    const QString titles[4] = {T::kOrderTotalTitle, T::kShippedTodayTitle, T::kShippedSoFarTitle,
                               T::kRemainingTitle};
    for (int i = 0; i < 4; ++i) {
        // Each title-and-value pair takes 2700 twips. The third pair (i = 2) has its title at 4320
        // + 5400 = 9720 and its value at 9720 + 950 = 10670, 1700 wide.
        const int left = 4320 + i * 2700;
        auto* title = new QLabel(titles[i], window);
        title->setAlignment(Qt::AlignCenter);
        title->setFrameShape(QFrame::Panel);
        title->setFrameShadow(QFrame::Raised);
        Twips::place(title, left, 9780, 950, 360);
        m_totals[i] = new QLabel(T::kZeroTotal, window);
        m_totals[i]->setObjectName(names[i]);
        m_totals[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_totals[i]->setFrameShape(QFrame::Panel);
        m_totals[i]->setFrameShadow(QFrame::Sunken);
        // Without autoFillBackground the white Window colour would not be painted behind the
        // value.
        m_totals[i]->setAutoFillBackground(true);
        QPalette p = m_totals[i]->palette();
        p.setColor(QPalette::Window, Qt::white);
        m_totals[i]->setPalette(p);
        Twips::place(m_totals[i], left + 950, 9780, 1700, 360);
    }
}

void RequirementTotalsRow::reset()
{
    for (QLabel* label : m_totals) {
        label->setText(T::kZeroTotal);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(p);
    }
}

void RequirementTotalsRow::show(const RequirementTotals& totals)
{
    for (int i = 0; i < 4; ++i) {
        m_totals[i]->setText(RequirementRules::formatQuantity(totals[i]));
        QPalette p = m_totals[i]->palette();
        p.setColor(QPalette::WindowText,
                   RequirementRules::totalIsRed(totals[i]) ? kNegativeTotal : QColor(Qt::black));
        m_totals[i]->setPalette(p);
    }
}

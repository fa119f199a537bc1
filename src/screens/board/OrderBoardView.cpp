/*
 * Builds the order board as five stacked panels at fixed twips positions and fills one panel per
 * order. buildPanel creates every control of a panel once. resetPanels hides all panels, and
 * fillPanel shows and repaints one panel from a WorkOrder. Panel touches leave only as
 * orderClicked and endClicked, each carrying the 1-based panel number, and the back button leaves
 * as backClicked.
 */
#include "screens/board/OrderBoardView.h"

#include "core/board/BoardRules.h"
#include "core/board/BoardTexts.h"
#include "core/state/WorkOrder.h"
#include "platform/PlacedControls.h"
#include "platform/ThreeDButton.h"
#include "platform/ThreeDPanel.h"
#include "platform/Twips.h"
#include "screens/board/BoardColours.h"
#include "screens/board/OrderHeadingStrip.h"

#include <QApplication>
#include <QLabel>

namespace {
// Panel p's top is kPanelTops[p - 1]; each panel is 1215 twips high, so panel 1 ends at 1335 and
// panel 2 starts 60 twips below it.
constexpr int kPanelTops[OrderBoardView::kPanels] = {120, 1395, 2655, 3920, 5160};
constexpr int kWorkerLeft = 1020;
constexpr int kWorkerWidth = 1710;
constexpr int kWorkerHeight = 495;

// A label placed in twips within its parent, with the given alignment and no text yet.
QLabel* valueLabel(QWidget* parent, const QString& name, int left, int top, int width, int height,
                   Qt::Alignment align)
{
    QLabel* label = PlacedControls::label(parent, name, QString(), left, top, width, height, 9, true);
    label->setAlignment(align);
    return label;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    // Labels draw their text in the WindowText role, so only that colour of a copied palette
    // changes.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

QString name(const char* base, int index)
{
    // Object names join base and panel number, for example SPORD_3 for panel 3.
    return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(index);
}

} // namespace

OrderBoardView::OrderBoardView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrderBoardView"));
    for (int p = 1; p <= kPanels; ++p) {
        m_panels.append(buildPanel(p));
    }

    m_command2 = new ThreeDButton(this, QStringLiteral("Command2"), BoardTexts::backButton());
    Twips::place(m_command2, 120, 6480, 2400, 900);
    m_btnsBefore = new ThreeDButton(this, QStringLiteral("BTNSBEFORE"), BoardTexts::rollsPreviousShift());
    Twips::place(m_btnsBefore, 5820, 6480, 2400, 900);
    m_btnsNow = new ThreeDButton(this, QStringLiteral("BTNSNOW"), BoardTexts::rollsThisShift());
    Twips::place(m_btnsNow, 8340, 6480, 2400, 900);
    for (ThreeDButton* b : {m_command2, m_btnsBefore, m_btnsNow}) {
        Twips::setFontPoints(b, 10);
    }
    connect(m_command2, &QAbstractButton::clicked, this, &OrderBoardView::backClicked);

    resetPanels();
}

OrderBoardView::Panel OrderBoardView::buildPanel(int p)
{
    Panel panel;
    panel.SPORD = new ThreeDPanel(this, name("SPORD", p));
    Twips::place(panel.SPORD, 120, kPanelTops[p - 1], 10620, 1215);

    panel.LBLSERL = valueLabel(panel.SPORD, name("LBLSERL", p), 210, 150, 225, 375, Qt::AlignCenter);
    panel.LBLSERL->setText(QString::number(p));
    Twips::setFontPoints(panel.LBLSERL, 14);

    panel.BTNORD = new ThreeDButton(panel.SPORD, name("BTNORD", p));
    Twips::place(panel.BTNORD, 690, 30, 9900, 555);
    Twips::setFontPoints(panel.BTNORD, 12);
    panel.BTNORD->setBackColor(BoardColours::normalButton());

    panel.IMGORD = new OrderHeadingStrip(panel.SPORD, name("IMGORD", p));
    Twips::place(panel.IMGORD, 15, 645, 10590, 555);

    panel.LBLORD_WORKER =
        valueLabel(panel.SPORD, name("LBLORD_WORKER", p), kWorkerLeft, BoardRules::kWorkerTopOneLine,
                   kWorkerWidth, kWorkerHeight, Qt::AlignHCenter | Qt::AlignTop);
    panel.LBLORD_WORKER->setWordWrap(true);
    // Measures the worker name on one line; never shown.
    panel.LBLORD_WORKER1 =
        valueLabel(panel.SPORD, name("LBLORD_WORKER1", p), kWorkerLeft, BoardRules::kWorkerTopOneLine,
                   kWorkerWidth, kWorkerHeight, Qt::AlignLeft | Qt::AlignTop);
    panel.LBLORD_WORKER1->hide();

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    panel.LBLORD_TARGETS = valueLabel(panel.SPORD, name("LBLORD_TARGETS", p), 3870, 810, 765, 225, right);
    panel.LBLORD_MAKE = valueLabel(panel.SPORD, name("LBLORD_MAKE", p), 6075, 810, 765, 225, right);
    panel.LBLMI = valueLabel(panel.SPORD, name("LBLMI", p), 8100, 810, 765, 225, right);

    panel.BTNEND = new ThreeDButton(panel.SPORD, name("BTNEND", p), BoardTexts::endButton());
    Twips::place(panel.BTNEND, 9345, 750, 1170, 345);
    Twips::setFontPoints(panel.BTNEND, 9);
    panel.BTNEND->setBackColor(BoardColours::normalButton());

    // p is captured by value so each panel's buttons report their own 1-based panel number.
    connect(panel.BTNORD, &QAbstractButton::clicked, this, [this, p] { emit orderClicked(p); });
    connect(panel.BTNEND, &QAbstractButton::clicked, this, [this, p] { emit endClicked(p); });
    return panel;
}

void OrderBoardView::resetPanels()
{
    for (const Panel& panel : m_panels) {
        panel.SPORD->hide();
        panel.BTNORD->setEnabled(true);
        panel.BTNEND->setEnabled(true);
    }
}

void OrderBoardView::fillPanel(int r, const WorkOrder& order, int n)
{
    // r is 1-based and must lie in 1..kPanels; the caller limits it to both the row count and
    // kPanels.
    const Panel& panel = m_panels[r - 1];
    using namespace BoardRules;

    // The End button is hidden when this is the only order, unless the shortfall check below shows
    // it again.
    panel.BTNEND->setVisible(n != 1);
    // Panels are reused across loads, so the normal colour is set as well as the alert one.
    panel.BTNORD->setBackColor(overProduced(order.balance) ? BoardColours::alert()
                                                           : BoardColours::normalButton());

    const QString caption =
        order.name + QStringLiteral("\r\n") + QStringLiteral("     LOT NO : ") + order.lotNo;
    // The size follows name and lot only; the balance text appended below may run long.
    Twips::setFontPoints(panel.BTNORD, orderButtonFontSize(int(caption.size())));
    panel.BTNORD->setText(caption + QStringLiteral("   ") + order.balanceText);
    panel.SPORD->show();

    const QString worker = order.workerName.trimmed();
    panel.LBLORD_WORKER->setText(worker);
    panel.LBLORD_WORKER1->setText(worker);
    panel.LBLORD_WORKER1->adjustSize();
    // workerLabelTop chooses the top from the name's one-line width and the wrapping label's
    // width, so a long name that wraps can get a different top from a short one.
    const int top = workerLabelTop(panel.LBLORD_WORKER1->width(), panel.LBLORD_WORKER->width());
    Twips::move(panel.LBLORD_WORKER, kWorkerLeft, top);

    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    const double target = order.orderKg;
    const double made = order.madeKg;
    panel.LBLORD_TARGETS->setText(formatKg(target));
    // Zero or negative kilograms are greyed; other values take the application's button text
    // colour.
    setTextColour(panel.LBLORD_TARGETS, target <= 0 ? BoardColours::zeroValue() : buttonText);
    panel.LBLORD_MAKE->setText(formatKg(made));
    setTextColour(panel.LBLORD_MAKE, made <= 0 ? BoardColours::zeroValue() : buttonText);

    // Example: target 120.0 and made 95.5 give 24.5 missing, red text and a normal End button;
    // made 130.0 gives -10.0, orange text and an alert End button that is shown even for a single
    // order.
    const double missing = target - made;
    panel.LBLMI->setText(formatKg(missing));
    if (missing > 0) {
        setTextColour(panel.LBLMI, BoardColours::shortfall());
        // Set here because a reused panel may still carry the alert colour from an earlier order.
        panel.BTNEND->setBackColor(BoardColours::normalButton());
    } else {
        setTextColour(panel.LBLMI, BoardColours::noShortfall());
        panel.BTNEND->setBackColor(BoardColours::alert());
        panel.BTNEND->show();
    }
}

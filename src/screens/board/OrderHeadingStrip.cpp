#include "screens/board/OrderHeadingStrip.h"

#include "core/board/BoardTexts.h"
#include "platform/Twips.h"

#include <QPainter>
#include <algorithm>

namespace {
// Heading cells in twips within the strip: the spaces left of the worker, target, output and
// shortfall values.
struct Cell
{
    int left;
    int right;
};
constexpr Cell kCells[] = {{60, 1000}, {2760, 3850}, {4680, 6060}, {6900, 8080}};
const QColor kStripColour(0xC8, 0xD2, 0xE6);
const QColor kTextColour(0x20, 0x20, 0x50);
} // namespace

OrderHeadingStrip::OrderHeadingStrip(QWidget* parent, const QString& objectName) : QWidget(parent)
{
    setObjectName(objectName);
}

QStringList OrderHeadingStrip::headings()
{
    return {BoardTexts::headingWorker(), BoardTexts::headingTargets(), BoardTexts::headingOutput(),
            BoardTexts::headingShort()};
}

void OrderHeadingStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kStripColour);
    p.setPen(kStripColour.darker(140));
    p.drawLine(rect().topLeft(), rect().topRight());

    const double scale = Twips::scaleOf(this);
    QFont f = font();
    f.setPixelSize(std::max(1, static_cast<int>(11 * scale + 0.5)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(kTextColour);

    const QStringList texts = headings();
    for (int i = 0; i < texts.size(); ++i) {
        const int x0 = Twips::toPixels(kCells[i].left, scale);
        const int x1 = Twips::toPixels(kCells[i].right, scale);
        // "작업자 (WORKER)" becomes two lines at the blank before the English part.
        QString text = texts[i];
        text.replace(text.indexOf(QLatin1Char(' ')), 1, QLatin1Char('\n'));
        p.drawText(QRect(x0, 0, x1 - x0, height()), Qt::AlignCenter, text);
    }
}

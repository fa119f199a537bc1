#include "ThreeDButton.h"

#include "ThreeDPanel.h"
#include "Twips.h"

#include <QPainter>
#include <algorithm>

ThreeDButton::ThreeDButton(QWidget* parent, const QString& objectName, const QString& caption)
    : QPushButton(caption, parent)
{
    setObjectName(objectName);
}

void ThreeDButton::setBackColor(const QColor& color)
{
    // The board sets every machine's colour on each touch; only a change is worth a repaint.
    if (color == m_backColor) {
        return;
    }
    m_backColor = color;
    update();
}

void ThreeDButton::setForeColor(const QColor& color)
{
    if (color == m_foreColor) {
        return;
    }
    m_foreColor = color;
    update();
}

void ThreeDButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, isEnabled() ? m_backColor : m_backColor.lighter(110));
    const int w = std::max(1, static_cast<int>(2 * Twips::scaleOf(this) + 0.5));
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    drawThreeDBevel(p, r.adjusted(1, 1, -1, -1), m_backColor, !isDown(), w);

    const QString caption = paintedCaption();
    QRect textRect = captionRect();
    if (isDown()) {
        textRect.translate(1, 1);
    }
    if (!icon().isNull()) {
        icon().paint(&p, textRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    p.setPen(m_foreColor.isValid() ? m_foreColor : palette().color(QPalette::ButtonText));
    p.setFont(captionFont());
    p.drawText(textRect, kCaptionFlags, caption);
}

QString ThreeDButton::paintedCaption() const
{
    QString caption = text();
    caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return caption;
}

QRect ThreeDButton::captionRect() const
{
    const int w = std::max(1, static_cast<int>(2 * Twips::scaleOf(this) + 0.5));
    return rect().adjusted(w + 1, w + 1, -w - 1, -w - 1);
}

QFont ThreeDButton::captionFont() const
{
    const QRect area = captionRect();
    const QString caption = paintedCaption();
    // Measuring is the dearest part of a paint: the fitted font holds until caption, face or font change.
    if (m_fitted && m_fitted->caption == caption && m_fitted->area == area.size() &&
        m_fitted->base == font()) {
        return m_fitted->font;
    }
    // A caption is read whole: where the designed size does not fit the face (fonts differ
    // between systems), it is drawn a little smaller instead of being cut.
    QFont f = font();
    for (;;) {
        const QRect need = QFontMetrics(f).boundingRect(area, kCaptionFlags, caption);
        if (need.height() <= area.height() && need.width() <= area.width()) {
            break;
        }
        if (f.pixelSize() > 6) {
            f.setPixelSize(f.pixelSize() - 1);
        } else if (f.pixelSize() < 0 && f.pointSizeF() > 5.0) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
        } else {
            break;
        }
    }
    m_fitted = FittedCaption{caption, area.size(), font(), f};
    return f;
}

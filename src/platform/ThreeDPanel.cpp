/*
 * Paints a panel as a flat back colour with a bevel and an optional wrapped caption, and turns
 * mouse input into clicked and doubleClicked through TouchClick. Each setter repaints only on a
 * real change. The bevel width is scaled by the nearest Twips scale, and drawThreeDBevel also
 * draws ThreeDButton's bevel.
 */
#include "ThreeDPanel.h"

#include "Twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

void drawThreeDBevel(QPainter& painter, const QRect& rect, const QColor& face, bool raised, int width)
{
    // The light edge is the face at 150% brightness and the dark edge is the face at half
    // brightness, so any face colour gets both shades.
    const QColor light = face.lighter(150);
    const QColor dark = face.darker(200);
    const QColor topLeft = raised ? light : dark;
    const QColor bottomRight = raised ? dark : light;
    // Each pass draws one ring one pixel further in, so width passes build a band width pixels
    // deep. The raised flag swaps which edges are light.
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -i - 1, -i - 1);
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
}

ThreeDPanel::ThreeDPanel(QWidget* parent, const QString& objectName) : QWidget(parent)
{
    setObjectName(objectName);
}

void ThreeDPanel::setBackColor(const QColor& color)
{
    if (color == m_backColor) {
        return;
    }
    m_backColor = color;
    update();
}

void ThreeDPanel::setCaption(const QString& caption)
{
    if (caption == m_caption) {
        return;
    }
    m_caption = caption;
    update();
}

void ThreeDPanel::setBevel(Bevel bevel)
{
    if (bevel == m_bevel) {
        return;
    }
    m_bevel = bevel;
    update();
}

void ThreeDPanel::setBevelWidth(int width)
{
    if (width == m_bevelWidth) {
        return;
    }
    m_bevelWidth = width;
    update();
}

void ThreeDPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_backColor);
    // The width stays at least one pixel after scaling: width 2 at scale 0.6 gives int(1.7), that
    // is 1.
    const int w = std::max(1, static_cast<int>(m_bevelWidth * Twips::scaleOf(this) + 0.5));
    if (m_bevel != Bevel::None) {
        drawThreeDBevel(p, rect(), m_backColor, m_bevel == Bevel::Raised, w);
    }
    if (!m_caption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        QString text = m_caption;
        // Both line-break forms are drawn as one break.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The caption keeps clear of the bevel by its scaled width.
        p.drawText(rect().adjusted(w, w, -w, -w), Qt::AlignCenter | Qt::TextWordWrap, text);
    }
}

void ThreeDPanel::mousePressEvent(QMouseEvent* event)
{
    m_touch.press(event);
}

void ThreeDPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_touch.release(this, event)) {
        emit clicked();
    }
}

void ThreeDPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (TouchClick::doubleTouch(event)) {
        emit doubleClicked();
    }
}

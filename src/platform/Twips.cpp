/*
 * Lays out widgets from design coordinates in twips and font sizes in points, scaled by a factor
 * kept on an ancestor. The design rect, the font size and the scale are stored as dynamic
 * properties on the widgets. That lets setScale re-apply every placed widget under a root without
 * callers placing them again. place and setFontPoints apply at once with the scale in force.
 */
#include "Twips.h"

#include <QFont>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kRectProperty = "twipsRect";
constexpr const char* kFontProperty = "twipsFontPt";
constexpr const char* kScaleProperty = "twipsScale";

void applyGeometry(QWidget* w, double scale)
{
    const QVariant v = w->property(kRectProperty);
    // A widget that was never placed keeps the geometry it has.
    if (!v.isValid()) {
        return;
    }
    const QRect r = v.toRect();
    // Scale the edges, not the size, so neighbouring controls stay flush after rounding.
    const int x0 = Twips::toPixels(r.left(), scale);
    const int y0 = Twips::toPixels(r.top(), scale);
    const int x1 = Twips::toPixels(r.left() + r.width(), scale);
    const int y1 = Twips::toPixels(r.top() + r.height(), scale);
    w->setGeometry(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0));
}

void applyFont(QWidget* w, double scale)
{
    const QVariant v = w->property(kFontProperty);
    if (!v.isValid()) {
        return;
    }
    // Only the size changes; the widget's family and style stay. For example, 9 points become 12
    // pixels at scale 1 and 6 pixels at scale 0.5.
    QFont f = w->font();
    // Pixel sizes keep the look independent of the platform's logical dpi.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(v.toDouble() * 96.0 / 72.0 * scale))));
    w->setFont(f);
}
} // namespace

namespace Twips {

int toPixels(int twips, double scale)
{
    return static_cast<int>(std::lround(twips * scale / kPerPixel));
}

double fitScale(int widthPx, int heightPx)
{
    // A non-positive size gives scale 1.
    if (widthPx <= 0 || heightPx <= 0) {
        return 1.0;
    }
    // The smaller ratio wins, so the whole design fits in both directions.
    return std::min(double(widthPx) * kPerPixel / kDesignWidth, double(heightPx) * kPerPixel / kDesignHeight);
}

double scaleOf(const QWidget* widget)
{
    // The widget itself is checked first, then each parent in turn; the nearest scale wins, and
    // none gives 1.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kScaleProperty);
        if (v.isValid()) {
            return v.toDouble();
        }
    }
    return 1.0;
}

void place(QWidget* widget, int left, int top, int width, int height)
{
    widget->setProperty(kRectProperty, QRect(left, top, width, height));
    applyGeometry(widget, scaleOf(widget));
}

QRect designRect(const QWidget* widget)
{
    return widget->property(kRectProperty).toRect();
}

void move(QWidget* widget, int left, int top)
{
    // A widget never placed has an empty design rect, so moving it places it at 1 by 1 pixels.
    const QRect r = designRect(widget);
    place(widget, left, top, r.width(), r.height());
}

void setFontPoints(QWidget* widget, double points)
{
    widget->setProperty(kFontProperty, points);
    applyFont(widget, scaleOf(widget));
}

double fontPoints(const QWidget* widget)
{
    // Gives 0 when no size was set.
    return widget->property(kFontProperty).toDouble();
}

void setScale(QWidget* root, double scale)
{
    // The property is set first so that scaleOf on the children finds it. findChildren reaches
    // every descendant, and a descendant under a nearer scale of its own keeps that scale.
    root->setProperty(kScaleProperty, scale);
    applyGeometry(root, scale);
    applyFont(root, scale);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children) {
        const double s = scaleOf(w);
        applyGeometry(w, s);
        applyFont(w, s);
    }
}

} // namespace Twips

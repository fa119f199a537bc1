#pragma once

#include <QRect>

class QWidget;

// Screen positions are designed in twips on a 1024 x 768 surface (15 twips per pixel). A root
// widget carries a uniform scale; every widget placed below it keeps its design rectangle and
// font size, so a change of scale re-lays the whole tree.
namespace Twips {

constexpr int kPerPixel = 15;
constexpr int kDesignWidth = 1024 * kPerPixel;
constexpr int kDesignHeight = 768 * kPerPixel;

// Pixels for a twips length at a scale.
int toPixels(int twips, double scale);

// The largest uniform scale at which the design surface fits into a size in pixels.
double fitScale(int widthPx, int heightPx);

// Places a widget at a design rectangle (twips, relative to its parent) at the scale of its root.
void place(QWidget* widget, int left, int top, int width, int height);
// The design rectangle of a placed widget (an empty rectangle when it was never placed).
QRect designRect(const QWidget* widget);
// Moves a placed widget, keeping its design size.
void move(QWidget* widget, int left, int top);

// Font size in points of a 96-dpi screen, scaled like the positions.
void setFontPoints(QWidget* widget, double points);
double fontPoints(const QWidget* widget);

// Sets the scale of a root widget and re-lays every placed widget below it.
void setScale(QWidget* root, double scale);
// The scale of the nearest ancestor (or the widget itself) that carries one; 1.0 otherwise.
double scaleOf(const QWidget* widget);

} // namespace Twips

#pragma once

#include <QString>

class QLabel;
class QWidget;
class ThreeDButton;

// Captions and touch buttons placed at their design rectangle (twips), as every panel makes them.
namespace PlacedControls {

// A centred caption in a font of the given points.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
              int height, double points, bool bold = false);
// A 3-D button in the panels' grey that never takes the keyboard focus from the keypads' target.
ThreeDButton* button(QWidget* parent, const QString& name, const QString& face, int left, int top, int width,
                     int height, double points);

} // namespace PlacedControls

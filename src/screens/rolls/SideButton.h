#pragma once

#include <QString>

class QWidget;
class ThreeDButton;

// A button in the strip between a panel's own controls (which end 8040 twips from its left) and
// its right edge: the one place a control can be added without covering or moving another.
namespace SideButton {

ThreeDButton* make(QWidget* panel, const QString& name, const QString& face, int top, int height);

} // namespace SideButton

/*
 * Creates a button in the side strip, at the colour, focus rule and font every side button shares;
 * callers choose only its name, face, top and height.
 */
#include "SideButton.h"

#include "platform/ThreeDButton.h"
#include "platform/Twips.h"

namespace SideButton {

ThreeDButton* make(QWidget* panel, const QString& name, const QString& face, int top, int height)
{
    // 60 twips right of the 8040 edge; 780 wide, so it ends at 8880.
    constexpr int kLeft = 8100;
    constexpr int kWidth = 780;
    auto* button = new ThreeDButton(panel, name, face);
    button->setBackColor(QColor(0xD9, 0xD9, 0xE6));
    button->setFocusPolicy(Qt::NoFocus);
    Twips::place(button, kLeft, top, kWidth, height);
    Twips::setFontPoints(button, 10);
    return button;
}

} // namespace SideButton

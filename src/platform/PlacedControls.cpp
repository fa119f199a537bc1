/*
 * Creates labels and 3-D buttons that carry an object name, places them at their twips design
 * rectangle and sets their font size in points; the parent passed in owns each new widget.
 */
#include "platform/PlacedControls.h"

#include "platform/ThreeDButton.h"
#include "platform/Twips.h"

#include <QLabel>

namespace PlacedControls {

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
              int height, double points, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    Twips::place(label, left, top, width, height);
    Twips::setFontPoints(label, points);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

ThreeDButton* button(QWidget* parent, const QString& name, const QString& face, int left, int top, int width,
                     int height, double points)
{
    auto* button = new ThreeDButton(parent, name, face);
    // The same grey as FRMFAC::kDepartmentColor, and NoFocus keeps a tap from taking the focus
    // away from the field the keypads type into.
    button->setBackColor(QColor(0xD9, 0xD9, 0xE6));
    button->setFocusPolicy(Qt::NoFocus);
    Twips::place(button, left, top, width, height);
    Twips::setFontPoints(button, points);
    return button;
}

} // namespace PlacedControls

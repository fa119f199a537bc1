/*
 * Gives a QLabel clicked and doubleClicked signals through TouchClick; clicked needs a left-button
 * press and a release inside the label.
 */
#include "TouchLabel.h"

#include <QMouseEvent>

TouchLabel::TouchLabel(QWidget* parent, const QString& objectName, const QString& text) : QLabel(text, parent)
{
    setObjectName(objectName);
}

void TouchLabel::mousePressEvent(QMouseEvent* event)
{
    m_touch.press(event);
}

void TouchLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_touch.release(this, event)) {
        emit clicked();
    }
}

void TouchLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (TouchClick::doubleTouch(event)) {
        emit doubleClicked();
    }
}

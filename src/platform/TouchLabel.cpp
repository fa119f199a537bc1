#include "TouchLabel.h"

#include <QMouseEvent>

TouchLabel::TouchLabel(QWidget* parent, const QString& objectName, const QString& text) : QLabel(text, parent)
{
    setObjectName(objectName);
}

void TouchLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TouchLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed && event->button() == Qt::LeftButton && inside) {
        m_pressed = false;
        emit clicked();
    }
    m_pressed = false;
    event->accept();
}

void TouchLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    event->accept();
}

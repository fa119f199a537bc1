#pragma once

#include <QMouseEvent>
#include <QWidget>

// A touch is a press and a release inside the same control; a finger that slides off cancels.
// Shared by every touchable control that is not a button.
class TouchClick
{
public:
    void press(QMouseEvent* event)
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    // True when the release completes a touch of the widget.
    bool release(const QWidget* widget, QMouseEvent* event)
    {
        const bool touched = m_pressed && event->button() == Qt::LeftButton &&
                             widget->rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        return touched;
    }
    static bool doubleTouch(QMouseEvent* event)
    {
        event->accept();
        return event->button() == Qt::LeftButton;
    }

private:
    bool m_pressed = false;
};

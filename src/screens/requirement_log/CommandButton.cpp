/*
 * A push button that presses itself on a plain Return or Enter and never becomes a dialog's
 * default button.
 */
#include "CommandButton.h"

#include <QKeyEvent>

CommandButton::CommandButton(QWidget* parent, const QString& objectName, const QString& caption)
    : QPushButton(caption, parent)
{
    setObjectName(objectName);
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    // With a modifier held, or for any other key, the base class handles the key, which covers
    // Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

#pragma once

#include <QPushButton>

// A command button of the requirement log: a touch, Enter or Space presses it.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    CommandButton(QWidget* parent, const QString& objectName, const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

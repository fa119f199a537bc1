#pragma once

#include "core/state/OperatorDialog.h"

class QWidget;

// The terminal's messages and questions as message boxes over a window.
class MessageBoxDialog : public OperatorDialog
{
public:
    explicit MessageBoxDialog(QWidget* parent = nullptr) : m_parent(parent) {}

    // The window the boxes stand over.
    void setWindow(QWidget* parent) { m_parent = parent; }

    void tell(const QString& text, const QString& title, Icon icon) override;
    bool ask(const QString& text, const QString& title, Icon icon) override;

private:
    QWidget* m_parent;
};

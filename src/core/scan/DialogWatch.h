#pragma once

#include "core/state/OperatorDialog.h"

// Passes the terminal's messages and questions on and knows whether one is open: a scan that
// arrives while the operator has a message in front of them is not acted on.
class DialogWatch : public OperatorDialog
{
public:
    explicit DialogWatch(OperatorDialog& shown) : m_shown(shown) {}

    void tell(const QString& text, const QString& title, Icon icon) override;
    bool ask(const QString& text, const QString& title, Icon icon) override;

    bool isOpen() const { return m_open > 0; }

private:
    OperatorDialog& m_shown;
    int m_open = 0;
};

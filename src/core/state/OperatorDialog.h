#pragma once

#include <QString>

// How the terminal tells the operator something and asks a yes/no question. The main screen
// answers with message boxes; tests answer from a table.
class OperatorDialog
{
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };

    virtual ~OperatorDialog() = default;

    // An empty title stands for the program's own.
    virtual void tell(const QString& text, const QString& title, Icon icon) = 0;
    // True when the operator answers yes.
    virtual bool ask(const QString& text, const QString& title, Icon icon) = 0;
};

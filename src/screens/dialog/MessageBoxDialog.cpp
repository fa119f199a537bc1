/*
 * Shows the terminal's messages and yes/no questions as platform message boxes over the window in
 * m_parent, translating the dialog's icon kinds.
 */
#include "screens/dialog/MessageBoxDialog.h"

#include "platform/MessageBox.h"

namespace {
MessageBox::Icon boxIcon(OperatorDialog::Icon icon)
{
    switch (icon) {
    case OperatorDialog::Icon::None:
        return MessageBox::NoIcon;
    case OperatorDialog::Icon::Information:
        return MessageBox::Information;
    case OperatorDialog::Icon::Exclamation:
        return MessageBox::Exclamation;
    case OperatorDialog::Icon::Critical:
        return MessageBox::Critical;
    case OperatorDialog::Icon::Question:
        return MessageBox::Question;
    }
    // Reached only for an Icon value outside the named cases; such a box gets no icon.
    return MessageBox::NoIcon;
}
} // namespace

void MessageBoxDialog::tell(const QString& text, const QString& title, Icon icon)
{
    MessageBox::show(text, title.isEmpty() ? MessageBox::defaultTitle() : title, boxIcon(icon),
                     MessageBox::Ok, m_parent);
}

bool MessageBoxDialog::ask(const QString& text, const QString& title, Icon icon)
{
    // True only when the operator answers Yes; unlike tell, the title is passed unchanged even
    // when empty.
    return MessageBox::show(text, title, boxIcon(icon), MessageBox::YesNo, m_parent) == MessageBox::Yes;
}

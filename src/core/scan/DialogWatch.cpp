#include "core/scan/DialogWatch.h"

namespace {
// Counts a message as open for as long as it is shown, also when showing it throws.
class OpenWhile
{
public:
    explicit OpenWhile(int& open) : m_open(open) { ++m_open; }
    ~OpenWhile() { --m_open; }
    OpenWhile(const OpenWhile&) = delete;
    OpenWhile& operator=(const OpenWhile&) = delete;

private:
    int& m_open;
};
} // namespace

void DialogWatch::tell(const QString& text, const QString& title, Icon icon)
{
    const OpenWhile open(m_open);
    m_shown.tell(text, title, icon);
}

bool DialogWatch::ask(const QString& text, const QString& title, Icon icon)
{
    const OpenWhile open(m_open);
    return m_shown.ask(text, title, icon);
}

#pragma once

#include <QString>

// An operator message in both languages as the terminal shows it: the Korean text, a blank line,
// the English text.
inline QString bilingualText(const QString& korean, const QString& english)
{
    return korean + QStringLiteral("\r\n\r\n") + english;
}

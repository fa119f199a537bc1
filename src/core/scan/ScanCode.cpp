/*
 * Screens raw scanner reads: unframe strips the configured prefix and suffix, clean bounds the
 * length and character set, and shown turns a read into text a message may quote.
 */
#include "core/scan/ScanCode.h"

namespace ScanCode {

namespace {
bool printableAscii(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7e;
}
} // namespace

std::optional<QString> unframe(const QString& read, const QString& prefix, const QString& suffix)
{
    // The size check stops prefix and suffix overlapping: with prefix "AB" and suffix "BC", "ABC"
    // is refused. With both empty, every read passes.
    if (!read.startsWith(prefix) || read.size() < prefix.size() + suffix.size() ||
        !read.mid(prefix.size()).endsWith(suffix)) {
        return std::nullopt;
    }
    return read.mid(prefix.size(), read.size() - prefix.size() - suffix.size());
}

std::optional<QString> clean(const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty() || c.size() > kMaxLength) {
        return std::nullopt;
    }
    for (const QChar ch : c) {
        if (!printableAscii(ch)) {
            return std::nullopt;
        }
    }
    return c;
}

QString shown(const QString& read)
{
    QString out;
    for (const QChar ch : read.left(kShownLength)) {
        const bool markup = ch == QLatin1Char('<') || ch == QLatin1Char('>');
        out += printableAscii(ch) && !markup ? ch : QLatin1Char('?');
    }
    // A longer read gets its full length appended: a 45-character read shows 30 characters, then
    // "... (45)".
    if (read.size() > kShownLength) {
        out += QStringLiteral("... (%1)").arg(read.size());
    }
    return out;
}

} // namespace ScanCode

/*
 * Splits T-SQL text into tokens in one left-to-right pass. The first character of each token picks
 * a branch, which reads as far as that kind of token reaches and appends the exact slice it
 * covered. An error stops the scan at once and leaves the tokens found so far in out. The helpers
 * after it test a token's kind and text.
 */
#include "TsqlTokens.h"

#include <QStringList>

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    // A word may go on with $ and #, but by isWordStart it starts only with a letter or an
    // underscore.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

bool isDigit(QChar c)
{
    // Only ASCII digits count here, whatever other digits QChar would accept.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

namespace TsqlTokens {

bool tokenize(const QString& s, QVector<Token>* out, QString* error)
{
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s.at(i).isSpace())
                ++i;
            out->append({Token::Space, s.mid(start, i - start)});
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            // The comment stops before the newline, so the newline begins the next Space token.
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            out->append({Token::Comment, s.mid(start, i - start)});
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
            if (end < 0) {
                *error = QStringLiteral("unterminated /* comment");
                return false;
            }
            i = end + 2;
            out->append({Token::Comment, s.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (s.at(i) == c) {
                    // A doubled quote is an escaped quote and does not end the token: 'it''s' is
                    // one String.
                    if (i + 1 < n && s.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed) {
                *error = c == QLatin1Char('\'') ? QStringLiteral("unterminated string literal")
                                                : QStringLiteral("unterminated quoted name");
                return false;
            }
            out->append({c == QLatin1Char('\'') ? Token::String : Token::Quoted, s.mid(start, i - start)});
        } else if (c == QLatin1Char('[')) {
            *error = QStringLiteral("[bracketed] names are not supported");
            return false;
        } else if (c == QLatin1Char('@')) {
            ++i;
            // An @ inside the name is accepted too, so @@ROWCOUNT is one Variable token.
            while (i < n && (isWordChar(s.at(i)) || s.at(i) == QLatin1Char('@')))
                ++i;
            out->append({Token::Variable, s.mid(start, i - start)});
        } else if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(s.at(i + 1)) &&
                                  (out->isEmpty() || out->last().kind != Token::Word))) {
            // A leading dot starts a number only when the token just before it is not a Word. In
            // x.5 the dot is Punct and 5 a Number, but in x .5 a Space comes between, so .5 is one
            // Number.
            while (i < n && isDigit(s.at(i)))
                ++i;
            if (i < n && s.at(i) == QLatin1Char('.')) {
                ++i;
                while (i < n && isDigit(s.at(i)))
                    ++i;
            }
            // An exponent is taken only when a digit follows e, or follows e+ or e-. 1e5 and 2E-3
            // are one Number each. In 1ex the 1 is a Number and ex a Word.
            if (i + 1 < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E')) &&
                (isDigit(s.at(i + 1)) ||
                 ((s.at(i + 1) == QLatin1Char('+') || s.at(i + 1) == QLatin1Char('-')) && i + 2 < n &&
                  isDigit(s.at(i + 2))))) {
                i += 2;
                while (i < n && isDigit(s.at(i)))
                    ++i;
            }
            out->append({Token::Number, s.mid(start, i - start)});
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s.at(i)))
                ++i;
            out->append({Token::Word, s.mid(start, i - start)});
        } else {
            static const QStringList pairs = {
                QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"), QStringLiteral("!="),
                QStringLiteral("!<"), QStringLiteral("!>"), QStringLiteral("||")};
            const QString two = s.mid(i, 2);
            // The two-character operators in pairs stay one token. Any other character, a lone !
            // or | too, is a one-character Punct.
            i += pairs.contains(two) ? 2 : 1;
            out->append({Token::Punct, s.mid(start, i - start)});
        }
    }
    return true;
}

bool significant(const Token& t)
{
    return t.kind != Token::Space && t.kind != Token::Comment;
}

bool isWord(const Token& t, const char* word)
{
    // Keywords match case-insensitively. isPunct compares exactly.
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token& t, const char* p)
{
    return t.kind == Token::Punct && t.text == QLatin1String(p);
}

} // namespace TsqlTokens

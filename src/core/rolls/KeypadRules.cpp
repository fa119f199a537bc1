/*
 * Holds the editing rules of the on-screen keypads. targetOf maps the active field's name to a
 * target, keyText and keyFace give each key's text and face, and apply sends a key press to the
 * target's rule. The rule returns the new text and whether the target's box should get the focus
 * back. Password, roll counter and lot search differ in how they treat blanks, backspace and
 * letters. Only the space character counts as a blank.
 */
#include "core/rolls/KeypadRules.h"

namespace KeypadRules {

Target targetOf(const QString& activeField)
{
    if (activeField == QLatin1String("TXTPW")) {
        return Target::Password;
    }
    if (activeField == QLatin1String("SPROLL_COUNT")) {
        return Target::RollCounter;
    }
    if (activeField == QLatin1String("FIND_LOT")) {
        return Target::LotSearch;
    }
    return Target::None;
}

QString keyText(Pad pad, int index)
{
    if (pad == Pad::Numeric) {
        // Backspace (12) and any index not listed give an empty text, so appending it only leaves
        // the blank trim.
        if (index >= 0 && index <= 9) {
            return QString::number(index);
        }
        switch (index) {
        case 10:
            return QStringLiteral("-");
        case 11:
            return QStringLiteral(".");
        case 13:
            // Key 13 adds a comma and a blank, while its face shows the comma alone.
            return QStringLiteral(", ");
        default:
            return QString();
        }
    }
    // Letter keys 0 to 25 give A to Z; the clear key 26 and anything else give an empty text.
    if (index >= 0 && index < 26) {
        return QString(QChar(u'A' + index));
    }
    return QString();
}

QString keyFace(Pad pad, int index)
{
    // Checked before keyText, which gives backspace an empty text.
    if (pad == Pad::Numeric && index == kBackspaceKey) {
        return QStringLiteral("\u2190");
    }
    if (pad == Pad::Numeric && index == 13) {
        return QStringLiteral(",");
    }
    if (pad == Pad::Letter && index == kClearKey) {
        return QStringLiteral("DELETE");
    }
    return keyText(pad, index);
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only u' ' is stripped: " \tA " becomes "\tA".
    while (begin < end && text.at(begin) == u' ') {
        ++begin;
    }
    while (end > begin && text.at(end - 1) == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString rtrimBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ') {
        --end;
    }
    return text.left(end);
}

namespace {
bool isBackspace(Pad pad, int index)
{
    return pad == Pad::Numeric && index == kBackspaceKey;
}

bool isClear(Pad pad, int index)
{
    return pad == Pad::Letter && index == kClearKey;
}

Edit password(Pad pad, int index, const QString& current)
{
    if (isBackspace(pad, index)) {
        // Trailing blanks go first, then one character: "AB  " becomes "A". Every password key
        // asks for the focus back.
        const QString kept = rtrimBlanks(current);
        return {kept.isEmpty() ? kept : kept.chopped(1), true};
    }
    if (isClear(pad, index)) {
        return {QString(), true};
    }
    // Both ends are trimmed before the key is added: " 1" then key 2 gives "12".
    return {trimBlanks(current) + keyText(pad, index), true};
}

Edit rollCounter(Pad pad, int index, const QString& current)
{
    // The counter takes no letters, and its backspace only tidies blanks.
    if (isClear(pad, index)) {
        // The clear key is on the letter pad, so it is tested before letters are ignored.
        return {QString(), false};
    }
    if (pad == Pad::Letter) {
        return {current, false};
    }
    if (isBackspace(pad, index)) {
        // The counter's backspace removes no character: "12 " becomes "12", and "12" stays "12".
        return {trimBlanks(current), false};
    }
    return {trimBlanks(current) + keyText(pad, index), false};
}

Edit lotSearch(Pad pad, int index, const QString& current)
{
    // Only letter keys ask for the focus back.
    const bool refocus = pad == Pad::Letter;
    if (isBackspace(pad, index)) {
        const QString stripped = rtrimBlanks(current);
        // Trailing blanks alone are removed when there are any; otherwise one character: "AB  "
        // gives "AB", then "A".
        if (stripped.size() != current.size()) {
            return {stripped, refocus};
        }
        return {current.isEmpty() ? current : current.chopped(1), refocus};
    }
    if (isClear(pad, index)) {
        return {QString(), refocus};
    }
    // Lot search appends without trimming: "A " then B gives "A B".
    return {current + keyText(pad, index), refocus};
}
} // namespace

Edit apply(Target target, Pad pad, int index, const QString& current)
{
    switch (target) {
    case Target::Password:
        return password(pad, index, current);
    case Target::RollCounter:
        return rollCounter(pad, index, current);
    case Target::LotSearch:
        return lotSearch(pad, index, current);
    case Target::None:
        break;
    }
    return {current, false};
}

} // namespace KeypadRules

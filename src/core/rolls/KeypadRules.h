#pragma once

#include "core/state/KeypadTarget.h"

#include <QString>

// The on-screen keypads edit one entry, named by the screen's keypad target, never the focused
// control. These are the editing rules for each target.
namespace KeypadRules {

enum class Pad { Numeric, Letter };
using Target = KeypadTarget;

constexpr int kNumericKeys = 14; // BTN_NUM 0..13
constexpr int kLetterKeys = 27;  // BTN_STR 0..26
constexpr int kBackspaceKey = 12;
constexpr int kClearKey = 26;

// "" / "TXTPW" / "SPROLL_COUNT" / "FIND_LOT"; any other name has no target.
Target targetOf(const QString& activeField);

// The text a key produces: digits, "-", ".", "" (backspace), ", " and "A".."Z", "" (clear).
QString keyText(Pad pad, int index);
// The face shown on a key (an arrow for backspace, a comma, DELETE for the clear key).
QString keyFace(Pad pad, int index);

// Blanks only, as the operator's texts are typed: tabs or line breaks are not blanks here.
QString trimBlanks(const QString& text);
QString rtrimBlanks(const QString& text);

struct Edit
{
    QString text;
    // The target's box should get the focus back after the key.
    bool refocus = false;
};

// The new text of the target after a key. A target of None leaves the text as it is.
Edit apply(Target target, Pad pad, int index, const QString& current);

} // namespace KeypadRules

/*
 * Builds an on-screen keypad of ThreeDButtons at twip positions. The letter pad holds 26 keys plus
 * a wide clear key. The numeric pad holds nine digits in calculator order, a fourth column of
 * keys, a tall backspace and one more key. makeKey names each key BTN_NUM_n or BTN_STR_n, takes
 * its face from KeypadRules and stores it at its index in m_num or m_str. It forwards each click
 * as keyPressed(pad, index), and no key takes the focus.
 */
#include "screens/rolls/Keypad.h"

#include "platform/ThreeDButton.h"
#include "platform/Twips.h"

namespace {
constexpr int kKeyWidth = 840;
constexpr int kKeyHeight = 795;
constexpr int kPitch = 945;
constexpr int kRowTops[] = {90, 990, 1890};
const QColor kKeyColor(0xD9, 0xD9, 0xE6);
} // namespace

Keypad::Keypad(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture4"));
    // makeKey stores keys by index without a check. These sizes must therefore exceed every index
    // used, including kClearKey and kBackspaceKey.
    m_num.resize(KeypadRules::kNumericKeys);
    m_str.resize(KeypadRules::kLetterKeys);

    using KeypadRules::Pad;
    // Letters in three rows of ten from the left edge; the clear key fills the rest of row 3.
    for (int i = 0; i < 26; ++i) {
        // For example, letter 13 goes in row 13 / 10 = 1 (top 990) at left 90 + 945 × 3 = 2925.
        makeKey(Pad::Letter, i, 90 + kPitch * (i % 10), kRowTops[i / 10], kKeyWidth, kKeyHeight);
    }
    makeKey(Pad::Letter, KeypadRules::kClearKey, 5760, kRowTops[2], 3675, kKeyHeight);

    // Calculator order: 7 8 9 / 4 5 6 / 1 2 3, then "-", "." and "0" in a fourth column.
    const int digitLefts[] = {11385, 12330, 13275};
    for (int d = 1; d <= 9; ++d) {
        // d = 7 gives row 2 - 6 / 3 = 0, the top row, at left 11385. d = 2 gives row 2 at left
        // 12330.
        const int row = 2 - (d - 1) / 3;
        makeKey(Pad::Numeric, d, digitLefts[(d - 1) % 3], kRowTops[row], kKeyWidth, kKeyHeight);
    }
    makeKey(Pad::Numeric, 10, 14220, kRowTops[0], kKeyWidth, kKeyHeight);
    makeKey(Pad::Numeric, 11, 14220, kRowTops[1], kKeyWidth, kKeyHeight);
    makeKey(Pad::Numeric, 0, 14220, kRowTops[2], kKeyWidth, kKeyHeight);
    // The backspace runs from top 90 down to 1815, covering the first two rows of the numeric pad.
    makeKey(Pad::Numeric, KeypadRules::kBackspaceKey, 10440, kRowTops[0], kKeyWidth, 1725);
    makeKey(Pad::Numeric, 13, 10440, kRowTops[2], kKeyWidth, kKeyHeight);
}

ThreeDButton* Keypad::makeKey(KeypadRules::Pad pad, int index, int left, int top, int width, int height)
{
    const bool numeric = pad == KeypadRules::Pad::Numeric;
    const QString name = QStringLiteral("%1_%2")
                             .arg(numeric ? QStringLiteral("BTN_NUM") : QStringLiteral("BTN_STR"))
                             .arg(index);
    auto* key = new ThreeDButton(this, name, KeypadRules::keyFace(pad, index));
    key->setBackColor(kKeyColor);
    key->setFocusPolicy(Qt::NoFocus);
    Twips::place(key, left, top, width, height);
    // The letter pad's clear key is the only key with the smaller 14-point face. Every other key
    // uses 18.
    Twips::setFontPoints(key, index == KeypadRules::kClearKey && !numeric ? 14 : 18);
    connect(key, &ThreeDButton::clicked, this, [this, pad, index] { emit keyPressed(pad, index); });
    (numeric ? m_num : m_str)[index] = key;
    return key;
}

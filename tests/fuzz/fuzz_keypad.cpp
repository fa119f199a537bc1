// The on-screen keypads pressed in any order, on any target, with any starting text and with
// key indexes outside the pads: no crash, and each key changes the text only as its target allows.
//
// Input: byte 0 picks the target, byte 1 the length of the starting text that follows (UTF-8),
// then one byte per key: bit 7 the pad, the rest the index (0..127, most of them no key at all).
#include "FuzzCheck.h"
#include "core/rolls/KeypadRules.h"

using namespace KeypadRules;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const Target target = static_cast<Target>(data[0] % 4);
    const size_t startLength = std::min<size_t>(data[1], size - 2);
    QString text = fuzzText(data + 2, startLength);
    for (size_t at = 2 + startLength; at < size; ++at) {
        const Pad pad = (data[at] & 0x80) != 0 ? Pad::Letter : Pad::Numeric;
        const int index = int(data[at] & 0x7f) - 8; // a few negative indexes as well
        const QString key = keyText(pad, index);
        FUZZ_CHECK(key.size() <= 2);
        (void)keyFace(pad, index);
        const bool backspace = pad == Pad::Numeric && index == kBackspaceKey;
        const bool clear = pad == Pad::Letter && index == kClearKey;

        const Edit e = apply(target, pad, index, text);
        switch (target) {
        case Target::None:
            FUZZ_CHECK(e.text == text && !e.refocus);
            break;
        case Target::Password:
            FUZZ_CHECK(e.refocus);
            FUZZ_CHECK(e.text.size() <= text.size() + key.size());
            break;
        case Target::RollCounter:
            FUZZ_CHECK(!e.refocus);
            if (pad == Pad::Letter && !clear)
                FUZZ_CHECK(e.text == text);
            FUZZ_CHECK(e.text.size() <= text.size() + key.size());
            break;
        case Target::LotSearch:
            FUZZ_CHECK(e.refocus == (pad == Pad::Letter));
            if (!backspace && !clear)
                FUZZ_CHECK(e.text == text + key);
            if (backspace)
                FUZZ_CHECK(e.text.size() < text.size() || text.isEmpty());
            break;
        }
        if (clear && target != Target::None)
            FUZZ_CHECK(e.text.isEmpty());
        text = e.text;
    }
    return 0;
}

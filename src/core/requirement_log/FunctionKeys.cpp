#include "FunctionKeys.h"

#include <array>

namespace FunctionKeys {

namespace {

struct Entry
{
    int key;
    bool shift; // the entry answers only with Shift held (else only without)
    const char* text;
};

// One entry per operation, in the operation set's numbering.
constexpr std::array<Entry, kOperationCount> kTable{{
    {Qt::Key_F2, false, "F2"},           // Query
    {Qt::Key_F2, true, "Shift+F2"},      // Find
    {Qt::Key_F11, true, "Shift+F11"},    // Top
    {Qt::Key_F11, false, "F11"},         // Previous
    {Qt::Key_F12, false, "F12"},         // Next
    {Qt::Key_F12, true, "Shift+F12"},    // Bottom
    {Qt::Key_F3, false, "F3"},           // Insert
    {Qt::Key_F4, false, "F4"},           // Save
    {Qt::Key_F7, false, "F7"},           // Delete
    {Qt::Key_F10, false, "F10, Ctrl+P"}, // Print
    {Qt::Key_X, false, "Alt+X"},         // Exit (with Alt)
}};

bool considered(int key)
{
    return (key >= Qt::Key_F1 && key <= Qt::Key_F8) || (key >= Qt::Key_F10 && key <= Qt::Key_F12);
}

} // namespace

std::optional<Operation> operationFor(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    if (key == Qt::Key_P && modifiers == Qt::ControlModifier) {
        key = Qt::Key_F10;
        modifiers = Qt::NoModifier;
    }
    if (key == Qt::Key_X && modifiers == Qt::AltModifier) {
        return Operation::Exit;
    }
    const bool shift = modifiers == Qt::ShiftModifier;
    if (!considered(key) || (modifiers != Qt::NoModifier && !shift)) {
        return std::nullopt;
    }
    for (int i = 0; i < kOperationCount; ++i) {
        if (kTable[i].key == key && kTable[i].shift == shift) {
            return Operation(i);
        }
    }
    return std::nullopt;
}

QString keyText(Operation operation)
{
    return QString::fromLatin1(kTable[int(operation)].text);
}

} // namespace FunctionKeys

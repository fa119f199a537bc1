#pragma once

#include <QString>
#include <Qt>
#include <optional>

// The keys of the screen operations. Only F1-F8 and F10-F12, Shift with F2, F11 or F12, Ctrl+P
// (taken as F10) and Alt+X are considered; F9 stays with the lookup fields.
namespace FunctionKeys {

// Numbered as the operation set is.
enum class Operation { Query, Find, Top, Previous, Next, Bottom, Insert, Save, Delete, Print, Exit };
constexpr int kOperationCount = 11;

// The operation a key-down reaches; nullopt for any other key or modifier.
std::optional<Operation> operationFor(int key, Qt::KeyboardModifiers modifiers);

// How the screen shows an operation's key: "F2", "Shift+F11", "F10, Ctrl+P", "Alt+X".
QString keyText(Operation operation);

} // namespace FunctionKeys

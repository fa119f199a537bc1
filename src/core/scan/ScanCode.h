#pragma once

#include <QString>
#include <optional>

// What a scanner read, before it is looked up anywhere: the framing the scanner was set to send
// taken off, and only what a Code 128 label can carry let through. The code itself never goes
// into a statement; it is only compared with the rows of lists the panels already read.
namespace ScanCode {

// Longer than any machine, lot, worker or roll number the terminal knows.
constexpr int kMaxLength = 40;
// How much of a read a message quotes.
constexpr int kShownLength = 30;

// The code inside the scanner's prefix and suffix; nullopt when a configured one is missing.
std::optional<QString> unframe(const QString& read, const QString& prefix, const QString& suffix);

// The code without blanks around it; nullopt when it is empty, longer than kMaxLength or holds
// a character outside printable ASCII (a control character, a Korean letter).
std::optional<QString> clean(const QString& code);

// The read as a message may quote it: at most kShownLength characters, anything but printable
// ASCII and the angle brackets a message box would take for markup shown as '?'.
QString shown(const QString& read);

} // namespace ScanCode

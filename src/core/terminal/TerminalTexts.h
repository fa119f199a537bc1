#pragma once

#include <QString>

// Messages of the terminal itself, kept together for review.
namespace TerminalTexts {

// Title of every run-time error message of the main screen.
inline const QString kDataTitle = QStringLiteral("자료 관리");

// A server time that does not read as a date: the caller shows it as a run-time error.
inline const QString kBadServerTime =
    QStringLiteral("서버 시각을 읽을 수 없습니다.\r\n\r\nServer time \"%1\" is not a date.");

} // namespace TerminalTexts

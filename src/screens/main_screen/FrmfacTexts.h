#pragma once

#include <QString>

// Captions and messages of the main screen, kept together for review.
namespace FrmfacTexts {

inline const QString kWindowTitle = QStringLiteral("knitterm");
// Title of every run-time error message of the screen.
inline const QString kDataTitle = QStringLiteral("자료 관리");

inline const QString kDeptFace = QStringLiteral("생산 %1반\n(%1 TEAM)");
inline const QString kDatePlaceholder = QStringLiteral("---- / -- / --");
inline const QString kShiftPlaceholder = QStringLiteral("(-)");

inline const QString kPasswordPromptEng = QStringLiteral("Please enter password.");
inline const QString kPasswordPromptKor = QStringLiteral("비밀번호를 입력하십시오.");
inline const QString kExitFace = QStringLiteral("종 료\nEXIT");

// A server time that does not read as a date: the caller shows it as a run-time error.
inline const QString kBadServerTime =
    QStringLiteral("서버 시각을 읽을 수 없습니다.\r\n\r\nServer time \"%1\" is not a date.");

} // namespace FrmfacTexts

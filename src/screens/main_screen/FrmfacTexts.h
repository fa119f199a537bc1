#pragma once

#include <QString>

// Captions and messages of the main screen, kept together for review.
namespace FrmfacTexts {

inline const QString kWindowTitle = QStringLiteral("knitterm");
inline const QString kDeptFace = QStringLiteral("생산 %1반\n(%1 TEAM)");
inline const QString kDatePlaceholder = QStringLiteral("---- / -- / --");
inline const QString kShiftPlaceholder = QStringLiteral("(-)");

inline const QString kPasswordPromptEng = QStringLiteral("Please enter password.");
inline const QString kPasswordPromptKor = QStringLiteral("비밀번호를 입력하십시오.");
inline const QString kExitFace = QStringLiteral("종 료\nEXIT");

} // namespace FrmfacTexts

#pragma once

#include <QString>

// Operator texts of the worker panel, verbatim (trailing blanks are part of them).
namespace WorkerTexts {

inline const QString kCrLf2 = QStringLiteral("\r\n") + QStringLiteral("\r\n");
// Title of the too-many message.
inline const QString kServerErrorTitle = QStringLiteral("Server Error");
inline const QString kTooMany =
    QStringLiteral("등록된 작업자가 너무 많습니다.  관리자에게 문의 하십시오.     ") + kCrLf2 +
    QStringLiteral("Too many registered workers, please contact the administrator     ");

inline const QString kHeadKor = QStringLiteral("작업자 선택");
inline const QString kHeadEng = QStringLiteral("(Choose WORKER)");
// Team button i.
inline const QString kTeamFace = QStringLiteral("생산 %1반\n(%1 TEAM)");
inline const QString kPreviousPage = QStringLiteral("◀");
inline const QString kNextPage = QStringLiteral("▶");
inline const QString kFirstPage = QStringLiteral("1/2");
inline const QString kSecondPage = QStringLiteral("2/2");
inline const QString kClose = QStringLiteral("닫 기\nCLOSE");

} // namespace WorkerTexts

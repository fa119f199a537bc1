/*
 * Holds the fixed captions of the report viewer's buttons and of the shift report page. Each
 * heading is a Korean text and its English counterpart kept as separate constants, so callers can
 * stack or join them. The button faces carry both languages in one string split by a newline, so
 * each face shows two lines.
 */
#pragma once

#include <QString>

// Texts of the report viewer and the shift report, verbatim.
namespace ReportTexts {

inline const QString kPrint = QStringLiteral("인 쇄\nPRINT");
inline const QString kSavePdf = QStringLiteral("PDF 저장\nSAVE PDF");
inline const QString kClose = QStringLiteral("닫 기\nCLOSE");

inline const QString kTitleKor = QStringLiteral("생산 보고서");
inline const QString kTitleEng = QStringLiteral("(Shift Production Report)");
inline const QString kJobDateKor = QStringLiteral("생산일");
inline const QString kJobDateEng = QStringLiteral("(Knit Date)");
inline const QString kMachinesKor = QStringLiteral("호기별");
inline const QString kMachinesEng = QStringLiteral("(By Machine)");
inline const QString kMachineKor = QStringLiteral("호기");
inline const QString kMachineEng = QStringLiteral("(Machine)");
inline const QString kRollsKor = QStringLiteral("절");
inline const QString kRollsEng = QStringLiteral("(Roll)");
inline const QString kKgKor = QStringLiteral("중량 (Kg)");
inline const QString kKgEng = QStringLiteral("(Weight (Kg))");
inline const QString kListKor = QStringLiteral("생산내역");
inline const QString kListEng = QStringLiteral("(Rolls)");
// The two blanks are part of the caption; ShiftReportPage's escaping keeps them from collapsing
// into one in HTML.
inline const QString kTotalKor = QStringLiteral("소  계");
inline const QString kTotalEng = QStringLiteral("(Total)");
inline const QString kNoRolls = QStringLiteral("생산내역이 없습니다. (No rolls)");

} // namespace ReportTexts

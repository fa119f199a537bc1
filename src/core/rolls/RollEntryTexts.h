/*
 * Caption strings for the roll-entry panel: each field has a Korean and an English part, and the
 * four button faces put the Korean word above the English one on two lines. Blanks inside the
 * Korean captions are part of the text; trimming or collapsing them changes what the panel shows.
 */
#pragma once

#include <QString>

// Captions of the roll-entry panel, kept together for review.
namespace RollEntryTexts {

inline const QString kSnameKor = QStringLiteral("원 단 명");
inline const QString kSnameEng = QStringLiteral("(TEXTURE NAME)");
inline const QString kMakeDateKor = QStringLiteral("생 산 일");
inline const QString kMakeDateEng = QStringLiteral("(KNIT DATE)");
inline const QString kWorkerKor = QStringLiteral("작 업 자");
inline const QString kWorkerEng = QStringLiteral("(WORKER)");
inline const QString kRpm = QStringLiteral("R.P.M");
inline const QString kRollNoKor = QStringLiteral("단  번");
inline const QString kRollNoEng = QStringLiteral("(ROLL NO)");
inline const QString kIptKor = QStringLiteral("검 단 실");
inline const QString kIptEng = QStringLiteral("(INSPECT ROOM)");
// %1 is a QString::arg placeholder, and the number put in it comes before 검단실.
inline const QString kIptOption = QStringLiteral("%1검단실");
inline const QString kLot = QStringLiteral("LOT NO");
inline const QString kRollCountKor = QStringLiteral("절 카운트");
inline const QString kRollCountEng = QStringLiteral("(ROLL COUNT)");
// The run of blanks spreads the two syllables across the caption's width.
inline const QString kWeightKor = QStringLiteral("중      량");
inline const QString kWeightEng = QStringLiteral("(ROLL WEIGHT)");
inline const QString kWeightDesign = QStringLiteral("0.0");

inline const QString kSave = QStringLiteral("저 장\nSAVE");
inline const QString kCancel = QStringLiteral("취 소\nCANCEL");
inline const QString kModify = QStringLiteral("수 정\nMODIFICATION");
inline const QString kDelete = QStringLiteral("삭 제\nDELETE");

} // namespace RollEntryTexts

#pragma once

#include <QString>

// Operator texts of the label reprint and the shift report, verbatim.
namespace ReprintReportTexts {

inline const QString kCrLf2 = QStringLiteral("\r\n") + QStringLiteral("\r\n");

// Faces of the two buttons in the strip right of the panels' controls.
inline const QString kReprintFace = QStringLiteral("재발행\nRE-\nPRINT");
inline const QString kReportFace = QStringLiteral("보고서\nRE-\nPORT");

inline const QString kReprintTitle = QStringLiteral("Reprint");
inline const QString kReprintQuestion = QStringLiteral("이 롤의 라벨을 다시 인쇄하시겠습니까?     ") +
                                        kCrLf2 +
                                        QStringLiteral("Do you want to print this roll's label again?     ");
inline const QString kReprintFailed = QStringLiteral("라벨을 다시 인쇄하지 못했습니다.     ") + kCrLf2 +
                                      QStringLiteral("The label was not printed again.     ") + kCrLf2;
inline const QString kReprintNotRecorded =
    QStringLiteral("라벨은 다시 인쇄되었으나 기록하지 못했습니다.     ") + kCrLf2 +
    QStringLiteral("The label was printed again, but the reprint was not recorded.     ") + kCrLf2;

} // namespace ReprintReportTexts

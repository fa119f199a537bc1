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

// The roll was deleted (at another terminal) since the list was read: nothing is printed.
inline const QString kReprintGone =
    QStringLiteral("이 롤은 더 이상 저장되어 있지 않습니다. 라벨을 인쇄하지 않았습니다.     ") + kCrLf2 +
    QStringLiteral("This roll is no longer stored. No label was printed.     ");

// The production list could not be read: a report of it would say "no rolls".
inline const QString kReportTitle = QStringLiteral("Report");
inline const QString kReportListUnread =
    QStringLiteral("생산 목록을 읽지 못하여 보고서를 만들 수 없습니다.     ") + kCrLf2 +
    QStringLiteral("The production list could not be read, so there is no report.     ");

} // namespace ReprintReportTexts

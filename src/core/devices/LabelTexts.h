/*
 * Label and report printer messages, built as constants with Korean first and English after an
 * empty line. notPrinted appends the failure reason after the roll-is-saved notice.
 */
#pragma once

#include <QString>

// Messages about the label printer, kept together for review.
namespace LabelTexts {

// The roll is already saved: said plainly, so nobody saves it a second time.
inline const QString kNoPrinter = QStringLiteral("설치된 프린터가 없습니다.") + QStringLiteral("\r\n") +
                                  QStringLiteral("프린터를 설치한 후 시도해주십시오.") +
                                  QStringLiteral("\r\n") + QStringLiteral("\r\n") +
                                  QStringLiteral("롤은 저장되었습니다.") + QStringLiteral("\r\n") +
                                  QStringLiteral("\r\n") + QStringLiteral("The roll is saved.");

// Title used with notPrinted.
inline const QString kNotPrintedTitle = QStringLiteral("Error");
inline QString notPrinted(const QString& reason)
{
    // The reason comes last, after an empty line, following both language halves.
    return QStringLiteral("라벨을 인쇄하지 못했습니다. 롤은 저장되었습니다.") + QStringLiteral("\r\n") +
           QStringLiteral("\r\n") + QStringLiteral("The label was not printed. The roll is saved.") +
           QStringLiteral("\r\n") + QStringLiteral("\r\n") + reason;
}

// The shift report's outcomes.
inline const QString kReportTitle = QStringLiteral("Report");
// This ends with an empty line because reportSaved appends the PDF path after it.
inline const QString kReportSaved = QStringLiteral("보고서를 저장하였습니다.     ") +
                                    QStringLiteral("\r\n\r\n") + QStringLiteral("The report is saved.     ") +
                                    QStringLiteral("\r\n\r\n");
// Unlike kNoPrinter, this says nothing about a roll, since none is being saved.
inline const QString kReportNoPrinter =
    QStringLiteral("설치된 프린터가 없습니다.") + QStringLiteral("\r\n") +
    QStringLiteral("프린터를 설치한 후 시도해주십시오.") + QStringLiteral("\r\n") + QStringLiteral("\r\n") +
    QStringLiteral("No printer is installed. Install one, then try again.");
// This also ends with an empty line; reportNotPrinted appends the failure's own text.
inline const QString kReportNotPrinted =
    QStringLiteral("보고서를 인쇄하지 못했습니다.     ") + QStringLiteral("\r\n\r\n") +
    QStringLiteral("The report was not printed.     ") + QStringLiteral("\r\n\r\n");

} // namespace LabelTexts

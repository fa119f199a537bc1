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

} // namespace LabelTexts

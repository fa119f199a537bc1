#pragma once

#include <QString>

// Texts the requirement log's rules put into the grid or into an error, kept together for review.
namespace RequirementTexts {

inline const QString kLineTotal = QStringLiteral("계");
inline const QString kStyleTotal = QStringLiteral("소계");
inline const QString kCustomerTotal = QStringLiteral("합계");

// Run-time errors of the fill, shown as the screen's standard error message.
inline const QString kNotAQuantity = QStringLiteral("수량이 숫자가 아닙니다: %1");
inline const QString kOrderSumTooLarge = QStringLiteral("오더량 합계가 너무 큽니다: %1");
// A memo line whose step is not a number cannot be written: it fails like a refused statement.
inline const QString kStepNotANumber = QStringLiteral("차수가 숫자가 아닙니다: %1");

} // namespace RequirementTexts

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

// What the requirement log tells its user.
// Title of the standard run-time error message.
inline const QString kDataTitle = QStringLiteral("자료 관리");

inline const QString kServerError =
    QStringLiteral("서버와의 연결이 원활하지 않습니다.  관리자에게 문의 하십시오.     ");
inline const QString kServerErrorTitle = QStringLiteral("서버 오류");

inline const QString kSaveFailed =
    QStringLiteral("저장중 에러가 발생하여저장하지 못했습니다. 다시 저장하여 주십시오.");
inline const QString kSaveFailedTitle = QStringLiteral("저장실패");
inline const QString kSaved = QStringLiteral("자료를 저장하였습니다.");
inline const QString kSavedTitle = QStringLiteral("저장완료");

} // namespace RequirementTexts

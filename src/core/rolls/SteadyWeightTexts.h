#pragma once

#include <QString>

// Operator texts of the steady-weight setting ([Scale] SteadyOnly).
namespace SteadyWeightTexts {

// Beside a weight the scale has not marked stable.
inline const QString kUnsteadyMark = QStringLiteral("~ 불안정 UNSTEADY");

// The save refused until a stable reading arrives.
inline const QString kUnsteadyWeight =
    QStringLiteral("저울의 중량이 안정되지 않았습니다. 중량이 멈춘 뒤 다시 저장하여 주십시오.") +
    QStringLiteral("\r\n\r\n") +
    QStringLiteral("The scale has not reported a steady weight. Wait until it settles, then save again.");

} // namespace SteadyWeightTexts

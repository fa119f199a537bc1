#pragma once

#include "core/state/BilingualText.h"

#include <QString>

// What the operator is told of a scan that was not taken: what was read (%1) and why, Korean
// then English.
namespace ScanTexts {

inline const QString kTitle = QStringLiteral("Scan");

inline const QString kNotHere =
    bilingualText(QStringLiteral("스캔 %1: 이 화면에서는 바코드를 받지 않습니다."),
                  QStringLiteral("Scanned %1: this screen takes no scan."));
inline const QString kUnreadable =
    bilingualText(QStringLiteral("스캔 %1: 이 단말기가 읽는 코드가 아닙니다 (길이 또는 문자)."),
                  QStringLiteral("Scanned %1: not a code this terminal reads (length or characters)."));
inline const QString kNoMachine =
    bilingualText(QStringLiteral("스캔 %1: 사용 중인 기계에 이 코드가 없습니다."),
                  QStringLiteral("Scanned %1: no machine in use has this code."));
// %2: the team whose workers were looked at.
inline const QString kNoLotOrWorker =
    bilingualText(QStringLiteral("스캔 %1: 이 오더의 LOT도 %2 팀의 작업자도 아닙니다."),
                  QStringLiteral("Scanned %1: neither a lot of this order nor a worker of team %2."));
inline const QString kSeveralLots = bilingualText(
    QStringLiteral("스캔 %1: 이 LOT는 PASS_COM이 여러 개입니다. LOT 화면에서 선택하십시오."),
    QStringLiteral("Scanned %1: this lot comes with several PASS_COM; choose it on the lot panel."));
inline const QString kNotListed =
    bilingualText(QStringLiteral("스캔 %1: 이 생산 목록에 없는 롤 번호입니다."),
                  QStringLiteral("Scanned %1: no roll of this list has this number."));

} // namespace ScanTexts

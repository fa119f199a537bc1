/*
 * Builds an OrderEntry from one work-order row. It trims each field it uses, composes the make
 * date and the worker line, takes the fabric name and its font size from BoardRules, and ends with
 * the operator's confirmation question.
 */
#include "core/board/OrderEntry.h"

#include "core/board/BoardRules.h"
#include "core/state/WorkOrder.h"

OrderEntry OrderEntry::fromOrder(const WorkOrder& order, const QString& jobDate, const QString& jobDateShown,
                                 const QString& shiftLabel)
{
    const QString crlf = QStringLiteral("\r\n");
    OrderEntry e;
    const QString name = order.name.trimmed();
    // Only a company code that is exactly "0002" after trimming counts as the own company.
    e.ownCompany = order.comCode.trimmed() == QStringLiteral("0002");
    e.makeDate = jobDateShown.trimmed() + QStringLiteral(" ") + shiftLabel.trimmed();
    const QString worker = order.workerName.trimmed();
    e.worker = worker.isEmpty()
                   ? QString()
                   : worker + crlf + QStringLiteral("(") + order.workerCode.trimmed() + QStringLiteral(")");
    e.fabricName = BoardRules::fabricNameWithBalance(name, order.balanceText.trimmed());
    // The font size follows the length of the composed name, balance text included.
    e.fabricNamePoints = BoardRules::fabricNameFontSize(int(e.fabricName.size()));
    e.rpm = order.rpm.trimmed();
    e.lotNo = order.lotNo.trimmed();
    e.smallLotFont = e.lotNo.size() > 22;
    e.passCom = order.passCom.trimmed();
    e.rollCount = order.unitCount.trimmed();
    e.chimSu = order.chimSu;
    // This goes negative when more was made than ordered; orderKg 500 and madeKg 520 give -20.
    e.shortfall = order.orderKg - order.madeKg;
    // The question uses jobDate, the statement form, and the worker name without its code.
    e.question = QStringLiteral("선택하신 작지정보는 ") + crlf + QStringLiteral("작지정보 : ") +
                 jobDate.trimmed() + QStringLiteral(" ") + shiftLabel.trimmed() + crlf +
                 QStringLiteral("원단명 : ") + name + crlf + QStringLiteral("작업자 : ") + worker +
                 QStringLiteral(" 입니다. ") + crlf + QStringLiteral("미달량 : ") +
                 BoardRules::plainNumber(e.shortfall) + crlf +
                 QStringLiteral("이작지정보로 작업하시겠습니까?");
    return e;
}

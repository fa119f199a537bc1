#include "core/board/OrderEntry.h"

#include "core/board/BoardRules.h"
#include "core/state/OrderRecord.h"

OrderEntry OrderEntry::fromOrder(const OrderRecord& orders, int row, const QString& jobDate,
                                 const QString& jobDateShown, const QString& shiftLabel)
{
    auto cell = [&orders, row](int column) { return orders.text(column, row); };
    const QString crlf = QStringLiteral("\r\n");
    OrderEntry e;
    const QString name = cell(2).trimmed();
    e.ownCompany = cell(9).trimmed() == QStringLiteral("0002");
    e.makeDate = jobDateShown.trimmed() + QStringLiteral(" ") + shiftLabel.trimmed();
    const QString worker = cell(28).trimmed();
    e.worker = worker.isEmpty()
                   ? QString()
                   : worker + crlf + QStringLiteral("(") + cell(26).trimmed() + QStringLiteral(")");
    e.fabricName = BoardRules::fabricNameWithBalance(name, cell(33).trimmed());
    e.fabricNamePoints = BoardRules::fabricNameFontSize(int(e.fabricName.size()));
    e.rpm = cell(17).trimmed();
    e.lotNo = cell(4).trimmed();
    e.smallLotFont = e.lotNo.size() > 22;
    e.passCom = cell(38).trimmed();
    e.rollCount = cell(19).trimmed();
    e.chimSu = cell(15);
    e.shortfall = BoardRules::numberOf(cell(3)) - BoardRules::numberOf(cell(5));
    e.question = QStringLiteral("선택하신 작지정보는 ") + crlf + QStringLiteral("작지정보 : ") +
                 jobDate.trimmed() + QStringLiteral(" ") + shiftLabel.trimmed() + crlf +
                 QStringLiteral("원단명 : ") + name + crlf + QStringLiteral("작업자 : ") + worker +
                 QStringLiteral(" 입니다. ") + crlf + QStringLiteral("미달량 : ") +
                 BoardRules::plainNumber(e.shortfall) + crlf +
                 QStringLiteral("이작지정보로 작업하시겠습니까?");
    return e;
}

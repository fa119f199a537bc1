/*
 * Turns a listed roll and the operator's corrections into SQL text for the roll row and its work
 * order, or for deleting the roll, and wraps each in a WritePlan with its row-count rule. rollKey
 * and entryView read the trimmed values of the ShiftRoll. rollStatement and orderStatement share
 * the IPT, lot and PASS_COM pieces, and modifyPlan fails if either of them cannot be built.
 * Numeric columns pass through SqlLiteral::number, so a value that is not a number yields nullopt
 * instead of a statement.
 */
#include "RollCorrection.h"

#include "RollSave.h"
#include "db/SqlLiteral.h"

#include <QStringList>

namespace RollCorrection {

namespace {
const QString CRLF = QStringLiteral("\r\n");

QString quotedValue(const QString& value)
{
    return SqlLiteral::quoted(value.trimmed());
}

QString iptPiece(int optionIndex)
{
    // An Entry iptIndex of 0 or -1 falls through RollSave::iptCode to "04".
    return QStringLiteral(" IPT_CODE = '") + RollSave::iptCode(optionIndex) + QStringLiteral("', ");
}
} // namespace

RollKey rollKey(const ShiftRoll& roll)
{
    return {roll.jobDate.trimmed(), roll.machCode.trimmed(), roll.ordSerl.trimmed(), roll.dayGubun.trimmed()};
}

EntryView entryView(const ShiftRoll& roll)
{
    EntryView v;
    v.fabricName = roll.fabricName.trimmed();
    v.makeDate = roll.jobDate.trimmed() + QLatin1Char(' ') + roll.shiftName.trimmed();
    v.worker = roll.workerName.trimmed();
    v.rpm = roll.rpm.text.trimmed();
    v.lotNo = roll.lotNo.trimmed();
    v.passCom = roll.passCom.trimmed();
    v.rollCount = roll.thisCount.text.trimmed();
    v.rollNo = roll.rollNo.trimmed();
    v.weight = roll.weight.text.trimmed();
    const QString ipt = roll.iptCode.trimmed();
    // Starting at 4 means an empty or unknown IPT_CODE, as well as "04" itself, selects the fourth
    // option.
    v.iptIndex = 4;
    for (int i = 1; i <= 3; ++i) {
        // Comparing with RollSave::iptCode keeps the codes the same as those the save writes.
        if (ipt == RollSave::iptCode(i)) {
            v.iptIndex = i;
        }
    }
    return v;
}

std::optional<QString> rollStatement(const ShiftRoll& roll, const Entry& entry)
{
    // THIS_COUNT is written unquoted, so only a count that SqlLiteral::number accepts is used.
    const auto count = SqlLiteral::number(entry.rollCount);
    if (!count) {
        return std::nullopt;
    }
    const RollKey key = rollKey(roll);
    // The pieces are joined with no separator, so each piece carries its own CRLF. In this
    // statement ORD_SERL is compared as quoted text.
    return QStringList{
        QStringLiteral(" UPDATE MK_DAYMAKE SET ") + CRLF,
        iptPiece(entry.iptIndex) + CRLF,
        QStringLiteral(" LOT_NO = '") + SqlLiteral::quoted(entry.lotNo.trimmed()) + QStringLiteral("', ") +
            CRLF,
        QStringLiteral(" PASS_COM = '") + SqlLiteral::quoted(entry.passCom.trimmed()) +
            QStringLiteral("', ") + CRLF,
        QStringLiteral(" THIS_COUNT = ") + *count + QStringLiteral(", ") + CRLF,
        QStringLiteral(" INS_SCODE = '") + quotedValue(roll.workerCode) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" WHERE ROLL_NUM = '") + quotedValue(roll.rollNo) +
            QStringLiteral("' AND JOB_DATE = '") + SqlLiteral::quoted(key.JOB_DATE) +
            QStringLiteral("' AND MACH_CODE = '") + SqlLiteral::quoted(key.MACH_CODE) +
            QStringLiteral("' AND DAY_GUBUN = '") + SqlLiteral::quoted(key.DAY_GUBUN) +
            QStringLiteral("' AND ORD_SERL = '") + SqlLiteral::quoted(key.ORD_SERL) + QStringLiteral("'") +
            CRLF,
    }
        .join(QString());
}

std::optional<QString> orderStatement(const ShiftRoll& roll, const Entry& entry)
{
    // WS_SERL and NAME_NO are compared unquoted, which is why both must pass the number check.
    const auto wsSerl = SqlLiteral::number(roll.wsSerl);
    const auto nameNo = SqlLiteral::number(roll.nameNo);
    if (!wsSerl || !nameNo) {
        return std::nullopt;
    }
    return QStringList{
        QStringLiteral(" UPDATE MK_ROLL_ORDER SET ") + CRLF,
        iptPiece(entry.iptIndex) + CRLF,
        QStringLiteral(" LOT_NO = '") + SqlLiteral::quoted(entry.lotNo.trimmed()) + QStringLiteral("', ") +
            CRLF,
        QStringLiteral(" PASS_COM = '") + SqlLiteral::quoted(entry.passCom.trimmed()) +
            QStringLiteral("', ") + CRLF,
        QStringLiteral(" WORK_ID = '") + quotedValue(roll.workerCode) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" WHERE MACH_CODE = '") + quotedValue(roll.machCode) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" AND PO_NO = '") + quotedValue(roll.poNo) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" AND COM_CODE = '") + quotedValue(roll.comCode) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" AND WS_SERL = ") + *wsSerl + QStringLiteral(" ") + CRLF,
        QStringLiteral(" AND NAME_NO = ") + *nameNo + QStringLiteral(" ") + CRLF,
        QStringLiteral(" AND SMP_NO = '") + quotedValue(roll.smpNo) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" AND BODY_GUBUN = '") + quotedValue(roll.bodyGubun) + QStringLiteral("' ") + CRLF,
    }
        .join(QString());
}

std::optional<WritePlan> modifyPlan(const ShiftRoll& roll, const Entry& entry)
{
    const auto rollSql = rollStatement(roll, entry);
    const auto orderSql = orderStatement(roll, entry);
    if (!rollSql || !orderSql) {
        return std::nullopt;
    }
    // The roll's write carries 1, 1 and the order's write carries 0, -1: the roll must match
    // exactly one row, while the order may match none or several.
    return WritePlan{{PlannedWrite{*rollSql, 1, 1}, PlannedWrite{*orderSql, 0, -1}}};
}

std::optional<QString> deleteStatement(const ShiftRoll& roll)
{
    const RollKey key = rollKey(roll);
    // Unlike the update, the delete puts ORD_SERL in unquoted, so it must be a number.
    const auto ordSerl = SqlLiteral::number(key.ORD_SERL);
    if (!ordSerl) {
        return std::nullopt;
    }
    // The row is also matched on listedLot, the lot as the list query read it, so a roll whose lot
    // has changed since the list was read matches no row.
    return QStringList{
        QStringLiteral(" DELETE FROM MK_DAYMAKE ") + CRLF,
        QStringLiteral(" WHERE ROLL_NUM = '") + quotedValue(roll.rollNo) +
            QStringLiteral("' AND JOB_DATE = '") + SqlLiteral::quoted(key.JOB_DATE) +
            QStringLiteral("' AND MACH_CODE = '") + SqlLiteral::quoted(key.MACH_CODE),
        QStringLiteral("' AND DAY_GUBUN = '") + SqlLiteral::quoted(key.DAY_GUBUN) +
            QStringLiteral("' AND ORD_SERL = ") + *ordSerl,
        QStringLiteral(" AND LOT_NO = '") + quotedValue(roll.listedLot) + QStringLiteral("'") + CRLF,
    }
        .join(QString());
}

std::optional<WritePlan> deletePlan(const ShiftRoll& roll)
{
    const auto sql = deleteStatement(roll);
    if (!sql) {
        return std::nullopt;
    }
    // Exactly one row must be removed: no more and no fewer.
    return WritePlan{{PlannedWrite{*sql, 1, 1}}};
}

} // namespace RollCorrection

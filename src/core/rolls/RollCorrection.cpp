#include "RollCorrection.h"

#include "RollSave.h"
#include "db/SqlLiteral.h"

#include <QStringList>

namespace RollCorrection {

namespace {
const QString CRLF = QStringLiteral("\r\n");
namespace C = ShiftRollColumn;

QString trimmedCell(const ShiftRoll& roll, int column)
{
    return roll.cell(column).trimmed();
}

QString quotedCell(const ShiftRoll& roll, int column)
{
    return SqlLiteral::quoted(trimmedCell(roll, column));
}

QString iptPiece(int optionIndex)
{
    return QStringLiteral(" IPT_CODE = '") + RollSave::iptCode(optionIndex) + QStringLiteral("', ");
}
} // namespace

RollKey rollKey(const ShiftRoll& roll)
{
    return {trimmedCell(roll, C::JOB_DATE), trimmedCell(roll, C::MACH_CODE), trimmedCell(roll, C::ORD_SERL),
            trimmedCell(roll, C::DAY_GUBUN)};
}

EntryView entryView(const ShiftRoll& roll)
{
    EntryView v;
    v.fabricName = trimmedCell(roll, C::SNAME);
    v.makeDate = trimmedCell(roll, C::JOB_DATE) + QLatin1Char(' ') + trimmedCell(roll, C::DNNAME);
    v.worker = trimmedCell(roll, C::EMP_KNAME);
    v.rpm = trimmedCell(roll, C::RPM);
    v.lotNo = trimmedCell(roll, C::LOT_NO);
    v.passCom = trimmedCell(roll, C::PASS_COM);
    v.rollCount = trimmedCell(roll, C::THIS_COUNT);
    v.rollNo = trimmedCell(roll, C::ROLL_NUM);
    v.weight = trimmedCell(roll, C::WEIGHT);
    const QString ipt = trimmedCell(roll, C::IPT_CODE);
    v.iptIndex = 4;
    for (int i = 1; i <= 3; ++i) {
        if (ipt == RollSave::iptCode(i)) {
            v.iptIndex = i;
        }
    }
    return v;
}

std::optional<QString> rollStatement(const ShiftRoll& roll, const Entry& entry)
{
    const auto count = SqlLiteral::number(entry.rollCount);
    if (!count) {
        return std::nullopt;
    }
    const RollKey key = rollKey(roll);
    return QStringList{
        QStringLiteral(" UPDATE MK_DAYMAKE SET ") + CRLF,
        iptPiece(entry.iptIndex) + CRLF,
        QStringLiteral(" LOT_NO = '") + SqlLiteral::quoted(entry.lotNo.trimmed()) + QStringLiteral("', ") +
            CRLF,
        QStringLiteral(" PASS_COM = '") + SqlLiteral::quoted(entry.passCom.trimmed()) +
            QStringLiteral("', ") + CRLF,
        QStringLiteral(" THIS_COUNT = ") + *count + QStringLiteral(", ") + CRLF,
        QStringLiteral(" INS_SCODE = '") + quotedCell(roll, C::INS_SCODE) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" WHERE ROLL_NUM = '") + quotedCell(roll, C::ROLL_NUM) +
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
    const auto wsSerl = SqlLiteral::number(roll.cell(C::WS_SERL));
    const auto nameNo = SqlLiteral::number(roll.cell(C::NAME_NO));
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
        QStringLiteral(" WORK_ID = '") + quotedCell(roll, C::INS_SCODE) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" WHERE MACH_CODE = '") + quotedCell(roll, C::MACH_CODE) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" AND PO_NO = '") + quotedCell(roll, C::PO_NO) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" AND COM_CODE = '") + quotedCell(roll, C::COM_CODE) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" AND WS_SERL = ") + *wsSerl + QStringLiteral(" ") + CRLF,
        QStringLiteral(" AND NAME_NO = ") + *nameNo + QStringLiteral(" ") + CRLF,
        QStringLiteral(" AND SMP_NO = '") + quotedCell(roll, C::SMP_NO) + QStringLiteral("' ") + CRLF,
        QStringLiteral(" AND BODY_GUBUN = '") + quotedCell(roll, C::BODY_GUBUN) + QStringLiteral("' ") + CRLF,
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
    return WritePlan{{PlannedWrite{*rollSql, 1, 1}, PlannedWrite{*orderSql, 0, -1}}};
}

std::optional<QString> deleteStatement(const ShiftRoll& roll)
{
    const RollKey key = rollKey(roll);
    const auto ordSerl = SqlLiteral::number(key.ORD_SERL);
    if (!ordSerl) {
        return std::nullopt;
    }
    return QStringList{
        QStringLiteral(" DELETE FROM MK_DAYMAKE ") + CRLF,
        QStringLiteral(" WHERE ROLL_NUM = '") + quotedCell(roll, C::ROLL_NUM) +
            QStringLiteral("' AND JOB_DATE = '") + SqlLiteral::quoted(key.JOB_DATE) +
            QStringLiteral("' AND MACH_CODE = '") + SqlLiteral::quoted(key.MACH_CODE),
        QStringLiteral("' AND DAY_GUBUN = '") + SqlLiteral::quoted(key.DAY_GUBUN) +
            QStringLiteral("' AND ORD_SERL = ") + *ordSerl,
        QStringLiteral(" AND LOT_NO = '") + SqlLiteral::quoted(roll.listedLot().trimmed()) +
            QStringLiteral("'") + CRLF,
    }
        .join(QString());
}

std::optional<WritePlan> deletePlan(const ShiftRoll& roll)
{
    const auto sql = deleteStatement(roll);
    if (!sql) {
        return std::nullopt;
    }
    return WritePlan{{PlannedWrite{*sql, 1, 1}}};
}

} // namespace RollCorrection

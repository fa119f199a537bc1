/*
 * Checks a new roll's entry, derives the weight to record and builds the INSERT for MK_DAYMAKE.
 * inputsOf gathers trimmed order and entry values into Inputs, and savedRoll turns them into a
 * CurrentRoll. insertStatement takes its values from that same savedRoll, so the stored WEIGHT and
 * REAL_KG are the same text as the record's. savePlan wraps the INSERT so that exactly one row
 * must be added.
 */
#include "RollSave.h"

#include "db/SqlLiteral.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace RollSave {

namespace {
const QString CRLF = QStringLiteral("\r\n");
// Orders with this company code have their weight raised by a quarter percent in recordedWeight.
const QString kCustomerWithAllowance = QStringLiteral("0002");
} // namespace

std::optional<float> weightOf(const QString& caption)
{
    QString text = caption;
    // Only the lowercase "kg" is removed.
    text.remove(QStringLiteral("kg"));
    text = text.trimmed();
    if (text.isEmpty()) {
        // An empty caption reads as 0, which weightInRange then refuses.
        return 0.0f;
    }
    // Only a plain decimal: no exponent, no "inf", no grouping that another locale would read
    // differently.
    const auto plain = SqlLiteral::number(text);
    if (!plain) {
        return std::nullopt;
    }
    bool ok = false;
    const float value = QLocale::c().toFloat(*plain, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

bool weightInRange(float weight)
{
    // Both ends count as in range: 1.0 and 40.0 pass.
    return weight >= 1.0f && weight <= 40.0f;
}

EntryCheck checkEntry(const QString& rollNo, const QString& lotCaption, const QString& weightCaption)
{
    // A roll number that could not be made must not be replaced by the last roll's.
    if (rollNo.trimmed().isEmpty()) {
        return EntryCheck::NoRollNo;
    }
    // The checks stop at the first failure, so a missing lot hides a bad weight.
    if (lotCaption.trimmed().isEmpty()) {
        return EntryCheck::NoLot;
    }
    const auto weight = weightOf(weightCaption);
    if (!weight || !weightInRange(*weight)) {
        return EntryCheck::BadWeight;
    }
    return EntryCheck::Ok;
}

float recordedWeight(float weight, const QString& comCode)
{
    // Each product is taken in double, as the constants are, and stored back in single.
    const float x = comCode == kCustomerWithAllowance ? float(double(weight) * 1.0025) : weight;
    // For company code 0002, a weight of 18.7 becomes 18.74675; adding 0.09 gives 18.83675, times
    // 10 gives 188.3675, floored to 188, and stored as 18.8. Without the allowance, 18.65 becomes
    // 187.4, then 187, then 18.7.
    const float y = float(10.0 * (double(x) + 0.09));
    const float z = std::floor(y);
    return float(double(z) * 0.1);
}

QString numberText(float value)
{
    // The log10 of 0 is not finite, so zero returns before it is taken.
    if (value == 0.0f) {
        return QStringLiteral("0");
    }
    const double v = value;
    // wholeDigits counts the digits before the point: 18.8 gives 2 and 0.5 gives 0.
    const int wholeDigits = int(std::floor(std::log10(std::fabs(v)))) + 1;
    // The text keeps seven significant digits. A stored 18.8 prints as "18.80000" before its zeros
    // are cut, so float noise beyond that precision is rounded away.
    QString text = QString::number(v, 'f', std::max(0, 7 - wholeDigits));
    // Zeros are cut only after a point. With 8 or more whole digits no decimals are printed, so
    // "10000000" keeps its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    return text;
}

QString iptCode(int optionIndex)
{
    // Any other index, including 0 and -1, maps to "04".
    if (optionIndex >= 1 && optionIndex <= 3) {
        return QStringLiteral("0%1").arg(optionIndex);
    }
    return QStringLiteral("04");
}

Inputs inputsOf(const WorkOrder& order, const RollEntry& entry)
{
    Inputs in;
    in.jobDate = order.orderDate.trimmed();
    in.machCode = order.machCode.trimmed();
    in.styleNo = order.styleNo.trimmed();
    in.comCode = order.comCode.trimmed();
    in.wsName = order.wsName.trimmed();
    in.dayGubun = order.dayGubun.trimmed();
    in.ordSerl = order.serl.trimmed();
    in.workerCode = order.workerCode.trimmed();
    in.sname = order.companyName.trimmed();
    in.gubunName = order.gubunName.trimmed();
    in.rollNo = entry.rollNo.trimmed();
    in.lotNo = entry.lotNo.trimmed();
    in.passCom = entry.passCom.trimmed();
    in.rpm = entry.rpm.trimmed();
    in.rollCount = entry.rollCount.trimmed();
    // The weight caption is kept untrimmed, because weightOf trims it after removing "kg".
    in.weightCaption = entry.weightText;
    in.iptIndex = entry.iptIndex;
    return in;
}

CurrentRoll savedRoll(const Inputs& in)
{
    CurrentRoll r;
    r.JOB_DATE = in.jobDate.trimmed();
    r.MACH_CODE = in.machCode.trimmed();
    r.ORD_SERL = in.ordSerl.trimmed();
    r.DAY_GUBUN = in.dayGubun.trimmed();
    r.LOT_NO = in.lotNo.trimmed();
    r.PASS_COM = in.passCom.trimmed();
    // An unreadable weight becomes 0 here; insertStatement refuses such a weight before building a
    // statement.
    const float weight = weightOf(in.weightCaption).value_or(0.0f);
    // WEIGHT holds the rounded weight, while REAL_KG holds the weight as entered.
    r.WEIGHT = numberText(recordedWeight(weight, in.comCode.trimmed()));
    r.REAL_KG = numberText(weight);
    r.WS_NAME = in.wsName.trimmed();
    // ORDER_DATE repeats the job date, which inputsOf took from the order's orderDate.
    r.ORDER_DATE = in.jobDate.trimmed();
    r.ROLL_NUM = in.rollNo.trimmed();
    r.STYLE_NO = in.styleNo.trimmed();
    r.SNAME = in.sname.trimmed();
    r.GUBUN_NAME = in.gubunName.trimmed();
    return r;
}

void fillRecord(CurrentRoll& record, const Inputs& in)
{
    // CHIM_SU is not among the Inputs, so it is saved first and put back over savedRoll's copy.
    const QString chimSu = record.CHIM_SU;
    record = savedRoll(in);
    record.CHIM_SU = chimSu;
}

std::optional<QString> insertStatement(const Inputs& in)
{
    const auto weight = weightOf(in.weightCaption);
    const auto ordSerl = SqlLiteral::number(in.ordSerl);
    const auto rpm = SqlLiteral::number(in.rpm);
    const auto count = SqlLiteral::number(in.rollCount);
    // If any of the four values is not a number, no statement is built.
    if (!weight || !ordSerl || !rpm || !count) {
        return std::nullopt;
    }
    const CurrentRoll r = savedRoll(in);
    // The worker code goes in as both MANAGER and INS_SCODE.
    const QString worker = SqlLiteral::quoted(in.workerCode.trimmed());
    // INS_DATE comes from the server's GETDATE(), not from the terminal's clock. WEIGHT and
    // REAL_KG go in unquoted, exactly as numberText wrote them.
    return QStringList{
        QStringLiteral("INSERT INTO MK_DAYMAKE "),
        QStringLiteral(" (JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, ROLL_NUM, LOT_NO, RPM, THIS_COUNT, "
                       "WEIGHT, REAL_KG, IPT_CODE, "),
        QStringLiteral(" MANAGER, PASS_COM, INS_DATE, INS_SCODE) "),
        CRLF,
        QStringLiteral(" VALUES ( '") + SqlLiteral::quoted(r.JOB_DATE) + QStringLiteral("', '") +
            SqlLiteral::quoted(r.MACH_CODE) + QStringLiteral("', ") + *ordSerl,
        QStringLiteral(", '") + SqlLiteral::quoted(r.DAY_GUBUN) + QStringLiteral("', '"),
        SqlLiteral::quoted(r.ROLL_NUM) + QStringLiteral("', '") + SqlLiteral::quoted(r.LOT_NO) +
            QStringLiteral("', "),
        *rpm + QStringLiteral(", ") + *count + QStringLiteral(", ") + r.WEIGHT + QStringLiteral(", ") +
            r.REAL_KG + QStringLiteral(", "),
        QStringLiteral(" '") + iptCode(in.iptIndex) + QStringLiteral("', '"),
        worker + QStringLiteral("', '") + SqlLiteral::quoted(r.PASS_COM) + QStringLiteral("', GETDATE(), '") +
            worker + QStringLiteral("')"),
    }
        .join(QString());
}

std::optional<WritePlan> savePlan(const Inputs& in)
{
    const auto sql = insertStatement(in);
    if (!sql) {
        return std::nullopt;
    }
    // Exactly one row must be added.
    return WritePlan{{PlannedWrite{*sql, 1, 1}}};
}

} // namespace RollSave

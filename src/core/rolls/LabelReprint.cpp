#include "LabelReprint.h"

#include "ReprintLog.h"
#include "RollSave.h"
#include "core/devices/LabelComponent.h"

#include <QStringList>

#include <cstdio>

namespace LabelReprint {

namespace {
QString oneLine(QString value)
{
    for (QChar& c : value) {
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            c = u' ';
        }
    }
    return value.trimmed();
}

QString cell(const ShiftRoll& roll, int column)
{
    return roll.cell(column).trimmed();
}

// With its offset from UTC (Z for UTC): a record read elsewhere must not guess the zone.
QString isoTime(const QDateTime& at)
{
    return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODate);
}
} // namespace

QString mark(const QDateTime& madeAt)
{
    return QStringLiteral("재발행 REPRINT ") + madeAt.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

LabelItems itemsOf(const ShiftRoll& roll, const QDateTime& madeAt)
{
    using namespace ShiftRollColumn;
    LabelItems items;
    // The order's date is the roll's job date: the list joins the day order on it.
    items.orderDate = cell(roll, JOB_DATE);
    items.rollNumber = cell(roll, ROLL_NUM);
    items.styleNumber = cell(roll, STYLE_NO);
    items.customer = cell(roll, CUSTOMER);
    // The lot as stored, not one chosen on the lot panel and not yet saved.
    items.lot = QStringLiteral("(") + cell(roll, PASS_COM) + QStringLiteral(") ") + cell(roll, LOT_NO);
    items.fabricName = cell(roll, WS_NAME);
    items.patternKind = cell(roll, GUBUN_NAME);
    bool ok = false;
    const float kg = cell(roll, WEIGHT).toFloat(&ok);
    items.weight = ok ? RollSave::numberText(kg) : cell(roll, WEIGHT);
    items.needleCount = cell(roll, CHIM_SU);
    items.mark = mark(madeAt);
    return items;
}

Record recordOf(const ShiftRoll& roll, const QDateTime& at, const QString& terminalAddress,
                const QString& hostName)
{
    using namespace ShiftRollColumn;
    return {at,
            terminalAddress,
            hostName,
            cell(roll, ROLL_NUM),
            cell(roll, MACH_CODE),
            cell(roll, JOB_DATE),
            cell(roll, DAY_GUBUN),
            cell(roll, ORD_SERL),
            cell(roll, LOT_NO)};
}

QString recordLine(const Record& r)
{
    return QStringList{isoTime(r.at),         oneLine(r.terminalAddress), oneLine(r.hostName),
                       oneLine(r.rollNumber), oneLine(r.machineCode),     oneLine(r.jobDate),
                       oneLine(r.shiftCode),  oneLine(r.orderLine),       oneLine(r.lot)}
        .join(u'\t');
}

QString recordHeader()
{
    return QStringLiteral("time\tterminal_address\thost\troll\tmachine\tjob_date\tshift\torder_line\tlot");
}

QString journalLine(const Record& r)
{
    return QStringLiteral(
               "knitterm: label reprinted: roll %1, machine %2, job date %3, shift %4, order line %5, "
               "lot %6, terminal %7 (%8), at %9")
        .arg(oneLine(r.rollNumber), oneLine(r.machineCode), oneLine(r.jobDate), oneLine(r.shiftCode),
             oneLine(r.orderLine), oneLine(r.lot), oneLine(r.terminalAddress), oneLine(r.hostName),
             isoTime(r.at));
}

Outcome run(LabelComponent& printer, const LabelItems& items, const Record& record, ReprintLog& log)
{
    try {
        printer.setItems(items);
        printer.print();
        printer.finish();
    } catch (const LabelPrintError& e) {
        return {e.kind() == LabelPrintError::NoPrinter ? Outcome::Status::NoPrinter
                                                       : Outcome::Status::NotPrinted,
                QString::fromStdString(e.what())};
    } catch (const std::exception& e) {
        return {Outcome::Status::NotPrinted, QString::fromStdString(e.what())};
    }
    std::fprintf(stderr, "%s\n", journalLine(record).toUtf8().constData());
    QString error;
    if (!log.append(recordHeader(), recordLine(record), &error)) {
        std::fprintf(stderr, "knitterm: the reprint record was not written: %s\n",
                     error.toUtf8().constData());
        std::fflush(stderr);
        return {Outcome::Status::NotRecorded, error};
    }
    std::fflush(stderr);
    return {Outcome::Status::Printed, QString()};
}

} // namespace LabelReprint

/*
 * Reprints a roll's label and records the reprint. itemsOf builds the label's texts from a stored
 * ShiftRoll and adds a mark with the time. recordOf gathers who reprinted which roll, and
 * recordLine and journalLine write that record as a tab-separated line and as a sentence. run
 * prints through the LabelComponent, and only after the print succeeds does it write the sentence
 * to stderr and append the line to the ReprintLog. The Outcome tells which step failed.
 */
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
    // Tabs and line breaks become blanks, so a value can neither split a field of the
    // tab-separated record nor break the journal's single line.
    for (QChar& c : value) {
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            c = u' ';
        }
    }
    return value.trimmed();
}

// With its offset from UTC (Z for UTC): a record read elsewhere must not guess the zone.
QString isoTime(const QDateTime& at)
{
    // Fixes the value's own offset, keeping the same moment and wall time, so that ISODate writes
    // the offset out: 09:00 at UTC+9 gives "T09:00:00+09:00".
    return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODate);
}
} // namespace

QString mark(const QDateTime& madeAt)
{
    // The time is written to the minute, as given, with no zone.
    return QStringLiteral("재발행 REPRINT ") + madeAt.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

LabelItems itemsOf(const ShiftRoll& roll, const QDateTime& madeAt)
{
    LabelItems items;
    // The order's date is the roll's job date: the list joins the day order on it.
    items.orderDate = roll.jobDate.trimmed();
    items.rollNumber = roll.rollNo.trimmed();
    items.styleNumber = roll.styleNo.trimmed();
    items.customer = roll.customer.trimmed();
    // The lot as stored, not one chosen on the lot panel and not yet saved.
    items.lot = QStringLiteral("(") + roll.passCom.trimmed() + QStringLiteral(") ") + roll.lotNo.trimmed();
    items.fabricName = roll.wsName.trimmed();
    items.patternKind = roll.gubunName.trimmed();
    // A float, as the save wrote it; a weight no float holds is printed as read.
    const QString weight = roll.weight.text.trimmed();
    bool ok = false;
    // A text that is not a float leaves ok false, and the trimmed text is printed.
    const float kg = weight.toFloat(&ok);
    items.weight = ok ? RollSave::numberText(kg) : weight;
    items.needleCount = roll.chimSu.text.trimmed();
    items.mark = mark(madeAt);
    return items;
}

Record recordOf(const ShiftRoll& roll, const QDateTime& at, const QString& terminalAddress,
                const QString& hostName)
{
    // Brace initialisation fills Record in its member order, which recordLine's columns follow.
    return {at,
            terminalAddress,
            hostName,
            roll.rollNo.trimmed(),
            roll.machCode.trimmed(),
            roll.jobDate.trimmed(),
            roll.dayGubun.trimmed(),
            roll.ordSerl.trimmed(),
            roll.lotNo.trimmed()};
}

QString recordLine(const Record& r)
{
    // The columns are in the same order as recordHeader.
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
    // setItems, print and finish run in this order; a throw from any of them ends the call before
    // the journal or the record.
    try {
        printer.setItems(items);
        printer.print();
        printer.finish();
    } catch (const LabelPrintError& e) {
        // A missing printer is kept apart from every other print failure, and the exception's
        // message is passed on.
        return {e.kind() == LabelPrintError::NoPrinter ? Outcome::Status::NoPrinter
                                                       : Outcome::Status::NotPrinted,
                QString::fromStdString(e.what())};
    } catch (const std::exception& e) {
        return {Outcome::Status::NotPrinted, QString::fromStdString(e.what())};
    }
    // The journal line comes before the record, so a record that fails to append still leaves it
    // on stderr.
    std::fprintf(stderr, "%s\n", journalLine(record).toUtf8().constData());
    QString error;
    if (!log.append(recordHeader(), recordLine(record), &error)) {
        std::fprintf(stderr, "knitterm: the reprint record was not written: %s\n",
                     error.toUtf8().constData());
        // stderr is flushed on both returns after a print.
        std::fflush(stderr);
        return {Outcome::Status::NotRecorded, error};
    }
    std::fflush(stderr);
    return {Outcome::Status::Printed, QString()};
}

} // namespace LabelReprint

/*
 * Builds the shift production list. It turns the screen's date and shift captions into a shift
 * key, and assembles SQL from one shared select part plus a WHERE clause for either a whole shift
 * or one stored roll. It reads the rows into ShiftRolls through a single column table that both
 * rollOf and cellsOf walk. loadRows sums the weights while reading and turns one unreadable weight
 * into a failure of the whole list. Count and total texts always use US English grouping, whatever
 * the machine's locale.
 */
#include "ShiftList.h"

#include "db/QueryRows.h"
#include "db/SqlLiteral.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <iterator>

namespace ShiftList {

namespace {
// Line breaks inside the statement text; the server reads them as whitespace between pieces.
const QString CRLF = QStringLiteral("\r\n");

QString codeOfCaption(const QString& caption)
{
    // The comparisons are exact and untrimmed, so "(Evening)", an empty caption, or "(Day) " with
    // a trailing blank all fall through to V.
    if (caption == QStringLiteral("(Day)")) {
        return QStringLiteral("D");
    }
    if (caption == QStringLiteral("(Night)")) {
        return QStringLiteral("N");
    }
    return QStringLiteral("V");
}

std::optional<QDate> dateOf(const QString& caption)
{
    // A four-digit year, then a one- or two-digit month and day, separated by '/' or '-' with
    // optional spaces around each separator; nothing else may surround them once trimmed.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{4}) *[/-] *([0-9]{1,2}) *[/-] *([0-9]{1,2})$"));
    const auto m = pattern.match(caption.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // The pattern accepts a month 13 or a day 31 in a short month; QDate marks those invalid, so
    // they give nullopt rather than a rolled-over date.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) {
        return std::nullopt;
    }
    return d;
}

QLocale grouped()
{
    // Fixed US English gives comma grouping and a dot decimal, e.g. 12345.6 with two decimals ->
    // "12,345.60".
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
} // namespace

ShiftKey currentShift(const QString& jobDateCaption, const QString& shiftCaption)
{
    // The date is only trimmed here, not validated; only previousShift checks that it is a date.
    return {jobDateCaption.trimmed(), codeOfCaption(shiftCaption)};
}

std::optional<ShiftKey> previousShift(const QString& jobDateCaption, const QString& shiftCaption)
{
    const auto date = dateOf(jobDateCaption);
    if (!date) {
        return std::nullopt;
    }
    // The same-day cases keep the caption's text as typed, so a date typed with dashes keeps its
    // dashes. Only the day-before case is rewritten as yyyy/MM/dd.
    const QString jobDate = jobDateCaption.trimmed();
    if (shiftCaption == QStringLiteral("(Evening)")) {
        return ShiftKey{jobDate, QStringLiteral("N")};
    }
    if (shiftCaption == QStringLiteral("(Night)")) {
        return ShiftKey{jobDate, QStringLiteral("D")};
    }
    // "(Day)" and any other caption go to the evening shift of the previous calendar day; addDays
    // crosses month and year ends.
    return ShiftKey{date->addDays(-1).toString(QStringLiteral("yyyy/MM/dd")), QStringLiteral("V")};
}

namespace {
// The list's columns and joins, before its WHERE.
QString selectPart()
{
    // The pieces are joined with no separator, so each one carries its own blanks; dropping one
    // would glue keywords together. The INNER JOINs to MK_JSTYLE and MK_DAYMAKE_MAIN drop rolls
    // without a style row or a lot summary row, even though D itself is left-joined. The selected
    // columns must stay in the order of kListColumns.
    return QStringList{
        QStringLiteral(" SET NOCOUNT ON "),
        QStringLiteral("\n"),
        QStringLiteral(" SELECT "),
        QStringLiteral(" A.ROLL_NUM, "),
        QStringLiteral(" A.DAY_GUBUN, "),
        QStringLiteral(" CASE WHEN A.DAY_GUBUN = 'N' THEN '(Night)' WHEN A.DAY_GUBUN = 'V' THEN '(Evening)' "
                       "ELSE '(Day)' END AS DNNAME, "),
        QStringLiteral(" '[' + Z.STYLE_NO + '] ' + CASE WHEN Z.STYLE_NO = '샘플'  THEN G.WS_NAME ELSE "
                       "Y.WS_NAME END + ' - ' +  ISNULL(C.GUBUN_NAME, '') AS SNAME, "),
        QStringLiteral(" D.ORDER_KG, "),
        CRLF,
        QStringLiteral(" X.WEIGHT, "),
        QStringLiteral(" E.FT_CODE, A.MACH_CODE, "),
        QStringLiteral(" E.MACH_NAME + ' 호기' AS MACH_NAME, "),
        QStringLiteral(" Z.STYLE_NO, D.COM_CODE, F.SNAME, CASE WHEN Z.STYLE_NO = '샘플'  THEN G.WS_NAME "
                       "ELSE Y.WS_NAME END AS WS_NAME, D.NAME_NO, C.GUBUN_NAME, "),
        QStringLiteral(" A.INS_SCODE, B.EMP_KNAME , A.ORD_SERL, A.IPT_CODE, A.JOB_DATE, A.LOT_NO, "),
        QStringLiteral(" A.RPM, A.THIS_COUNT, A.Weight, D.CHIM_SU, D.PO_NO, D.WS_SERL, D.SMP_NO, "
                       "D.BODY_GUBUN, A.PASS_COM "),
        QStringLiteral(" From MK_DAYMAKE A "),
        QStringLiteral(" LEFT OUTER JOIN MK_DAY_ORDER  D ON A.MACH_CODE = D.MACH_CODE "),
        QStringLiteral(" AND A.DAY_GUBUN = D.DAY_GUBUN  AND A.ORD_SERL = D.ORD_SERL AND A.JOB_DATE = "
                       "D.ORDER_DATE "),
        QStringLiteral(" INNER JOIN MK_JSTYLE Z ON D.PO_NO = Z.PO_NO AND D.COM_CODE = Z.COM_CODE "),
        QStringLiteral(" LEFT OUTER JOIN MK_WORKSHEET Y ON D.PO_NO = Y.PO_NO AND D.COM_CODE = Y.COM_CODE AND "
                       "D.WS_SERL = Y.WS_SERL "),
        QStringLiteral(" INNER JOIN MK_DAYMAKE_MAIN X ON A.JOB_DATE = X.JOB_DATE AND A.MACH_CODE = "
                       "X.MACH_CODE "),
        QStringLiteral(
            "   AND A.ORD_SERL = X.ORD_SERL AND A.DAY_GUBUN = X.DAY_GUBUN AND A.LOT_NO = X.LOT_NO"),
        QStringLiteral(
            " LEFT OUTER JOIN SMP_REQ G ON D.SMP_NO = G.SMP_NO AND D.BODY_GUBUN = G.BODY_GUBUN AND "
            "D.WS_SERL = G.SERL"),
        CRLF,
        QStringLiteral(" LEFT OUTER JOIN SMP_MAIN H ON G.SMP_NO = H.SMP_NO"),
        QStringLiteral(" LEFT OUTER JOIN TCFUSER B ON A.INS_SCODE = B.EMP_CODE "),
        QStringLiteral(" LEFT OUTER JOIN MK_WS_PATTERN C ON D.PO_NO = C.PO_NO "),
        QStringLiteral(" AND D.COM_CODE = C.COM_CODE AND D.WS_SERL = C.WS_SERL AND D.NAME_NO = C.NAME_NO "),
        QStringLiteral(" LEFT OUTER JOIN MK_MACHINE E ON A.MACH_CODE = E.MACH_CODE "),
        QStringLiteral(" LEFT OUTER JOIN TSL15 F ON D.COM_CODE = F.CODE "),
    }
        .join(QString());
}

// The list query's columns in its order, each a text kept as read or a figure: the one place
// that ties a column to its field, both ways.
struct ListColumn
{
    // Exactly one of the two members is set per entry; rollOf and cellsOf decide which by testing
    // text for null.
    QString ShiftRoll::*text = nullptr;
    ListedFigure ShiftRoll::*figure = nullptr;
};

constexpr ListColumn textColumn(QString ShiftRoll::*field)
{
    return {field, nullptr};
}

constexpr ListColumn figureColumn(ListedFigure ShiftRoll::*field)
{
    return {nullptr, field};
}

// Entry i reads result column i, so this order must match the SELECT list exactly. The
// static_assert holds the count to kColumns, but not the order.
constexpr ListColumn kListColumns[] = {
    textColumn(&ShiftRoll::rollNo),      textColumn(&ShiftRoll::dayGubun),
    textColumn(&ShiftRoll::shiftName),   textColumn(&ShiftRoll::fabricName),
    figureColumn(&ShiftRoll::orderKg),   figureColumn(&ShiftRoll::lotWeight),
    textColumn(&ShiftRoll::ftCode),      textColumn(&ShiftRoll::machCode),
    textColumn(&ShiftRoll::machName),    textColumn(&ShiftRoll::styleNo),
    textColumn(&ShiftRoll::comCode),     textColumn(&ShiftRoll::customer),
    textColumn(&ShiftRoll::wsName),      textColumn(&ShiftRoll::nameNo),
    textColumn(&ShiftRoll::gubunName),   textColumn(&ShiftRoll::workerCode),
    textColumn(&ShiftRoll::workerName),  textColumn(&ShiftRoll::ordSerl),
    textColumn(&ShiftRoll::iptCode),     textColumn(&ShiftRoll::jobDate),
    textColumn(&ShiftRoll::lotNo),       figureColumn(&ShiftRoll::rpm),
    figureColumn(&ShiftRoll::thisCount), figureColumn(&ShiftRoll::weight),
    figureColumn(&ShiftRoll::chimSu),    textColumn(&ShiftRoll::poNo),
    textColumn(&ShiftRoll::wsSerl),      textColumn(&ShiftRoll::smpNo),
    textColumn(&ShiftRoll::bodyGubun),   textColumn(&ShiftRoll::passCom),
};
static_assert(std::size(kListColumns) == kColumns);

ListedFigure figureOf(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return {text, ok ? std::optional<double>(number) : std::nullopt};
}

// Shared by load and loadStoredRoll. When takeFailure reports a failed read, the result it filled
// is returned unchanged.
Result loadRows(DbSession& session, const QString& sql)
{
    Result r;
    const QueryRows read = queryRows(session, sql, kColumns);
    if (takeFailure(read, r)) {
        return r;
    }
    // Zero rows is a status, not an error. For loadStoredRoll it is how a deleted roll shows.
    if (read.rows.isEmpty()) {
        r.status = Result::Status::Empty;
        return r;
    }
    r.rolls.reserve(read.rows.size());
    for (const QStringList& values : read.rows) {
        const ShiftRoll roll = rollOf(values);
        // Only the weight must be numeric, because it feeds the total. One bad weight clears every
        // roll and the sum, so no partial list or total is ever shown.
        if (!roll.weight.number) {
            r.status = Result::Status::Failed;
            r.rolls.clear();
            r.totalKg = 0;
            r.error = QStringLiteral("Type mismatch: the weight of roll %1 is '%2'.")
                          .arg(roll.rollNo, roll.weight.text);
            return r;
        }
        // Summed in double in row order; the report repeats the same order so that its total
        // matches.
        r.totalKg += *roll.weight.number;
        r.rolls.append(roll);
    }
    r.status = Result::Status::Listed;
    return r;
}
} // namespace

QString statement(const Query& q)
{
    // Each value is passed through SqlLiteral::quoted and placed inside literal quotes. Job date
    // and machine code are trimmed; shift and department codes are used as given.
    return QStringList{
        selectPart(),
        QStringLiteral(" WHERE A.JOB_DATE = '") + SqlLiteral::quoted(q.jobDate.trimmed()) +
            QStringLiteral("' AND A.DAY_GUBUN = '") + SqlLiteral::quoted(q.shiftCode) + QStringLiteral("' "),
        QStringLiteral(" AND E.FT_CODE = '") + SqlLiteral::quoted(q.deptCode) + QStringLiteral("' "),
        QStringLiteral(" AND A.MACH_CODE = '") + SqlLiteral::quoted(q.machineCode.trimmed()) +
            QStringLiteral("' "),
    }
        .join(QString());
}

ShiftRoll rollOf(const QStringList& columns)
{
    ShiftRoll roll;
    // QStringList::value gives an empty string past the row's end, so a short row yields empty
    // texts and nullopt figures. Columns past kColumns are never read.
    for (int i = 0; i < kColumns; ++i) {
        const ListColumn& c = kListColumns[i];
        if (c.text) {
            roll.*c.text = columns.value(i);
        } else {
            roll.*c.figure = figureOf(columns.value(i));
        }
    }
    // The listed lot is copied apart so that a later correction of lotNo still leaves the key that
    // names the stored row.
    roll.listedLot = roll.lotNo;
    return roll;
}

QStringList cellsOf(const ShiftRoll& roll)
{
    QStringList cells;
    cells.reserve(kColumns);
    for (const ListColumn& c : kListColumns) {
        // A figure contributes its text as read, not a reformatted number, so "18.30" or an empty
        // NULL survives a round trip through rollOf.
        cells << (c.text ? roll.*c.text : (roll.*c.figure).text);
    }
    return cells;
}

Result load(DbSession& session, const Query& q)
{
    return loadRows(session, statement(q));
}

QString storedRollStatement(const ShiftRoll& listed)
{
    const auto value = [](const QString& text) { return SqlLiteral::quoted(text.trimmed()); };
    // Matches on all five key parts, each trimmed. More than one row back means the roll number is
    // stored twice, as the header describes.
    return selectPart() + QStringLiteral(" WHERE A.ROLL_NUM = '") + value(listed.rollNo) +
           QStringLiteral("' AND A.JOB_DATE = '") + value(listed.jobDate) +
           QStringLiteral("' AND A.MACH_CODE = '") + value(listed.machCode) +
           QStringLiteral("' AND A.DAY_GUBUN = '") + value(listed.dayGubun) +
           QStringLiteral("' AND A.ORD_SERL = '") + value(listed.ordSerl) + QStringLiteral("' ");
}

Result loadStoredRoll(DbSession& session, const ShiftRoll& listed)
{
    return loadRows(session, storedRollStatement(listed));
}

QString countText(int rolls)
{
    return grouped().toString(rolls);
}

QString totalKgText(double kg)
{
    // E.g. 1234.5 -> "1,234.50  (Kg)", with two blanks before the unit.
    return grouped().toString(kg, 'f', 2) + QStringLiteral("  (Kg)");
}

} // namespace ShiftList

/*
 * Builds the requirement log's SQL as strings: the textile-group list, the requirement procedure
 * call, the style condition, exact code or name checks, the finder lists with their prefix
 * conditions, and the memo update. Screen values pass through q, which trims and quotes them, and
 * are placed inside single quotes that the statement writes itself. The two values sent unquoted,
 * the needle count and the memo step, are checked first; a failed check gives nullopt instead of a
 * statement. Line breaks are CRLF except in codeCheckQuery, which uses LF.
 */
#include "RequirementStatements.h"

#include "RequirementRules.h"
#include "db/SqlLiteral.h"

#include <QStringList>

namespace RequirementStatements {

namespace {
const QString CRLF = QStringLiteral("\r\n");
const QString LF = QStringLiteral("\n");

// Trims before quoting, so every value that passes through here is sent trimmed.
QString q(const QString& value)
{
    return SqlLiteral::quoted(value.trimmed());
}
} // namespace

QString textileGroupQuery()
{
    // The union merges the blank rows of the first select into one, and ORDER BY SORT_SEQ sorts
    // the union as a whole.
    return QStringList{
        QStringLiteral("select '' as tg_code, '' as tg_name, '' AS SORT_SEQ from mk_textile_group "),
        CRLF,
        QStringLiteral(" union "),
        CRLF,
        QStringLiteral("SELECT LTRIM(RTRIM(TG_CODE)) as tg_code, LTRIM(RTRIM(TG_NAME)) as tg_name, SORT_SEQ "
                       "FROM MK_TEXTILE_GROUP ORDER BY SORT_SEQ"),
    }
        .join(QString());
}

std::optional<QString> requirementQuery(const QueryFilter& filter)
{
    // The needle count is checked before anything is built; a text that is not whole gives no
    // statement at all.
    const std::optional<QString> needles = RequirementRules::needleCountArgument(filter.needleCount);
    if (!needles) {
        return std::nullopt;
    }
    // Thirteen arguments in this order: date, customer code, textile group, progress index (a
    // missing selection is sent as '-1'), PO number, buyer code, an empty string, the unquoted
    // needle count, then five empty strings.
    return QStringList{
        QStringLiteral(" EXEC FJFQ0107_4 "),
        QStringLiteral(" '"),
        q(filter.date),
        QStringLiteral("', "),
        CRLF,
        QStringLiteral(" '"),
        q(filter.customerCode),
        QStringLiteral("', "),
        CRLF,
        QStringLiteral(" '"),
        q(filter.textileGroup),
        QStringLiteral("', "),
        CRLF,
        QStringLiteral(" '"),
        QString::number(filter.progressIndex),
        QStringLiteral("', "),
        CRLF,
        QStringLiteral(" '"),
        q(filter.poNo),
        QStringLiteral("', "),
        CRLF,
        QStringLiteral(" '"),
        q(filter.buyerCode),
        QStringLiteral("', "),
        CRLF,
        QStringLiteral(" '', "),
        CRLF,
        QStringLiteral("  "),
        *needles,
        QStringLiteral(", "),
        CRLF,
        QStringLiteral(" '', '',  '',  '',  '' "),
    }
        .join(QString());
}

QString styleWhere(const StyleFilter& filter)
{
    // The customer clause always comes first; an empty customer code gives COM_CODE = ''.
    QString where = QStringLiteral("COM_CODE = '") + q(filter.customerCode) + QStringLiteral("' ");
    // A textile group limits the styles to PO numbers that have a worksheet of that group.
    if (!filter.textileGroup.trimmed().isEmpty()) {
        where += QStringLiteral(" AND PO_NO IN (SELECT PO_NO FROM MK_WORKSHEET WHERE ") + CRLF +
                 QStringLiteral(" TG_CODE = '") + q(filter.textileGroup) + QStringLiteral("') ") + CRLF;
    }
    const QString progress = filter.progressText.trimmed();
    // "진행" keeps styles with IS_MAKE 'Y' whose MAKE_DATE is on or before the filter date or unset.
    // "미진행" keeps those with 'N' or made after the date. Any other text adds no clause.
    if (progress == QStringLiteral("진행")) {
        where += QStringLiteral(" AND IS_MAKE = 'Y' AND (MAKE_DATE <= '") + q(filter.date) +
                 QStringLiteral("' OR MAKE_DATE IS NULL) ") + CRLF;
    } else if (progress == QStringLiteral("미진행")) {
        where += QStringLiteral(" AND (IS_MAKE = 'N' OR ( IS_MAKE = 'Y' AND MAKE_DATE > '") + q(filter.date) +
                 QStringLiteral("')) ") + CRLF;
    }
    return where;
}

QString codeCheckQuery(const QString& table, const QString& codeColumn, const QString& nameColumn,
                       CheckMode mode, const QString& value, const QString& condition)
{
    // The mode picks the compared column. Table and column names go in unquoted and must be the
    // program's own.
    QString sql = QStringLiteral("select ") + codeColumn + QStringLiteral(", ") + nameColumn +
                  QStringLiteral(" from ") + table + LF + QStringLiteral(" where ") +
                  (mode == CheckMode::ByCode ? codeColumn : nameColumn) + QStringLiteral(" = '") + q(value) +
                  QStringLiteral("'") + LF;
    // The condition follows "and" as given; only an empty one is skipped.
    if (!condition.isEmpty()) {
        sql += QStringLiteral("  and ") + condition;
    }
    return sql;
}

QString finderQuery(const QString& table, const QString& codeColumn, const QString& nameColumn,
                    const QString& condition)
{
    QString sql = QStringLiteral("SELECT ") + codeColumn + QStringLiteral(", ") + nameColumn +
                  QStringLiteral(" FROM ") + table + CRLF;
    // Unlike codeCheckQuery, a condition of blanks only counts as none here.
    if (!condition.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE ") + condition + CRLF;
    }
    // The list is sorted by name, then by code.
    return sql + QStringLiteral(" ORDER BY ") + nameColumn + QStringLiteral(", ") + codeColumn;
}

QString customerCondition()
{
    return QStringLiteral("SELL_COM = 'Y' AND TRANS_GUBUN = 'Y'");
}

QString buyerNameBeginsWith(const QString& typedName)
{
    return QStringLiteral("BUY_NAME LIKE '") + q(typedName) + QStringLiteral("%'");
}

QString customerNameBeginsWith(const QString& typedName)
{
    // The prefix adds to the fixed customer condition, so the finder lists only the customers the
    // button would.
    return customerCondition() + QStringLiteral(" AND SNAME LIKE '") + q(typedName) + QStringLiteral("%'");
}

QString styleNoBeginsWith(const QString& styleWhereText, const QString& typedStyleNo)
{
    // The prefix adds to the caller's full style condition.
    return styleWhereText + QStringLiteral(" AND STYLE_NO LIKE '") + q(typedStyleNo) + QStringLiteral("%' ") +
           CRLF;
}

std::optional<QString> memoSaveStatement(const MemoKey& key)
{
    // The step is the one value this statement sends unquoted, so it must pass SqlLiteral::number
    // first.
    const std::optional<QString> step = SqlLiteral::number(key.step);
    if (!step) {
        return std::nullopt;
    }
    // One row is chosen by PO number, company code, worksheet serial and step.
    return QStringList{
        QStringLiteral(" UPDATE MK_WS_STYLE SET "),
        CRLF,
        QStringLiteral(" SOYO_MEMO = '"),
        q(key.memo),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" WHERE PO_NO = '"),
        q(key.poNo),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" AND COM_CODE = '"),
        q(key.comCode),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" AND WS_SERL = '"),
        q(key.wsSerl),
        QStringLiteral("' "),
        CRLF,
        QStringLiteral(" AND STEP = "),
        *step,
        QStringLiteral(" "),
        CRLF,
    }
        .join(QString());
}

} // namespace RequirementStatements

#pragma once

#include <QString>
#include <optional>

// The statements of the requirement log. Screen values enter only through SqlLiteral; table and
// column names are the program's own.
namespace RequirementStatements {

// The textile groups with one blank entry ahead of them (none at all when the table is empty).
QString textileGroupQuery();

// The filter bar's values as the requirement query sends them.
struct QueryFilter
{
    QString date;           // trimmed here
    QString customerCode;   // trimmed here
    QString textileGroup;   // trimmed here
    int progressIndex = -1; // -1 without a selection
    QString poNo;           // trimmed here
    QString buyerCode;      // trimmed here
    QString needleCount;    // the number field's text
};

// The requirement procedure with its thirteen arguments; nullopt when the needle count is not a
// whole number (the call would otherwise carry it unquoted).
std::optional<QString> requirementQuery(const QueryFilter& filter);

// What limits the styles of the lookups.
struct StyleFilter
{
    QString customerCode; // trimmed here
    QString textileGroup; // trimmed here
    QString progressText; // trimmed here: "진행" and "미진행" add a clause
    QString date;         // trimmed here
};
QString styleWhere(const StyleFilter& filter);

enum class CheckMode { ByCode = 1, ByName = 2 };

// One code or name looked up exactly; condition is appended when not empty.
QString codeCheckQuery(const QString& table, const QString& codeColumn, const QString& nameColumn,
                       CheckMode mode, const QString& value, const QString& condition);

// The rows the finder lists: code and name of a table under a condition (none when empty).
QString finderQuery(const QString& table, const QString& codeColumn, const QString& nameColumn,
                    const QString& condition);

// The fixed condition of the customer lookups.
QString customerCondition();
// Finder conditions after a miss: names that begin with the typed text.
QString buyerNameBeginsWith(const QString& typedName);
QString customerNameBeginsWith(const QString& typedName);
QString styleNoBeginsWith(const QString& styleWhereText, const QString& typedStyleNo);

// The memo of one requirement line and step.
struct MemoKey
{
    QString memo;    // trimmed here
    QString poNo;    // trimmed here
    QString comCode; // trimmed here
    QString wsSerl;  // trimmed here
    QString step;    // trimmed here, sent as a bare number
};
// nullopt when the step is not a number.
std::optional<QString> memoSaveStatement(const MemoKey& key);

} // namespace RequirementStatements

#pragma once

#include "TsqlStatementCache.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A stored procedure of the embedded database: parameter names in call order ("@COM_CODE") and
// one SQLite SELECT that uses those names where the arguments go.
struct TsqlProcedure
{
    QStringList params;
    QString body;
};

using TsqlProcedureLookup = std::function<std::optional<TsqlProcedure>(const QString& name)>;

// Rewrites the program's own T-SQL statements for SQLite. It is NOT a T-SQL translator: it knows
// the closed set of constructs below and refuses (false, with the reason) the T-SQL-only
// constructs it does not know, rather than guessing. Everything else passes unchanged; string
// literals are never rewritten inside, and whitespace and line breaks are kept.
//
//  - SET NOCOUNT ON | OFF at the start of the batch: dropped (any other SET option is refused).
//  - EXEC | EXECUTE [DBO.]name arg, ...: the procedure's body with each parameter name replaced
//    by the literal argument ('text', a number or NULL); the argument count must match.
//  - GETDATE(): unchanged (the engine registers it).
//  - ISNULL(a, b)  -> IFNULL(a, b)       (in SQLite ISNULL is a postfix operator)
//  - CONVERT(VARCHAR(n), x[, style]) -> KT_CONVERT(n, x[, style]); other target types are refused.
//  - DBO.name -> name
//  - String "+": SQLite's + is numeric only ('a' + 'b' gives 0), so a "+" chain becomes "||" when
//    it is a concatenation. A chain is the operands joined by binary "+" at one nesting level,
//    bounded by commas, keywords (SELECT, THEN, AS, AND, ...), comparison operators and the
//    level's parentheses; a parenthesised group, a function call and CASE..END each count as one
//    operand. The chain is a concatenation when one of its operands begins with a string literal
//    or a CONVERT, or is a parenthesised concatenation. So ISNULL(a, '') + ISNULL(b, '') alone
//    stays numeric: the program always has a literal in its concatenations. An operand holding
//    "*", "/" or "%" is put in parentheses (|| binds tighter in SQLite); a binary "-" inside a
//    concatenation is refused.
//  - The aggregate subquery "( SELECT JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN, SUM(WEIGHT) AS
//    WEIGHT From MK_DAYMAKE_MAIN GROUP BY JOB_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN)" (token for
//    token, any case and spacing) becomes the engine-kept table KT_DAYMAKE_MAIN_SUM with the same
//    rows: SQLite would build the whole GROUP BY for every machine choice.
//
//  - A NUL character inside a string literal -> ('a' || char(0) || 'b'): SQLite would end the
//    statement at it.
//
// Refused: [bracketed] names, N'...' literals, @variables outside EXEC, TOP, more than one
// statement, a NUL character outside a string literal, and statements that begin with DECLARE, IF,
// BEGIN, WHILE, PRINT, RAISERROR, USE or GO. A refused statement leaves *sqlite as it was.
//
// Answers are kept by statement text (statementCache()), except for EXEC, whose answer depends on
// the procedure body in the database.
namespace TsqlAdapter {

// runsProcedure (when given) is set when the answer holds a procedure body.
bool rewrite(const QString& tsql, const TsqlProcedureLookup& lookup, QString* sqlite, QString* error,
             bool* runsProcedure = nullptr);
// The same answer worked out again, without the cache.
bool rewriteFresh(const QString& tsql, const TsqlProcedureLookup& lookup, QString* sqlite, QString* error);
// The process's cache of answers (bounded; least recently used dropped first).
TsqlStatementCache& statementCache();

} // namespace TsqlAdapter

#pragma once

#include "RequirementStatements.h"

#include <QString>
#include <QVector>
#include <memory>
#include <optional>

class DbConnection;

// A hidden code box and the name field above it, as texts.
struct CodePair
{
    QString code;
    QString name;
};

// Direct lookups of a code or a name, each on a temporary session of the shared connection.
namespace CodeLookup {

// Where the focus goes after a miss: the field that was looked up.
enum class Focus { None, Code, Name };

struct CheckResult
{
    // 0 when the text to look up is empty or nothing matches, -1 when the lookup was refused,
    // otherwise the number of matching rows.
    int count = 0;
    Focus focus = Focus::None;
};

// Looks the code (ByCode) or the name (ByName) up exactly under the condition. A hit fills both
// texts from the first matching row; a miss empties the other one; an empty text to look up (a
// text of blanks is not empty) empties the other one without a query; a refused lookup leaves both.
// Throws DbError for a run-time error of the database layer.
CheckResult check(const std::shared_ptr<DbConnection>& connection, CodePair& pair, const QString& table,
                  const QString& codeColumn, const QString& nameColumn, RequirementStatements::CheckMode mode,
                  const QString& condition = QString());

// The rows of a statement as code (column 0) and name (column 1); nullopt when it was refused.
std::optional<QVector<CodePair>> readPairs(const std::shared_ptr<DbConnection>& connection,
                                           const QString& sql);

} // namespace CodeLookup

/*
 * Runs the lookups behind the code and name fields, each on a DbSession made for the call and
 * bound to the shared connection; check fills a CodePair in place, and readPairs returns whole
 * lists.
 */
#include "CodeLookup.h"

#include "db/DbSession.h"

namespace CodeLookup {

CheckResult check(const std::shared_ptr<DbConnection>& connection, CodePair& pair, const QString& table,
                  const QString& codeColumn, const QString& nameColumn, RequirementStatements::CheckMode mode,
                  const QString& condition)
{
    using RequirementStatements::CheckMode;
    const bool byCode = mode == CheckMode::ByCode;
    // looked and other alias the pair's own texts, so clearing other below changes the caller's
    // pair.
    const QString& looked = byCode ? pair.code : pair.name;
    QString& other = byCode ? pair.name : pair.code;
    if (looked.isEmpty()) {
        other.clear();
        return {};
    }
    DbSession session;
    session.SetConnection(connection);
    if (!session.OpenQuery(
            RequirementStatements::codeCheckQuery(table, codeColumn, nameColumn, mode, looked, condition))) {
        return {-1, Focus::None};
    }
    // A count above one is returned as it is while only one row is copied: a name matching three
    // rows returns 3 with that row's code and name.
    const int count = session.RecordCount();
    if (count == 0) {
        other.clear();
        return {0, byCode ? Focus::Code : Focus::Name};
    }
    // Both texts are overwritten, so the text that was looked up is replaced by the value the row
    // holds.
    pair.code = session.FieldText(0);
    pair.name = session.FieldText(1);
    session.CloseQuery();
    return {count, Focus::None};
}

std::optional<QVector<CodePair>> readPairs(const std::shared_ptr<DbConnection>& connection,
                                           const QString& sql)
{
    DbSession session;
    session.SetConnection(connection);
    if (!session.OpenQuery(sql)) {
        return std::nullopt;
    }
    QVector<CodePair> rows;
    // RecordCount only sizes the vector; the loop itself runs until IsEof.
    rows.reserve(session.RecordCount());
    for (; !session.IsEof(); session.MoveNext()) {
        rows.append({session.FieldText(0), session.FieldText(1)});
    }
    session.CloseQuery();
    return rows;
}

} // namespace CodeLookup

#pragma once

#include "CodeLookup.h"
#include "FinderRequest.h"
#include "MemoSavePlan.h"
#include "RequirementFill.h"
#include "RequirementLookups.h"
#include "RequirementStatements.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class DbConnection;
class DbSession;
class OperatorDialog;

// The requirement log without its window: its own session of the shared connection (held until
// release), the requirement query with its totals, the look-ups and the memo save, and what its
// user is told of each outcome. The window draws the lines it gives and forwards keys and buttons.
class RequirementLog
{
public:
    // Makes the log of a window that opens; the window's dialog tells its messages.
    using Opener = std::function<std::unique_ptr<RequirementLog>(OperatorDialog&)>;
    static Opener opener(std::shared_ptr<DbConnection> connection);

    RequirementLog(std::shared_ptr<DbConnection> connection, OperatorDialog& dialog);
    ~RequirementLog();

    // Null once released.
    DbSession* session() const { return m_session.get(); }
    bool isOpen() const { return m_session != nullptr; }
    // Lets go of the session; a second call does nothing more.
    void release();

    // The textile groups (code and name); empty when the statement is refused, and a run-time
    // error is told.
    QVector<CodePair> textileGroups();
    // The finder's rows for a request; nullopt (and told) when the statement is refused.
    std::optional<QVector<CodePair>> finderRows(const FinderRequest& request);
    // Customer, buyer and style look-ups; their finder is the window's.
    RequirementLookups& lookups() { return m_lookups; }
    void setFinder(RequirementLookups::Finder finder) { m_finder = std::move(finder); }

    enum class QueryOutcome { Refused, Empty, Filled, Failed };
    struct QueryResult
    {
        QueryOutcome outcome = QueryOutcome::Refused;
        RequirementTotals totals{};
        QString error;
    };
    // Runs the requirement query: `accepted` once the server took it (the grid starts again), then
    // every grid line in order. A failure while reading leaves the lines given so far. Nothing is
    // told here: tell() does, once the window has stopped waiting.
    QueryResult query(const RequirementStatements::QueryFilter& filter, const std::function<void()>& accepted,
                      const RequirementFill::Sink& line);
    void tell(const QueryResult& result);

    // The server refused the requirement query or a look-up.
    void queryRefused();
    // Writes the marked memos in one transaction and tells whether they were saved; a run-time
    // failure of the database layer is told as such. True when saved.
    bool saveMemos(const MemoSavePlan& plan);
    // A run-time failure's text under the window's title.
    void failed(const QString& text);

private:
    std::shared_ptr<DbConnection> m_connection;
    OperatorDialog& m_dialog;
    std::unique_ptr<DbSession> m_session;
    RequirementLookups::Finder m_finder;
    RequirementLookups m_lookups;
};

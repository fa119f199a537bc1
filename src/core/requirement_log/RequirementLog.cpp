/*
 * Holds one screen's database work: its own DbSession for the requirement query and memo saves,
 * temporary sessions through CodeLookup for lists, and a RequirementLookups that reaches the
 * window's finder through setFinder. Outcomes become dialog messages here. query returns its
 * outcome and leaves the telling to tell, so the window can stop waiting first. After release,
 * query and saveMemos return without touching the database.
 */
#include "RequirementLog.h"

#include "RequirementColumns.h"
#include "RequirementTexts.h"
#include "core/state/OperatorDialog.h"
#include "db/DbSession.h"

#include <exception>

using Icon = OperatorDialog::Icon;

RequirementLog::Opener RequirementLog::opener(std::shared_ptr<DbConnection> connection)
{
    // The connection is captured by shared pointer, so it stays alive as long as the opener does,
    // and each call builds a new log on it.
    return
        [connection](OperatorDialog& dialog) { return std::make_unique<RequirementLog>(connection, dialog); };
}

// Members are initialised in declaration order, so m_connection takes its copy before the
// connection is moved into m_lookups.
RequirementLog::RequirementLog(std::shared_ptr<DbConnection> connection, OperatorDialog& dialog)
    : m_connection(connection), m_dialog(dialog), m_session(std::make_unique<DbSession>()),
      m_lookups(
          std::move(connection),
          [this](const FinderRequest& request, CodePair& pair) {
              // m_finder is read at call time, so a finder set later through setFinder is the one
              // used; with none set, the request is ignored.
              if (m_finder) {
                  m_finder(request, pair);
              }
          },
          [this](const QString& text) { failed(text); })
{
    m_session->SetConnection(m_connection);
}

RequirementLog::~RequirementLog() = default;

void RequirementLog::release()
{
    m_session.reset();
}

QVector<CodePair> RequirementLog::textileGroups()
{
    try {
        // A refused statement gives an empty list without a message; only a thrown error is shown.
        if (auto rows = CodeLookup::readPairs(m_connection, RequirementStatements::textileGroupQuery())) {
            return *rows;
        }
    } catch (const std::exception& e) {
        failed(QString::fromStdString(e.what()));
    }
    return {};
}

std::optional<QVector<CodePair>> RequirementLog::finderRows(const FinderRequest& request)
{
    // An exception from readPairs is not caught here and reaches the caller.
    auto rows = CodeLookup::readPairs(
        m_connection, RequirementStatements::finderQuery(request.table, request.codeColumn,
                                                         request.nameColumn, request.condition));
    if (!rows) {
        queryRefused();
    }
    return rows;
}

RequirementLog::QueryResult RequirementLog::query(const RequirementStatements::QueryFilter& filter,
                                                  const std::function<void()>& accepted,
                                                  const RequirementFill::Sink& line)
{
    QueryResult result;
    const std::optional<QString> sql = RequirementStatements::requirementQuery(filter);
    // A released log, a filter that yields no statement, or a refused statement all leave the
    // outcome at its default, Refused, and accepted is not called.
    if (!m_session || !sql || !m_session->OpenQuery(*sql)) {
        return result;
    }
    try {
        // Called only once the server has taken the statement, so the grid is cleared only for a
        // query that will answer.
        accepted();
        if (m_session->IsEof()) {
            result.outcome = QueryOutcome::Empty;
        } else {
            m_session->MoveFirst();
            const int n = m_session->RecordCount();
            // The rows leave the session before the grid is filled, so that ten thousand of them are
            // never held twice over (the session's values and the grid's texts) at the same time.
            constexpr int kColumns = RequirementColumns::kResultColumns;
            QStringList cells;
            // For example, 10,000 rows reserve 200,000 texts in one flat list, with row i starting
            // at i * 20.
            cells.reserve(qsizetype(n) * kColumns);
            for (int i = 0; i < n; ++i) {
                for (int c = 0; c < kColumns; ++c) {
                    cells << m_session->FieldText(c);
                }
                m_session->MoveNext();
            }
            m_session->CloseQuery();
            RequirementFill fill(line);
            for (int i = 0; i < n; ++i) {
                fill.add(cells.mid(qsizetype(i) * kColumns, kColumns));
                // The grid keeps texts of its own: each row's are let go once it is written.
                for (int c = 0; c < kColumns; ++c) {
                    // Emptying each row's texts right after add frees them while later rows are
                    // still being written.
                    cells[qsizetype(i) * kColumns + c] = QString();
                }
            }
            fill.finish();
            result.outcome = QueryOutcome::Filled;
            result.totals = fill.grandTotals();
        }
        m_session->CloseQuery();
    } catch (const std::exception& e) {
        // Lines already given to the sink stay. The exception's text, such as RequirementFill's
        // not-a-quantity message, becomes the error that tell shows later.
        m_session->CloseQuery();
        result.outcome = QueryOutcome::Failed;
        result.error = QString::fromStdString(e.what());
    }
    return result;
}

void RequirementLog::tell(const QueryResult& result)
{
    switch (result.outcome) {
    case QueryOutcome::Refused:
        queryRefused();
        return;
    case QueryOutcome::Failed:
        failed(result.error);
        return;
    case QueryOutcome::Empty:
    case QueryOutcome::Filled:
        return;
    }
}

void RequirementLog::queryRefused()
{
    m_dialog.tell(RequirementTexts::kServerError, RequirementTexts::kServerErrorTitle, Icon::Critical);
}

bool RequirementLog::saveMemos(const MemoSavePlan& plan)
{
    // A released log saves nothing and shows no message.
    if (!m_session) {
        return false;
    }
    try {
        // A refused statement gets the save-failed message; the plan has already rolled back.
        if (plan.run(*m_session).outcome == MemoSavePlan::Outcome::Failed) {
            m_dialog.tell(RequirementTexts::kSaveFailed, RequirementTexts::kSaveFailedTitle, Icon::None);
            return false;
        }
    } catch (const std::exception& e) {
        failed(QString::fromStdString(e.what()));
        return false;
    }
    m_dialog.tell(RequirementTexts::kSaved, RequirementTexts::kSavedTitle, Icon::None);
    return true;
}

void RequirementLog::failed(const QString& text)
{
    m_dialog.tell(text, RequirementTexts::kDataTitle, Icon::Exclamation);
}

#pragma once

#include "MemoSavePlan.h"

#include <QString>

class DbSession;
class OperatorDialog;

// The requirement log's outcomes and what its user is told of them: the query the server refused,
// the memo save, a run-time failure. The window draws the rows and forwards its keys and buttons.
class RequirementLog
{
public:
    explicit RequirementLog(OperatorDialog& dialog) : m_dialog(dialog) {}

    // The server refused the requirement query or a look-up.
    void queryRefused();
    // Writes the marked memos in one transaction and tells whether they were saved; a run-time
    // failure of the database layer is told as such. True when saved.
    bool saveMemos(DbSession& session, const MemoSavePlan& plan);
    // A run-time failure's text under the window's title.
    void failed(const QString& text);

private:
    OperatorDialog& m_dialog;
};

#include "RequirementLog.h"

#include "RequirementTexts.h"
#include "core/state/OperatorDialog.h"

#include <exception>

using Icon = OperatorDialog::Icon;

void RequirementLog::queryRefused()
{
    m_dialog.tell(RequirementTexts::kServerError, RequirementTexts::kServerErrorTitle, Icon::Critical);
}

bool RequirementLog::saveMemos(DbSession& session, const MemoSavePlan& plan)
{
    try {
        if (plan.run(session).outcome == MemoSavePlan::Outcome::Failed) {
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

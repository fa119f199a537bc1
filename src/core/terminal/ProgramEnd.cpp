/*
 * Keeps a stage that only moves forward. reach refuses the current or an earlier stage, so fail
 * tells its message and requests exit status 1 only while the stage is still Running.
 */
#include "core/terminal/ProgramEnd.h"

#include "core/state/OperatorDialog.h"
#include "core/terminal/TerminalTexts.h"

ProgramEnd::ProgramEnd(OperatorDialog& dialog, QObject* parent) : QObject(parent), m_dialog(dialog) {}

bool ProgramEnd::reach(Stage stage)
{
    if (stage <= m_stage) {
        return false;
    }
    m_stage = stage;
    return true;
}

void ProgramEnd::fail(const QString& message)
{
    // One message, not one per tick while it is open.
    if (!reach(Stage::Ending)) {
        return;
    }
    m_dialog.tell(message, TerminalTexts::kDataTitle, OperatorDialog::Icon::Exclamation);
    emit endRequested(1);
}

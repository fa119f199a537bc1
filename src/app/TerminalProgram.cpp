/*
 * Owns the dialog, its watch, the label printer when none is given, and the Terminal built from
 * them; makeScreen gives each FRMFAC references to these same objects.
 */
#include "app/TerminalProgram.h"

#include "core/terminal/Terminal.h"
#include "screens/label/LabelPrinter.h"
#include "screens/main_screen/FRMFAC.h"

// m_watch is built from *m_dialog, which relies on m_dialog being declared before m_watch.
TerminalProgram::TerminalProgram(std::shared_ptr<DbConnection> connection, const DeploymentSettings& settings,
                                 LabelComponent* labels)
    : m_settings(settings), m_dialog(std::make_unique<MessageBoxDialog>()),
      m_watch(std::make_unique<DialogWatch>(*m_dialog))
{
    // A given label component is only borrowed and must outlive this object.
    if (!labels) {
        m_ownLabels = std::make_unique<LabelPrinter>(LabelPrinterOptions::fromSettings(settings));
        labels = m_ownLabels.get();
    }
    m_labels = labels;
    m_terminal =
        std::make_unique<Terminal>(TerminalParts{std::move(connection), settings, *m_watch, *m_labels});
}

TerminalProgram::~TerminalProgram() = default;

std::unique_ptr<FRMFAC> TerminalProgram::makeScreen() const
{
    return std::make_unique<FRMFAC>(*m_terminal, *m_labels, *m_dialog, *m_watch, m_settings);
}

#pragma once

#include "config/DeploymentSettings.h"
#include "core/scan/DialogWatch.h"
#include "screens/dialog/MessageBoxDialog.h"

#include <QDateTime>
#include <functional>
#include <memory>

class DbConnection;
class FRMFAC;
class LabelComponent;
class Terminal;

// The terminal put together: its dialog (message boxes over the main screen, watched for the
// scanner), its label printer
// (the one the settings name, unless another is given) and the terminal itself, which the main
// screen is then handed. Outlives every screen it makes.
class TerminalProgram
{
public:
    TerminalProgram(std::shared_ptr<DbConnection> connection, const DeploymentSettings& settings,
                    LabelComponent* labels = nullptr);
    ~TerminalProgram();

    Terminal& terminal() const { return *m_terminal; }
    // The main screen on this terminal.
    std::unique_ptr<FRMFAC> makeScreen() const;

private:
    DeploymentSettings m_settings;
    std::unique_ptr<MessageBoxDialog> m_dialog;
    std::unique_ptr<DialogWatch> m_watch;
    std::unique_ptr<LabelComponent> m_ownLabels;
    LabelComponent* m_labels;
    std::unique_ptr<Terminal> m_terminal;
};

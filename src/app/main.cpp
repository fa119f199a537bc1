// The terminal: one instance per configuration directory, its settings, the shared database
// connection, then the main screen until the operator types the exit code.
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/TerminalProgram.h"
#include "config/DeploymentSettings.h"
#include "config/DsnRegistration.h"
#include "db/DbConnector.h"
#include "screens/main_screen/FRMFAC.h"
#include "screens/requirement_log/RequirementLogLauncher.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <cstring>

namespace {
const char* const kUsage =
    "Usage: knitterm [--config-dir DIR]\n"
    "  The knitting-room roll terminal. Reads DIR/HVCONF_VIET.DAT (the connection file, written with\n"
    "  knitterm-config) and DIR/knitterm.ini (deployment settings).\n"
    "  DIR: --config-dir, else the KNITTERM_CONFIG_DIR variable, else /etc/knitterm.\n"
    "  Qt's own options (-platform, -display ...) are accepted too.\n";
} // namespace

int main(int argc, char* argv[])
{
    // Answered before the application object, so it works without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("knitterm"));
    QApplication::setFont(QFont(QStringLiteral("NanumGothic")));

    const QString configDir = Startup::useConfigDir(QApplication::arguments());
    SingleInstance guard(configDir);
    if (!Startup::checkSingleInstance(guard)) {
        return 1;
    }
    DeploymentSettings settings;
    if (!Startup::loadSettings(configDir, &settings)) {
        return 1;
    }
    const std::unique_ptr<DbConnector> connector = Startup::sbStartup(settings);
    if (!connector) {
        return 1;
    }
    sbRegisterDsn(settings);

    // The main screen ends the program itself (exit code, or a failed clock read) with its status.
    QApplication::setQuitOnLastWindowClosed(false);
    const TerminalProgram program(connector->Connection(), settings);
    const std::unique_ptr<FRMFAC> screen = program.makeScreen();
    // The job date opens the requirement log; the launcher belongs to the screen and closes the log with it.
    auto* requirementLog =
        new RequirementLogLauncher(RequirementLog::opener(connector->Connection()), screen.get());
    screen->setRequirementLogOpener([requirementLog] { requirementLog->open(); });
    screen->showTerminal();
    return QApplication::exec();
}

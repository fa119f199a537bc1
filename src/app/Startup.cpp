#include "Startup.h"

#include "SingleInstance.h"
#include "config/ConfigStore.h"
#include "config/DeploymentSettings.h"
#include "db/DbConnector.h"
#include "platform/MessageBox.h"

#include <exception>

namespace Startup {

QString useConfigDir(const QStringList& arguments)
{
    fnSetSystemDir(fnConfigDirFromArguments(arguments));
    return fnSystemDir();
}

bool checkSingleInstance(SingleInstance& guard)
{
    if (guard.tryAcquire()) {
        return true;
    }
    MessageBox::show(kAlreadyRunning, kAlreadyRunningTitle, MessageBox::Information, MessageBox::Ok);
    return false;
}

bool loadSettings(const QString& configDir, DeploymentSettings* out)
{
    QString error;
    if (DeploymentSettings::load(configDir, out, &error)) {
        return true;
    }
    MessageBox::show(QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.") + QStringLiteral("\n") +
                         error,
                     kInitFailedTitle, MessageBox::Exclamation, MessageBox::Ok);
    return false;
}

std::unique_ptr<DbConnector> sbStartup(const DeploymentSettings& settings)
{
    try {
        auto connector = std::make_unique<DbConnector>(settings.database);
        connector->SetUser(fnConfigItem(2));
        connector->SetPassword(fnConfigItem(3));
        connector->SetDatabase(fnConfigItem(4));
        connector->SetServer(fnConfigItem(1));
        // Connect throws when the connection cannot be opened; a plain false is a failure too,
        // so the program never runs on a closed connection.
        if (connector->Connect()) {
            return connector;
        }
    } catch (const std::exception&) {
        // reported below
    }
    MessageBox::show(kInitFailed, kInitFailedTitle, MessageBox::Exclamation, MessageBox::Ok);
    return nullptr;
}

} // namespace Startup

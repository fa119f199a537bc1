/*
 * Runs the start-up steps that main calls in order: choosing the configuration directory, the
 * single-instance check, loading the settings and opening the database connection. Each failing
 * step shows a message box before returning false or nullptr, and loadSettings and sbStartup also
 * write the reason to standard error.
 */
#include "Startup.h"

#include "SingleInstance.h"
#include "config/ConfigStore.h"
#include "config/DeploymentSettings.h"
#include "db/DbConnector.h"
#include "db/DbError.h"
#include "db/TlsRefusal.h"
#include "platform/MessageBox.h"

#include <cstdio>
#include <exception>

namespace Startup {

QString useConfigDir(const QStringList& arguments)
{
    // Returns fnSystemDir after setting it, so the caller gets exactly the directory the
    // connection-file helpers will read from.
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

void reportToStandardError(const QString& text)
{
    std::fprintf(stderr, "knitterm: %s\n", text.toUtf8().constData());
    // Flushed so the line is written before a message box that follows can block.
    std::fflush(stderr);
}

bool loadSettings(const QString& configDir, DeploymentSettings* out)
{
    QString error;
    if (DeploymentSettings::load(configDir, out, &error)) {
        return true;
    }
    reportToStandardError(QStringLiteral("start-up failed: ") + error);
    MessageBox::show(QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.") + QStringLiteral("\n") +
                         error,
                     kInitFailedTitle, MessageBox::Exclamation, MessageBox::Ok);
    return false;
}

std::unique_ptr<DbConnector> sbStartup(const DeploymentSettings& settings)
{
    // Only a warning: start-up goes on with a connection file that others can read.
    if (fnConfigFileReadableByOthers()) {
        reportToStandardError(
            QStringLiteral("warning: every user of this computer can read %1, which holds the "
                           "database login; let only the terminal's user read it "
                           "(chmod o-r %1)")
                .arg(fnConfigFilePath()));
    }
    for (const QString& warning : linkWarnings(settings.database)) {
        reportToStandardError(QStringLiteral("warning: ") + warning);
    }
    QString reason;
    try {
        // User, password, database and server come from connection-file items 2, 3, 4 and 1, all
        // set before Connect.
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
        reason = QStringLiteral("The database connection could not be opened.");
    } catch (const DbError& e) {
        reason = e.text();
    } catch (const std::exception& e) {
        // Only the connection file is read here besides the connection itself.
        reason = QStringLiteral("File unreadable: ") + QString::fromUtf8(e.what());
    }
    reportToStandardError(QStringLiteral("start-up failed: ") + reason);
    MessageBox::show(kInitFailed + QStringLiteral("\n\n") + reason, kInitFailedTitle, MessageBox::Exclamation,
                     MessageBox::Ok);
    return nullptr;
}

} // namespace Startup

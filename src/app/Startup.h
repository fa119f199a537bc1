#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class DbConnector;
class SingleInstance;
struct DeploymentSettings;

// The start of the program, before the main screen shows: one instance only, the deployment
// settings and the shared database connection. Each step that fails has shown its message and the
// caller ends the program.
namespace Startup {

// Operator texts of the start-up.
inline const QString kAlreadyRunning = QStringLiteral("프로그램이 이미 실행중입니다.     ") +
                                       QStringLiteral("\r\n") + QStringLiteral("\r\n") +
                                       QStringLiteral("The program is already running.     ");
inline const QString kAlreadyRunningTitle = QStringLiteral("Warning");
inline const QString kInitFailed = QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.") +
                                   QStringLiteral("\n") +
                                   QStringLiteral("프로그램 종료후 다시 시도해 주십시요.");
inline const QString kInitFailedTitle = QStringLiteral("에러");

// The configuration directory of this run: --config-dir of the command line, else
// KNITTERM_CONFIG_DIR, else /etc/knitterm. Also makes it the directory the connection file is read
// from, so the settings and the connection file always come from the same place.
QString useConfigDir(const QStringList& arguments);

// Second-instance check: shows the already-running notice (information icon, OK, title "Warning")
// and returns false when another instance runs.
bool checkSingleInstance(SingleInstance& guard);

// "knitterm: " + text on standard error, for the journal of the terminal's session.
void reportToStandardError(const QString& text);

// Reads knitterm.ini of the configuration directory. A bad value shows the start-up failure
// sentence with the settings error, which names the key (exclamation icon, title "에러"), and
// returns false.
bool loadSettings(const QString& configDir, DeploymentSettings* out);

// sbStartup: creates the DbConnector from the settings, SetUser(field 2), SetPassword(3),
// SetDatabase(4), SetServer(1), Connect. On any failure (no connection file included) shows the
// initialisation message followed by a blank line and the reason (exclamation icon, OK, title
// "에러"), writes the reason to standard error and returns nullptr. The reason starts with what
// went wrong: "Server unreachable", "Login refused", "Database missing", "Database empty",
// "Database without schema", "Driver missing", "File unreadable" (a corrupt connection file
// too), or for the server's encryption "Certificate not trusted", "Certificate expired",
// "Certificate not yet valid", "Host name mismatch", "Server will not encrypt", "Encryption
// failed" or "Settings refused", each naming the setting to look at. A connection file that every
// user may read, and settings that leave the link unencrypted or unchecked, are reported on
// standard error.
std::unique_ptr<DbConnector> sbStartup(const DeploymentSettings& settings);

} // namespace Startup

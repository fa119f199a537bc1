/*
 * Turns a failed ODBC connection into a DbError: classify sorts the driver's diagnostic text and
 * native code into a kind, and mayBeEncryption decides whether the failure is worth a TLS probe of
 * the server. A probe verdict that tlsRefusal turns into a reason wins; otherwise the kind picks a
 * message that begins with what went wrong and ends with the driver's reason.
 */
#include "SqlServerRefusal.h"

#include "FreeTdsEntry.h"
#include "ServerTlsProbe.h"
#include "TlsRefusal.h"

#include <QSqlError>

namespace {

// Why an ODBC connection could not be opened, from FreeTDS's and unixODBC's diagnostics.
DbError::Kind classify(const QSqlError& error)
{
    const QString text = error.databaseText();
    const QString code = error.nativeErrorCode();
    // The first match wins, so the order matters: a text holding both "Login failed" and "Timeout
    // expired" gives LoginRefused.
    if (text.contains(QLatin1String("Can't open lib")) ||
        text.contains(QLatin1String("Data source name not found")))
        return DbError::Kind::DriverMissing;
    if (text.contains(QLatin1String("Local configuration error")))
        return DbError::Kind::SettingsRefused;
    if (code == QLatin1String("4060") || text.contains(QLatin1String("Cannot open database")))
        return DbError::Kind::DatabaseMissing;
    if (code == QLatin1String("18456") || text.contains(QLatin1String("Login failed")))
        return DbError::Kind::LoginRefused;
    // 20009 unavailable, 20013 unknown host, 20003/"Timeout expired": no answer in time.
    if (code == QLatin1String("20009") || code == QLatin1String("20013") || code == QLatin1String("20003") ||
        text.contains(QLatin1String("Unable to connect")) || text.contains(QLatin1String("Timeout expired")))
        return DbError::Kind::ServerUnreachable;
    return DbError::Kind::Other;
}

// Whether the failure may be the server's encryption, which the driver reports like any other.
bool mayBeEncryption(const QSqlError& error, DbError::Kind kind, const DbEngineOptions& options)
{
    // Only "request" and "require" go through the PRELOGIN encryption the probe reproduces; "off",
    // "strict" and anything else are never probed.
    const bool tds7Encryption =
        options.encryption.compare(QLatin1String("request"), Qt::CaseInsensitive) == 0 ||
        options.encryption.compare(QLatin1String("require"), Qt::CaseInsensitive) == 0;
    // A server that did not answer in time, or a name with no address, would only keep the look
    // waiting as long again.
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    // Code 20009 is not listed here, so an unreachable server with that code is still probed.
    const bool noServer = code == QLatin1String("20003") || code == QLatin1String("20013") ||
                          text.contains(QLatin1String("Timeout expired")) ||
                          text.contains(QLatin1String("timed out")) ||
                          text.contains(QLatin1String("Unknown host"));
    // Failures already named (driver, settings, database, login) keep their own reason.
    return tds7Encryption && !noServer &&
           (kind == DbError::Kind::Other || kind == DbError::Kind::ServerUnreachable);
}

} // namespace

DbError sqlServerRefusal(const QSqlError& error, const QString& reason, const SqlServerLogin& login,
                         const FreeTdsEntry& entry, const DbEngineOptions& options)
{
    const DbError::Kind kind = classify(error);
    if (mayBeEncryption(error, kind, options)) {
        // The probe waits as long as the login was allowed to: 15 seconds gives 15000 ms, and 0 or
        // a negative value falls back to 5 seconds.
        const int timeoutMs = (options.loginTimeoutSeconds > 0 ? options.loginTimeoutSeconds : 5) * 1000;
        // A verdict that adds nothing (no answer, clear, verified) gives nullopt, and the
        // diagnostics' kind decides as if no probe had run.
        if (auto refusal = tlsRefusal(probeServerTls(entry, options, timeoutMs), login.serverLabel,
                                      entry.host, options)) {
            return *refusal;
        }
    }
    switch (kind) {
    case DbError::Kind::DriverMissing:
        return DbError(QStringLiteral("Driver missing: the ODBC driver %1 cannot be loaded: %2")
                           .arg(login.driver, reason),
                       kind);
    case DbError::Kind::SettingsRefused:
        // The settings refusal ignores the driver's reason and names the settings to check.
        return settingsRefusal(options);
    case DbError::Kind::DatabaseMissing:
        return DbError(
            QStringLiteral("Database missing: the server %1 has no database %2 that user %3 may open: %4")
                .arg(login.serverLabel, login.database, login.user, reason),
            kind);
    case DbError::Kind::LoginRefused:
        return DbError(QStringLiteral("Login refused: the server %1 refused the login of user %2: %3")
                           .arg(login.serverLabel, login.user, reason),
                       kind);
    case DbError::Kind::ServerUnreachable:
        return DbError(QStringLiteral("Server unreachable: the server %1 does not answer: %2")
                           .arg(login.serverLabel, reason),
                       kind);
    default:
        // The one case built without a kind argument.
        return DbError(QStringLiteral("Cannot connect to database %1 on server %2: %3")
                           .arg(login.database, login.serverLabel, reason));
    }
}

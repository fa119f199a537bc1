#pragma once

#include <QString>
#include <stdexcept>

// A run-time error of the database layer (connection failure, a field read with no current row).
// Screens catch it in their handlers and show its text; a refused statement is not an error but
// a false result of OpenQuery/Execute.
class DbError : public std::runtime_error
{
public:
    // Why a connection could not be opened, for the start-up message; Other for everything else.
    enum class Kind {
        Other,
        ServerUnreachable,
        LoginRefused,
        DatabaseMissing,
        DriverMissing,
        FileUnreadable,
        // The server's encryption, as the terminal's own look after a failed connect found it.
        CertificateUntrusted,
        CertificateExpired,
        HostNameMismatch,
        EncryptionRefused,
        EncryptionFailed,
        SettingsRefused
    };

    explicit DbError(const QString& message, Kind kind = Kind::Other)
        : std::runtime_error(message.toStdString()), m_kind(kind)
    {
    }
    QString text() const { return QString::fromStdString(what()); }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

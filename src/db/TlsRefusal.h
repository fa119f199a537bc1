#pragma once

#include "DbEngineOptions.h"
#include "DbError.h"
#include "ServerTlsProbe.h"

#include <QString>
#include <QStringList>
#include <optional>

// The start-up reason for what the look at the server's encryption found, naming the setting to
// look at and what to do; nullopt when the finding leaves the driver's own reason standing.
// serverLabel: "server (port n)"; host: the name the certificate must hold.
std::optional<DbError> tlsRefusal(const TlsFinding& finding, const QString& serverLabel, const QString& host,
                                  const DbEngineOptions& options);

// The start-up reason when FreeTDS refuses its own configuration ("Local configuration error").
DbError settingsRefusal(const DbEngineOptions& options);

// Warnings for the journal when the settings leave the link open to a listener or an impostor:
// Encryption off or request, or a certificate that is not checked. Empty for the embedded engine.
QStringList linkWarnings(const DbEngineOptions& options);

#pragma once

// The terminal's connection to the test peer: the sqlserver engine over FreeTDS, the mill's login,
// and time limits short enough that a test that goes wrong ends soon.

#include "TdsPeer.h"

#include "db/DbConnector.h"
#include "db/DbEngineOptions.h"

#include <QtGlobal>
#include <exception>
#include <memory>

namespace PeerConnection {

inline DbEngineOptions options(quint16 port, int statementSeconds = 3, int clockSeconds = 2)
{
    DbEngineOptions o;
    o.engine = QStringLiteral("sqlserver");
    o.port = port;
    // The peer offers no encryption unless a test gives it a certificate.
    o.encryption = QStringLiteral("request");
    o.trustFile = QStringLiteral("none");
    o.loginTimeoutSeconds = 3;
    o.statementTimeoutSeconds = statementSeconds;
    o.clockTimeoutSeconds = clockSeconds;
    return o;
}

// Logged in to the peer, or nullptr with the reason as a warning.
inline std::unique_ptr<DbConnector> connect(TdsPeer& peer, int statementSeconds = 3, int clockSeconds = 2)
{
    auto c = std::make_unique<DbConnector>(options(peer.port(), statementSeconds, clockSeconds));
    c->SetUser(QStringLiteral("knit"));
    c->SetPassword(QStringLiteral("pw"));
    c->SetDatabase(QStringLiteral("HVMES"));
    c->SetServer(QStringLiteral("127.0.0.1"));
    try {
        c->Connect();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        return nullptr;
    }
    return c;
}

} // namespace PeerConnection

#pragma once

#include <QString>
#include <QTextStream>

// knitterm-config trust-server FILE: shows the certificate(s) in FILE (subject, names, validity,
// SHA-256 fingerprint), asks for a yes on standard input, copies them as PEM into the configuration
// directory as trusted-server.pem (owner and group read only: the group given, else the
// directory's), and sets [Database] TrustFile to it and Encryption to require in knitterm.ini.
// The report data source's FreeTDS entry is written again with the new settings. Returns the exit
// status; nothing changes unless the answer is yes.
int trustServer(const QString& configDir, const QString& file, const QString& group, QTextStream& in,
                QTextStream& out, QTextStream& err);

inline constexpr const char* kTrustedServerFile = "trusted-server.pem";

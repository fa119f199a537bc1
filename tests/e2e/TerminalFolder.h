#pragma once

// The test build of the terminal on a configuration folder of its own, for the TDS test server.

#include "config/ConfigFileWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace TerminalFolder {

// dir holds a connection file (server, login knit, password, database HVMES) and a knitterm.ini
// with the server's port, the given [Database] lines, short time limits, no scale, a fixed own
// address and the report data source kept inside.
inline QString make(const QString& dir, quint16 port, const QString& password, const QString& databaseLines,
                    const QString& server = QStringLiteral("127.0.0.1"))
{
    QDir().mkpath(dir);
    QFile ini(dir + "/knitterm.ini");
    if (ini.open(QIODevice::WriteOnly)) {
        ini.write(QStringLiteral("[Database]\nPort=%1\nLoginTimeout=3\nClockTimeout=1\n%2"
                                 "[Scale]\nDevice=/nonexistent/knitterm-scale\n"
                                 "[Terminal]\nFullScreen=false\nLocalAddress=192.168.0.21\n"
                                 "[Odbc]\nOdbcIni=odbc.ini\nFreeTdsConf=freetds.conf\n")
                      .arg(port)
                      .arg(databaseLines)
                      .toUtf8());
    }
    QString error;
    if (!fnConfigWriteFile(dir, {server, QStringLiteral("knit"), password, QStringLiteral("HVMES")},
                           &error)) {
        qWarning("%s", qPrintable(error));
    }
    return dir;
}

// Starts the test build of the terminal (bin: the build folder) on dir; its messages go to log.
inline void start(QProcess& p, const QString& bin, const QString& dir, const QString& log)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KNITTERM_MESSAGE_LOG"), log);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("KNITTERM_CONFIG_DIR"));
    p.setProcessEnvironment(env);
    p.start(bin + QStringLiteral("/tests/knitterm-testable"), {QStringLiteral("--config-dir"), dir});
}

// The settings of a peer that offers no encryption.
inline const QString kUnencrypted = QStringLiteral("Encryption=request\nTrustFile=none\n");

} // namespace TerminalFolder

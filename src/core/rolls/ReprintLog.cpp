/*
 * Appends reprint lines to the file named at construction, creating its folder and header when
 * they are missing, and forces each line to disk before reporting success.
 */
#include "ReprintLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <unistd.h>

QString ReprintLog::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("reprints.log"));
}

bool ReprintLog::append(const QString& header, const QString& line, QString* error)
{
    // Every failure message begins with the file's path.
    const auto failed = [&](const QString& why) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(m_path, why);
        }
        return false;
    };
    if (m_path.isEmpty()) {
        return failed(QStringLiteral("no file is set"));
    }
    // mkpath(".") creates any missing folders up to and including the file's own folder.
    if (!QFileInfo(m_path).absoluteDir().mkpath(QStringLiteral("."))) {
        return failed(QStringLiteral("its folder cannot be made"));
    }
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        return failed(f.errorString());
    }
    // The size before writing is the point a failed write is cut back to; a size of 0 means the
    // file is new and gets the header first.
    const qint64 start = f.size();
    QByteArray bytes;
    if (start == 0) {
        bytes += header.toUtf8() + '\n';
    }
    bytes += line.toUtf8() + '\n';
    // Synced before the reprint counts as recorded: a power cut must not take the line back.
    const bool written = f.write(bytes) == bytes.size() && f.flush();
    const bool synced = written && ::fsync(f.handle()) == 0;
    if (!synced) {
        // errno is read before resize, because resize could change it.
        const QString why = written ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString();
        // A line cut short would join the next reprint's line.
        f.resize(start);
        return failed(why);
    }
    return true;
}

/*
 * Replaces configuration files atomically through QSaveFile, setting the group and mode on the
 * temporary file's descriptor before writing, so the file never appears under the target name with
 * other permissions. groupId and groupOf supply gid values for write.
 */
#include "ConfigFileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ConfigFileAccess {

namespace {

QString systemError()
{
    // Reads errno, so it must run right after the failing system call.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

std::optional<gid_t> groupId(const QString& name, QString* error)
{
    const struct group* g = getgrnam(name.toLocal8Bit().constData());
    if (!g) {
        if (error) {
            *error = QStringLiteral("There is no group %1.").arg(name);
        }
        return std::nullopt;
    }
    return g->gr_gid;
}

std::optional<gid_t> groupOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    return st.st_gid;
}

bool write(const QString& path, const QByteArray& content, std::optional<gid_t> gid,
           std::optional<mode_t> mode, QString* error)
{
    QString ignored;
    QString* err = error ? error : &ignored;
    // Checked before QSaveFile opens, because the default mode depends on whether the file already
    // exists.
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    // Without the fallback, a directory that cannot hold a temporary file makes open fail rather
    // than overwrite the target in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        *err = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    const int fd = file.handle();
    // uid_t(-1) leaves the owner unchanged; only the group is set.
    if (gid && ::fchown(fd, uid_t(-1), *gid) != 0) {
        *err = QStringLiteral("Cannot give %1 to group %2: %3").arg(path).arg(*gid).arg(systemError());
        file.cancelWriting();
        return false;
    }
    if ((mode || isNew) && ::fchmod(fd, mode.value_or(kOwnerOnly)) != 0) {
        *err = QStringLiteral("Cannot set the permissions of %1: %2").arg(path, systemError());
        file.cancelWriting();
        return false;
    }
    if (file.write(content) != content.size() || !file.commit()) {
        *err = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace ConfigFileAccess

/*
 * Names a lock file after a hash of the configuration directory and holds a QLockFile on it for
 * this object's life, so a second start with the same directory finds the lock taken.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace {

QString instanceKey(const QString& configDir)
{
    QFileInfo info(configDir);
    QString dir = info.canonicalFilePath();
    // A directory that does not exist has no canonical path, so the cleaned absolute path gives
    // the key instead.
    if (dir.isEmpty()) {
        dir = QDir::cleanPath(info.absoluteFilePath());
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(dir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString& configDir, const QString& lockDir)
{
    const QString dir = lockDir.isEmpty() ? QDir::tempPath() : lockDir;
    m_path = QDir(dir).filePath(QStringLiteral("knitterm-%1.lock").arg(instanceKey(configDir)));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    if (m_holder) {
        return true;
    }
    m_lock = std::make_unique<QLockFile>(m_path);
    // A running instance holds its lock however old it is; only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_holder = true;
        return true;
    }
    // Only LockFailedError means another process holds the lock; any other failure drops m_lock
    // and returns true with m_holder left false.
    const bool otherRuns = m_lock->error() == QLockFile::LockFailedError;
    m_lock.reset();
    return !otherRuns;
}

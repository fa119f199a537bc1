#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Tells whether another instance of the terminal runs for the same configuration directory, by a
// lock file that the running instance holds for its whole life. The lock names its owner's process,
// so the lock of an instance that died is taken over rather than blocking every later start.
class SingleInstance
{
public:
    // lockDir: where the lock lives; every user's instances must see the same folder.
    explicit SingleInstance(const QString& configDir, const QString& lockDir = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the only instance; the lock is then kept until this object goes.
    // A lock file that cannot be created at all is no sign of another instance: true as well.
    bool tryAcquire();
    bool isHolder() const { return m_holder; }
    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_holder = false;
};

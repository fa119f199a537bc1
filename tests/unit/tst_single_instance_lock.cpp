// The single-instance lock against the clock: a terminal that has run for hours keeps its lock,
// however old the lock file is (Qt treats a lock as stale after 30 s by default), while the lock of
// a terminal that died is taken over.

#include "app/SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

class TstSingleInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void liveHolderKeepsAnOldLock();
    void liveForeignOwnerKeepsAnOldLock();
    void deadOwnersLockIsTakenOver();

private:
    static bool age(const QString& path, int seconds);
    static bool writeLock(const QString& path, qint64 pid, const QString& app);
    QTemporaryDir m_dir;
};

bool TstSingleInstanceLock::age(const QString& path, int seconds)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QDateTime then = QDateTime::currentDateTime().addSecs(-seconds);
    return f.setFileTime(then, QFileDevice::FileModificationTime) &&
           f.setFileTime(then, QFileDevice::FileAccessTime);
}

// The lock file as QLockFile writes it: owner pid, program name, host name.
bool TstSingleInstanceLock::writeLock(const QString& path, qint64 pid, const QString& app)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(QByteArray::number(pid) + '\n' + app.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
            '\n');
    return true;
}

void TstSingleInstanceLock::liveHolderKeepsAnOldLock()
{
    const QString config = m_dir.filePath(QStringLiteral("a"));
    SingleInstance first(config, m_dir.path());
    QVERIFY(first.tryAcquire());
    // Eight hours on: the lock file was written at start-up and never touched since.
    QVERIFY(age(first.lockFilePath(), 8 * 3600));
    SingleInstance second(config, m_dir.path());
    QVERIFY(!second.tryAcquire());
    QVERIFY(QFile::exists(first.lockFilePath()));
}

void TstSingleInstanceLock::liveForeignOwnerKeepsAnOldLock()
{
    // Another process (here a sleeping one) owns the lock and is alive.
    QProcess owner;
    owner.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(owner.waitForStarted());
    const QString config = m_dir.filePath(QStringLiteral("b"));
    SingleInstance probe(config, m_dir.path());
    QVERIFY(writeLock(probe.lockFilePath(), owner.processId(), QStringLiteral("sleep")));
    QVERIFY(age(probe.lockFilePath(), 3600));
    QVERIFY(!probe.tryAcquire());
    owner.kill();
    owner.waitForFinished();
}

void TstSingleInstanceLock::deadOwnersLockIsTakenOver()
{
    QProcess owner;
    owner.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(owner.waitForStarted());
    const qint64 pid = owner.processId();
    owner.kill();
    QVERIFY(owner.waitForFinished());
    const QString config = m_dir.filePath(QStringLiteral("c"));
    SingleInstance next(config, m_dir.path());
    QVERIFY(writeLock(next.lockFilePath(), pid, QStringLiteral("sleep")));
    QVERIFY(next.tryAcquire());
    QVERIFY(next.isHolder());
}

QTEST_GUILESS_MAIN(TstSingleInstanceLock)
#include "tst_single_instance_lock.moc"

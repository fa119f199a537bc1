// knitterm.ini as a site might write it, typos and binary junk included: the reader either
// accepts values inside their ranges or refuses with the file and key named, and never crashes.
#include "FuzzCheck.h"
#include "config/DeploymentSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QTemporaryDir* workDir()
{
    static QTemporaryDir dir;
    return &dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh folder per input: QSettings caches files by path and modification time.
    static quint64 round = 0;
    const QString dir = workDir()->filePath(QString::number(++round));
    QDir().mkpath(dir);
    {
        QFile f(QDir(dir).filePath(QStringLiteral("knitterm.ini")));
        FUZZ_CHECK(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    DeploymentSettings s;
    s.scaleDevice = QStringLiteral("untouched");
    QString error;
    const bool ok = DeploymentSettings::load(dir, &s, &error);
    if (ok) {
        FUZZ_CHECK(error.isEmpty());
        const DbEngineOptions& db = s.database;
        FUZZ_CHECK(db.port >= 1 && db.port <= 65535);
        FUZZ_CHECK(db.loginTimeoutSeconds >= 1 && db.loginTimeoutSeconds <= 600);
        FUZZ_CHECK(db.statementTimeoutSeconds >= 1 && db.statementTimeoutSeconds <= 600);
        FUZZ_CHECK(db.clockTimeoutSeconds >= 1 && db.clockTimeoutSeconds <= 60);
        FUZZ_CHECK(db.engine == QLatin1String("sqlserver") || db.engine == QLatin1String("sqlite"));
        FUZZ_CHECK(s.labelWidthMm >= 10.0 && s.labelWidthMm <= 1000.0);
        FUZZ_CHECK(s.labelHeightMm >= 10.0 && s.labelHeightMm <= 1000.0);
        FUZZ_CHECK(!s.scaleDevice.isEmpty() && s.scaleDevice != QLatin1String("untouched"));
        FUZZ_CHECK(!s.labelPrinter.isEmpty());
        // A stored hash that was accepted must be usable: no code matches it by accident.
        FUZZ_CHECK(!s.exitCodeMatches(QString()) || s.exitCodeHash.isEmpty());
    } else {
        FUZZ_CHECK(error.startsWith(QLatin1String("knitterm.ini:")));
        FUZZ_CHECK(s.scaleDevice == QLatin1String("untouched"));
    }
    QDir(dir).removeRecursively();
    return 0;
}

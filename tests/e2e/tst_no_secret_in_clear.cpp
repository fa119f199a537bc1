// The database password and the exit code never lie about in the clear: not in the data-source
// files the terminal writes, not in its process's command line or environment, not in what it
// prints or shows when a start fails; the connection file is scrambled and, when others may read
// it, the start says so.

#include "TdsPeer.h"
#include "TerminalTestCase.h"

#include "config/ConfigFileWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Distinct enough that a match anywhere is the password and nothing else.
const QString kPassword = QStringLiteral("Pw;9{kx}=Zq7");
const QString kExitCode = QStringLiteral("583927");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstNoSecretInClear : public TerminalTestCase
{
    Q_OBJECT

private:
    QString terminal(const QString& name, quint16 port)
    {
        const QString dir =
            TerminalFolder::make(m_dir.filePath(name), port, kPassword, TerminalFolder::kUnencrypted);
        QFile::setPermissions(dir + "/HVCONF_VIET.DAT", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return dir;
    }

private slots:
    void initTestCase() { findBuild(true); }

    void runningTerminalShowsNoPassword()
    {
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        QVERIFY(peer.expectLogin("knit", kPassword, {"HVMES"}));
        QVERIFY(peer.rows("GETDATE", {TdsPeer::column("", "datetime")}, {QJsonArray{"2024-03-07 10:00:00"}}));
        const QString dir = terminal("running", peer.port());

        // The exit code as a site sets it: only its salted hash reaches the settings file.
        QProcess tool;
        tool.start(m_bin + "/tools/knitterm-config/knitterm-config", {"set-exit-code", "--config-dir", dir});
        QVERIFY(tool.waitForStarted());
        tool.write(kExitCode.toUtf8() + "\n");
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const QByteArray settings = readAll(dir + "/knitterm.ini");
        QVERIFY2(settings.contains("ExitCodeHash=sha256:"), settings.constData());
        QVERIFY(!settings.contains(kExitCode.toUtf8()));

        const QString log = m_dir.filePath("running.log");
        QProcess p;
        startTerminal(p, dir, log);
        QVERIFY(p.waitForStarted());
        // Running: logged in and reading the clock.
        QVERIFY(peer.waitFor([](const QJsonObject& e) { return e["event"] == "login"; }, 30000));
        QVERIFY(peer.waitFor(
            [](const QJsonObject& e) { return e["event"] == "batch" && e["sql"] == " SELECT GETDATE() "; },
            30000));
        QCOMPARE(p.state(), QProcess::Running);
        QCOMPARE(peer.events("login").value(0)["password"].toString(), kPassword);

        const QByteArray secret = kPassword.toUtf8();
        const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
        const QByteArray cmdline = readAll(proc + "cmdline");
        QVERIFY(cmdline.contains("--config-dir"));
        QVERIFY(!cmdline.contains(secret));
        const QByteArray environment = readAll(proc + "environ");
        QVERIFY(environment.contains("KNITTERM_MESSAGE_LOG"));
        QVERIFY(!environment.contains(secret));

        // The report data source is registered with server, port and database, never the password.
        const QByteArray odbcIni = readAll(dir + "/odbc.ini");
        const QByteArray freeTds = readAll(dir + "/freetds.conf");
        QVERIFY2(odbcIni.contains("HVCONF_VIET"), odbcIni.constData());
        QVERIFY2(freeTds.contains("127.0.0.1"), freeTds.constData());
        // Every file in the terminal's folder: the connection file only scrambled.
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            QVERIFY2(!readAll(path).contains(secret), qPrintable(path));
        }
        QVERIFY(files >= 4);

        p.kill();
        QVERIFY(p.waitForFinished(10000));
        const QByteArray err = p.readAllStandardError();
        QVERIFY(!err.contains(secret));
        // The connection file is the owner's only: no warning.
        QVERIFY2(!err.contains("can read"), err.constData());
        QVERIFY(!readAll(log).contains(secret));
    }

    void failedStartShowsNoPassword_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("login refused") << "refuse";
        QTest::newRow("wrong password") << "wrong";
        QTest::newRow("database missing") << "nodb";
    }
    void failedStartShowsNoPassword()
    {
        QFETCH(QString, situation);
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        if (situation == "refuse")
            QVERIFY(peer.refuseLogins());
        else if (situation == "wrong")
            QVERIFY(peer.expectLogin("knit", "another", {"HVMES"}));
        else
            QVERIFY(peer.expectLogin("knit", kPassword, {"OTHER"}));
        const QString dir = terminal(situation, peer.port());
        const QString log = m_dir.filePath(situation + ".log");
        QProcess p;
        startTerminal(p, dir, log);
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        const QByteArray shown = readAll(log);
        QVERIFY2(shown.contains("title"), shown.constData()); // the failure message was shown
        QVERIFY2(!shown.contains(kPassword.toUtf8()), shown.constData());
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(err.contains("start-up failed"), err.constData());
        QVERIFY2(!err.contains(kPassword.toUtf8()), err.constData());
    }
};

QTEST_GUILESS_MAIN(TstNoSecretInClear)
#include "tst_no_secret_in_clear.moc"

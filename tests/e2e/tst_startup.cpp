// The real terminal executable at start: a failed initialisation and why, a second instance, and
// over a TDS server on loopback the default engine, a refused login and a server lost mid-shift.

#include "TdsPeer.h"
#include "TerminalTestCase.h"
#include "TestFiles.h"

#include "config/ConfigFileWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

const QString kInitFailed = QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.\n"
                                           "프로그램 종료후 다시 시도해 주십시요.");

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) {
            return false;
        }
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class TstStartup : public TerminalTestCase
{
    Q_OBJECT

private:
    // A terminal folder for the TDS server: no engine named (the default is SQL Server), its port,
    // no scale, the report data source kept inside.
    QString sqlServerTerminal(const QString& name, quint16 port, const QString& server = "127.0.0.1")
    {
        return TerminalFolder::make(m_dir.filePath(name), port, "p;w{x}=1", TerminalFolder::kUnencrypted,
                                    server);
    }

private slots:
    void initTestCase() { findBuild(true); }

    void withoutConnectionFileTheProgramEnds()
    {
        const QString dir = m_dir.filePath("empty");
        QVERIFY(QDir().mkpath(dir));
        // Where the data source would be registered; the start must fail before that.
        QFile ini(dir + "/knitterm.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Odbc]\nOdbcIni=odbc.ini\nFreeTdsConf=freetds.conf\n");
        ini.close();
        const QString log = m_dir.filePath("empty.log");

        QProcess p;
        startTerminal(p, dir, log);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);
        const auto logged = TestFiles::loggedMessages(log);
        QCOMPARE(logged.size(), 1);
        // The sentence of the program, then why.
        const QString text = logged[0]["text"].toString();
        QVERIFY2(text.startsWith(kInitFailed + "\n\nFile unreadable: "), qPrintable(text));
        QVERIFY2(text.contains(dir + "/HVCONF_VIET.DAT"), qPrintable(text));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains("knitterm: start-up failed: File unreadable: "), qPrintable(err));
        QCOMPARE(logged[0]["title"].toString(), QStringLiteral("에러"));
        QVERIFY(!QFile::exists(dir + "/odbc.ini"));
        QVERIFY(!QFile::exists(dir + "/freetds.conf"));
    }

    // The shipped program has no switch that answers its questions: the same failed start shows
    // its message and waits for the operator, and nothing is written to the log.
    void shippedProgramIgnoresTheMessageLog()
    {
        const QString dir = m_dir.filePath("shipped");
        QVERIFY(QDir().mkpath(dir));
        const QString log = m_dir.filePath("shipped.log");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KNITTERM_MESSAGE_LOG", log);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("KNITTERM_CONFIG_DIR");
        p.setProcessEnvironment(env);
        p.start(m_bin + "/src/app/knitterm", {"--config-dir", dir});
        QVERIFY(p.waitForStarted());
        // The start-up failure is reported on stderr before its message box opens.
        QByteArray err;
        QVERIFY(waitFor(
            [&] {
                err += p.readAllStandardError();
                return err.contains("knitterm: start-up failed");
            },
            30000));
        QVERIFY(!p.waitForFinished(1500));
        QVERIFY(!QFile::exists(log));
        p.kill();
        QVERIFY(p.waitForFinished(5000));
    }

    void secondInstanceEndsAndFirstKeepsRunning()
    {
        const QString dir = m_dir.filePath("demo");
        QProcess tool;
        tool.start(m_bin + "/tools/knitterm-config/knitterm-config", {"demo", "--config-dir", dir});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);

        QProcess first;
        startTerminal(first, dir, m_dir.filePath("first.log"));
        // The data source is registered right after the connection opens: the first one is up.
        QVERIFY(waitFor([&] { return QFile::exists(dir + "/odbc.ini"); }, 30000));
        QCOMPARE(first.state(), QProcess::Running);
        const QByteArray odbc = [&] {
            QFile f(dir + "/odbc.ini");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY2(odbc.contains("[HVCONF_VIET]") && odbc.contains("Server = localhost"), odbc.constData());

        const QString log = m_dir.filePath("second.log");
        QProcess second;
        startTerminal(second, dir, log);
        QVERIFY(second.waitForFinished(30000));
        QVERIFY(second.exitCode() != 0);
        const auto logged = TestFiles::loggedMessages(log);
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged[0]["text"].toString(), QStringLiteral("프로그램이 이미 실행중입니다.     \r\n\r\n"
                                                              "The program is already running.     "));
        QCOMPARE(logged[0]["title"].toString(), QStringLiteral("Warning"));

        QTest::qWait(200);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        QVERIFY(first.waitForFinished(10000));
    }

    void sqlServerStartFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("reason");
        QTest::newRow("login refused") << "refuse"
                                       << "Login refused: the server 127.0.0.1 (port ";
        QTest::newRow("database missing") << "nodb"
                                          << "Database missing: the server 127.0.0.1 (port ";
        QTest::newRow("unknown server") << "unknown"
                                        << "Server unreachable: the server no-such-host.invalid";
    }
    void sqlServerStartFailureSaysWhy()
    {
        QFETCH(QString, situation);
        QFETCH(QString, reason);
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        if (situation == "refuse") {
            QVERIFY(peer.refuseLogins());
        } else if (situation == "nodb") {
            QVERIFY(peer.expectLogin("knit", "p;w{x}=1", {"OTHER"}));
        }
        const QString dir = sqlServerTerminal(situation, peer.port(),
                                              situation == "unknown" ? "no-such-host.invalid" : "127.0.0.1");
        const QString log = m_dir.filePath(situation + ".log");
        QProcess p;
        startTerminal(p, dir, log);
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        const auto logged = TestFiles::loggedMessages(log);
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged[0]["text"].toString().startsWith(kInitFailed + "\n\n" + reason),
                 qPrintable(logged[0]["text"].toString()));
        QCOMPARE(logged[0]["title"].toString(), QStringLiteral("에러"));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains("knitterm: start-up failed: " + reason), qPrintable(err));
        QVERIFY(!err.contains("p;w{x}=1"));
        // No engine was named: the terminal went to the SQL Server, with the password intact.
        if (situation != "unknown") {
            const auto logins = peer.events("login");
            QCOMPARE(logins.size(), 1);
            QCOMPARE(logins[0]["password"].toString(), QStringLiteral("p;w{x}=1"));
        }
    }

    // The server goes away during a shift: the next clock tick ends the program with the read's
    // message and a failure status, for the supervisor to start it again. A connection file that
    // everybody may read is reported at start.
    void serverLostDuringAShiftEndsTheProgram()
    {
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        QVERIFY(peer.rows("GETDATE", {TdsPeer::column("", "datetime")}, {QJsonArray{"2024-03-07 10:00:00"}}));
        const QString dir = sqlServerTerminal("lost", peer.port());
        QVERIFY(QFile::setPermissions(dir + "/HVCONF_VIET.DAT",
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QString log = m_dir.filePath("lost.log");
        QProcess p;
        startTerminal(p, dir, log);
        // Running: the clock is read twice a second.
        QVERIFY(peer.waitFor(
            [](const QJsonObject& e) { return e["event"] == "batch" && e["sql"] == " SELECT GETDATE() "; },
            30000));
        QVERIFY(peer.waitFor(
            [](const QJsonObject& e) { return e["event"] == "batch" && e["sql"] == " SELECT GETDATE() "; },
            3000));
        QCOMPARE(p.state(), QProcess::Running);
        QVERIFY(TestFiles::loggedMessages(log).isEmpty());

        QElapsedTimer timer;
        timer.start();
        QVERIFY(peer.dropConnections());
        QVERIFY(p.waitForFinished(10000));
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);
        const auto logged = TestFiles::loggedMessages(log);
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged[0]["title"].toString(), QStringLiteral("자료 관리"));
        QVERIFY(!logged[0]["text"].toString().isEmpty());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains("knitterm: warning: every user of this computer can read " + dir +
                              "/HVCONF_VIET.DAT"),
                 qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TstStartup)
#include "tst_startup.moc"

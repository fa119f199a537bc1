// The real terminal executable against a TDS server on loopback that encrypts as SQL Server does:
// each impostor stops the start before the login with a reason of its own, in the start-up
// message and on standard error (the journal), naming the setting; nothing of the password in
// either. An administrator's road: a new terminal meets a self-signed server, trusts it with
// knitterm-config trust-server, and logs in.

#include "PeerTls.h"
#include "TdsPeer.h"
#include "TerminalTestCase.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kInitFailed = QStringLiteral("프로그램 초기화에 실패하여 강제종료됩니다.\n"
                                           "프로그램 종료후 다시 시도해 주십시요.");
const QString kPassword = QStringLiteral("Kn1t-S3cret");

} // namespace

class TstStartupTls : public TerminalTestCase
{
    Q_OBJECT

private:
    QString terminal(const QString& name, quint16 port, const QString& database)
    {
        return TerminalFolder::make(m_dir.filePath(name), port, kPassword, database);
    }
    void start(QProcess& p, const QString& dir) { startTerminal(p, dir, dir + ".log"); }
    QJsonObject present(TdsPeer& peer, const QString& certificate)
    {
        return PeerTls::present(peer, certificate, m_dir.filePath("certificates"));
    }
    // Starts the terminal on dir and waits until it has ended; its start-up message and standard error.
    std::pair<QString, QString> failedStart(const QString& dir)
    {
        QProcess p;
        start(p, dir);
        if (!p.waitForFinished(30000) || p.exitCode() == 0) {
            return {};
        }
        const auto logged = TestFiles::loggedMessages(dir + ".log");
        return {logged.size() == 1 ? logged[0]["text"].toString() : QString(),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void initTestCase() { findBuild(true); }

    void impostorStopsTheStart_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("setting");
        const QString trustCa = "TrustFile=%1\n";
        QTest::newRow("signed by another CA")
            << "other-ca" << trustCa << "Certificate not trusted: the server 127.0.0.1 (port %1) "
            << "[Database] TrustFile";
        QTest::newRow("expired") << "expired" << trustCa
                                 << "Certificate expired: the server 127.0.0.1 (port %1) "
                                 << "[Database] TrustFile";
        QTest::newRow("for another host")
            << "other-host" << trustCa
            << "Host name mismatch: the certificate of the server 127.0.0.1 (port %1) "
            << "[Database] CheckHostName";
        QTest::newRow("no encryption")
            << "" << trustCa << "Server will not encrypt: the server 127.0.0.1 (port %1) "
            << "[Database] Encryption=require";
        // A terminal upgraded in place with settings that name none of this: its old server
        // offers no encryption, and the message says what to do.
        QTest::newRow("upgraded, server without encryption")
            << ""
            << ""
            << "Server will not encrypt: the server 127.0.0.1 (port %1) "
            << "Encryption=request";
    }
    void impostorStopsTheStart()
    {
        QFETCH(QString, certificate);
        QFETCH(QString, database);
        QFETCH(QString, reason);
        QFETCH(QString, setting);
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        const QJsonObject certificates = present(peer, certificate);
        QVERIFY(!certificates.isEmpty());
        const QString dir =
            terminal(QTest::currentDataTag(), peer.port(),
                     database.contains("%1") ? database.arg(certificates["ca"].toString()) : database);

        const auto [text, err] = failedStart(dir);
        QVERIFY2(text.startsWith(kInitFailed + "\n\n" + reason.arg(peer.port())), qPrintable(text));
        QVERIFY2(text.contains(setting), qPrintable(text));
        QVERIFY2(err.contains("knitterm: start-up failed: " + reason.arg(peer.port())), qPrintable(err));
        for (const QString& shown : {text, err}) {
            QVERIFY2(!shown.contains(kPassword), qPrintable(shown));
        }
        QVERIFY(peer.events("login").isEmpty());
        QVERIFY(!QFile::exists(dir + "/odbc.ini"));
    }

    // The settings of old, written out: the terminal starts as before and the journal says what
    // the link lacks.
    void oldSettingsStartWithAWarning()
    {
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        QVERIFY(peer.rows("GETDATE", {TdsPeer::column("", "datetime")}, {QJsonArray{"2024-03-07 10:00:00"}}));
        const QString dir = terminal("old-settings", peer.port(), "Encryption=request\nTrustFile=none\n");
        QProcess p;
        start(p, dir);
        QVERIFY(peer.waitFor([](const QJsonObject& e) { return e["event"] == "login"; }, 30000));
        QVERIFY(peer.waitFor([](const QJsonObject& e) { return e["event"] == "batch"; }, 10000));
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains("knitterm: warning: [Database] Encryption=request: "), qPrintable(err));
        QVERIFY2(err.contains("knitterm: warning: [Database] TrustFile=none: "), qPrintable(err));
    }

    // A new terminal (nothing about encryption in its settings) meets a server with a self-signed
    // certificate: the start says what to do; trust-server does it; the terminal logs in with the
    // whole session encrypted.
    void selfSignedServerTrustedWithTrustServer()
    {
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        QVERIFY(peer.rows("GETDATE", {TdsPeer::column("", "datetime")}, {QJsonArray{"2024-03-07 10:00:00"}}));
        const QJsonObject certificates = present(peer, "self-signed");
        QVERIFY(!certificates.isEmpty());
        const QString dir = terminal("self-signed", peer.port(), "");

        const auto [text, err] = failedStart(dir);
        QVERIFY2(text.contains("Certificate not trusted: ") && text.contains("(the system's CA store)") &&
                     text.contains("knitterm-config trust-server FILE"),
                 qPrintable(text));
        QVERIFY(peer.events("login").isEmpty());

        QProcess tool;
        tool.start(m_bin + "/tools/knitterm-config/knitterm-config",
                   {"trust-server", certificates["self-signed"].toString(), "--config-dir", dir});
        tool.write("yes\n");
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(30000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

        QVERIFY(QFile::remove(dir + ".log"));
        QProcess p;
        start(p, dir);
        const auto login = peer.waitFor(
            [](const QJsonObject& e) { return e["event"] == "login" && e["ok"].toBool(); }, 30000);
        QVERIFY(login);
        QCOMPARE((*login)["password"].toString(), kPassword);
        QVERIFY(peer.waitFor([](const QJsonObject& e) { return e["event"] == "batch"; }, 10000));
        QCOMPARE(p.state(), QProcess::Running);
        QCOMPARE(peer.events("tls").last()["session"].toString(), QStringLiteral("full"));
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QVERIFY(TestFiles::loggedMessages(dir + ".log").isEmpty());
        QVERIFY(!QString::fromUtf8(p.readAllStandardError()).contains("warning: [Database]"));
    }
};

QTEST_GUILESS_MAIN(TstStartupTls)
#include "tst_startup_tls.moc"

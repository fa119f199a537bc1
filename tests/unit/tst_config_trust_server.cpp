// knitterm-config trust-server, run as a process on the test certificates: what it shows, that it
// changes nothing without a yes, and what it writes (the certificate readable by owner and group
// only, the settings, the report data source's FreeTDS entry).

#include "TestFiles.h"
#include "config/ConfigFileWriter.h"
#include "config/ConfigStore.h"
#include "config/DeploymentSettings.h"
#include "db/CertificateSummary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <unistd.h>

namespace {

// An upgraded terminal: the old defaults written out, the report data source kept inside.
const QByteArray kIni = "; line B\n"
                        "[Database]\n"
                        "Encryption=request\n"
                        "TrustFile=none\n"
                        "[Odbc]\n"
                        "OdbcIni=odbc.ini\n"
                        "FreeTdsConf=freetds.conf\n";

} // namespace

// Each test runs the built knitterm-config as its own process against a fresh settings folder. The
// test certificates are made once for the whole class and shared by every test.
class TstConfigTrustServer : public QObject
{
    Q_OBJECT

private:
    // Runs the tool with these arguments and feeds input to its standard input. The result carries
    // the exit code, standard output and standard error that the tests compare.
    TestFiles::ToolRun run(const QStringList& args, const QByteArray& input)
    {
        return TestFiles::run(m_tool, args, input);
    }
    QString dir() const { return m_dir->path(); }
    // Takes a certificate's base name and adds ".pem". The key file in changesNothingWithoutAYes
    // is looked up without this helper because its name already has an extension.
    QString certificate(const QString& name) const { return m_certificates.filePath(name + ".pem"); }
    // The answer is the text typed at the confirmation prompt, so "yes\n" accepts and anything
    // else, or nothing, refuses.
    TestFiles::ToolRun trust(const QString& file, const QByteArray& answer, const QStringList& more = {})
    {
        return run(QStringList{"trust-server", file, "--config-dir", dir()} + more, answer);
    }

private slots:
    void initTestCase()
    {
        // If KNITTERM_BINARY_DIR is unset, the path starts at "/tools" and the check below fails
        // with the path shown.
        m_tool = qEnvironmentVariable("KNITTERM_BINARY_DIR") + "/tools/knitterm-config/knitterm-config";
        QVERIFY2(QFile::exists(m_tool), qPrintable(m_tool));
        QVERIFY(m_certificates.isValid());
        // The certificates come from a Python script given the certificate folder. A run over 60
        // seconds or a nonzero exit fails every test, with the script's standard error as the
        // message.
        QProcess make;
        make.start(QStringLiteral(KNITTERM_PYTHON3),
                   {QStringLiteral(KNITTERM_TDS_TLS), m_certificates.path()});
        QVERIFY(make.waitForFinished(60000));
        QVERIFY2(make.exitCode() == 0, make.readAllStandardError().constData());
    }
    void init()
    {
        // emplace drops the previous test's folder before making a new one, so no copy, settings
        // or freetds.conf carries over between tests.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        // Reset in cleanupTestCase once all tests have run.
        fnSetSystemDir(dir());
        QString error;
        QVERIFY2(fnConfigWriteFile(dir(), {"127.0.0.1", "knit", "pw", "HVMES"}, &error), qPrintable(error));
        // Written after the base settings, so knitterm.ini holds kIni with the request/none values
        // the tool has to change.
        QVERIFY(TestFiles::write(dir() + "/knitterm.ini", kIni));
    }
    void cleanupTestCase() { fnSetSystemDir({}); }

    void showsAsksAndSets()
    {
        // As root, any group can be given to the copy. Otherwise only a group the process belongs
        // to can be used, so its own effective group is taken.
        const bool root = ::geteuid() == 0;
        const gid_t gid = root ? 1 : ::getegid(); // 1: "daemon" on Debian
        const QString group = QString::fromLocal8Bit(getgrgid(gid)->gr_name);
        const QString file = certificate("self-signed");
        // Read here, apart from the tool, for the SHA-256 that both the printed summary and the
        // copy must match.
        const auto shown = CertificateSummary::readFile(file, nullptr);
        QCOMPARE(shown.size(), 1);

        const TestFiles::ToolRun r = trust(file, "yes\n", {"--group", group});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // What the administrator compares with the server's own.
        QVERIFY2(r.out.contains("  Subject:  CN=127.0.0.1\n"), qPrintable(r.out));
        QVERIFY2(r.out.contains("  Names:    127.0.0.1, localhost\n"), qPrintable(r.out));
        QVERIFY2(r.out.contains("  SHA-256:  " + shown.first().sha256 + "\n"), qPrintable(r.out));
        QVERIFY2(r.err.contains("Type yes"), qPrintable(r.err));
        QVERIFY2(!r.out.contains("does not name"), qPrintable(r.out));

        const QString copy = dir() + "/trusted-server.pem";
        const QFileInfo info(copy);
        // Mode 0640. The test process owns the copy, so the User flags repeat the Owner ones.
        QCOMPARE(info.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadUser | QFileDevice::WriteUser |
                                         QFileDevice::ReadGroup);
        // The group named with --group.
        QCOMPARE(info.groupId(), uint(gid));
        const auto copied = CertificateSummary::readFile(copy, nullptr);
        QCOMPARE(copied.size(), 1);
        QCOMPARE(copied.first().sha256, shown.first().sha256);

        // The settings: every other line kept, the link encrypted and checked against the copy.
        QCOMPARE(TestFiles::read(dir() + "/knitterm.ini"), QByteArray("; line B\n"
                                                                      "[Database]\n"
                                                                      "Encryption=require\n"
                                                                      "TrustFile=trusted-server.pem\n"
                                                                      "[Odbc]\n"
                                                                      "OdbcIni=odbc.ini\n"
                                                                      "FreeTdsConf=freetds.conf\n"));
        // Loading through the terminal's own reader shows the rewritten file is accepted. It also
        // shows the bare TrustFile name resolves to the copy's full path in the settings folder.
        DeploymentSettings s;
        QString error;
        QVERIFY2(DeploymentSettings::load(dir(), &s, &error), qPrintable(error));
        QCOMPARE(s.database.trustFile, copy);
        QCOMPARE(s.database.encryption, QStringLiteral("require"));
        // Report programs reach the server as the terminal does.
        const QByteArray tds = TestFiles::read(dir() + "/freetds.conf");
        QVERIFY2(tds.contains("\tencryption = require\n\tca file = " + copy.toUtf8() + "\n"),
                 tds.constData());
    }

    void namesTheHostTheCheckWillRefuse()
    {
        // A host the ca-signed certificate does not list. The error text is not wanted here.
        QVERIFY(fnConfigWriteFile(dir(), {"db01.mill.local", "knit", "pw", "HVMES"}, nullptr));
        // The warning does not stop the trust: the exit code is still 0.
        const TestFiles::ToolRun r = trust(certificate("ca-signed"), "yes\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(
            r.out.contains("The terminal connects to db01.mill.local, which this certificate does not name: "
                           "the host-name check ([Database] CheckHostName) will refuse it."),
            qPrintable(r.out));
        // A CA's certificate names no server: nothing to say.
        const TestFiles::ToolRun ca = trust(certificate("ca"), "yes\n");
        QVERIFY2(ca.exitCode == 0, qPrintable(ca.err));
        QVERIFY2(!ca.out.contains("does not name"), qPrintable(ca.out));
        QVERIFY2(ca.out.contains("(self-signed, a CA)"), qPrintable(ca.out));
    }

    // Every row must leave knitterm.ini byte for byte as given and write neither a copy nor
    // freetds.conf. Exit code 1 is a refusal or failure; 2 is a command line without the FILE
    // argument.
    void changesNothingWithoutAYes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no") << "self-signed" << QByteArray("no\n") << kIni << 1 << "Nothing changed.";
        // An empty input closes standard input with no line, which counts as a no.
        QTest::newRow("no answer") << "self-signed" << QByteArray() << kIni << 1 << "Nothing changed.";
        QTest::newRow("expired")
            << "expired" << QByteArray("yes\n") << kIni << 1
            << "this certificate expired on 2020-02-01 00:00 UTC; get the server's current one";
        QTest::newRow("not a certificate")
            << "self-signed.key" << QByteArray("yes\n") << kIni << 1 << "holds no certificate (PEM or DER)";
        // The tool reads the settings before changing anything and names the key it cannot read.
        QTest::newRow("settings the terminal cannot read")
            << "self-signed" << QByteArray("yes\n") << QByteArray("[Database]\nPort=abc\n") << 1
            << "knitterm.ini: [Database] Port";
        QTest::newRow("no file named")
            << "" << QByteArray("yes\n") << kIni << 2 << "trust-server needs the certificate FILE";
    }
    void changesNothingWithoutAYes()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, ini);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QVERIFY(TestFiles::write(dir() + "/knitterm.ini", ini));
        // An empty name means no file, the key row keeps its own extension, and the rest are .pem
        // certificates.
        const QString path = file.isEmpty()          ? QString()
                             : file.endsWith(".key") ? m_certificates.filePath(file)
                                                     : certificate(file);
        // The empty row leaves FILE out of the command line altogether instead of passing an empty
        // argument.
        const TestFiles::ToolRun r =
            file.isEmpty() ? run({"trust-server", "--config-dir", dir()}, answer) : trust(path, answer);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2((r.out + r.err).contains(message), qPrintable(r.out + r.err));
        QCOMPARE(TestFiles::read(dir() + "/knitterm.ini"), ini);
        QVERIFY(!QFile::exists(dir() + "/trusted-server.pem"));
        QVERIFY(!QFile::exists(dir() + "/freetds.conf"));
    }

private:
    QString m_tool;
    // Made when the class is built and removed with it, so the certificates outlive every test.
    QTemporaryDir m_certificates;
    // Optional so init can replace it with a new, empty folder for each test.
    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TstConfigTrustServer)
#include "tst_config_trust_server.moc"

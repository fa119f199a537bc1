// knitterm-config, run as a process: what it writes is what the terminal reads.

#include "TestFiles.h"
#include "config/ConfigStore.h"
#include "config/DeploymentSettings.h"
#include "db/DbConnector.h"
#include "db/DbSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <optional>
#include <unistd.h>

namespace {

using Run = TestFiles::ToolRun;

} // namespace

class TstConfigTool : public QObject
{
    Q_OBJECT

private:
    // Runs the built tool with args and input on stdin, returning its exit code with stdout as out
    // and stderr as err.
    Run run(const QStringList& args, const QByteArray& input = {})
    {
        return TestFiles::run(m_tool, args, input);
    }
    // Path of a file inside the current test's temporary configuration directory.
    QString path(const QString& name) const { return QDir(m_dir->path()).filePath(name); }

private slots:
    void initTestCase()
    {
        // The tool is looked up under KNITTERM_BINARY_DIR, and every test is skipped at once if it
        // was not built there.
        m_tool = qEnvironmentVariable("KNITTERM_BINARY_DIR") + "/tools/knitterm-config/knitterm-config";
        QVERIFY2(QFile::exists(m_tool), qPrintable(m_tool));
    }
    void init()
    {
        // emplace destroys the previous temporary directory, deleting its files, so each test
        // starts in a fresh, empty folder that the terminal-side readers are pointed at.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        fnSetSystemDir(m_dir->path());
    }
    void cleanupTestCase() { fnSetSystemDir({}); }

    // What the tool writes, the terminal's reader returns field by field; the password comes from
    // stdin and its plain text never appears in the file.
    void writtenFileIsReadBack()
    {
        // Both "--option value" and "--database=value" forms are used, and the password holds a
        // comma and a blank to show both survive.
        const Run w = run({"write", "--config-dir", m_dir->path(), "--server", "MILL\\SQL2019", "--user",
                           "knit", "--database=MES_KNIT"},
                          "s3cr,et pw\n");
        QVERIFY2(w.exitCode == 0, qPrintable(w.err));
        QCOMPARE(fnConfigItem(1), QStringLiteral("MILL\\SQL2019"));
        QCOMPARE(fnConfigItem(2), QStringLiteral("knit"));
        QCOMPARE(fnConfigItem(3), QStringLiteral("s3cr,et pw"));
        QCOMPARE(fnConfigItem(4), QStringLiteral("MES_KNIT"));
        // The file holds only scrambled text, so a plain fragment of the password must not be
        // found in it.
        QVERIFY(!TestFiles::read(fnConfigFilePath()).contains("s3cr"));

        const Run r = run({"read", "--config-dir", m_dir->path()});
        QCOMPARE(r.exitCode, 0);
        // read hides the password unless --show-password is given, and prints aligned labels for
        // the other three values.
        QCOMPARE(r.out, QStringLiteral("Server:   MILL\\SQL2019\nUser:     knit\nDatabase: MES_KNIT\n"));
        const Run shown = run({"read", "--config-dir", m_dir->path(), "--show-password"});
        QCOMPARE(shown.exitCode, 0);
        QVERIFY2(shown.out.endsWith("Password: s3cr,et pw\n"), qPrintable(shown.out));

        // Rewriting replaces the values (the password line may end in CRLF from a Windows editor).
        const Run again =
            run({"write", "--config-dir", m_dir->path(), "--server", "NEW", "--user", "u", "--database", "D"},
                "pw2\r\n");
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(fnConfigItem(1), QStringLiteral("NEW"));
        QCOMPARE(fnConfigItem(3), QStringLiteral("pw2"));
    }

    // Each row is a request the tool must refuse with a set exit code and message: 2 for usage
    // errors, 1 for values the file cannot hold, a missing password or a group that does not
    // exist.
    void badRequestsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QStringList base{"--server", "S", "--user", "U", "--database", "D"};
        QTest::newRow("password on the command line")
            << QStringList{"write", "--password", "pw"} + base << QByteArray("pw\n") << 2
            << "never from the command line";
        QTest::newRow("missing database") << QStringList{"write", "--server", "S", "--user", "U"}
                                          << QByteArray("pw\n") << 2 << "--database is required";
        QTest::newRow("unknown option") << QStringList{"write", "--host", "S"} + base << QByteArray("pw\n")
                                        << 2 << "unknown option --host";
        QTest::newRow("no password on stdin")
            << QStringList{"write"} + base << QByteArray() << 1 << "no password";
        QTest::newRow("user the file cannot keep")
            << QStringList{"write", "--server", "S", "--user", "작업자", "--database", "D"}
            << QByteArray("pw\n") << 1 << "login user contains a character other than printable ASCII";
        QTest::newRow("server too long")
            << QStringList{"write", "--server", QString(31, 's'), "--user", "U", "--database", "D"}
            << QByteArray("pw\n") << 1 << "server name is longer than 30";
        // The SQL Server driver ends a braced value at "};": no connection string can carry it.
        QTest::newRow("password no connection string carries")
            << QStringList{"write"} + base << QByteArray("ab};DRIVER=x\n") << 1
            << "login password holds \"};\"";
        QTest::newRow("group that does not exist")
            << QStringList{"write", "--group", "no-such-group-knitterm"} + base << QByteArray("pw\n") << 1
            << "There is no group no-such-group-knitterm";
        QTest::newRow("unknown command")
            << QStringList{"erase"} << QByteArray() << 2 << "unknown command erase";
    }
    void badRequestsChangeNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // A successful first write leaves a file to compare against after the refused request.
        const Run first = run(
            {"write", "--config-dir", m_dir->path(), "--server", "OLD", "--user", "old", "--database", "OLD"},
            "old\n");
        QCOMPARE(first.exitCode, 0);
        const QByteArray before = TestFiles::read(fnConfigFilePath());

        // --config-dir goes right after the command word, so each row keeps its own arguments and
        // still writes into the test's folder.
        const Run r = run(args.mid(0, 1) + QStringList{"--config-dir", m_dir->path()} + args.mid(1), input);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // The file from the first write must be unchanged, byte for byte.
        QCOMPARE(TestFiles::read(fnConfigFilePath()), before);
    }

    // The terminal runs as its own user: the file root writes must be readable by that user's group,
    // and by nobody else.
    void groupMayReadTheFile()
    {
        // As root the test uses group 1, which differs from root's own group 0; otherwise it uses
        // the process's own group, which POSIX lets a non-root owner give to its file.
        const bool root = ::geteuid() == 0;
        const gid_t gid = root ? 1 : ::getegid(); // 1: "daemon" on Debian
        const struct group* g = getgrgid(gid);
        QVERIFY(g);
        const QString group = QString::fromLocal8Bit(g->gr_name);
        const QStringList base{
            "write", "--config-dir", m_dir->path(), "--server", "S", "--user", "U", "--database", "D"};
        // Owner and user bits are listed together because the test process owns the file, so
        // QFileInfo reports both.
        const auto ownerOnly =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

        const Run plain = run(base, "pw\n");
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(QFileInfo(fnConfigFilePath()).permissions(), ownerOnly);
        // Root is told that the terminal could not read what it just wrote.
        QCOMPARE(plain.err.contains("--group"), root);

        const Run grouped = run(base + QStringList{"--group", group}, "pw\n");
        QVERIFY2(grouped.exitCode == 0, qPrintable(grouped.err));
        QVERIFY(!grouped.err.contains("--group"));
        QFileInfo info(fnConfigFilePath());
        // --group sets the file's group and adds group read, with nothing for others.
        QCOMPARE(info.groupId(), uint(gid));
        QCOMPARE(info.permissions(), ownerOnly | QFileDevice::ReadGroup);

        // Written again without the option, the file stays the group's.
        const Run again = run(base, "pw2\n");
        QCOMPARE(again.exitCode, 0);
        info.refresh();
        QCOMPARE(info.groupId(), uint(gid));
        QCOMPARE(info.permissions(), ownerOnly | QFileDevice::ReadGroup);
        QCOMPARE(fnConfigItem(3), QStringLiteral("pw2"));
    }

    // set-exit-code reads the code from stdin and appends an ExitCodeHash line with a sha256
    // prefix, keeping the earlier text, comments and blank lines byte for byte; the plain code is
    // never stored.
    void setExitCodeKeepsTheRestOfTheFile()
    {
        const QByteArray ini = "; terminal 7, line B\n"
                               "[Scale]\n"
                               "Device=/dev/ttyUSB0   ; the scale\n"
                               "\n"
                               "[Terminal]\n"
                               "FullScreen=false\n";
        QFile f(path("knitterm.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();

        const Run r = run({"set-exit-code", "--config-dir", m_dir->path()}, "2580\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QByteArray after = TestFiles::read(path("knitterm.ini"));
        QVERIFY2(after.startsWith(ini + "ExitCodeHash=sha256:"), after.constData());
        QVERIFY(!after.contains("2580"));

        DeploymentSettings s;
        QString error;
        QVERIFY2(DeploymentSettings::load(m_dir->path(), &s, &error), qPrintable(error));
        QVERIFY(s.exitCodeMatches("2580"));
        QVERIFY(!s.exitCodeMatches("7481"));
        // The inline "; the scale" comment is not part of the value, so the device reads without
        // it.
        QCOMPARE(s.scaleDevice, QStringLiteral("/dev/ttyUSB0"));
        QVERIFY(!s.fullScreen);

        // A second code replaces the first in place.
        QCOMPARE(run({"set-exit-code", "--config-dir", m_dir->path()}, "9999\n").exitCode, 0);
        QVERIFY(DeploymentSettings::load(m_dir->path(), &s, &error));
        QVERIFY(s.exitCodeMatches("9999"));
        QVERIFY(!s.exitCodeMatches("2580"));
        // The new hash replaces the old one in place, so the key still appears once.
        QCOMPARE(TestFiles::read(path("knitterm.ini")).count("ExitCodeHash"), 1);
    }

    // A settings file the tool makes is the terminal's group's to read, as the package installs
    // it; one that is there keeps its mode.
    void newSettingsFileIsForTheGroup()
    {
        // The folder is given owner access plus group read and search only, so the test can check
        // which mode and group a new settings file inherits.
        QFile::remove(path("knitterm.ini"));
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                         QFileDevice::ExeGroup));
        QCOMPARE(run({"set-exit-code", "--config-dir", m_dir->path()}, "2580\n").exitCode, 0);
        const QFileInfo made(path("knitterm.ini"));
        QCOMPARE(made.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadUser | QFileDevice::WriteUser |
                                         QFileDevice::ReadGroup);
        // A new file takes the folder's group, so its group-read bit lets that group read it.
        QCOMPARE(made.groupId(), QFileInfo(m_dir->path()).groupId());

        // Once the mode is narrowed to owner-only, a second run must keep it instead of widening
        // it again.
        QVERIFY(
            QFile::setPermissions(path("knitterm.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(run({"set-exit-code", "--config-dir", m_dir->path()}, "9999\n").exitCode, 0);
        QCOMPARE(QFileInfo(path("knitterm.ini")).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);
    }

    // Rows: an empty code, and a settings file that does not load; both must exit with 1 and leave
    // knitterm.ini as it was.
    void setExitCodeRefuses_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty code") << QByteArray("[Terminal]\nFullScreen=true\n") << QByteArray("\n")
                                    << "must not be empty";
        QTest::newRow("unreadable settings")
            << QByteArray("[Database]\nPort=abc\n") << QByteArray("2580\n") << "[Database] Port";
    }
    void setExitCodeRefuses()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        QFile f(path("knitterm.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        const Run r = run({"set-exit-code", "--config-dir", m_dir->path()}, input);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(TestFiles::read(path("knitterm.ini")), ini);
    }

    // demo builds a self-contained SQLite setup in a new folder: settings, connection file and a
    // database with rows in MK_MACHINE and MK_ROLL_ORDER, with the ODBC and FreeTDS files placed
    // inside that folder.
    void demoIsReadyToRun()
    {
        const QString dir = path("demo");
        const Run r = run({"demo", "--config-dir", dir});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        DeploymentSettings s;
        QString error;
        QVERIFY2(DeploymentSettings::load(dir, &s, &error), qPrintable(error));
        QCOMPARE(s.database.engine, QStringLiteral("sqlite"));
        QCOMPARE(s.labelPrinter, QStringLiteral("pdf"));
        QVERIFY(!s.fullScreen);
        QCOMPARE(s.odbcIni, dir + "/odbc.ini"); // the demo never touches /etc
        QCOMPARE(s.freeTdsConf, dir + "/freetds.conf");

        fnSetSystemDir(dir);
        QCOMPARE(fnConfigItem(4), QStringLiteral("knitterm-demo.db"));
        // The connector is filled from the connection file's fields: 2 user, 3 password, 4
        // database and 1 server.
        DbConnector connector(s.database);
        connector.SetUser(fnConfigItem(2));
        connector.SetPassword(fnConfigItem(3));
        connector.SetDatabase(fnConfigItem(4));
        connector.SetServer(fnConfigItem(1));
        QVERIFY(connector.Connect());
        DbSession session;
        session.SetConnection(connector.Connection());
        QVERIFY(session.OpenQuery("SELECT COUNT(*) FROM MK_MACHINE"));
        QVERIFY2(session.FieldText(0).toInt() > 0, qPrintable(session.FieldText(0)));
        QVERIFY(session.OpenQuery("SELECT COUNT(*) FROM MK_ROLL_ORDER"));
        QVERIFY(session.FieldText(0).toInt() > 0);
        session.CloseQuery();

        // A second run refuses and leaves the demo as it is.
        const QByteArray conf = TestFiles::read(dir + "/HVCONF_VIET.DAT");
        const QByteArray ini = TestFiles::read(dir + "/knitterm.ini");
        // A second demo run into the same folder must exit with 1 and leave both files unchanged,
        // byte for byte.
        const Run again = run({"demo", "--config-dir", dir});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.err.contains("already exists"), qPrintable(again.err));
        QCOMPARE(TestFiles::read(dir + "/HVCONF_VIET.DAT"), conf);
        QCOMPARE(TestFiles::read(dir + "/knitterm.ini"), ini);
    }

private:
    // m_tool is the tool's path, set once; m_dir is optional so init can replace it with a fresh
    // temporary directory for each test.
    QString m_tool;
    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TstConfigTool)
#include "tst_config_tool.moc"

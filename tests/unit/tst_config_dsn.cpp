// The report data source: odbc.ini and freetds.conf entries, written beside other programs' entries.

#include "TestFiles.h"
#include "config/ConfigFileWriter.h"
#include "config/ConfigStore.h"
#include "config/DeploymentSettings.h"
#include "config/DsnRegistration.h"
#include "config/IniLineEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Another program's odbc.ini, with CRLF line ends, a leading comment, and uneven spacing and
// trailing blanks around a value. Every byte of it must survive, and the new lines must take the
// same CRLF ends.
const QByteArray kForeignOdbc = "; local data sources\r\n"
                                "[ODBC Data Sources]\r\n"
                                "PAYROLL = PostgreSQL\r\n"
                                "\r\n"
                                "[PAYROLL]\r\n"
                                "Driver=PostgreSQL Unicode\r\n"
                                "Servername  =  hr-db   \r\n"
                                "Password=do-not-touch\r\n"
                                "\r\n";

// A freetds.conf with LF ends and tab-indented keys. The terminal's section is expected to be
// appended after a blank line in the same tab-indented style.
const QByteArray kForeignTds = "[global]\n"
                               "\t# TDS protocol version\n"
                               "\ttds version = auto\n"
                               "\n"
                               "[egServer73]\n"
                               "\thost = ntmachine.domain.com\n"
                               "\tport = 1433\n";

} // namespace

// Each test works in one temporary directory, which is also set as the system directory. init
// deletes the connection file, odbc.ini and freetds.conf first, so every test starts with none of
// them.
class TstConfigDsn : public QObject
{
    Q_OBJECT

private:
    // Loads settings from the temporary directory, ignoring the result and any error. It then
    // points both target files into that directory, so writes never go to the defaults under /etc.
    DeploymentSettings settings() const
    {
        DeploymentSettings s;
        DeploymentSettings::load(m_dir.path(), &s, nullptr);
        s.odbcIni = QDir(m_dir.path()).filePath("odbc.ini");
        s.freeTdsConf = QDir(m_dir.path()).filePath("freetds.conf");
        return s;
    }
    QString odbcPath() const { return QDir(m_dir.path()).filePath("odbc.ini"); }
    QString tdsPath() const { return QDir(m_dir.path()).filePath("freetds.conf"); }

private slots:
    // Runs before every test, so one test's files cannot leak into the next.
    void init()
    {
        QVERIFY(m_dir.isValid());
        fnSetSystemDir(m_dir.path());
        for (const QString& f : {odbcPath(), tdsPath(), fnConfigFilePath()}) {
            QFile::remove(f);
        }
    }
    // Clears the system directory setting after the last test.
    void cleanupTestCase() { fnSetSystemDir({}); }

    // sbRegisterDsn takes the server, user and database from the connection file, and the port,
    // TDS version and encryption from the settings. The password given to fnConfigWriteFile must
    // reach neither output file.
    void writesEntriesBesideForeignOnes()
    {
        QString error;
        QVERIFY2(fnConfigWriteFile(m_dir.path(), {"MILLDB01", "knit", "Secr3t-pw", "MES_KNIT"}, &error),
                 qPrintable(error));
        QVERIFY(TestFiles::write(odbcPath(), kForeignOdbc));
        QVERIFY(TestFiles::write(tdsPath(), kForeignTds));
        // Report programs reach the server the way the terminal does.
        DeploymentSettings s = settings();
        // These are non-default values, so the output shows that they come from the settings and
        // not from the 1433 and 7.4 defaults.
        s.database.port = 1533;
        s.database.tdsVersion = QStringLiteral("7.3");

        sbRegisterDsn(s);

        const QByteArray odbc = TestFiles::read(odbcPath());
        // The data source name is added to [ODBC Data Sources] right after its last entry and
        // before its blank line. The new section goes at the end, and the foreign lines stay byte
        // for byte, odd spacing included.
        QCOMPARE(odbc, QByteArray("; local data sources\r\n"
                                  "[ODBC Data Sources]\r\n"
                                  "PAYROLL = PostgreSQL\r\n"
                                  "HVCONF_VIET = SQL Server\r\n"
                                  "\r\n"
                                  "[PAYROLL]\r\n"
                                  "Driver=PostgreSQL Unicode\r\n"
                                  "Servername  =  hr-db   \r\n"
                                  "Password=do-not-touch\r\n"
                                  "\r\n"
                                  "[HVCONF_VIET]\r\n"
                                  "Database = MES_KNIT\r\n"
                                  "Description = DSN for HVCONF Report\r\n"
                                  "Driver = /usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so\r\n"
                                  "LastUser = knit\r\n"
                                  "Server = MILLDB01\r\n"
                                  "Port = 1533\r\n"
                                  "TDS_Version = 7.3\r\n"
                                  "Encryption = require\r\n"));
        // The terminal's own entry: encrypted and checked against the system's CA store by default.
        QCOMPARE(TestFiles::read(tdsPath()), kForeignTds + "\n[MILLDB01]\n"
                                                           "\thost = MILLDB01\n"
                                                           "\tport = 1533\n"
                                                           "\ttds version = 7.3\n"
                                                           "\tencryption = require\n"
                                                           "\tca file = system\n"
                                                           "\tcheck certificate hostname = yes\n");
        QVERIFY(!odbc.contains("Secr3t-pw"));
        QVERIFY(!TestFiles::read(tdsPath()).contains("Secr3t-pw"));
    }

    // Registering twice with the same settings must give identical bytes. It must also leave
    // odbc.ini unwritten, which the modification time shows.
    void secondStartLeavesFilesAlone()
    {
        QVERIFY(fnConfigWriteFile(m_dir.path(), {"MILLDB01", "knit", "pw", "MES"}, nullptr));
        QVERIFY(TestFiles::write(tdsPath(), kForeignTds));
        // odbc.ini does not exist yet, so this first call creates it.
        sbRegisterDsn(settings());
        const QByteArray odbc = TestFiles::read(odbcPath());
        const QByteArray tds = TestFiles::read(tdsPath());
        QVERIFY(odbc.contains("[HVCONF_VIET]"));
        const QDateTime stamp = QFileInfo(odbcPath()).lastModified();

        sbRegisterDsn(settings());
        QCOMPARE(TestFiles::read(odbcPath()), odbc);
        QCOMPARE(TestFiles::read(tdsPath()), tds);
        QCOMPARE(QFileInfo(odbcPath()).lastModified(), stamp); // not even rewritten
    }

    // An existing entry is edited in place. Section and key names match regardless of case
    // (hvconf_viet, database), and only the text after '=' changes, with the key's own spelling
    // and spacing kept. The unknown Trace key stays, and the missing keys are appended after the
    // section's last line in a fixed order.
    void updatesChangedServerAndKeepsExtraKeys()
    {
        QVERIFY(TestFiles::write(odbcPath(), "[HVCONF_VIET]\n"
                                             "Server=OLDSERVER\n"
                                             "Trace=Yes\n"
                                             "database = OLD\n"
                                             "[ODBC Data Sources]\n"
                                             "hvconf_viet=SQL Server\n"));
        // NEWSERVER replaces OLDSERVER, while the port and TDS version come from the defaults,
        // 1433 and 7.4.
        QVERIFY(fnConfigWriteFile(m_dir.path(), {"NEWSERVER", "knit", "pw", "MES"}, nullptr));
        sbRegisterDsn(settings());
        QCOMPARE(TestFiles::read(odbcPath()),
                 QByteArray("[HVCONF_VIET]\n"
                            "Server=NEWSERVER\n"
                            "Trace=Yes\n"
                            "database = MES\n"
                            "Description = DSN for HVCONF Report\n"
                            "Driver = /usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so\n"
                            "LastUser = knit\n"
                            "Port = 1433\n"
                            "TDS_Version = 7.4\n"
                            "Encryption = require\n"
                            "[ODBC Data Sources]\n"
                            "hvconf_viet=SQL Server\n"));
    }

    // The entry follows the trust settings: a new CA file replaces the old one, and without one
    // the old one goes, so report programs do not check against a certificate no longer trusted.
    void trustFollowsTheSettings_data()
    {
        // Each row sets the trust file and encryption directly on the loaded settings instead of
        // going through knitterm.ini.
        QTest::addColumn<QString>("trustFile");
        QTest::addColumn<QString>("encryption");
        // The entry's CA line, where the old one stood; none without a CA file.
        QTest::addColumn<QByteArray>("caLine");
        QTest::newRow("a new CA file replaces the old one")
            << "/etc/knitterm/trusted-server.pem"
            << "require" << QByteArray("\tca file = /etc/knitterm/trusted-server.pem\n");
        // The word none leaves no CA line at all; here it is paired with the weaker request mode.
        QTest::newRow("without a CA file the old one goes") << "none"
                                                            << "request" << QByteArray();
    }
    // The existing section keeps its header and its foreign dump file line. Its host value is cut
    // to the part before the backslash, and its CA line is replaced where it stood or removed. The
    // missing keys follow in a fixed order.
    void trustFollowsTheSettings()
    {
        QFETCH(QString, trustFile);
        QFETCH(QString, encryption);
        QFETCH(QByteArray, caLine);
        QVERIFY(TestFiles::write(tdsPath(), "[MILL\\SQL2019]\n"
                                            "\thost = MILL\\SQL2019\n"
                                            "\tca file = /etc/knitterm/old.pem\n"
                                            "\tdump file = /tmp/tds.log\n"));
        DeploymentSettings s = settings();
        s.database.trustFile = trustFile;
        s.database.encryption = encryption;
        // Turned off, so the entry ends with 'check certificate hostname = no' instead of yes.
        s.database.checkHostName = false;
        // Called directly with server, user and database instead of reading the connection file.
        // The tests below show it returns false when either file is not written.
        QVERIFY(fnRegisterDsnFiles(s, {"MILL\\SQL2019", "knit", "MES"}));
        const QByteArray entry = "[MILL\\SQL2019]\n\thost = MILL\n" + caLine +
                                 "\tdump file = /tmp/tds.log\n\tport = 1433\n\ttds version = 7.4\n"
                                 "\tencryption = " +
                                 encryption.toUtf8() + "\n\tcheck certificate hostname = no\n";
        QCOMPARE(TestFiles::read(tdsPath()), entry);
        // odbc.ini did not exist before and now carries the same encryption mode.
        QVERIFY(TestFiles::read(odbcPath()).contains("Encryption = " + encryption.toUtf8() + "\n"));
    }

    // Without a connection file there is nothing to register, so neither target file is created.
    void noConnectionFileWritesNothing()
    {
        sbRegisterDsn(settings());
        QVERIFY(!QFile::exists(odbcPath()));
        QVERIFY(!QFile::exists(tdsPath()));
    }

    // odbc.ini points into a folder that does not exist, so it cannot be written. sbRegisterDsn
    // swallows that and still writes freetds.conf, while fnRegisterDsnFiles reports the failure as
    // false.
    void failuresAreIgnored()
    {
        QVERIFY(fnConfigWriteFile(m_dir.path(), {"MILLDB01", "knit", "pw", "MES"}, nullptr));
        DeploymentSettings s = settings();
        s.odbcIni = QDir(m_dir.path()).filePath("missing-folder/odbc.ini");
        sbRegisterDsn(s); // must neither throw nor stop the second file
        QVERIFY(!QFile::exists(s.odbcIni));
        QVERIFY(TestFiles::read(tdsPath()).contains("[MILLDB01]"));
        QVERIFY(!fnRegisterDsnFiles(s, {"MILLDB01", "knit", "MES"}));
    }

    // A server name holding ']' cannot be written as a freetds.conf section header, so that file
    // stays byte for byte as it was. odbc.ini still gets the name as a plain value, and the call
    // returns false.
    void serverThatCannotBeASectionLeavesFreeTdsAlone()
    {
        QVERIFY(TestFiles::write(tdsPath(), kForeignTds));
        DeploymentSettings s = settings();
        QVERIFY(!fnRegisterDsnFiles(s, {"bad]name", "knit", "MES"}));
        QCOMPARE(TestFiles::read(tdsPath()), kForeignTds);
        QVERIFY(TestFiles::read(odbcPath()).contains("Server = bad]name"));
    }

    // Each row edits one key of an INI text with setValue and gives the exact text expected
    // afterwards.
    void editorPlacesKeys_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        // An empty text gets a new section, and the key is written with the 'key = value' spacing.
        QTest::newRow("empty file") << ""
                                    << "S"
                                    << "k"
                                    << "[S]\nk = v\n";
        // The new key goes right after the section's last key line and ahead of the blank line
        // before [T]; a comment between keys does not end the section.
        QTest::newRow("after the last entry, before blanks") << "[S]\na=1\n; note\nb=2\n\n[T]\nc=3\n"
                                                             << "S"
                                                             << "k"
                                                             << "[S]\na=1\n; note\nb=2\nk = v\n\n[T]\nc=3\n";
        // The section matches despite the blanks and lower case around s, and K matches k; the
        // file's own spelling K is kept.
        QTest::newRow("section case and blanks") << "[ s ]\nK=old\n"
                                                 << "S"
                                                 << "k"
                                                 << "[ s ]\nK=v\n";
        // Only the value changes; the spacing around '=' stays as found.
        QTest::newRow("keeps spacing") << "[S]\n  k   =   old\n"
                                       << "S"
                                       << "k"
                                       << "[S]\n  k   =   v\n";
        // ';k=old' is a comment, not the key, so a new key line is added right after the header,
        // above that comment.
        QTest::newRow("commented key is not the key") << "[S]\n;k=old\n"
                                                      << "S"
                                                      << "k"
                                                      << "[S]\nk = v\n;k=old\n";
        // A key of the same name in another section is not reused, so the missing section is
        // appended after a blank line.
        QTest::newRow("same key in another section") << "[T]\nk=x\n"
                                                     << "S"
                                                     << "k"
                                                     << "[T]\nk=x\n\n[S]\nk = v\n";
        // A text without a final line end still has none after the edit.
        QTest::newRow("no final line end kept") << "[S]\nk=old"
                                                << "S"
                                                << "k"
                                                << "[S]\nk=v";
        // A key above the first header belongs to no section, so [S] is appended after it.
        QTest::newRow("keys before any section") << "k=top\n"
                                                 << "S"
                                                 << "k"
                                                 << "k=top\n\n[S]\nk = v\n";
    }
    // The value is also read back, so the written line must parse as the key it was meant to be.
    void editorPlacesKeys()
    {
        QFETCH(QString, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, after);
        IniLineEditor e;
        e.setText(before);
        QVERIFY(e.setValue(section, key, "v"));
        QCOMPARE(e.text(), after);
        QCOMPARE(e.value(section, key), QStringLiteral("v"));
    }

    // Each row would change the text's structure: a line end in a value, a bracket or an empty
    // name for a section, or a key holding '=' or starting with ';'. setValue must refuse every
    // one of them.
    void editorRefusesStructureBreakers_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The line end would add a whole [global] section of its own.
        QTest::newRow("line end in value") << "S"
                                           << "k"
                                           << "v\n[global]";
        QTest::newRow("bracket in section") << "S]x"
                                            << "k"
                                            << "v";
        QTest::newRow("empty section") << ""
                                       << "k"
                                       << "v";
        QTest::newRow("equals in key") << "S"
                                       << "k=1"
                                       << "v";
        QTest::newRow("comment key") << "S"
                                     << ";k"
                                     << "v";
    }
    void editorRefusesStructureBreakers()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        IniLineEditor e;
        e.setText("[S]\na=1\n");
        QVERIFY(!e.setValue(section, key, value));
        QCOMPARE(e.text(), QStringLiteral("[S]\na=1\n"));
        // A refused edit leaves the text byte for byte and does not mark the editor as modified.
        QVERIFY(!e.isModified());
    }

private:
    // This one directory is shared by every test of this object; init empties it of the three
    // files instead of making a new one.
    QTemporaryDir m_dir;
};

// Creates a QCoreApplication rather than a GUI application, since these tests use no widgets.
QTEST_GUILESS_MAIN(TstConfigDsn)
#include "tst_config_dsn.moc"

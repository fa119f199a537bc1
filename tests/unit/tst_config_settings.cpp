// knitterm.ini: defaults, parsing, errors that name the key, and the exit code hash.

#include "config/DeploymentSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test writes knitterm.ini into one temporary directory and loads it with
// DeploymentSettings::load, which is given that directory. init deletes the file, so a test that
// does not call writeIni sees no file at all.
class TstConfigSettings : public QObject
{
    Q_OBJECT

private:
    // Write-only opening truncates any earlier content, and the bytes go in unchanged, so CRLF
    // ends and oversized lines reach the parser as given. If the file cannot be opened, no path is
    // returned; the callers here do not check it.
    QString writeIni(const QByteArray& text)
    {
        const QString path = QDir(m_dir.path()).filePath("knitterm.ini");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            return {};
        }
        f.write(text);
        return path;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(QDir(m_dir.path()).filePath("knitterm.ini"));
    }

    // scaleDevice is set first, which proves that load resets every field to its default rather
    // than only filling the gaps.
    void defaultsWithoutFile()
    {
        DeploymentSettings s;
        s.scaleDevice = "changed";
        QString error;
        QVERIFY2(DeploymentSettings::load(m_dir.path(), &s, &error), qPrintable(error));
        QCOMPARE(s.configDir, m_dir.path());
        // A terminal whose settings name no engine talks to the mill's SQL Server.
        QCOMPARE(s.database.engine, QStringLiteral("sqlserver"));
        // Relative database paths resolve against the directory that was passed to load.
        QCOMPARE(s.database.baseDir, m_dir.path());
        QCOMPARE(s.database.port, 1433);
        QCOMPARE(s.database.tdsVersion, QStringLiteral("7.4"));
        // Encrypted and verified unless the settings say otherwise.
        QCOMPARE(s.database.encryption, QStringLiteral("require"));
        QCOMPARE(s.database.trustFile, QStringLiteral("system"));
        QVERIFY(s.database.checkHostName);
        QCOMPARE(s.database.statementTimeoutSeconds, 15);
        QCOMPARE(s.database.clockTimeoutSeconds, 3);
        QCOMPARE(s.scaleDevice, QStringLiteral("/dev/ttyS1"));
        QVERIFY(!s.scaleSteadyOnly);
        QCOMPARE(s.labelPrinter, QStringLiteral("default"));
        // The default label folder is the labels folder inside the settings directory.
        QCOMPARE(s.labelPdfFolder, QDir(m_dir.path()).filePath("labels"));
        QVERIFY(s.labelReprint);
        QVERIFY(s.fullScreen);
        QVERIFY(s.exitCodeHash.isEmpty());
        QCOMPARE(s.odbcIni, QStringLiteral("/etc/odbc.ini"));
        QCOMPARE(s.freeTdsConf, QStringLiteral("/etc/freetds/freetds.conf"));
        QCOMPARE(s.odbcDriverPath, QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"));
    }

    // Every key is set away from its default, so each comparison below shows that the key was
    // read.
    void readsEveryKey()
    {
        // CRLF, comments of both kinds, a comment after a value, odd spacing and case in values.
        writeIni("; terminal 7\r\n"
                 "# set up by IT\r\n"
                 "[Database]\r\n"
                 "Engine = SQLServer   ; production\r\n"
                 "Transport=odbc\r\n"
                 "OdbcDriver=FreeTDS 1.3\r\n"
                 "Port=1533\r\n"
                 "TdsVersion=7.3\r\n"
                 "Encryption=request\r\n"
                 "TrustFile=certs/mill-ca.pem\r\n"
                 "CheckHostName=false\r\n"
                 "LoginTimeout=9\r\n"
                 "QueryTimeout=30\r\n"
                 "ClockTimeout=2\r\n"
                 "[Scale]\r\n"
                 "Device=/dev/ttyUSB0\r\n"
                 "SteadyOnly=Yes\r\n"
                 "[Label]\r\n"
                 "Printer=Zebra_ZT230\r\n"
                 "PdfFolder=/var/spool/labels\r\n"
                 "WidthMm=80.5\r\n"
                 "HeightMm=60\r\n"
                 "Reprint=off\r\n"
                 "[Terminal]\r\n"
                 "FullScreen=no\r\n"
                 "LocalAddress=10.20.30.40\r\n"
                 "[Odbc]\r\n"
                 "OdbcIni=odbc/odbc.ini\r\n"
                 "FreeTdsConf=/etc/freetds.conf\r\n"
                 "DriverPath=/opt/tds/libtdsodbc.so\r\n");
        DeploymentSettings s;
        QString error;
        QVERIFY2(DeploymentSettings::load(m_dir.path(), &s, &error), qPrintable(error));
        // 'SQLServer   ; production' gives sqlserver: the trailing comment and blanks are dropped
        // and the word is lowercased.
        QCOMPARE(s.database.engine, QStringLiteral("sqlserver"));
        QCOMPARE(s.database.transport, QStringLiteral("odbc"));
        QCOMPARE(s.database.odbcDriver, QStringLiteral("FreeTDS 1.3"));
        QCOMPARE(s.database.port, 1533);
        QCOMPARE(s.database.tdsVersion, QStringLiteral("7.3"));
        QCOMPARE(s.database.encryption, QStringLiteral("request"));
        // A relative TrustFile is joined to the settings directory.
        QCOMPARE(s.database.trustFile, QDir(m_dir.path()).filePath("certs/mill-ca.pem"));
        QVERIFY(!s.database.checkHostName);
        QCOMPARE(s.database.loginTimeoutSeconds, 9);
        // QueryTimeout in the file sets statementTimeoutSeconds.
        QCOMPARE(s.database.statementTimeoutSeconds, 30);
        QCOMPARE(s.database.clockTimeoutSeconds, 2);
        QCOMPARE(s.scaleDevice, QStringLiteral("/dev/ttyUSB0"));
        // Yes counts as true, while off and no count as false below.
        QVERIFY(s.scaleSteadyOnly);
        QCOMPARE(s.labelPrinter, QStringLiteral("Zebra_ZT230"));
        QCOMPARE(s.labelPdfFolder, QStringLiteral("/var/spool/labels"));
        QCOMPARE(s.labelWidthMm, 80.5);
        QCOMPARE(s.labelHeightMm, 60.0);
        QVERIFY(!s.labelReprint);
        QVERIFY(!s.fullScreen);
        QCOMPARE(s.localAddress, QStringLiteral("10.20.30.40"));
        // A relative OdbcIni resolves against the settings directory, while the absolute
        // FreeTdsConf stays as written.
        QCOMPARE(s.odbcIni, QDir(m_dir.path()).filePath("odbc/odbc.ini"));
        QCOMPARE(s.freeTdsConf, QStringLiteral("/etc/freetds.conf"));
        QCOMPARE(s.odbcDriverPath, QStringLiteral("/opt/tds/libtdsodbc.so"));
    }

    // The words system and none match in any case and are stored in lower case. Any other value is
    // a path, and a relative one is joined to the settings directory. expected goes through arg()
    // with that directory, so only the relative row, which holds %1, changes.
    void trustFileWords_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("system") << "System"
                                << "system";
        QTest::newRow("none") << "NONE"
                              << "none";
        QTest::newRow("absolute") << "/etc/ssl/certs/mill.pem"
                                  << "/etc/ssl/certs/mill.pem";
        QTest::newRow("relative") << "trusted-server.pem"
                                  << "%1/trusted-server.pem";
    }
    void trustFileWords()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        writeIni("[Database]\nTrustFile=" + value.toUtf8() + "\n");
        DeploymentSettings s;
        QString error;
        QVERIFY2(DeploymentSettings::load(m_dir.path(), &s, &error), qPrintable(error));
        QCOMPARE(s.database.trustFile, expected.arg(m_dir.path()));
    }

    // Each row gives a bad file and a part the error must contain. Most expect the section and
    // key, the value in quotes, and the reason.
    void badValueNamesTheKey_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        QTest::newRow("port not a number")
            << QByteArray("[Database]\nPort=14x3\n") << "knitterm.ini: [Database] Port: \"14x3\"";
        QTest::newRow("port out of range")
            << QByteArray("[Database]\nPort=70000\n") << "[Database] Port: \"70000\"";
        // 0 is refused, and the full message states the allowed range, 1 to 65535.
        QTest::newRow("port zero")
            << QByteArray("[Database]\nPort=0\n")
            << "knitterm.ini: [Database] Port: \"0\" is not a whole number from 1 to 65535";
        QTest::newRow("port negative")
            << QByteArray("[Database]\nPort=-1433\n") << "[Database] Port: \"-1433\"";
        QTest::newRow("port empty") << QByteArray("[Database]\nPort=\n") << "[Database] Port: \"\"";
        QTest::newRow("unknown engine") << QByteArray("[Database]\nEngine=oracle\n")
                                        << "[Database] Engine: \"oracle\" is not one of: sqlserver, sqlite";
        QTest::newRow("unknown transport")
            << QByteArray("[Database]\nTransport=jdbc\n") << "[Database] Transport";
        QTest::newRow("tds version") << QByteArray("[Database]\nTdsVersion=9\n") << "[Database] TdsVersion";
        QTest::newRow("encryption") << QByteArray("[Database]\nEncryption=maybe\n")
                                    << "[Database] Encryption";
        QTest::newRow("login timeout")
            << QByteArray("[Database]\nLoginTimeout=0\n") << "[Database] LoginTimeout";
        // FreeTDS would read these otherwise than written, or not at all.
        QTest::newRow("trust file empty")
            << QByteArray("[Database]\nTrustFile=\n")
            << "knitterm.ini: [Database] TrustFile: \"\" is empty: name a PEM file, system or none";
        // '#' starts a comment in freetds.conf, so a path holding one would be cut short there.
        QTest::newRow("trust file with '#'") << QByteArray("[Database]\nTrustFile=/etc/knitterm/ca#2.pem\n")
                                             << "[Database] TrustFile: \"/etc/knitterm/ca#2.pem\" holds ';', "
                                                "'#' or a control character, which "
                                                "FreeTDS cannot read";
        // The 251-character path is over the 200-character limit the message states.
        QTest::newRow("trust file path too long")
            << "[Database]\nTrustFile=/" + QByteArray(250, 'c') + "\n"
            << "is longer than 200 characters, which FreeTDS cannot read";
        QTest::newRow("host check") << QByteArray("[Database]\nCheckHostName=perhaps\n")
                                    << "[Database] CheckHostName: \"perhaps\" is not true or false";
        QTest::newRow("no statement time limit")
            << QByteArray("[Database]\nQueryTimeout=-1\n")
            << "[Database] QueryTimeout: \"-1\" is not a whole number from 1 to 600";
        QTest::newRow("clock time limit too long")
            << QByteArray("[Database]\nClockTimeout=610\n")
            << "[Database] ClockTimeout: \"610\" is not a whole number from 1 to 60";
        QTest::newRow("empty device")
            << QByteArray("[Scale]\nDevice=\n") << "[Scale] Device: \"\" must not be empty";
        QTest::newRow("steady only") << QByteArray("[Scale]\nSteadyOnly=maybe\n")
                                     << "[Scale] SteadyOnly: \"maybe\" is not true or false";
        QTest::newRow("label width") << QByteArray("[Label]\nWidthMm=wide\n") << "[Label] WidthMm";
        QTest::newRow("reprint") << QByteArray("[Label]\nReprint=sometimes\n")
                                 << "[Label] Reprint: \"sometimes\" is not true or false";
        QTest::newRow("full screen") << QByteArray("[Terminal]\nFullScreen=sometimes\n")
                                     << "[Terminal] FullScreen";
        QTest::newRow("address") << QByteArray("[Terminal]\nLocalAddress=10.0.0.300\n")
                                 << "[Terminal] LocalAddress";
        // A bare code in clear is refused: ExitCodeHash must hold the sha256: form that
        // hashExitCode produces.
        QTest::newRow("exit code in clear")
            << QByteArray("[Terminal]\nExitCodeHash=7481\n") << "[Terminal] ExitCodeHash";
        // The form is right, but the digest part is too short to be accepted.
        QTest::newRow("short digest")
            << QByteArray("[Terminal]\nExitCodeHash=sha256:00ff:abcd\n") << "[Terminal] ExitCodeHash";
        // A valid first key must not stop the checks, so the empty OdbcIni further down is still
        // reported.
        QTest::newRow("second error not hidden by a good first key")
            << QByteArray("[Database]\nEngine=sqlserver\n[Odbc]\nOdbcIni=\n") << "[Odbc] OdbcIni";
        // A long value is quoted as its first characters, an ellipsis and the total length, so
        // 50000 sevens do not flood the message.
        QTest::newRow("long value quoted short")
            << "[Database]\nPort=" + QByteArray(50000, '7') + "\n"
            << "[Database] Port: \"7777777777777777777777777777777777777777… (50000 characters)\" is not a "
               "whole "
               "number";
        // Lines are counted from 1, and a stray line is shortened in the same way.
        QTest::newRow("stray long line quoted short")
            << "[Database]\n" + QByteArray(3000, 'x') + "\n"
            << "line 2 is neither [Section], Key=Value nor a comment: "
               "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx… (3000 "
               "characters)";
        // 70 KB of value pushes the file over the 64 KB limit, so the error names only the file
        // and no key.
        QTest::newRow("file larger than a settings file")
            << "[Label]\nPrinter=" + QByteArray(70 * 1024, 'p') + "\n"
            << "knitterm.ini: is larger than 64 KB; a settings file is a few short lines";
        // A line without '=' or brackets is neither a key nor a section.
        QTest::newRow("stray line")
            << QByteArray("[Database]\nPort 1433\n")
            << "knitterm.ini: line 2 is neither [Section], Key=Value nor a comment: Port 1433";
    }
    // A failed load must leave the target as it was; scaleDevice is the field checked here.
    void badValueNamesTheKey()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        writeIni(ini);
        DeploymentSettings s;
        s.scaleDevice = "untouched";
        QString error;
        QVERIFY(!DeploymentSettings::load(m_dir.path(), &s, &error));
        QVERIFY2(error.contains(expected), qPrintable(error));
        QCOMPARE(s.scaleDevice, QStringLiteral("untouched"));
    }

    // With no ExitCodeHash the default code 7481 applies, and it is compared exactly: no trimming,
    // no partial match.
    void defaultExitCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the code") << "7481" << true;
        QTest::newRow("leading blank") << " 7481" << false;
        QTest::newRow("trailing blank") << "7481 " << false;
        QTest::newRow("shorter") << "748" << false;
        QTest::newRow("longer") << "74810" << false;
        QTest::newRow("empty") << "" << false;
        // Full-width digits look the same but are other characters, so they are refused.
        QTest::newRow("full-width digits") << "７４８１" << false;
    }
    void defaultExitCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        DeploymentSettings s;
        QVERIFY(DeploymentSettings::load(m_dir.path(), &s, nullptr));
        QCOMPARE(s.exitCodeMatches(typed), accepted);
    }

    // hashExitCode gives a sha256: string that does not contain the code. Once stored, it accepts
    // only that exact code, and the default 7481 no longer works.
    void hashedExitCode()
    {
        const QString hash = DeploymentSettings::hashExitCode("2580");
        QVERIFY(hash.startsWith("sha256:"));
        QVERIFY(!hash.contains("2580"));
        QVERIFY(hash != DeploymentSettings::hashExitCode("2580")); // a fresh salt each time
        writeIni("[Terminal]\nExitCodeHash=" + hash.toLatin1() + "\n");
        DeploymentSettings s;
        QString error;
        QVERIFY2(DeploymentSettings::load(m_dir.path(), &s, &error), qPrintable(error));
        QCOMPARE(s.exitCodeHash, hash);
        QVERIFY(s.exitCodeMatches("2580"));
        QVERIFY(!s.exitCodeMatches(" 2580"));
        QVERIFY(!s.exitCodeMatches("2580 "));
        QVERIFY(!s.exitCodeMatches("7481"));
        QVERIFY(!s.exitCodeMatches(""));
    }

private:
    // One directory shared by every test; init deletes only knitterm.ini from it.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TstConfigSettings)
#include "tst_config_settings.moc"

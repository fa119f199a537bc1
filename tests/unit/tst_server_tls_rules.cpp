// The rules of the encrypted SQL Server link: the FreeTDS entry the terminal connects by, the
// PRELOGIN of its own look at the server, the start-up reasons for what that look finds, the
// journal's warnings, and the certificate as an administrator compares it (against openssl).

#include "db/CertificateSummary.h"
#include "db/FreeTdsEntry.h"
#include "db/TdsPrelogin.h"
#include "db/TlsRefusal.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the rules of the encrypted SQL Server link. freeTdsEntry writes a server's FreeTDS entry
// or refuses values FreeTDS would misread. TdsPrelogin builds the request and its packets and
// parses the server's encryption flag. tlsRefusal, settingsRefusal and linkWarnings word findings
// and settings for start-up and the journal. CertificateSummary is compared with what the openssl
// command prints. The anonymous-namespace helpers give fixed defaults (require, system, host-name
// check on) and one fixed certificate that rows vary from, and the certificate test needs openssl
// on the PATH.
DbEngineOptions options(const QString& encryption = QStringLiteral("require"),
                        const QString& trustFile = QStringLiteral("system"), bool checkHostName = true)
{
    DbEngineOptions o;
    o.encryption = encryption;
    o.trustFile = trustFile;
    o.checkHostName = checkHostName;
    return o;
}

// The certificate's subject, names, validity times and fingerprint appear verbatim in the expected
// texts of startReasonOfAFinding_data.
CertificateSummary certificate()
{
    CertificateSummary c;
    c.subject = QStringLiteral("CN=db01.mill.local");
    c.names = QStringList{QStringLiteral("db01.mill.local"), QStringLiteral("10.1.2.3")};
    c.notBefore = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    c.notAfter = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
    c.sha256 = QStringLiteral("AB:CD:EF");
    return c;
}

} // namespace

// Declaring Verdict as a metatype lets it be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(TlsFinding::Verdict)

class TstServerTlsRules : public QObject
{
    Q_OBJECT

private slots:
    // Each entry has a "[SERVER]" heading followed by tab-indented keys. The port defaults to
    // 1433, tds version is 7.4, and check certificate hostname is written as yes or no.
    void entryOfTheServer_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("trustFile");
        QTest::addColumn<bool>("checkHostName");
        QTest::addColumn<QString>("text");
        QTest::newRow("host")
            << "MILLDB01"
            << "system" << true
            << "[MILLDB01]\n\thost = MILLDB01\n\tport = 1433\n\ttds version = 7.4\n"
               "\tencryption = require\n\tca file = system\n\tcheck certificate hostname = yes\n";
        // As FreeTDS reads SERVER=: the instance is dropped (the port of the settings wins), a port
        // after a comma is the port.
        QTest::newRow("named instance")
            << "MILL\\SQL2019"
            << "/etc/knitterm/trusted-server.pem" << true
            << "[MILL\\SQL2019]\n\thost = MILL\n\tport = 1433\n\ttds version = 7.4\n\tencryption = require\n"
               "\tca file = /etc/knitterm/trusted-server.pem\n\tcheck certificate hostname = yes\n";
        QTest::newRow("port after a comma") << "10.1.2.3,1533"
                                            << "system" << false
                                            << "[10.1.2.3,1533]\n\thost = 10.1.2.3\n\tport = 1533\n\ttds "
                                               "version = 7.4\n\tencryption = require\n"
                                               "\tca file = system\n\tcheck certificate hostname = no\n";
        // With TrustFile "none", the ca file line is left out entirely.
        QTest::newRow("no certificate to trust")
            << "db01"
            << "none" << true
            << "[db01]\n\thost = db01\n\tport = 1433\n\ttds version = 7.4\n\tencryption = require\n"
               "\tcheck certificate hostname = yes\n";
    }
    void entryOfTheServer()
    {
        QFETCH(QString, server);
        QFETCH(QString, trustFile);
        QFETCH(bool, checkHostName);
        QFETCH(QString, text);
        QString error;
        const auto entry =
            freeTdsEntry(server, options(QStringLiteral("require"), trustFile, checkHostName), &error);
        // The error is printed when the entry is refused, so a failing row shows its reason.
        QVERIFY2(entry, qPrintable(error));
        QCOMPARE(entry->text(), text);
    }

    // A value FreeTDS would read otherwise than written stops the connection with a reason.
    void entryThatFreeTdsWouldMisread_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("trustFile");
        QTest::addColumn<QString>("error");
        // Only this row gives the whole message; the others give a prefix or a fragment.
        QTest::newRow("bracket")
            << "db]1"
            << "system"
            << "The server name \"db]1\" holds '[', ']' or '=', which FreeTDS cannot read from "
               "its configuration.";
        QTest::newRow("equals") << "db=1"
                                << "system"
                                << "The server name \"db=1\" holds '[', ']' or '='";
        QTest::newRow("semicolon") << "db;1"
                                   << "system"
                                   << "The server name \"db;1\" holds ';', '#' or a control character";
        QTest::newRow("two blanks")
            << "db  1"
            << "system"
            << "The server name \"db  1\" has a blank at either end or two blanks in a row";
        // A backslash with nothing before it leaves an empty host, which is refused.
        QTest::newRow("instance without host") << "\\SQL2019"
                                               << "system"
                                               << "The FreeTDS host \"\" is empty";
        QTest::newRow("trust file with '#'")
            << "db01"
            << "/etc/knitterm/#1.pem"
            << "[Database] TrustFile \"/etc/knitterm/#1.pem\" holds ';', '#'";
        // A 211-character path would not fit on one FreeTDS line.
        QTest::newRow("trust file past a FreeTDS line")
            << "db01"
            << "/" + QString(210, 'c') << "[Database] TrustFile \"/ccc";
        QTest::newRow("trust file outside ASCII") << "db01"
                                                  << "/etc/knitterm/인증서.pem"
                                                  << "holds a character outside ASCII";
    }
    void entryThatFreeTdsWouldMisread()
    {
        QFETCH(QString, server);
        QFETCH(QString, trustFile);
        QFETCH(QString, error);
        QString why;
        QVERIFY(!freeTdsEntry(server, options(QStringLiteral("require"), trustFile), &why));
        // startsWith covers the prefix rows and contains covers the fragment row "holds a
        // character outside ASCII".
        QVERIFY2(why.startsWith(error) || why.contains(error), qPrintable(why));
    }

    void preloginRequest()
    {
        // The option table (token, offset, length), its end, then version 9.0, the flag, the
        // default instance, a thread id of 0 and MARS off.
        QCOMPARE(TdsPrelogin::request(TdsPrelogin::EncryptOn).toHex(),
                 QByteArray("00001a000601002000010200210001030022000404002600"
                            "01ff09000000000001000000000000"));
        // For EncryptOff, only the byte at offset 0x20 is checked, and it must be 0.
        QCOMPARE(quint8(TdsPrelogin::request(TdsPrelogin::EncryptOff).at(0x20)), quint8(0));
    }

    void packetsOfAMessage()
    {
        const QByteArray payload(5000, 'x');
        const QByteArray wire = TdsPrelogin::packets(TdsPrelogin::kPreloginType, payload);
        // Two packets each add an 8-byte header to the 5000 payload bytes.
        QCOMPARE(wire.size(), 5000 + 2 * 8);
        // 4096 bytes, not the end; then the rest, the end of the message.
        QCOMPARE(wire.left(8).toHex(), QByteArray("1200100000000100"));
        // The second header sits at offset 4096, so the first packet is 4096 bytes including its
        // header and carries 4088 payload bytes; the second carries the remaining 912.
        QCOMPARE(wire.mid(4096, 8).toHex(), QByteArray("1201039800000200"));
        // An empty payload still yields one packet: a header alone, marked as the end of the
        // message.
        QCOMPARE(TdsPrelogin::packets(TdsPrelogin::kPreloginType, {}).toHex(),
                 QByteArray("1201000800000100"));
    }

    void serverEncryptionFlag_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("flag");
        // The answer as SQL Server words it: version, encryption, instance, thread id, MARS.
        const QByteArray head = QByteArray::fromHex("00001a000601002000010200210001030022000004002200"
                                                    "01ff"
                                                    "100010000000");
        QTest::newRow("login only") << head + QByteArray::fromHex("000000") << 0;
        QTest::newRow("the whole session") << head + QByteArray::fromHex("010000") << 1;
        QTest::newRow("not supported") << head + QByteArray::fromHex("020000") << 2;
        QTest::newRow("required") << head + QByteArray::fromHex("030000") << 3;
        // Replies without an encryption option, with an option past the end, without a terminator,
        // cut inside the table, or empty all give -1 instead of an error.
        QTest::newRow("no encryption option") << QByteArray::fromHex("0000060006ff100010000000") << -1;
        QTest::newRow("option past the end") << QByteArray::fromHex("01002000010200ff") << -1;
        QTest::newRow("no terminator") << QByteArray::fromHex("010005000101") << -1;
        QTest::newRow("cut in the table") << QByteArray::fromHex("010005") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
    }
    void serverEncryptionFlag()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, flag);
        QCOMPARE(TdsPrelogin::encryptionOf(reply), flag);
    }

    // A kind of -1 marks verdicts for which tlsRefusal gives no reason. Each text names the server
    // as passed in, the certificate's subject and fingerprint, and the setting to change.
    void startReasonOfAFinding_data()
    {
        QTest::addColumn<TlsFinding::Verdict>("verdict");
        QTest::addColumn<QString>("trustFile");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using V = TlsFinding::Verdict;
        // TrustFile "system" is worded as the system's CA store; a file path is quoted as given.
        QTest::newRow("not trusted, CA store")
            << V::Untrusted << "system" << int(DbError::Kind::CertificateUntrusted)
            << "Certificate not trusted: the server db01 (port 1433) showed a certificate "
               "(CN=db01.mill.local, "
               "SHA-256 AB:CD:EF) that [Database] TrustFile (the system's CA store) does not vouch for; the "
               "login "
               "was not sent. Compare its fingerprint with the one on the server, then trust it: "
               "knitterm-config "
               "trust-server FILE.";
        QTest::newRow("not trusted, a file")
            << V::Untrusted << "/etc/knitterm/trusted-server.pem" << int(DbError::Kind::CertificateUntrusted)
            << "Certificate not trusted: the server db01 (port 1433) showed a certificate "
               "(CN=db01.mill.local, "
               "SHA-256 AB:CD:EF) that [Database] TrustFile (/etc/knitterm/trusted-server.pem) does not "
               "vouch "
               "for; the login was not sent. Compare its fingerprint with the one on the server, then trust "
               "it: "
               "knitterm-config trust-server FILE.";
        QTest::newRow("expired")
            << V::Expired << "system" << int(DbError::Kind::CertificateExpired)
            << "Certificate expired: the server db01 (port 1433) showed a certificate that "
               "expired on 2025-01-01 08:00 UTC (CN=db01.mill.local, SHA-256 AB:CD:EF); the "
               "login was not sent. Renew it on the server, then trust the new one ([Database] "
               "TrustFile): knitterm-config trust-server FILE.";
        // NotYetValid shares the CertificateExpired kind but asks for the clock to be checked.
        QTest::newRow("not yet valid")
            << V::NotYetValid << "system" << int(DbError::Kind::CertificateExpired)
            << "Certificate not yet valid: the server db01 (port 1433) showed a certificate valid only from "
               "2024-01-01 08:00 UTC (CN=db01.mill.local, SHA-256 AB:CD:EF); the login was not sent. Check "
               "this "
               "computer's clock and the certificate ([Database] TrustFile).";
        // The mismatch text lists every name the certificate holds, joined by ", ".
        QTest::newRow("other host")
            << V::HostMismatch << "system" << int(DbError::Kind::HostNameMismatch)
            << "Host name mismatch: the certificate of the server db01 (port 1433) is for "
               "db01.mill.local, 10.1.2.3, not db01; the login was not sent. Connect by a "
               "name it holds (knitterm-config write --server NAME) or give the server a "
               "certificate for db01 ([Database] CheckHostName).";
        QTest::newRow("no encryption")
            << V::NoEncryption << "system" << int(DbError::Kind::EncryptionRefused)
            << "Server will not encrypt: the server db01 (port 1433) offers no encryption, and [Database] "
               "Encryption=require lets no login go without it; the login was not sent. Give the server a "
               "certificate (SQL Server Configuration Manager), or only on a network you trust set "
               "Encryption=request.";
        // The finding's detail text appears in brackets after "failed".
        QTest::newRow("handshake")
            << V::HandshakeFailed << "system" << int(DbError::Kind::EncryptionFailed)
            << "Encryption failed: the TLS handshake with the server db01 (port 1433) "
               "failed (no shared cipher); the login was not sent. The server must offer "
               "TLS 1.2 ([Database] Encryption).";
        // Nothing about the encryption to blame: the driver's own reason stands.
        QTest::newRow("verified") << V::Verified << "system" << -1 << "";
        QTest::newRow("clear") << V::Clear << "system" << -1 << "";
        QTest::newRow("no answer") << V::NoAnswer << "system" << -1 << "";
    }
    void startReasonOfAFinding()
    {
        QFETCH(TlsFinding::Verdict, verdict);
        QFETCH(QString, trustFile);
        QFETCH(int, kind);
        QFETCH(QString, text);
        TlsFinding finding;
        finding.verdict = verdict;
        finding.certificate = certificate();
        finding.detail = QStringLiteral("no shared cipher");
        const auto reason = tlsRefusal(finding, QStringLiteral("db01 (port 1433)"), QStringLiteral("db01"),
                                       options(QStringLiteral("require"), trustFile));
        // A reason exists exactly when the row expects a kind.
        QCOMPARE(reason.has_value(), kind >= 0);
        if (reason) {
            QCOMPARE(int(reason->kind()), kind);
            QCOMPARE(reason->text(), text);
        }
    }

    void strictUnknownToTheDriver()
    {
        QCOMPARE(
            settingsRefusal(options(QStringLiteral("strict"))).text(),
            QStringLiteral("Settings refused: this FreeTDS does not know [Database] Encryption=strict (TDS "
                           "8.0, FreeTDS 1.5 and later); set Encryption=require."));
        // Under the default require, only the kind is checked: settingsRefusal still returns a
        // refusal of kind SettingsRefused.
        QCOMPARE(settingsRefusal(options()).kind(), DbError::Kind::SettingsRefused);
    }

    // Each row expects one warning per weak setting, in order. "request" gives the
    // clear-statements warning; adding TrustFile=none puts its warning second. With "off", the one
    // warning covers login and statements.
    void journalWarnings_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("encryption");
        QTest::addColumn<QString>("trustFile");
        QTest::addColumn<QStringList>("starts");
        QTest::newRow("encrypted and checked") << "sqlserver"
                                               << "require"
                                               << "system" << QStringList();
        QTest::newRow("strict") << "sqlserver"
                                << "strict"
                                << "/etc/knitterm/ca.pem" << QStringList();
        QTest::newRow("request") << "sqlserver"
                                 << "request"
                                 << "system"
                                 << QStringList{
                                        "[Database] Encryption=request: the statements cross the network "
                                        "in the clear"};
        QTest::newRow("the old defaults")
            << "sqlserver"
            << "request"
            << "none"
            << QStringList{
                   "[Database] Encryption=request: ",
                   "[Database] TrustFile=none: the server's certificate is not checked, so whoever answers "
                   "in the server's place gets the login; trust the server's certificate: knitterm-config "
                   "trust-server FILE."};
        QTest::newRow("off") << "sqlserver"
                             << "off"
                             << "none"
                             << QStringList{
                                    "[Database] Encryption=off: the login and every statement cross the "
                                    "network in the clear; set Encryption=require."};
        // The embedded sqlite engine gives no warnings, whatever its encryption settings.
        QTest::newRow("embedded engine") << "sqlite"
                                         << "off"
                                         << "none" << QStringList();
    }
    void journalWarnings()
    {
        QFETCH(QString, engine);
        QFETCH(QString, encryption);
        QFETCH(QString, trustFile);
        QFETCH(QStringList, starts);
        DbEngineOptions o = options(encryption, trustFile);
        o.engine = engine;
        const QStringList warnings = linkWarnings(o);
        QCOMPARE(warnings.size(), starts.size());
        for (int i = 0; i < starts.size(); ++i) {
            QVERIFY2(warnings.at(i).startsWith(starts.at(i)), qPrintable(warnings.at(i)));
        }
    }

    // What the administrator is shown is what openssl says of the same file.
    void certificateAsOpensslShowsIt()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pem = dir.filePath("server.pem");
        QProcess openssl;
        // Makes a self-signed EC certificate with a DNS name and an IP address in subjectAltName,
        // valid for 10 days.
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                  "-nodes", "-keyout", dir.filePath("server.key"), "-out", pem, "-days", "10",
                                  "-subj", "/O=Mill/CN=db01.mill.local", "-addext",
                                  "subjectAltName=DNS:db01.mill.local,IP:10.1.2.3"});
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        // The second openssl run prints the SHA-256 fingerprint and the end date, which the
        // summary is compared against.
        openssl.start("openssl", {"x509", "-in", pem, "-noout", "-fingerprint", "-sha256", "-enddate"});
        QVERIFY(openssl.waitForFinished(30000));
        const QString shown = QString::fromLatin1(openssl.readAllStandardOutput());
        QString error;
        const auto read = CertificateSummary::readFile(pem, &error);
        QCOMPARE(read.size(), 1);
        const CertificateSummary& c = read.first();
        QVERIFY2(shown.contains("sha256 Fingerprint=" + c.sha256), qPrintable(shown + " / " + c.sha256));
        // The subject lists CN before O, the reverse of the order given in -subj.
        QCOMPARE(c.subject, QStringLiteral("CN=db01.mill.local,O=Mill"));
        QCOMPARE(c.issuer, c.subject);
        QVERIFY(c.selfIssued);
        QCOMPARE(c.names, (QStringList{"db01.mill.local", "10.1.2.3"}));
        // openssl pads a one-digit day with an extra space before " GMT"; simplified collapses it
        // so it matches "MMM d".
        QCOMPARE(c.notAfter.toString("MMM d HH:mm:ss yyyy"),
                 shown.section("notAfter=", 1).section(" GMT", 0, 0).simplified());
        // isFor accepts both the DNS name and the IP address held in the certificate, and refuses
        // a neighbouring name and a neighbouring address.
        QVERIFY(c.isFor("db01.mill.local"));
        QVERIFY(c.isFor("10.1.2.3"));
        QVERIFY(!c.isFor("db02.mill.local"));
        QVERIFY(!c.isFor("10.1.2.4"));

        // The same certificate as DER, and written back as PEM, reads alike.
        openssl.start("openssl", {"x509", "-in", pem, "-outform", "DER", "-out", dir.filePath("server.der")});
        QVERIFY(openssl.waitForFinished(30000));
        const auto der = CertificateSummary::readFile(dir.filePath("server.der"), &error);
        QCOMPARE(der.size(), 1);
        QCOMPARE(der.first().sha256, c.sha256);
        // pem() must reproduce the file's PEM text, compared after both sides are trimmed.
        QCOMPARE(c.pem().trimmed(), [&] {
            QFile f(pem);
            return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
        }());
    }

    // Each error text follows the file path after one space.
    void fileWithoutCertificate_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("text") << QByteArray("not a certificate\n") << "holds no certificate (PEM or DER)";
        QTest::newRow("cut short") << QByteArray("-----BEGIN CERTIFICATE-----\nMIIB\n")
                                   << "has a certificate without its END line";
        QTest::newRow("spoiled") << QByteArray(
                                        "-----BEGIN CERTIFICATE-----\nMIIBxx$$\n-----END CERTIFICATE-----\n")
                                 << "holds a certificate that does not parse";
    }
    void fileWithoutCertificate()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("file.pem");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QString why;
        QVERIFY(CertificateSummary::readFile(path, &why).isEmpty());
        QCOMPARE(why, path + " " + error);
        // A missing file also gives an empty list, and its reason says it cannot be read.
        QVERIFY(CertificateSummary::readFile(dir.filePath("missing.pem"), &why).isEmpty());
        QVERIFY2(why.contains("cannot be read"), qPrintable(why));
    }
};

// Runs the tests without a GUI under QCoreApplication.
QTEST_GUILESS_MAIN(TstServerTlsRules)
#include "tst_server_tls_rules.moc"

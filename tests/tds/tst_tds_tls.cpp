// The sqlserver engine's encryption over the real FreeTDS and Qt ODBC drivers, against a TDS
// server on loopback that encrypts as SQL Server does: what crosses the wire in each mode, a roll
// saved over a verified link, the impostors the terminal refuses before it sends the login and
// why, and the servers it trusts.

#include "PeerConnection.h"
#include "PeerTls.h"
#include "TdsMillRows.h"
#include "TdsPeer.h"
#include "TestFiles.h"

#include "config/DeploymentSettings.h"
#include "core/devices/LabelComponent.h"
#include "core/state/OperatorDialog.h"
#include "core/terminal/Terminal.h"
#include "db/DbConnector.h"
#include "db/DbError.h"
#include "db/DbSession.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The password every connect logs in with; the tests search the captured bytes for the form the
// login packet carries it in, and check that no refusal text contains it.
const QString kPassword = QStringLiteral("Kn1t-S3cret");
// A statement with a text of its own, so its wire bytes can be searched for in the capture; the
// peer rule in whatCrossesTheWire answers anything containing HIDE_YN with one changed row.
const QString kStatement = QStringLiteral("UPDATE MK_ROLL_ORDER SET HIDE_YN = 'Y' WHERE NAME_NO = '4711'");

// Outcome of one connect, kept whether or not it succeeded, so a refused attempt can still be
// asked for its connection.
struct Attempt
{
    std::unique_ptr<DbConnector> connector;
    // Set only when Connect threw a DbError; empty means the login went through.
    std::optional<DbError> error;
};

// Connects to the peer as the mill's login with the given encryption settings.
Attempt connectTo(TdsPeer& peer, const QString& encryption, const QString& trustFile,
                  bool checkHostName = true, const QString& server = QStringLiteral("127.0.0.1"))
{
    // Starts from the options PeerConnection gives for the peer's port and overrides only the
    // three encryption fields, so each data row changes nothing but what it names.
    DbEngineOptions options = PeerConnection::options(peer.port());
    options.encryption = encryption;
    options.trustFile = trustFile;
    options.checkHostName = checkHostName;
    Attempt a;
    a.connector = std::make_unique<DbConnector>(options);
    a.connector->SetUser(QStringLiteral("knit"));
    a.connector->SetPassword(kPassword);
    a.connector->SetDatabase(QStringLiteral("HVMES"));
    a.connector->SetServer(server);
    // Connect reports a refusal by throwing DbError; catching it here lets the tests compare the
    // error's kind and text instead of ending the test function at the throw.
    try {
        a.connector->Connect();
    } catch (const DbError& e) {
        a.error = e;
    }
    return a;
}

// Whatever the terminal tells or asks is recorded; every question is answered yes.
class RecordingDialog : public OperatorDialog
{
public:
    // Every text passed to tell, in order; an empty list after a roll save means the terminal
    // raised no message at all.
    QStringList told;
    void tell(const QString& text, const QString&, Icon) override { told << text; }
    // Each question gets yes, so a flow that asks for confirmation runs through without stopping.
    bool ask(const QString&, const QString&, Icon) override { return true; }
};

// The session value of the last "tls" event the peer recorded, or "none" when it recorded none; a
// request-mode login with a certificate gives "login", a require-mode one "full".
QString sessionOf(TdsPeer& peer)
{
    const auto tls = peer.events(QStringLiteral("tls"));
    return tls.isEmpty() ? QStringLiteral("none") : tls.last().value(QLatin1String("session")).toString();
}

} // namespace

// The road's labels are not looked at here.
class NoLabels : public LabelComponent
{
public:
    // All three overrides do nothing, so a save that reaches the label step completes without a
    // printer; the label is counted through RollDesk::labelDue instead.
    void setItems(const LabelItems&) override {}
    void print() override {}
    void finish() override {}
};

// Each test function starts its own TdsPeer, while the temporary directory, and with it the
// certificates and numbered captures, is shared by all functions and rows of one run.
class TstTdsTls : public QObject
{
    Q_OBJECT

private:
    // A peer showing the named certificate, every byte it receives captured; the certificates'
    // paths in m_certificates.
    bool start(TdsPeer& peer, const QString& certificate)
    {
        // Stores the map from certificate name to file path; start fails when the map is empty or
        // the capture cannot be set up. The counter gives each call its own file: capture-1.bin on
        // the first call, capture-2.bin on the second, so a row never reads an earlier row's
        // bytes.
        m_certificates = PeerTls::present(peer, certificate, m_dir.filePath(QStringLiteral("certificates")));
        m_capture = m_dir.filePath(QStringLiteral("capture-%1.bin").arg(++m_captures));
        return !m_certificates.isEmpty() && PeerTls::capture(peer, m_capture);
    }
    // "system" and "none" are trust settings in their own right and pass through as words; any
    // other name is looked up among the presented certificates, and a name not there gives an
    // empty string.
    QString path(const QString& name) const
    {
        return name == QLatin1String("system") || name == QLatin1String("none")
                   ? name
                   : m_certificates.value(name).toString();
    }

    // Lives as long as the test object, so every file written in it stays until the run ends.
    QTemporaryDir m_dir;
    QJsonObject m_certificates;
    QString m_capture;
    // Only grows, one per start, to number the capture files.
    int m_captures = 0;

private slots:
    // Every start writes into the directory, so no test can run without it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // What a listener on the floor network sees of the login and of a statement in each mode; the
    // same capture shows both in the clear where nothing is encrypted, so it can tell.
    void whatCrossesTheWire_data()
    {
        QTest::addColumn<QString>("encryption");
        QTest::addColumn<QString>("certificate");
        // The session value sessionOf must report: "full", "login" or "none".
        QTest::addColumn<QString>("encrypted");
        // Whether the scrambled password must appear in the captured bytes.
        QTest::addColumn<bool>("passwordSeen");
        QTest::addColumn<bool>("statementSeen");
        // Encrypted from the first byte of the login to the last statement, so the capture holds
        // neither.
        QTest::newRow("require: the whole session") << "require"
                                                    << "ca-signed"
                                                    << "full" << false << false;
        // Only the login is encrypted, so the statement crosses in the clear after it.
        QTest::newRow("request: the login only") << "request"
                                                 << "ca-signed"
                                                 << "login" << false << true;
        // The peer offers no encryption and request goes on without it, so both cross in the
        // clear; require refuses this same server in impostorIsRefusedBeforeTheLogin.
        QTest::newRow("request, server without certificate") << "request"
                                                             << ""
                                                             << "none" << true << true;
        // Off encrypts nothing even though the peer holds a certificate.
        QTest::newRow("off") << "off"
                             << "ca-signed"
                             << "none" << true << true;
    }
    // Checks first that the server received both password and statement, so their absence from the
    // capture can only come from encryption, not from their never being sent.
    void whatCrossesTheWire()
    {
        QFETCH(QString, encryption);
        QFETCH(QString, certificate);
        QFETCH(QString, encrypted);
        QFETCH(bool, passwordSeen);
        QFETCH(bool, statementSeen);
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        QVERIFY(start(peer, certificate));
        // One changed row makes Execute report success.
        QVERIFY(peer.rule(
            {{QStringLiteral("contains"), QStringLiteral("HIDE_YN")}, {QStringLiteral("rowcount"), 1}}));

        // The CA is the trust file in every row, so the request and require rows can verify the
        // CA-signed certificate.
        const Attempt a = connectTo(peer, encryption, path(QStringLiteral("ca")));
        QVERIFY2(!a.error, a.error ? qPrintable(a.error->text()) : "");
        DbSession session;
        session.SetConnection(a.connector->Connection());
        QVERIFY(session.Execute(kStatement));

        // The server itself got both.
        const auto logins = peer.events(QStringLiteral("login"));
        // One connect gives exactly one login.
        QCOMPARE(logins.size(), 1);
        QCOMPARE(logins[0].value(QLatin1String("password")).toString(), kPassword);
        QVERIFY(peer.kept().contains(kStatement));
        QCOMPARE(sessionOf(peer), encrypted);
        // Read only after the statement ran, so the capture holds the whole conversation.
        const QByteArray wire = TestFiles::read(m_capture);
        QVERIFY(!wire.isEmpty());
        QCOMPARE(wire.contains(PeerTls::scrambledPassword(kPassword)), passwordSeen);
        // The statement is searched in the encoding it takes on the wire, not as the QString text.
        QCOMPARE(wire.contains(PeerTls::onTheWire(kStatement)), statementSeen);
    }

    // The terminal on a link encrypted and verified against the mill's CA: the whole road of a roll
    // to its label, and a listener on the wire sees neither the login nor the roll.
    void terminalSavesARollOverTheVerifiedLink()
    {
        // The same road as the terminal runs on the floor, here with the link required to be
        // encrypted and verified against the CA.
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        QVERIFY(start(peer, QStringLiteral("ca-signed")));
        QVERIFY(TdsMillRows::answerTheRoad(peer));
        const Attempt a = connectTo(peer, QStringLiteral("require"), path(QStringLiteral("ca")));
        QVERIFY2(!a.error, a.error ? qPrintable(a.error->text()) : "");

        RecordingDialog dialog;
        DeploymentSettings settings;
        settings.scaleDevice = QStringLiteral("/nonexistent/knitterm-test-scale");
        settings.localAddress = QStringLiteral("192.168.0.21");
        NoLabels printer;
        // Built straight from its parts with no main screen, so this test runs without widgets;
        // the recording dialog stands for the operator and NoLabels for the printer.
        Terminal t(TerminalParts{a.connector->Connection(), settings, dialog, printer});
        // Spying before activate ensures a labelDue emitted at any step is counted.
        QSignalSpy labels(&t.rolls(), &RollDesk::labelDue);
        // The steps go in the order the screen allows: activation, department, machine, order;
        // only then is the roll entry panel shown.
        t.activate();
        t.orders().chooseDepartment(1);
        t.orders().chooseMachine(1);
        t.takeOrder(1);
        QVERIFY(t.panels().isShown(Panel::RollEntry));
        // The reading is handed in as text; the scale device path does not exist, so no other
        // reading arrives.
        t.rolls().scaleReading(QStringLiteral("12.31"));
        t.rolls().touchRollCounter();
        // After the counter is touched, the numeric pad keys 1 and 3 are typed into it.
        t.keyPress(KeypadRules::Pad::Numeric, 1);
        t.keyPress(KeypadRules::Pad::Numeric, 3);
        t.rolls().save();
        // Nothing told means every step, the save included, went without an operator message.
        QCOMPARE(dialog.told, QStringList());
        QCOMPARE(labels.size(), 1);

        // Only the roll inserts among what the server would keep; exactly one must carry the roll
        // number the order gave.
        QStringList saved;
        for (const QString& sql : peer.kept()) {
            if (sql.contains(TdsMillRows::kInsertRoll)) {
                saved << sql;
            }
        }
        QCOMPARE(saved.size(), 1);
        QVERIFY2(saved.first().contains(QStringLiteral("'K05-24030701'")), qPrintable(saved.first()));
        QCOMPARE(sessionOf(peer), QStringLiteral("full"));
        const QByteArray wire = TestFiles::read(m_capture);
        // Neither the login nor the insert nor the roll number is readable in the capture, since
        // the session was fully encrypted.
        QVERIFY(!wire.contains(PeerTls::scrambledPassword(kPassword)));
        QVERIFY(!wire.contains(PeerTls::onTheWire(TdsMillRows::kInsertRoll)));
        QVERIFY(!wire.contains(PeerTls::onTheWire(QStringLiteral("K05-24030701"))));
    }

    // Each impostor is refused with a reason of its own that names the setting to look at, and
    // no login reaches it, neither from the driver nor from the terminal's own look.
    void impostorIsRefusedBeforeTheLogin_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("trust");
        QTest::addColumn<int>("kind");
        // The start of the refusal text, with %1 standing for the peer's port; the rest carries
        // the certificate's fingerprint and varies.
        QTest::addColumn<QString>("reason");
        // A text the refusal must name somewhere, so the operator knows which setting to look at.
        QTest::addColumn<QString>("setting");
        QTest::newRow("signed by another CA")
            << "other-ca"
            << "ca" << int(DbError::Kind::CertificateUntrusted)
            << "Certificate not trusted: the server 127.0.0.1 (port %1) showed a certificate (CN=127.0.0.1,"
               " SHA-256 "
            << "[Database] TrustFile";
        // A self-signed certificate cannot chain to the CA; the text points to the command that
        // trusts such a server's file.
        QTest::newRow("self-signed, the CA trusted")
            << "self-signed"
            << "ca" << int(DbError::Kind::CertificateUntrusted)
            << "Certificate not trusted: the server 127.0.0.1 (port %1) showed a certificate (CN=127.0.0.1,"
               " SHA-256 "
            << "knitterm-config trust-server FILE";
        // Trusting one self-signed certificate does not extend to any other.
        QTest::newRow("another self-signed one than the one trusted")
            << "other-ca"
            << "self-signed" << int(DbError::Kind::CertificateUntrusted)
            << "Certificate not trusted: the server 127.0.0.1 (port %1) showed a certificate"
            << "[Database] TrustFile";
        // The system's CA store does not hold the test CA, so even the CA-signed certificate
        // fails.
        QTest::newRow("the system's CA store")
            << "ca-signed"
            << "system" << int(DbError::Kind::CertificateUntrusted)
            << "Certificate not trusted: the server 127.0.0.1 (port %1) showed a certificate"
            << "[Database] TrustFile (the system's CA store)";
        QTest::newRow("expired")
            << "expired"
            << "ca" << int(DbError::Kind::CertificateExpired)
            << "Certificate expired: the server 127.0.0.1 (port %1) showed a certificate "
               "that expired on 2020-02-01 00:00 UTC (CN=127.0.0.1, SHA-256 "
            << "[Database] TrustFile";
        // The whole text is fixed here, listing the names the certificate is for.
        QTest::newRow("for another host") << "other-host"
                                          << "ca" << int(DbError::Kind::HostNameMismatch)
                                          << "Host name mismatch: the certificate of the server 127.0.0.1 "
                                             "(port %1) is for db.other.invalid, "
                                             "10.255.0.1, not 127.0.0.1; the login was not sent."
                                          << "[Database] CheckHostName";
        // An empty certificate name leaves the peer offering no encryption, which require cannot
        // accept; the text suggests request.
        QTest::newRow("no encryption") << ""
                                       << "ca" << int(DbError::Kind::EncryptionRefused)
                                       << "Server will not encrypt: the server 127.0.0.1 (port %1) offers no "
                                          "encryption, and [Database] Encryption=require lets no login go "
                                          "without it; the login was not sent."
                                       << "Encryption=request";
    }
    // Every row connects with require, so each refusal comes from the certificate or its absence.
    void impostorIsRefusedBeforeTheLogin()
    {
        QFETCH(QString, certificate);
        QFETCH(QString, trust);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        QFETCH(QString, setting);
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        QVERIFY(start(peer, certificate));

        const Attempt a = connectTo(peer, QStringLiteral("require"), path(trust));
        QVERIFY2(a.error, "connected to an impostor");
        const QString text = a.error->text();
        QCOMPARE(int(a.error->kind()), kind);
        // startsWith and not a full comparison, because the fingerprint after the reason's start
        // differs from run to run.
        QVERIFY2(text.startsWith(reason.arg(peer.port())), qPrintable(text));
        QVERIFY2(text.contains(setting), qPrintable(text));
        // The refusal text is shown to operators and must not carry the password.
        QVERIFY2(!text.contains(kPassword), qPrintable(text));
        // No connection is left behind by a refused attempt.
        QVERIFY(!a.connector->Connection());
        // The driver and the look both went as far as the handshake, and no further.
        QCOMPARE(peer.events(QStringLiteral("prelogin")).size(), 2);
        QVERIFY(peer.events(QStringLiteral("login")).isEmpty());
        // The capture agrees with the peer's events: no login bytes crossed at all.
        QVERIFY(!TestFiles::read(m_capture).contains(PeerTls::scrambledPassword(kPassword)));
    }

    // The servers the settings vouch for: signed by the trusted CA under a name it holds, exactly
    // the trusted self-signed certificate, and another host's name once the check is off.
    void trustedServerLogsIn_data()
    {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("trust");
        QTest::addColumn<bool>("checkHostName");
        QTest::addColumn<QString>("server");
        QTest::newRow("CA-signed, by address") << "ca-signed"
                                               << "ca" << true << "127.0.0.1";
        QTest::newRow("CA-signed, by name") << "ca-signed"
                                            << "ca" << true << "localhost";
        QTest::newRow("the trusted self-signed one") << "self-signed"
                                                     << "self-signed" << true << "127.0.0.1";
        // Still signed by the trusted CA; only the name check is off, so the other host's
        // certificate passes.
        QTest::newRow("another host's, check off") << "other-host"
                                                   << "ca" << false << "127.0.0.1";
        // Trust "none" verifies nothing, so even another CA's certificate logs in, though the link
        // is still encrypted.
        QTest::newRow("not checked at all") << "other-ca"
                                            << "none" << true << "127.0.0.1";
    }
    // Success means one login and a fully encrypted session, for every row.
    void trustedServerLogsIn()
    {
        QFETCH(QString, certificate);
        QFETCH(QString, trust);
        QFETCH(bool, checkHostName);
        QFETCH(QString, server);
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        QVERIFY(start(peer, certificate));
        const Attempt a = connectTo(peer, QStringLiteral("require"), path(trust), checkHostName, server);
        QVERIFY2(!a.error, a.error ? qPrintable(a.error->text()) : "");
        QCOMPARE(peer.events(QStringLiteral("login")).size(), 1);
        QCOMPARE(sessionOf(peer), QStringLiteral("full"));
    }

    // Settings the driver cannot use stop the start before anything is sent.
    void unusableSettingsAreRefused_data()
    {
        QTest::addColumn<QString>("encryption");
        QTest::addColumn<QString>("trust");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        // The file does not exist, so the connector stops before any driver is used.
        QTest::newRow("trust file missing")
            << "require"
            << "/nonexistent/knitterm-ca.pem" << int(DbError::Kind::FileUnreadable)
            << "File unreadable: [Database] TrustFile: /nonexistent/knitterm-ca.pem "
               "cannot be read.";
        // "key" is turned below into the CA's private key file: a PEM file holding no certificate.
        QTest::newRow("trust file without a certificate")
            << "require"
            << "key" << int(DbError::Kind::FileUnreadable)
            << "File unreadable: [Database] TrustFile: %1 holds no PEM certificate.";
        // Debian 12's FreeTDS (1.3.17) knows off, request and require only.
        QTest::newRow("strict")
            << "strict"
            << "ca" << int(DbError::Kind::SettingsRefused)
            << "Settings refused: this FreeTDS does not know [Database] Encryption=strict "
               "(TDS 8.0, FreeTDS 1.5 and later); set Encryption=require.";
    }
    void unusableSettingsAreRefused()
    {
        QFETCH(QString, encryption);
        QFETCH(QString, trust);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        TdsPeer peer;
        QVERIFY2(peer.ok(), qPrintable(peer.error()));
        // A valid CA-signed certificate is presented, so any refusal comes from the settings
        // alone.
        QVERIFY(start(peer, QStringLiteral("ca-signed")));
        // A private key is PEM, but no certificate.
        const QString trustFile =
            trust == QLatin1String("key")
                ? m_certificates.value(QLatin1String("ca")).toString().replace(".pem", ".key")
            : trust == QLatin1String("ca") ? path(trust)
                                           : trust;
        // Encryption and trust file as the row gives them; the checks below need the path used, to
        // fill the reason.
        const Attempt a = connectTo(peer, encryption, trustFile);
        QVERIFY2(a.error, "connected");
        QCOMPARE(int(a.error->kind()), kind);
        // The full text is compared, with %1 filled by the trust file's path.
        QCOMPARE(a.error->text(), reason.arg(trustFile));
        // No prelogin reached the peer: the settings were refused before anything was sent.
        QVERIFY(peer.events(QStringLiteral("prelogin")).isEmpty());
    }
};

// GUILESS, since every test drives the connector or Terminal directly without a widget.
QTEST_GUILESS_MAIN(TstTdsTls)
#include "tst_tds_tls.moc"

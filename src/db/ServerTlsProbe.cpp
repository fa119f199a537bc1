/*
 * Reproduces the driver's connection up to the login: a TCP link, a PRELOGIN carrying the client's
 * encryption flag from the settings, and the server's flag read from its answer. When encryption
 * goes on, GnuTLS runs its handshake through Link's push and pull, which wrap the records in
 * PRELOGIN packets. verify then applies the trust settings to the server's certificate.
 * trustFileProblem separately checks that the trust setting loads at least one certificate.
 */
#include "ServerTlsProbe.h"

#include "FreeTdsEntry.h"
#include "TdsPrelogin.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

namespace {

using Verdict = TlsFinding::Verdict;

// FreeTDS's own choice of protocol versions.
const char kPriority[] = "NORMAL:%COMPAT:-VERS-SSL3.0:-VERS-TLS1.0";

// "none" in any case turns certificate checking off.
bool isNone(const QString& trustFile)
{
    return trustFile.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

// The TCP link to the server: TDS packets in and out, every wait bounded by one deadline.
class Link
{
public:
    // The deadline starts here, so connect, send and every read share one budget.
    explicit Link(int timeoutMs) : m_deadline(timeoutMs) {}

    bool open(const QString& host, int port)
    {
        m_socket.connectToHost(host, quint16(port));
        // The connect uses up part of the budget that later reads share.
        return m_socket.waitForConnected(remaining());
    }

    bool send(quint8 type, const QByteArray& payload)
    {
        const QByteArray data = TdsPrelogin::packets(type, payload);
        if (m_socket.write(data) != data.size()) {
            return false;
        }
        // Waits until the socket has handed every byte on, each wait bounded by what is left of
        // the deadline.
        while (m_socket.bytesToWrite() > 0) {
            if (!m_socket.waitForBytesWritten(remaining())) {
                return false;
            }
        }
        return true;
    }

    // The payload of the next packet, or nullopt when none arrives in time.
    std::optional<QByteArray> packet()
    {
        // The header's bytes 2 and 3 are the big-endian packet length, header included; e.g. 0x00
        // 0x2F gives 47 bytes, a 39-byte payload.
        if (!fill(TdsPrelogin::kHeaderSize)) {
            return std::nullopt;
        }
        const int length = (quint8(m_buffer.at(2)) << 8) | quint8(m_buffer.at(3));
        // A length below the header size cannot be a packet and is treated like no answer.
        if (length < TdsPrelogin::kHeaderSize || !fill(length)) {
            return std::nullopt;
        }
        const QByteArray payload = m_buffer.mid(TdsPrelogin::kHeaderSize, length - TdsPrelogin::kHeaderSize);
        // Only this packet is removed; bytes of the next one already read stay buffered.
        m_buffer.remove(0, length);
        return payload;
    }

    // GnuTLS's side: its handshake records go out in one PRELOGIN message when it next waits for
    // the server, as FreeTDS sends them.
    static ssize_t push(gnutls_transport_ptr_t self, const void* data, size_t size)
    {
        // Only buffers: the records go out when pull next needs an answer, so one flight of GnuTLS
        // records becomes one message.
        static_cast<Link*>(self)->m_out.append(static_cast<const char*>(data), qsizetype(size));
        return ssize_t(size);
    }
    static ssize_t pull(gnutls_transport_ptr_t self, void* data, size_t size)
    {
        auto* link = static_cast<Link*>(self);
        // Flushes what push gathered before waiting, or the server would never receive the records
        // it must answer.
        if (!link->m_out.isEmpty()) {
            const bool sent = link->send(TdsPrelogin::kPreloginType, link->m_out);
            link->m_out.clear();
            if (!sent) {
                errno = EIO;
                return -1;
            }
        }
        // Any packet type is taken as handshake data; m_in keeps the unread rest of a payload
        // across calls.
        while (link->m_in.isEmpty()) {
            const auto payload = link->packet();
            if (!payload) {
                // The server closed the connection, or said nothing in time.
                return 0;
            }
            link->m_in = *payload;
        }
        // GnuTLS may ask for less than a packet holds; e.g. 5 of 100 bytes leaves 95 for the next
        // call.
        const qsizetype n = qMin(qsizetype(size), link->m_in.size());
        std::memcpy(data, link->m_in.constData(), size_t(n));
        link->m_in.remove(0, n);
        return ssize_t(n);
    }

private:
    // Never 0 or negative: Qt's waits take -1 as no limit, so once the deadline has passed each
    // wait lasts 1 ms.
    int remaining() const { return int(qMax<qint64>(1, m_deadline.remainingTime())); }

    bool fill(qsizetype size)
    {
        while (m_buffer.size() < size) {
            // Data already available is read without waiting.
            if (m_socket.bytesAvailable() == 0 && !m_socket.waitForReadyRead(remaining())) {
                return false;
            }
            m_buffer += m_socket.readAll();
        }
        return true;
    }

    QTcpSocket m_socket;
    QDeadlineTimer m_deadline;
    QByteArray m_buffer;
    // Handshake records gathered by push, not yet sent.
    QByteArray m_out;
    // The rest of the last payload not yet given to GnuTLS.
    QByteArray m_in;
};

// Loads the trusted certificates as FreeTDS does; the count loaded, or a GnuTLS error below 0.
int loadTrust(gnutls_certificate_credentials_t credentials, const QString& trustFile)
{
    // "system" in any case loads the platform's store; any other value is a PEM file path.
    if (trustFile.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0) {
        return gnutls_certificate_set_x509_system_trust(credentials);
    }
    return gnutls_certificate_set_x509_trust_file(credentials, QFile::encodeName(trustFile).constData(),
                                                  GNUTLS_X509_FMT_PEM);
}

QString statusText(unsigned status)
{
    // The printed text is allocated by GnuTLS and freed below; a print failure gives empty text.
    gnutls_datum_t out{};
    if (gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &out, 0) < 0) {
        return {};
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(out.data), int(out.size));
    gnutls_free(out.data);
    return text;
}

// The checks FreeTDS makes of the server's certificate, in its order: the chain, then the name.
void verify(gnutls_session_t session, const FreeTdsEntry& entry, const DbEngineOptions& options,
            TlsFinding* finding)
{
    unsigned count = 0;
    const gnutls_datum_t* chain = gnutls_certificate_get_peers(session, &count);
    // The leaf certificate is kept before any check, so every later verdict can show it.
    if (chain && count > 0) {
        finding->certificate = CertificateSummary::fromDer(
            QByteArray(reinterpret_cast<const char*>(chain[0].data), qsizetype(chain[0].size)));
    }
    // Verified is the starting verdict; with TrustFile=none it stays, as no check is made.
    finding->verdict = Verdict::Verified;
    if (isNone(options.trustFile)) {
        return;
    }
    unsigned status = 0;
    // A call error or a missing chain cannot be checked, so it counts as untrusted.
    if (gnutls_certificate_verify_peers2(session, &status) < 0 || !chain || count == 0) {
        finding->verdict = Verdict::Untrusted;
        finding->detail = QStringLiteral("the server showed no certificate that can be checked");
        return;
    }
    constexpr unsigned dates = GNUTLS_CERT_EXPIRED | GNUTLS_CERT_NOT_ACTIVATED;
    // Any bit besides the date bits and the general invalid bit means the chain itself fails. E.g.
    // INVALID|EXPIRED gives Expired, INVALID|EXPIRED plus one more reason gives Untrusted; INVALID
    // alone gives Untrusted.
    if (status & ~(GNUTLS_CERT_INVALID | dates)) {
        finding->verdict = Verdict::Untrusted;
    } else if (status & GNUTLS_CERT_EXPIRED) {
        finding->verdict = Verdict::Expired;
    } else if (status & GNUTLS_CERT_NOT_ACTIVATED) {
        finding->verdict = Verdict::NotYetValid;
    } else if (status) {
        finding->verdict = Verdict::Untrusted;
    }
    if (status) {
        finding->detail = statusText(status);
        return;
    }
    // The name is checked only when the chain passed, and only if the settings ask; an unreadable
    // certificate counts as a mismatch.
    if (options.checkHostName && !(finding->certificate && finding->certificate->isFor(entry.host))) {
        finding->verdict = Verdict::HostMismatch;
    }
}

void handshake(Link& link, const FreeTdsEntry& entry, const DbEngineOptions& options, TlsFinding* finding)
{
    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_session_t session = nullptr;
    // Each step runs only when every earlier one succeeded; rc keeps the first error, whose text
    // becomes the detail.
    int rc = gnutls_certificate_allocate_credentials(&credentials);
    if (rc >= 0 && !isNone(options.trustFile)) {
        rc = loadTrust(credentials, options.trustFile);
    }
    if (rc >= 0) {
        rc = gnutls_init(&session, GNUTLS_CLIENT);
    }
    if (rc >= 0) {
        // The Link outlives the session: both live only for this call.
        gnutls_transport_set_ptr(session, &link);
        gnutls_transport_set_push_function(session, &Link::push);
        gnutls_transport_set_pull_function(session, &Link::pull);
        rc = gnutls_priority_set_direct(session, kPriority, nullptr);
    }
    if (rc >= 0) {
        rc = gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials);
    }
    if (rc >= 0) {
        do {
            // Non-fatal codes are retried; a fatal one, including the server ending the stream,
            // ends the loop.
            rc = gnutls_handshake(session);
        } while (rc < 0 && gnutls_error_is_fatal(rc) == 0);
    }
    if (rc < 0) {
        finding->verdict = Verdict::HandshakeFailed;
        finding->detail = QString::fromUtf8(gnutls_strerror(rc));
    } else {
        verify(session, entry, options, finding);
    }
    // Both are freed whichever step failed, as each stays null until allocated.
    if (session) {
        gnutls_deinit(session);
    }
    if (credentials) {
        gnutls_certificate_free_credentials(credentials);
    }
}

quint8 clientFlag(const QString& encryption)
{
    // "off" tells the server the client cannot encrypt at all.
    if (encryption.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
        return TdsPrelogin::EncryptNotSupported;
    }
    if (encryption.compare(QLatin1String("request"), Qt::CaseInsensitive) == 0) {
        // "request" asks for login-only encryption; every other value, e.g. "require" or an
        // unknown word, asks for the whole session.
        return TdsPrelogin::EncryptOff;
    }
    return TdsPrelogin::EncryptOn;
}

} // namespace

TlsFinding probeServerTls(const FreeTdsEntry& entry, const DbEngineOptions& options, int timeoutMs)
{
    TlsFinding finding;
    Link link(timeoutMs);
    const quint8 asked = clientFlag(options.encryption);
    // A connect or send failure leaves the finding at NoAnswer.
    if (!link.open(entry.host, entry.port) ||
        !link.send(TdsPrelogin::kPreloginType, TdsPrelogin::request(asked))) {
        return finding;
    }
    const auto reply = link.packet();
    // A missing reply and one that does not parse are both -1, so both return NoAnswer.
    const int answer = reply ? TdsPrelogin::encryptionOf(*reply) : -1;
    if (answer < 0) {
        return finding;
    }
    if (answer == TdsPrelogin::EncryptNotSupported) {
        // The server will not encrypt: a refusal if whole-session encryption was asked for,
        // otherwise a clear connection.
        finding.verdict = asked == TdsPrelogin::EncryptOn ? Verdict::NoEncryption : Verdict::Clear;
        return finding;
    }
    // Whatever else the server answers, the driver goes on with TLS.
    handshake(link, entry, options, &finding);
    return finding;
}

QString trustFileProblem(const QString& trustFile)
{
    // Nothing is loaded for "none", so nothing can be wrong with it.
    if (isNone(trustFile)) {
        return {};
    }
    const bool system = trustFile.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0;
    // The system store has no path to check; a file is checked first so an unreadable one is
    // reported as such, not as empty.
    if (!system && !QFileInfo(trustFile).isReadable()) {
        return QStringLiteral("%1 cannot be read").arg(trustFile);
    }
    gnutls_certificate_credentials_t credentials = nullptr;
    if (gnutls_certificate_allocate_credentials(&credentials) < 0) {
        return QStringLiteral("the TLS library cannot start");
    }
    const int loaded = loadTrust(credentials, trustFile);
    gnutls_certificate_free_credentials(credentials);
    // Zero loaded and a GnuTLS error below zero are both reported as holding no certificate.
    if (loaded > 0) {
        return {};
    }
    return system ? QStringLiteral("the system's CA store holds no certificate (package ca-certificates)")
                  : QStringLiteral("%1 holds no PEM certificate").arg(trustFile);
}

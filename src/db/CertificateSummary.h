#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What an administrator compares of an X.509 certificate: whom it names, who signed it, when it
// is valid and its SHA-256 fingerprint (over the DER bytes, as openssl and Windows show it).
struct CertificateSummary
{
    QString subject; // RFC 4514, e.g. "CN=db01.mill.local,O=Mill"
    QString issuer;
    QStringList names; // the DNS names and IP addresses it is for (subject alternative names)
    QDateTime notBefore;
    QDateTime notAfter;
    QString sha256; // "AB:CD:..."
    bool authority = false;
    bool selfIssued = false;
    QByteArray der;

    static std::optional<CertificateSummary> fromDer(const QByteArray& der);
    // Every certificate of a PEM file, or the one of a DER file; empty with the reason when the file
    // cannot be read or holds none.
    static QList<CertificateSummary> readFile(const QString& path, QString* error);

    QByteArray pem() const;
    // Whether it names the host as FreeTDS's check reads it (an IP address against its IP entries).
    bool isFor(const QString& host) const;
    // Subject, issuer, names, validity and fingerprint, one per line.
    QStringList describe() const;
    // "CN=..., SHA-256 AB:CD:..." for a start-up reason.
    QString brief() const;
    // A moment of its validity as shown: "2025-01-01 08:00 UTC".
    static QString timeText(const QDateTime& moment);
};

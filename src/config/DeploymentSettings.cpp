/*
 * Loads knitterm.ini from the configuration directory into DeploymentSettings, and checks a typed
 * exit code against a salted hash. load starts from the struct's defaults and rejects the file up
 * front if any line is not a section, a key line or a comment. It then reads each section through
 * one Reader, which keeps the first bad value and ignores everything after it. Only when every key
 * parses are relative paths resolved and the result copied to *out. exitCodeMatches and
 * hashExitCode share parseHash and digestOf, so a hash written by one is accepted by the other.
 */
#include "DeploymentSettings.h"

#include "db/FreeTdsEntry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <optional>

namespace {

// The exit code the terminal has always had; a site sets its own with knitterm-config set-exit-code.
const QString kDefaultExitCode = QStringLiteral("7481");
const QString kFileName = QStringLiteral("knitterm.ini");
// A settings file is a few dozen short lines; a larger one is not read at all, so no value's
// size can hold up the start.
constexpr qint64 kMaxFileBytes = 64 * 1024;
// How much of a bad value a message quotes.
constexpr qsizetype kExcerptLength = 40;

// Example: a 50-character value becomes its first 40 characters followed by "… (50 characters)".
QString excerpt(const QString& value)
{
    if (value.size() <= kExcerptLength) {
        return value;
    }
    return value.left(kExcerptLength) + QStringLiteral("… (%1 characters)").arg(value.size());
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // A length mismatch returns at once. Equal lengths are compared across every byte, so the time
    // taken does not depend on where the first difference lies.
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    }
    return diff == 0;
}

struct ParsedHash
{
    QByteArray salt;
    QByteArray digest;
};

std::optional<ParsedHash> parseHash(const QString& text)
{
    // The salt is one or more whole hex bytes, and the digest is exactly 64 hex digits, the 32
    // bytes of a SHA-256 result. The pattern is compiled once as a function-local static.
    static const QRegularExpression re(QStringLiteral("^sha256:((?:[0-9a-fA-F]{2})+):([0-9a-fA-F]{64})$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return ParsedHash{QByteArray::fromHex(m.captured(1).toLatin1()),
                      QByteArray::fromHex(m.captured(2).toLatin1())};
}

QByteArray digestOf(const QByteArray& salt, const QString& code)
{
    return QCryptographicHash::hash(salt + code.toUtf8(), QCryptographicHash::Sha256);
}

// Reads one section's keys and records the first bad value with its key.
class Reader
{
public:
    // Holds a reference to the QSettings, so keys are read in whatever group the caller has opened
    // with beginGroup.
    Reader(QSettings& s, QString* error) : m_s(s), m_error(error) {}

    bool failed() const { return m_failed; }

    // The raw text of a key, or nullopt when absent. QSettings splits unquoted values at commas;
    // they are joined back, since none of our values is a list.
    std::optional<QString> raw(const QString& key)
    {
        if (!m_s.contains(key)) {
            return std::nullopt;
        }
        const QVariant v = m_s.value(key);
        if (v.typeId() == QMetaType::QStringList) {
            // A joined list keeps its pieces as QSettings gave them; only a single value is
            // trimmed here.
            return v.toStringList().join(QLatin1Char(','));
        }
        return v.toString().trimmed();
    }

    void text(const QString& key, QString* out, bool allowEmpty = false)
    {
        const auto v = raw(key);
        // After the first failure every reader returns without touching *out, so the error text
        // stays the one for the first bad key.
        if (!v || m_failed) {
            return;
        }
        // An absent key keeps its default. An empty one is an error unless allowEmpty is set, as
        // it is for SqliteOdbcDriver and ExtensionPath.
        if (v->isEmpty() && !allowEmpty) {
            fail(key, *v, QStringLiteral("must not be empty"));
            return;
        }
        *out = *v;
    }

    void choice(const QString& key, QString* out, const QStringList& allowed)
    {
        const auto v = raw(key);
        if (!v || m_failed) {
            return;
        }
        for (const QString& a : allowed) {
            // Matching ignores case but stores the spelling from the list, so "SQLite" is kept as
            // "sqlite".
            if (v->compare(a, Qt::CaseInsensitive) == 0) {
                *out = a;
                return;
            }
        }
        fail(key, *v, QStringLiteral("is not one of: ") + allowed.join(QStringLiteral(", ")));
    }

    void integer(const QString& key, int* out, int min, int max)
    {
        const auto v = raw(key);
        if (!v || m_failed) {
            return;
        }
        bool ok = false;
        const int n = v->toInt(&ok);
        // toInt rejects fractions and trailing text, so "80.5" and "80x" fail, as do out-of-range
        // values such as 70000 for Port.
        if (!ok || n < min || n > max) {
            fail(key, *v, QStringLiteral("is not a whole number from %1 to %2").arg(min).arg(max));
            return;
        }
        *out = n;
    }

    void decimal(const QString& key, double* out, double min, double max)
    {
        const auto v = raw(key);
        if (!v || m_failed) {
            return;
        }
        bool ok = false;
        const double d = v->toDouble(&ok);
        // Both bounds are inclusive: a WidthMm of 10 or 1000 is accepted, but 9.9 is not.
        if (!ok || d < min || d > max) {
            fail(key, *v, QStringLiteral("is not a number from %1 to %2").arg(min).arg(max));
            return;
        }
        *out = d;
    }

    void boolean(const QString& key, bool* out)
    {
        const auto v = raw(key);
        if (!v || m_failed) {
            return;
        }
        static const QStringList yes{"true", "yes", "on", "1"};
        static const QStringList no{"false", "no", "off", "0"};
        // Compared in lower case, so "Yes" and "OFF" are accepted.
        if (yes.contains(v->toLower())) {
            *out = true;
        } else if (no.contains(v->toLower())) {
            *out = false;
        } else {
            fail(key, *v, QStringLiteral("is not true or false"));
        }
    }

    void fail(const QString& key, const QString& value, const QString& why)
    {
        // Set even without an error pointer, so load still stops.
        m_failed = true;
        // Example: knitterm.ini: [Database] Port: "70000" is not a whole number from 1 to 65535.
        // The section name is the group open at the time.
        if (m_error) {
            *m_error = QStringLiteral("%1: [%2] %3: \"%4\" %5")
                           .arg(kFileName, m_s.group(), key, excerpt(value), why);
        }
    }

private:
    QSettings& m_s;
    QString* m_error;
    bool m_failed = false;
};

// QSettings skips lines it cannot read; find them first so a typo is named rather than ignored.
bool checkLines(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("%1: cannot be read: %2").arg(kFileName, f.errorString());
        }
        return false;
    }
    // Reading one byte past the limit detects an oversized file without reading it whole.
    const QByteArray content = f.read(kMaxFileBytes + 1);
    if (content.size() > kMaxFileBytes) {
        if (error) {
            *error = QStringLiteral("%1: is larger than %2 KB; a settings file is a few short lines")
                         .arg(kFileName)
                         .arg(kMaxFileBytes / 1024);
        }
        return false;
    }
    // Splits on LF only; a CR left over from a CR LF line end is removed by trimmed().
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines.at(i).trimmed();
        // Any line holding '=' passes as a key line; only a line matching none of these forms is
        // rejected.
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')) ||
            t.contains(QLatin1Char('='))) {
            continue;
        }
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            continue;
        }
        if (error) {
            *error = QStringLiteral("%1: line %2 is neither [Section], Key=Value nor a comment: %3")
                         .arg(kFileName)
                         .arg(i + 1)
                         .arg(excerpt(t));
        }
        return false;
    }
    return true;
}

QString absoluteIn(const QString& dir, const QString& path)
{
    // Relative paths are taken in dir, and absolute ones are kept. cleanPath folds "..", so
    // "../certs/ca.pem" in /etc/knitterm gives /etc/certs/ca.pem.
    return QDir::cleanPath(QDir(dir).absoluteFilePath(path));
}

// "system" and "none" as they are, a file relative to the configuration directory.
QString trustFileSetting(const QString& configDir, const QString& value)
{
    // The two keywords match in any case and are stored in lower case.
    for (const char* word : {"system", "none"}) {
        if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            return QLatin1String(word);
        }
    }
    return absoluteIn(configDir, value);
}

} // namespace

bool DeploymentSettings::load(const QString& configDir, DeploymentSettings* out, QString* error)
{
    // Defaults come from the member initialisers. database.baseDir is set to the configuration
    // directory whether or not the file exists.
    DeploymentSettings s;
    s.configDir = configDir;
    s.database.baseDir = configDir;
    QString pdfFolder = QStringLiteral("labels");

    const QString path = QDir(configDir).filePath(kFileName);
    // A missing file is not an error: the defaults are used, and paths are still resolved below.
    if (QFileInfo::exists(path)) {
        if (!checkLines(path, error)) {
            return false;
        }
        QSettings ini(path, QSettings::IniFormat);
        if (ini.status() == QSettings::AccessError) {
            if (error) {
                *error = QStringLiteral("%1: cannot be read").arg(kFileName);
            }
            return false;
        }
        Reader r(ini, error);

        ini.beginGroup(QStringLiteral("Database"));
        r.choice(QStringLiteral("Engine"), &s.database.engine,
                 {QStringLiteral("sqlserver"), QStringLiteral("sqlite")});
        r.choice(QStringLiteral("Transport"), &s.database.transport,
                 {QStringLiteral("qsqlite"), QStringLiteral("odbc")});
        r.text(QStringLiteral("OdbcDriver"), &s.database.odbcDriver);
        r.integer(QStringLiteral("Port"), &s.database.port, 1, 65535);
        r.choice(QStringLiteral("TdsVersion"), &s.database.tdsVersion,
                 {"auto", "4.2", "5.0", "7.0", "7.1", "7.2", "7.3", "7.4", "8.0"});
        r.choice(QStringLiteral("Encryption"), &s.database.encryption,
                 {"off", "request", "require", "strict"});
        // TrustFile is read raw so it can be resolved through trustFileSetting and then checked by
        // freeTdsValueProblem in its resolved form. The value is stored before the checks, but a
        // failure discards the whole local copy.
        if (const auto trust = r.raw(QStringLiteral("TrustFile")); trust && !r.failed()) {
            s.database.trustFile = trustFileSetting(configDir, *trust);
            if (trust->isEmpty()) {
                r.fail(QStringLiteral("TrustFile"), *trust,
                       QStringLiteral("is empty: name a PEM file, system or none"));
            } else if (const QString problem = freeTdsValueProblem(s.database.trustFile);
                       !problem.isEmpty()) {
                r.fail(QStringLiteral("TrustFile"), *trust,
                       problem + QStringLiteral(", which FreeTDS cannot read"));
            }
        }
        r.boolean(QStringLiteral("CheckHostName"), &s.database.checkHostName);
        r.integer(QStringLiteral("LoginTimeout"), &s.database.loginTimeoutSeconds, 1, 600);
        r.integer(QStringLiteral("QueryTimeout"), &s.database.statementTimeoutSeconds, 1, 600);
        r.integer(QStringLiteral("ClockTimeout"), &s.database.clockTimeoutSeconds, 1, 60);
        r.text(QStringLiteral("SqliteOdbcDriver"), &s.database.sqliteOdbcDriver, true);
        r.text(QStringLiteral("ExtensionPath"), &s.database.extensionPath, true);
        ini.endGroup();

        ini.beginGroup(QStringLiteral("Scale"));
        r.text(QStringLiteral("Device"), &s.scaleDevice);
        r.boolean(QStringLiteral("SteadyOnly"), &s.scaleSteadyOnly);
        ini.endGroup();

        ini.beginGroup(QStringLiteral("Label"));
        r.text(QStringLiteral("Printer"), &s.labelPrinter);
        r.text(QStringLiteral("PdfFolder"), &pdfFolder);
        r.decimal(QStringLiteral("WidthMm"), &s.labelWidthMm, 10.0, 1000.0);
        r.decimal(QStringLiteral("HeightMm"), &s.labelHeightMm, 10.0, 1000.0);
        r.boolean(QStringLiteral("Reprint"), &s.labelReprint);
        ini.endGroup();

        ini.beginGroup(QStringLiteral("Terminal"));
        if (const auto hash = r.raw(QStringLiteral("ExitCodeHash"));
            hash && !r.failed() && !hash->isEmpty()) {
            if (parseHash(*hash)) {
                s.exitCodeHash = *hash;
            } else {
                r.fail(QStringLiteral("ExitCodeHash"), *hash,
                       QStringLiteral("is not sha256:<salt hex>:<digest hex> (write it with knitterm-config "
                                      "set-exit-code)"));
            }
        }
        r.boolean(QStringLiteral("FullScreen"), &s.fullScreen);
        if (const auto address = r.raw(QStringLiteral("LocalAddress"));
            address && !r.failed() && !address->isEmpty()) {
            // Only a literal IPv4 or IPv6 address is accepted; a host name fails.
            if (QHostAddress().setAddress(*address)) {
                s.localAddress = *address;
            } else {
                r.fail(QStringLiteral("LocalAddress"), *address, QStringLiteral("is not an IP address"));
            }
        }
        ini.endGroup();

        ini.beginGroup(QStringLiteral("Odbc"));
        r.text(QStringLiteral("OdbcIni"), &s.odbcIni);
        r.text(QStringLiteral("FreeTdsConf"), &s.freeTdsConf);
        r.text(QStringLiteral("DriverPath"), &s.odbcDriverPath);
        ini.endGroup();

        // ScannerSettings::read runs only when no earlier key failed, and only after every group
        // above has been closed.
        if (r.failed() || !ScannerSettings::read(ini, &s.scanner, error)) {
            return false;
        }
    }

    // Only these three paths are made absolute; odbcDriverPath and the scale device are stored as
    // written. The /etc defaults are already absolute and pass through unchanged.
    s.labelPdfFolder = absoluteIn(configDir, pdfFolder);
    s.odbcIni = absoluteIn(configDir, s.odbcIni);
    s.freeTdsConf = absoluteIn(configDir, s.freeTdsConf);
    *out = s;
    return true;
}

bool DeploymentSettings::exitCodeMatches(const QString& typed) const
{
    // No stored hash means the built-in default code, compared byte for byte.
    if (exitCodeHash.isEmpty()) {
        return constantTimeEquals(typed.toUtf8(), kDefaultExitCode.toUtf8());
    }
    const auto parsed = parseHash(exitCodeHash);
    if (!parsed) {
        // A stored hash that does not parse matches no code.
        return false;
    }
    return constantTimeEquals(digestOf(parsed->salt, typed), parsed->digest);
}

QString DeploymentSettings::hashExitCode(const QString& code)
{
    // Sixteen random bytes come from the system generator, so hashing the same code twice gives
    // different strings that both match.
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringLiteral("sha256:%1:%2")
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(digestOf(salt, code).toHex()));
}

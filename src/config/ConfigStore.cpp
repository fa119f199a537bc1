/*
 * Locates the connection file and reads fields back out of it. The directory comes from an
 * override, then an environment variable, then a fixed default. Raw bytes pass through
 * fnConfigCorruption, then fnConfigReadText (splitting and trimming as the file reader does), then
 * fnConfigUnscramble, and the record is finally cut into 30-character fields. Scrambling and
 * unscrambling restart the same seeded generator on every call, so the k-th printable character
 * always gets the k-th draw.
 */
#include "ConfigStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

QString& systemDirOverride()
{
    // A function-local static, created on first use; empty means no override.
    static QString dir;
    return dir;
}

class ScrambleSequence
{
public:
    explicit ScrambleSequence(quint32 seed) : m_state(seed) {}
    int next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        // Draws lie in 0 to 94, one less than the 95 printable codes, so a shift never has to wrap
        // more than once.
        return int((m_state >> 16) % 95u);
    }

private:
    quint32 m_state;
};

bool isPrintable(QChar c)
{
    return c.unicode() >= 32 && c.unicode() <= 126;
}

QString trimBlanks(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin) == QLatin1Char(' ')) {
        ++begin;
    }
    while (end > begin && s.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return s.mid(begin, end - begin);
}

} // namespace

QString fnSystemDir()
{
    if (!systemDirOverride().isEmpty()) {
        return systemDirOverride();
    }
    QString dir = qEnvironmentVariable("KNITTERM_CONFIG_DIR");
    if (dir.isEmpty()) {
        dir = QStringLiteral("/etc/knitterm");
    }
    // NUL characters are removed whichever source supplied the path.
    return dir.remove(QChar(0));
}

void fnSetSystemDir(const QString& dir)
{
    systemDirOverride() = QString(dir).remove(QChar(0));
}

QString fnConfigDirFromArguments(const QStringList& arguments)
{
    const QString option = QStringLiteral("--config-dir");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // The first occurrence wins. A bare --config-dir with no argument after it is skipped and
        // the search goes on. "--config-dir=" yields "", which fnSetSystemDir treats as no
        // override.
        if (a == option && i + 1 < arguments.size()) {
            return arguments.at(i + 1);
        }
        if (a.startsWith(option + QLatin1Char('='))) {
            return a.mid(option.size() + 1);
        }
    }
    return {};
}

QString fnConfigFilePath()
{
    return QDir(fnSystemDir()).filePath(QString::fromLatin1(kConfigFileName));
}

bool fnConfigFileReadableByOthers()
{
    const QFileInfo info(fnConfigFilePath());
    return info.exists() && info.permissions().testFlag(QFileDevice::ReadOther);
}

quint32 fnSeedFromName(const QString& name)
{
    quint32 h = 2166136261u;
    for (const char b : name.toUtf8()) {
        h ^= quint8(b);
        h *= 16777619u;
    }
    return h;
}

namespace {
// Shifts every printable character by the next number of the sequence (direction +1 scrambles,
// -1 unscrambles), wrapping within 32..126; other characters are dropped and draw no number.
QString shiftPrintable(const QString& text, int direction)
{
    ScrambleSequence seq(fnSeedFromName(QString::fromLatin1(kConfigName)));
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Dropped characters draw no number, so a line end in the file does not shift the draws of
        // the characters after it.
        if (!isPrintable(c)) {
            continue;
        }
        // Example: 'z' (122) shifted by 10 gives 132, which wraps to 37; unscrambling 37 by 10
        // gives 27, which wraps back to 122.
        int code = c.unicode() + direction * seq.next();
        if (code < 32) {
            code += 95;
        } else if (code > 126) {
            code -= 95;
        }
        out.append(QChar(code));
    }
    return out;
}
} // namespace

QString fnConfigUnscramble(const QString& text)
{
    return shiftPrintable(text, -1);
}

QString fnConfigScramble(const QString& text)
{
    return shiftPrintable(text, +1);
}

QString fnConfigReadText(const QByteArray& fileContent)
{
    // Bytes map one to one to characters; anything outside 32..126 is dropped by the unscrambling.
    const QString text = QString::fromLatin1(fileContent);
    QStringList pieces;
    QString piece;
    bool open = false; // a piece has been started since the last line end
    auto finish = [&] {
        pieces.append(trimBlanks(piece.left(255)));
        piece.clear();
        open = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(',')) {
            finish();
            // Example: "a , b\r\n" gives pieces "a" and "b", joined as "a,b"; "a," gives "a" and
            // an empty piece, so the result is "a,".
            open = true; // the comma itself starts the next piece, even at a line's end
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CR LF pair counts as one line end, so no empty piece appears between the CR and
            // the LF.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            finish();
        } else {
            piece.append(c);
            open = true;
        }
    }
    if (open) {
        finish();
    }
    return pieces.join(QLatin1Char(','));
}

QString fnConfigField(const QString& record, int n)
{
    if (n < 1) {
        return {};
    }
    // Character 0 is the leading character, and field n starts at 1 + 30(n−1); field 2, for
    // example, starts at 31. A record too short for that gives a short or empty field rather than
    // failing.
    return trimBlanks(record.mid(1 + kConfigFieldLength * (n - 1), kConfigFieldLength));
}

QString fnConfigCorruption(const QByteArray& fileContent)
{
    if (fileContent.size() > kConfigFileMaxBytes) {
        return QStringLiteral("it holds more than %1 bytes, far more than one record")
            .arg(kConfigFileMaxBytes);
    }
    // The checks run in order: size, then bytes, then unscrambled length. An empty file passes all
    // three and yields empty fields.
    for (qsizetype i = 0; i < fileContent.size(); ++i) {
        const auto b = quint8(fileContent.at(i));
        if ((b < 32 || b > 126) && b != '\r' && b != '\n') {
            // The byte number is 1-based and its value is shown as two hex digits.
            return QStringLiteral("byte %1 is 0x%2, not a printable character")
                .arg(i + 1)
                .arg(b, 2, 16, QLatin1Char('0'));
        }
    }
    const qsizetype length = fnConfigUnscramble(fnConfigReadText(fileContent)).size();
    if (length > kConfigRecordLength) {
        return QStringLiteral("it holds %1 characters, more than one record of %2")
            .arg(length)
            .arg(kConfigRecordLength);
    }
    return QString();
}

QString fnConfigItem(int n)
{
    const QString path = fnConfigFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("Cannot read the configuration file %1: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    }
    // One byte past the limit tells a file that is too large without reading it whole.
    const QByteArray content = file.read(kConfigFileMaxBytes + 1);
    // A read error after a successful open is reported the same way as a failed open.
    if (file.error() != QFileDevice::NoError) {
        throw std::runtime_error(QStringLiteral("Cannot read the configuration file %1: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    }
    const QString corruption = fnConfigCorruption(content);
    if (!corruption.isEmpty()) {
        throw std::runtime_error(
            QStringLiteral("The configuration file %1 is corrupt: %2.").arg(path, corruption).toStdString());
    }
    return fnConfigField(fnConfigUnscramble(fnConfigReadText(content)), n);
}

/*
 * Builds the sqlserver engine's freetds.conf section and checks that each value can be read back
 * from that file. freeTdsEntry splits the server name into host and port, fills the key/value list
 * and then checks the section name and each value in turn. text() writes the finished entry out.
 */
#include "FreeTdsEntry.h"

#include <QRegularExpression>

namespace {

// FreeTDS reads a configuration line into 256 bytes; the longest key and its " = " leave this much.
constexpr qsizetype kMaxValueLength = 200;

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

QString FreeTdsEntry::text() const
{
    // Example: section "db" with the single value host=db gives "[db]\n\thost = db\n".
    QString out = QLatin1Char('[') + section + QStringLiteral("]\n");
    for (const auto& [key, value] : values) {
        out += QLatin1Char('\t') + key + QStringLiteral(" = ") + value + QLatin1Char('\n');
    }
    return out;
}

QString freeTdsValueProblem(const QString& value)
{
    if (value.isEmpty()) {
        return QStringLiteral("is empty");
    }
    if (value.size() > kMaxValueLength) {
        return QStringLiteral("is longer than %1 characters").arg(kMaxValueLength);
    }
    // FreeTDS ends a value at ';' or '#', and a control character would break the line.
    static const QRegularExpression unreadable(QStringLiteral("[;#\\x00-\\x1f\\x7f]"));
    if (value.contains(unreadable)) {
        return QStringLiteral("holds ';', '#' or a control character");
    }
    if (value.front().isSpace() || value.back().isSpace() || value.contains(QStringLiteral("  "))) {
        return QStringLiteral("has a blank at either end or two blanks in a row");
    }
    // A QString counts UTF-16 units, and any non-ASCII character takes more bytes in UTF-8, so
    // equal sizes mean every character is ASCII.
    if (value.toUtf8().size() != value.size()) {
        return QStringLiteral("holds a character outside ASCII");
    }
    return {};
}

QString freeTdsSectionProblem(const QString& name)
{
    // These characters would end or break the "[name]" header line.
    if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')) ||
        name.contains(QLatin1Char('='))) {
        return QStringLiteral("holds '[', ']' or '='");
    }
    return freeTdsValueProblem(name);
}

std::optional<FreeTdsEntry> freeTdsEntry(const QString& server, const DbEngineOptions& options,
                                         QString* error)
{
    FreeTdsEntry entry;
    entry.section = server;
    entry.host = server;
    entry.port = options.port;
    // As the driver reads SERVER=: "host\instance" (the port of the settings still wins, as it did
    // there) or "host,port".
    if (const qsizetype slash = server.indexOf(QLatin1Char('\\')); slash >= 0) {
        entry.host = server.left(slash);
    } else if (const qsizetype comma = server.indexOf(QLatin1Char(',')); comma >= 0) {
        bool ok = false;
        const int port = server.mid(comma + 1).toInt(&ok);
        // When the text after the comma is not a number from 1 to 65535, the whole name stays as
        // the host and the settings' port is kept.
        if (ok && port > 0 && port <= 65535) {
            entry.host = server.left(comma);
            entry.port = port;
        }
    }
    entry.values = {{QStringLiteral("host"), entry.host},
                    {QStringLiteral("port"), QString::number(entry.port)},
                    {QStringLiteral("tds version"), options.tdsVersion},
                    {QStringLiteral("encryption"), options.encryption}};
    // Any spelling of "none" leaves the ca file line out.
    if (options.trustFile.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0) {
        entry.values.append({QStringLiteral("ca file"), options.trustFile});
    }
    entry.values.append({QStringLiteral("check certificate hostname"), yesNo(options.checkHostName)});

    QString what = QStringLiteral("The server name");
    QString value = entry.section;
    QString problem = freeTdsSectionProblem(value);
    // The section name is checked first, and the loop stops at the first value with a problem, so
    // the message names only that one; what holds its label for the message.
    for (qsizetype i = 0; problem.isEmpty() && i < entry.values.size(); ++i) {
        const auto& [key, text] = entry.values.at(i);
        what = key == QLatin1String("ca file") ? QStringLiteral("[Database] TrustFile")
                                               : QStringLiteral("The FreeTDS %1").arg(key);
        value = text;
        problem = freeTdsValueProblem(value);
    }
    // The value in the message is cut to kMaxValueLength characters, so an overlong one cannot
    // flood the text.
    if (!problem.isEmpty()) {
        if (error) {
            *error = QStringLiteral("%1 \"%2\" %3, which FreeTDS cannot read from its configuration.")
                         .arg(what, value.left(kMaxValueLength), problem);
        }
        return std::nullopt;
    }
    return entry;
}

/*
 * Checks four connection values and turns them into the scrambled record text that is written as
 * the connection file. fnConfigEncode validates each field, builds the padded record, and accepts
 * a scrambled form only if the reader's own fnConfigReadText and fnConfigUnscramble return it
 * unchanged. fnConfigWriteFile encodes first, so a rejected value creates no directory and touches
 * no file.
 */
#include "ConfigFileWriter.h"

#include "ConfigFileAccess.h"
#include "ConfigStore.h"

#include <QDir>

namespace {

const char* const kFieldNames[] = {"server name", "login user", "login password", "database name"};

// Field numbers 1 to 3 map to server, user and password; 4, and any other number, gives the
// database.
QString fieldValue(const ConfigValues& v, int n)
{
    switch (n) {
    case 1:
        return v.server;
    case 2:
        return v.user;
    case 3:
        return v.password;
    default:
        return v.database;
    }
}

bool checkValue(const QString& value, int n, QString* error)
{
    const QString name = QString::fromLatin1(kFieldNames[n - 1]);
    if (value.size() > kConfigFieldLength) {
        *error = QStringLiteral("The %1 is longer than %2 characters.").arg(name).arg(kConfigFieldLength);
        return false;
    }
    for (const QChar c : value) {
        if (c.unicode() < 32 || c.unicode() > 126) {
            *error = QStringLiteral("The %1 contains a character other than printable ASCII.").arg(name);
            return false;
        }
    }
    // A blank is printable, so it passes the loop above. It is refused only at either end of a
    // value, because fnConfigField trims it away on reading.
    if (value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '))) {
        *error = QStringLiteral("The %1 begins or ends with a blank, which the file cannot keep.").arg(name);
        return false;
    }
    // The ODBC driver reads a braced value up to the first "};": no form of the connection string
    // carries it.
    if (value.contains(QLatin1String("};"))) {
        *error =
            QStringLiteral("The %1 holds \"};\", which the SQL Server driver cannot be given.").arg(name);
        return false;
    }
    return true;
}

QString record(QChar leading, const ConfigValues& v)
{
    QString r(leading);
    for (int n = 1; n <= 4; ++n) {
        r += fieldValue(v, n).leftJustified(kConfigFieldLength, QLatin1Char(' '));
    }
    return r;
}

} // namespace

QString fnConfigEncode(const ConfigValues& values, QString* error)
{
    QString ignored;
    QString* err = error ? error : &ignored;
    for (int n = 1; n <= 4; ++n) {
        if (!checkValue(fieldValue(values, n), n, err)) {
            return {};
        }
    }
    // The reader drops blanks around commas and at both ends. The leading character is free, so try
    // each until the scrambled text survives; only the first position depends on it.
    int badPosition = -1;
    // Each character's shift depends only on its position, so changing the leading character
    // changes only scrambled position 0. A loss anywhere else repeats in all 95 tries and is
    // reported after the loop.
    for (int code = 32; code <= 126; ++code) {
        const QString plain = record(QChar(code), values);
        const QString scrambled = fnConfigScramble(plain);
        const QString readBack = fnConfigUnscramble(fnConfigReadText(scrambled.toLatin1()));
        if (readBack == plain) {
            return scrambled;
        }
        qsizetype i = 0;
        while (i < plain.size() && i < readBack.size() && plain.at(i) == readBack.at(i)) {
            ++i;
        }
        badPosition = int(i);
    }
    // Position 0 is the leading character, and field n covers 1 + 30(n−1) to 30n. For example,
    // badPosition 45 gives 44 / 30 + 1 = 2, the login user; 0 is counted as field 1.
    const int field = qBound(1, (qMax(badPosition, 1) - 1) / kConfigFieldLength + 1, 4);
    *err = QStringLiteral("The %1 cannot be stored: its scrambled form would lose a character. "
                          "Choose a different value.")
               .arg(QString::fromLatin1(kFieldNames[field - 1]));
    return {};
}

bool fnConfigWriteFile(const QString& dir, const ConfigValues& values, QString* error, const QString& group)
{
    QString ignored;
    QString* err = error ? error : &ignored;
    const QString text = fnConfigEncode(values, err);
    // A successful record is 121 printable characters, so empty text means a value was rejected
    // and *err is already set.
    if (text.isEmpty()) {
        return false;
    }
    const QString path = QDir(dir).filePath(QString::fromLatin1(kConfigFileName));
    std::optional<gid_t> gid;
    if (!group.isEmpty()) {
        gid = ConfigFileAccess::groupId(group, err);
        if (!gid) {
            return false;
        }
    } else {
        // A replaced file keeps its group, so whoever could read it still can.
        gid = ConfigFileAccess::groupOf(path);
    }
    // The group is resolved before the directory is made, so an unknown group leaves nothing
    // created.
    if (!QDir().mkpath(dir)) {
        *err = QStringLiteral("Cannot create the configuration directory %1.").arg(dir);
        return false;
    }
    const auto mode =
        group.isEmpty() ? std::nullopt : std::optional<mode_t>(ConfigFileAccess::kGroupReadable);
    return ConfigFileAccess::write(path, text.toLatin1() + "\n", gid, mode, err);
}

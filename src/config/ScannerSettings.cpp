/*
 * Reads the [Scanner] group of knitterm.ini into a ScannerSettings and checks each value on the
 * way. read fills a fresh copy and copies it to *out only when every check has passed. valueOf
 * undoes QSettings' splitting of unquoted values at commas. refuse builds the error text and
 * returns false. readNumber keeps the default for a missing key and refuses a value outside its
 * range.
 */
#include "config/ScannerSettings.h"

#include <QSettings>
#include <QStringList>

namespace {

// A value as the file holds it; QSettings splits unquoted values at commas, none of ours is a list.
QString valueOf(const QSettings& ini, const QString& key)
{
    const QVariant v = ini.value(key);
    // For example, a Prefix written as a,b comes back from QSettings as the list [a, b] and is
    // joined to "a,b" again.
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
}

bool refuse(QString* error, const QString& key, const QString& value, const QString& why)
{
    if (error) {
        *error = QStringLiteral("knitterm.ini: [Scanner] %1: \"%2\" %3").arg(key, value.left(40), why);
    }
    return false;
}

bool readNumber(const QSettings& ini, const QString& key, int min, int max, int* out, QString* error)
{
    // A missing key leaves *out at its default and is not an error. A key that is present but
    // empty fails the toInt check instead.
    if (!ini.contains(key)) {
        return true;
    }
    const QString v = valueOf(ini, key).trimmed();
    bool ok = false;
    // For example, GapMs=2 fails the 5..200 range and GapMs=30ms fails toInt; both give an error.
    const int n = v.toInt(&ok);
    if (!ok || n < min || n > max) {
        return refuse(error, key, v, QStringLiteral("is not a whole number from %1 to %2").arg(min).arg(max));
    }
    *out = n;
    return true;
}

} // namespace

bool ScannerSettings::read(QSettings& ini, ScannerSettings* out, QString* error)
{
    ScannerSettings s;
    ini.beginGroup(QStringLiteral("Scanner"));
    // Every return goes through done, so the group opened above is closed on each path and ini is
    // left at its top level for the caller.
    const auto done = [&ini](bool ok) {
        ini.endGroup();
        return ok;
    };
    // Kind and EndKey are trimmed and lowercased before matching, so "Serial" or " WEDGE " are
    // accepted. An empty or missing Kind means off.
    const QString kind = valueOf(ini, QStringLiteral("Kind")).trimmed().toLower();
    if (kind == QStringLiteral("wedge")) {
        s.kind = Kind::Wedge;
    } else if (kind == QStringLiteral("serial")) {
        s.kind = Kind::Serial;
    } else if (!kind.isEmpty() && kind != QStringLiteral("off")) {
        return done(
            refuse(error, QStringLiteral("Kind"), kind, QStringLiteral("is not one of: off, wedge, serial")));
    }
    s.device = valueOf(ini, QStringLiteral("Device")).trimmed();
    // Only serial needs a Device; for wedge or off the value is kept but not checked.
    if (s.kind == Kind::Serial && s.device.isEmpty()) {
        return done(refuse(error, QStringLiteral("Device"), s.device,
                           QStringLiteral("must name the scanner's serial port when Kind is serial")));
    }
    const QString endKey = valueOf(ini, QStringLiteral("EndKey")).trimmed().toLower();
    if (endKey == QStringLiteral("tab")) {
        s.endKey = EndKey::Tab;
    } else if (!endKey.isEmpty() && endKey != QStringLiteral("enter")) {
        return done(
            refuse(error, QStringLiteral("EndKey"), endKey, QStringLiteral("is not one of: Enter, Tab")));
    }
    // Framing is taken as written: a blank can be part of what a scanner sends.
    s.prefix = valueOf(ini, QStringLiteral("Prefix"));
    s.suffix = valueOf(ini, QStringLiteral("Suffix"));
    // The number keys are read whatever the Kind is. && stops at the first failure, so the error
    // names only the first bad key in the order Baud, GapMs, MinLength.
    const bool numbers = readNumber(ini, QStringLiteral("Baud"), 1200, 115200, &s.baud, error) &&
                         readNumber(ini, QStringLiteral("GapMs"), 5, 200, &s.gapMs, error) &&
                         readNumber(ini, QStringLiteral("MinLength"), 1, 40, &s.minLength, error);
    if (!numbers) {
        return done(false);
    }
    *out = s;
    return done(true);
}

#pragma once

#include <QString>

class QSettings;

// The bar-code scanner of one terminal, knitterm.ini [Scanner]. Without the section there is no
// scanner and the terminal behaves as it always has.
//
// [Scanner] Kind       off (default), wedge (a USB scanner that types) or serial (its own port)
//           Device     serial: the scanner's port, e.g. /dev/ttyUSB0 (required for serial)
//           Baud       serial: 9600 unless the scanner is set otherwise
//           GapMs      wedge: the longest pause between two characters of one scan (default 30)
//           EndKey     wedge: Enter (default) or Tab, the key the scanner sends after a code
//           Prefix, Suffix  texts the scanner is set to send before and after each code (none)
//           MinLength  the shortest code taken (default 3); shorter bursts are typing
struct ScannerSettings
{
    enum class Kind { Off, Wedge, Serial };
    enum class EndKey { Enter, Tab };

    Kind kind = Kind::Off;
    QString device;
    int baud = 9600;
    int gapMs = 30;
    EndKey endKey = EndKey::Enter;
    QString prefix;
    QString suffix;
    int minLength = 3;

    // Reads the [Scanner] group of an open settings file. A bad value fails with an error text
    // that names the key ("knitterm.ini: [Scanner] GapMs: ..."); *out is then left as it was.
    static bool read(QSettings& ini, ScannerSettings* out, QString* error);
};

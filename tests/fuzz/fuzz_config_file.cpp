// The connection file as the terminal reads it: any bytes on disk must give four short fields and
// never crash, and the unscrambling must stay the exact inverse of the setup tool's scrambling.
#include "FuzzCheck.h"
#include "config/ConfigStore.h"

#include <QByteArray>

namespace {
bool allPrintable(const QString& s)
{
    for (const QChar c : s) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    }
    return true;
}

QString printableOnly(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        if (c.unicode() >= 32 && c.unicode() <= 126)
            out.append(c);
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString joined = fnConfigReadText(content);
    FUZZ_CHECK(!joined.contains(QLatin1Char('\n')) && !joined.contains(QLatin1Char('\r')));
    // Pieces are cut to 255 characters, so the joined text never outgrows the file.
    FUZZ_CHECK(joined.size() <= content.size());

    const QString record = fnConfigUnscramble(joined);
    FUZZ_CHECK(allPrintable(record));
    FUZZ_CHECK(record.size() == printableOnly(joined).size());
    FUZZ_CHECK(fnConfigScramble(record) == printableOnly(joined));
    // Reseeded for every reading: the same text gives the same record.
    FUZZ_CHECK(fnConfigUnscramble(joined) == record);

    for (int n = -1; n <= 6; ++n) {
        const QString field = fnConfigField(record, n);
        FUZZ_CHECK(field.size() <= kConfigFieldLength);
        FUZZ_CHECK(!field.startsWith(QLatin1Char(' ')) && !field.endsWith(QLatin1Char(' ')));
        if (n < 1)
            FUZZ_CHECK(field.isEmpty());
    }

    // Arbitrary text straight into the unscrambler as well (not only what the reader passes on).
    const QString raw = fuzzText(data, size);
    const QString plain = fnConfigUnscramble(raw);
    FUZZ_CHECK(allPrintable(plain));
    FUZZ_CHECK(fnConfigScramble(plain) == printableOnly(raw));
    return 0;
}

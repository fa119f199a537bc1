// The scrambled connection file: scrambling, the file reader's comma/line rules, fields, the writer.

#include "config/ConfigFileWriter.h"
#include "config/ConfigStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace {

// Builds a plain connection record: a leading blank, then server, user, password and database each
// padded with blanks to 30 characters, 121 characters in all; a longer value is kept whole,
// because leftJustified does not truncate by default.
QString record(const QString& server, const QString& user, const QString& password, const QString& database)
{
    return QLatin1Char(' ') + server.leftJustified(30) + user.leftJustified(30) + password.leftJustified(30) +
           database.leftJustified(30);
}

// Replaces the file at path with exactly these bytes; it is opened without Text mode, so line ends
// are written as given.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TstConfigStore : public QObject
{
    Q_OBJECT

private slots:
    // Each test points the system directory at the temporary folder and removes any connection
    // file, so tests that expect a missing file get one.
    void init()
    {
        QVERIFY(m_dir.isValid());
        fnSetSystemDir(m_dir.path());
        QFile::remove(fnConfigFilePath());
    }
    // Clearing the directory restores the default lookup for whatever runs after these tests.
    void cleanupTestCase() { fnSetSystemDir({}); }

    // Rows cover an empty string, a record holding quote and comma characters, every printable
    // ASCII code twice over, and 121 blanks.
    void scrambleRoundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("record") << record("DBSERVER", "knit", "pa'ss,word", "MES");
        QString all;
        for (int c = 32; c <= 126; ++c) {
            all += QChar(c);
        }
        QTest::newRow("every printable code, twice") << all + all;
        QTest::newRow("blanks only") << QString(121, QLatin1Char(' '));
    }
    // Scrambling must keep the length, produce only codes 32 to 126, and be undone exactly by
    // unscrambling.
    void scrambleRoundTrip()
    {
        QFETCH(QString, plain);
        const QString scrambled = fnConfigScramble(plain);
        QCOMPARE(scrambled.size(), plain.size());
        for (const QChar c : scrambled) {
            QVERIFY(c.unicode() >= 32 && c.unicode() <= 126);
        }
        // Only strings longer than three characters must come out different; shorter ones,
        // including the empty row, are not checked for a change.
        if (plain.size() > 3) {
            QVERIFY(scrambled != plain);
        }
        QCOMPARE(fnConfigUnscramble(scrambled), plain);
    }

    // Files written by earlier builds of the setup tool must stay readable: pin the generator.
    void generatorIsFixed()
    {
        QCOMPARE(fnSeedFromName(QString()), 2166136261u);
        QCOMPARE(fnSeedFromName(QStringLiteral("a")), 0xe40c292cu); // FNV-1a reference value
        QCOMPARE(fnSeedFromName(QStringLiteral("HVCONF_VIET")), 0xc89ca93au);
        // Five blanks must scramble to this fixed text, so any change to the seed or to the order
        // in which numbers are drawn breaks this line, as it would break files already written.
        QCOMPARE(fnConfigScramble(QStringLiteral("     ")), QStringLiteral("Xc#)T"));
        QCOMPARE(fnConfigUnscramble(QStringLiteral("Xc#)T")), QStringLiteral("     "));
    }

    void unscrambleDropsNonPrintable()
    {
        const QString scrambled = fnConfigScramble(QStringLiteral("server"));
        // A character outside 32..126 draws no number, so the rest still decodes.
        const QString noisy = scrambled.left(2) + QChar(9) + QChar(0xAC00) + scrambled.mid(2) + QChar(127);
        QCOMPARE(fnConfigUnscramble(noisy), QStringLiteral("server"));
    }

    // Rows pin fnConfigReadText: lines are joined with commas whatever their line end, blanks
    // around each comma-separated piece and at both ends are dropped, a final line end adds
    // nothing, and each piece is cut to 255 characters.
    void readText_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("one line") << QByteArray("abc") << "abc";
        QTest::newRow("closing line end") << QByteArray("abc\r\n") << "abc";
        QTest::newRow("blanks next to commas go") << QByteArray("ab , cd ,  e") << "ab,cd,e";
        QTest::newRow("blanks at both ends go") << QByteArray("  ab c  \n") << "ab c";
        QTest::newRow("CRLF lines joined with commas") << QByteArray("ab\r\ncd\r\nef\r\n") << "ab,cd,ef";
        QTest::newRow("LF and CR lines") << QByteArray("ab\ncd\ref") << "ab,cd,ef";
        QTest::newRow("comma at a line end") << QByteArray("ab,\ncd") << "ab,,cd";
        QTest::newRow("empty line") << QByteArray("ab\n\ncd") << "ab,,cd";
        QTest::newRow("leading comma") << QByteArray(",ab") << ",ab";
        // 300 characters come back as 255 while the piece after the comma is kept, so the cut
        // applies to each piece, not to the whole text.
        QTest::newRow("piece cut to 255")
            << QByteArray(300, 'x') + ",y" << QString(255, QLatin1Char('x')) + ",y";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void readText()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QCOMPARE(fnConfigReadText(file), text);
    }

    // fnConfigField(rec, n) takes the n-th 30-character field after the leading blank and trims
    // its padding; blanks inside a value stay.
    void field_data()
    {
        QTest::addColumn<QString>("rec");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("value");
        const QString full = record("SRV", "user name", "pw", "DB");
        QTest::newRow("server") << full << 1 << "SRV";
        QTest::newRow("user keeps inner blank") << full << 2 << "user name";
        QTest::newRow("password") << full << 3 << "pw";
        QTest::newRow("database") << full << 4 << "DB";
        QTest::newRow("full width") << record(QString(30, 'S'), "", "", "") << 1 << QString(30, 'S');
        // 65 characters hold the blank, two full fields and the first four characters of field 3,
        // "pw" plus two blanks, which still gives "pw".
        QTest::newRow("short record cuts the field") << full.left(65) << 3 << "pw";
        // 61 characters end exactly where field 3 would begin, so the field is empty.
        QTest::newRow("beyond the end") << full.left(61) << 3 << "";
        // 34 characters leave only three characters of field 2, so the value is "use".
        QTest::newRow("partly present") << full.left(34) << 2 << "use";
    }
    void field()
    {
        QFETCH(QString, rec);
        QFETCH(int, n);
        QFETCH(QString, value);
        QCOMPARE(fnConfigField(rec, n), value);
    }

    // Files as they reach a terminal: written by the tool, then edited by hand or by another editor.
    void configItemFromFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("fields");
        // "Hx" puts a comma into the scrambled text right after the leading character.
        const QByteArray scrambled = fnConfigScramble(record("Hx", "knit", "s3cret", "MES")).toLatin1();
        // Guards the rows' premise: if the scramble stopped producing a comma, the comma rows
        // would test nothing.
        QVERIFY(scrambled.count(',') > 0);
        const QStringList expected{"Hx", "knit", "s3cret", "MES"};
        // spaced puts blanks around each comma, which the reader drops, and lines turns each comma
        // into a line break, which the reader joins back with a comma; both must still give the
        // original fields.
        QByteArray spaced = scrambled;
        spaced.replace(",", "  ,  ");
        QByteArray lines = scrambled;
        lines.replace(",", "\r\n");
        QTest::newRow("comma survives") << scrambled + "\n" << expected;
        QTest::newRow("blanks next to the comma are lost") << "  " + spaced + "  \n" << expected;
        QTest::newRow("lines read as joined with commas") << lines << expected;
        // 34 scrambled characters keep the blank, all of field 1 and three characters of field 2,
        // so fields 3 and 4 come back empty.
        QTest::newRow("short file gives short fields")
            << fnConfigScramble(record("SRV", "knit", "pw", "MES")).left(34).toLatin1()
            << QStringList{"SRV", "kni", "", ""};
    }
    // Writes the raw bytes, reads the four fields in order, then reads two again out of order,
    // showing that one reading does not shift the next.
    void configItemFromFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, fields);
        writeBytes(fnConfigFilePath(), file);
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(fnConfigItem(n), fields.at(n - 1));
        }
        // Reseeded for every reading: the same field twice is the same value.
        QCOMPARE(fnConfigItem(3), fields.at(2));
        QCOMPARE(fnConfigItem(1), fields.at(0));
    }

    // Flipped bits and noise are told apart from a file of the writer's, rather than read into
    // garbage values.
    void corruptFileIsRefused_data()
    {
        // Rows cover one inverted byte, an inserted NUL, two records and a file over 4096 bytes;
        // each must be refused with a message naming the cause.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("why");
        const QByteArray good = fnConfigScramble(record("SRV", "knit", "pw", "MES")).toLatin1();
        QByteArray flipped = good;
        // Any printable byte, inverted, lands at 0x81 or above and is no longer printable; index
        // 40 is reported one-based as byte 41.
        flipped[40] = char(~flipped[40]);
        QByteArray nul = good;
        // Inserting at index 7 puts the NUL at the eighth byte, hence "byte 8".
        nul.insert(7, '\0');
        QTest::newRow("flipped byte") << flipped << "byte 41 is 0x";
        QTest::newRow("NUL byte") << nul << "byte 8 is 0x00, not a printable character";
        // Two 121-character records read as 243 characters: the newline between them becomes one
        // comma under the reader's rules, and the final line end adds nothing.
        QTest::newRow("two records") << good + "\n" + good + "\n"
                                     << "it holds 243 characters, more than one record of 121";
        QTest::newRow("noise far larger than a record")
            << QByteArray(5000, 'q') << "it holds more than 4096 bytes, far more than one record";
    }
    // fnConfigItem must throw runtime_error instead of returning a value, and the message must
    // start with the file path and the word corrupt.
    void corruptFileIsRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, why);
        writeBytes(fnConfigFilePath(), file);
        try {
            fnConfigItem(4);
            QFAIL("a corrupt file was read");
        } catch (const std::runtime_error& e) {
            const QString text = QString::fromUtf8(e.what());
            QVERIFY2(text.startsWith(
                         QStringLiteral("The configuration file %1 is corrupt: ").arg(fnConfigFilePath())),
                     e.what());
            QVERIFY2(text.contains(why), e.what());
        }
    }

    // A missing file and a folder standing in its place must both throw, and the message for a
    // missing file must contain the path.
    void missingOrUnreadableFileThrows()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fnConfigItem(1));
        QVERIFY(QDir(m_dir.path()).mkdir(QString::fromLatin1(kConfigFileName)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, fnConfigItem(1));
        QVERIFY(QDir(m_dir.path()).rmdir(QString::fromLatin1(kConfigFileName)));
        try {
            fnConfigItem(2);
            QFAIL("no error for a missing file");
        } catch (const std::runtime_error& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(fnConfigFilePath()), e.what());
        }
    }

    // Precedence: a directory given to fnSetSystemDir wins over KNITTERM_CONFIG_DIR, which wins
    // over /etc/knitterm, and a long path is kept whole.
    void systemDir_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QString>("dir");
        const QString longDir = QStringLiteral("/srv/knitting-room/terminals/line-07/configuration");
        QTest::newRow("option wins") << "/opt/a" << QByteArray("/opt/b") << "/opt/a";
        QTest::newRow("environment") << "" << QByteArray("/opt/b") << "/opt/b";
        QTest::newRow("default") << "" << QByteArray() << "/etc/knitterm";
        QTest::newRow("long path is not cut") << longDir << QByteArray() << longDir;
    }
    void systemDir()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, env);
        QFETCH(QString, dir);
        // The variable is saved, set or unset for the row, then put back; a variable that was
        // absent is unset again instead of left empty.
        const QByteArray saved = qgetenv("KNITTERM_CONFIG_DIR");
        if (env.isEmpty()) {
            qunsetenv("KNITTERM_CONFIG_DIR");
        } else {
            qputenv("KNITTERM_CONFIG_DIR", env);
        }
        // The environment and default rows pass an empty option, so an empty string means no
        // option, not a directory.
        fnSetSystemDir(option);
        QCOMPARE(fnSystemDir(), dir);
        QCOMPARE(fnConfigFilePath(), dir + "/HVCONF_VIET.DAT");
        qputenv("KNITTERM_CONFIG_DIR", saved);
        if (saved.isEmpty()) {
            qunsetenv("KNITTERM_CONFIG_DIR");
        }
    }

    // The option is accepted as a separate argument or after '=', and gives an empty string when
    // it is absent or has no value.
    void configDirFromArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("dir");
        QTest::newRow("separate value") << QStringList{"knitterm", "--config-dir", "/tmp/x"} << "/tmp/x";
        QTest::newRow("with equals") << QStringList{"knitterm", "--config-dir=/tmp/y"} << "/tmp/y";
        QTest::newRow("absent") << QStringList{"knitterm", "-platform", "offscreen"} << "";
        QTest::newRow("no value") << QStringList{"knitterm", "--config-dir"} << "";
    }
    void configDirFromArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, dir);
        QCOMPARE(fnConfigDirFromArguments(args), dir);
    }

    // Values written by fnConfigWriteFile must read back unchanged, including commas, quotes,
    // empty values and fields of the full 30 characters.
    void writerRoundTrip_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::newRow("typical") << QStringList{"10.1.2.3\\SQLEXPRESS", "knit", "Pa$$w0rd,;\"'", "MES"};
        QTest::newRow("comma in scrambled text") << QStringList{"Hx", "u", "p", "db"};
        QTest::newRow("empty values") << QStringList{"", "", "", ""};
        QTest::newRow("full 30 characters")
            << QStringList{QString(30, 'a'), QString(30, '~'), QString(30, ','), QString(30, 'z')};
    }
    void writerRoundTrip()
    {
        QFETCH(QStringList, values);
        QString error;
        QVERIFY2(fnConfigWriteFile(m_dir.path(), {values[0], values[1], values[2], values[3]}, &error),
                 qPrintable(error));
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(fnConfigItem(n), values.at(n - 1));
        }
        QFile f(fnConfigFilePath());
        // The written file must carry no read or write permission for its group or for others.
        QCOMPARE(f.permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // Each refused write names the field and the rule broken: over 30 characters, non-ASCII, a
    // blank at either end, or a value whose scrambled form would put a blank next to a comma.
    void writerRefuses_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");
        QTest::newRow("too long") << QStringList{QString(31, 's'), "", "", ""} << "server name is longer";
        QTest::newRow("not ASCII") << QStringList{"", "", "비밀", ""} << "login password contains";
        QTest::newRow("leading blank") << QStringList{"", " knit", "", ""} << "login user begins or ends";
        QTest::newRow("trailing blank") << QStringList{"", "", "", "MES "} << "database name begins or ends";
        // Scrambles to a blank right before a comma, which the reader would drop.
        QTest::newRow("blank next to comma")
            << QStringList{"", "", "N/", ""} << "login password cannot be stored";
    }
    void writerRefuses()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        // An OLD record is written first, so the final check shows that a refused write leaves the
        // existing file as it was.
        writeBytes(fnConfigFilePath(), fnConfigScramble(record("OLD", "old", "old", "old")).toLatin1());
        QString error;
        QVERIFY(!fnConfigWriteFile(m_dir.path(), {values[0], values[1], values[2], values[3]}, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(fnConfigItem(1), QStringLiteral("OLD")); // the old file is untouched
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TstConfigStore)
#include "tst_config_store.moc"

// The rules of a scan: what a read code is, where a scan lands, what it matches in the panels'
// lists, how a wedge scanner's burst is told from typing, and a serial scanner's lines.

#include "core/devices/ScanLines.h"
#include "core/scan/ScanCode.h"
#include "core/scan/ScanRules.h"
#include "core/scan/WedgeBurst.h"

#include "config/DeploymentSettings.h"

#include <QTemporaryDir>
#include <QtTest>

// Runs the scan rules through data-driven Qt Test slots. Each _data slot builds rows, and its
// paired slot fetches the columns, feeds one rule and compares. The rules covered are ScanCode's
// unframing, cleaning and display, ScanRules' placement and list lookups, WedgeBurst's key timing,
// ScanLines' splitting of serial bytes, and the [Scanner] section of DeploymentSettings. Results
// are flattened to one string per row ("-", "none", step letters, slash-joined fields) so each
// expectation reads as text. The slots share no state: every row builds its own objects, and
// listMatches is a plain slot with inline checks.
class TstScanRules : public QObject
{
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
    void shownRead_data();
    void shownRead();
    void places_data();
    void places();
    void lots_data();
    void lots();
    void listMatches();
    void bursts_data();
    void bursts();
    void serialLines_data();
    void serialLines();
    void settings_data();
    void settings();
};

// Each row passes through unframe and then clean, and expects "-" when either step refuses.
// "blanks around" shows that only the ends are trimmed: the inner space of "L-2024 7" stays.
void TstScanRules::codes_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("code"); // "-" = not taken

    QTest::newRow("plain") << "K0101"
                           << ""
                           << ""
                           << "K0101";
    QTest::newRow("blanks around") << "  L-2024 7 "
                                   << ""
                                   << ""
                                   << "L-2024 7";
    // Prefix "]C0" and suffix "#" are both stripped, leaving the inner "E002" for clean.
    QTest::newRow("prefix and suffix") << "]C0E002#"
                                       << "]C0"
                                       << "#"
                                       << "E002";
    // A missing prefix refuses the whole read instead of passing it through unframed. The next row
    // shows the same for a missing suffix.
    QTest::newRow("prefix missing") << "E002#"
                                    << "]C0"
                                    << "#"
                                    << "-";
    QTest::newRow("suffix missing") << "]C0E002"
                                    << "]C0"
                                    << "#"
                                    << "-";
    // Framing alone leaves an empty middle, which clean refuses just as it refuses an empty read.
    QTest::newRow("only the framing") << "]C0#"
                                      << "]C0"
                                      << "#"
                                      << "-";
    // The read "]C0" starts with the prefix "]C0" and ends with the suffix "C0". Its 3 characters
    // are fewer than the 3 + 2 the framing needs, so unframe must refuse rather than cut
    // overlapping parts.
    QTest::newRow("framing overlaps") << "]C0"
                                      << "]C0"
                                      << "C0"
                                      << "-";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "-";
    QTest::newRow("blanks only") << "   "
                                 << ""
                                 << ""
                                 << "-";
    // These two rows pin the length bound: 40 characters pass and 41 are refused.
    QTest::newRow("40 characters") << QString(40, u'A') << ""
                                   << "" << QString(40, u'A');
    QTest::newRow("41 characters") << QString(41, u'A') << ""
                                   << ""
                                   << "-";
    // Control characters, ESC, tab and Hangul are all refused by clean, while a plain space inside
    // a code is kept.
    QTest::newRow("control character") << QStringLiteral("L0\x01") << ""
                                       << ""
                                       << "-";
    QTest::newRow("escape sequence") << QStringLiteral("\x1b[2J") << ""
                                     << ""
                                     << "-";
    QTest::newRow("tab inside") << QStringLiteral("L0\t1") << ""
                                << ""
                                << "-";
    QTest::newRow("Korean") << QStringLiteral("로트1") << ""
                            << ""
                            << "-";
    // Quotes are characters a label can carry: they are only ever compared, never put in SQL.
    QTest::newRow("quotes") << "L01' OR '1'='1"
                            << ""
                            << ""
                            << "L01' OR '1'='1";
}

// unframe returns an optional. clean runs only on a framed result, and value_or turns either
// refusal into "-" for comparison.
void TstScanRules::codes()
{
    QFETCH(QString, read);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, code);
    const auto framed = ScanCode::unframe(read, prefix, suffix);
    const auto cleaned = framed ? ScanCode::clean(*framed) : std::nullopt;
    QCOMPARE(cleaned.value_or(QStringLiteral("-")), code);
}

// shown turns a raw read into printable text for messages. Each control character, angle bracket
// and non-ASCII character becomes "?".
void TstScanRules::shownRead_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "K0101"
                           << "K0101";
    // "\x01", "\r" and "\n" are three characters, so three "?" appear between A and B.
    QTest::newRow("control characters") << QStringLiteral("A\x01\r\nB") << "A???B";
    QTest::newRow("markup") << "<b>M01</b>"
                            << "?b?M01?/b?";
    QTest::newRow("Korean") << QStringLiteral("로트") << "??";
    // A 100-character read is cut to its first 30 characters, followed by "... (100)" with the
    // original length.
    QTest::newRow("long") << QString(100, u'x') << QString(30, u'x') + "... (100)";
}

void TstScanRules::shownRead()
{
    QFETCH(QString, read);
    QFETCH(QString, shown);
    QCOMPARE(ScanCode::shown(read), shown);
}

// Each row lists the panels shown, and placeOf decides where a scan goes. A second panel over Home
// or RollEntry sends the scan Elsewhere, and so does showing nothing.
void TstScanRules::places_data()
{
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("place");
    using P = ScanRules::Place;
    QTest::newRow("home") << QList<int>{int(Panel::Home)} << int(P::Machine);
    QTest::newRow("board") << QList<int>{int(Panel::Board)} << int(P::Machine);
    QTest::newRow("roll entry") << QList<int>{int(Panel::RollEntry)} << int(P::RollEntry);
    QTest::newRow("worker panel over the entry")
        << QList<int>{int(Panel::RollEntry), int(Panel::Workers)} << int(P::Elsewhere);
    QTest::newRow("lot panel") << QList<int>{int(Panel::Lots)} << int(P::Elsewhere);
    QTest::newRow("production list") << QList<int>{int(Panel::ShiftList)} << int(P::ShiftList);
    QTest::newRow("exit code") << QList<int>{int(Panel::Exit)} << int(P::Elsewhere);
    QTest::newRow("label printing") << QList<int>{int(Panel::Printing)} << int(P::Elsewhere);
    QTest::newRow("printing over home")
        << QList<int>{int(Panel::Home), int(Panel::Printing)} << int(P::Elsewhere);
    QTest::newRow("nothing shown") << QList<int>{} << int(P::Elsewhere);
}

void TstScanRules::places()
{
    QFETCH(QList<int>, shown);
    QFETCH(int, place);
    // All flags are cleared first, so that only the row's panels are set; PanelsShown is indexed
    // by the Panel value as an int.
    PanelsShown s;
    s.fill(false);
    for (int p : shown) {
        s[p] = true;
    }
    QCOMPARE(int(ScanRules::placeOf(s)), place);
}

// Listed entries are "LOT/PASS" strings that lots splits on '/'. Matching is exact and
// case-sensitive: "L0" and "l02" find nothing.
void TstScanRules::lots_data()
{
    QTest::addColumn<QStringList>("listed"); // "LOT/PASS"
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("found"); // "none", "several" or "LOT/PASS"
    const QStringList three{"L01/P1", "L02/P2", " L03 / P3 "};
    QTest::newRow("listed") << three << "L02"
                            << "L02/P2";
    // " L03 / P3 " is split untrimmed at the '/', yet "L03" finds it and the result reads
    // "L03/P3". So lotOf trims both the stored lot number and its PASS_COM.
    QTest::newRow("listed with blanks") << three << "L03"
                                        << "L03/P3";
    QTest::newRow("not listed") << three << "L04"
                                << "none";
    QTest::newRow("part of a number") << three << "L0"
                                      << "none";
    QTest::newRow("other case") << three << "l02"
                                << "none";
    // The same lot listed twice with one PASS_COM counts as one match. The next row shows that a
    // second, different PASS_COM for the lot makes the match Several.
    QTest::newRow("twice with one PASS_COM") << QStringList{"L01/P1", "L01/P1"} << "L01"
                                             << "L01/P1";
    QTest::newRow("twice with two PASS_COM") << QStringList{"L01/P1", "L02/P2", "L01/P9"} << "L01"
                                             << "several";
    QTest::newRow("empty list") << QStringList{} << "L01"
                                << "none";
}

void TstScanRules::lots()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, code);
    QFETCH(QString, found);
    QVector<LotList::Lot> lots;
    for (const QString& l : listed) {
        // section(u'/', 0, 0) takes the text before the first '/', and section(u'/', 1, 1) takes
        // the text after it.
        lots.append({l.section(u'/', 0, 0), l.section(u'/', 1, 1)});
    }
    const ScanRules::LotMatch m = ScanRules::lotOf(lots, code);
    using K = ScanRules::LotMatch::Kind;
    // The match is flattened the same way as the expected column: None, Several, or the found lot
    // as "LOT/PASS".
    const QString got = m.kind == K::None      ? QStringLiteral("none")
                        : m.kind == K::Several ? QStringLiteral("several")
                                               : m.lot.lotNo + u'/' + m.lot.passCom;
    QCOMPARE(got, found);
}

void TstScanRules::listMatches()
{
    // Machines beyond those in use keep their codes on their buttons but are not chosen.
    const QVector<BoardReads::Machine> machines{{" K0101 ", "101"}, {"K0102", "102"}, {"K0103", "103"}};
    // machineIndex is 1-based and returns 0 for no match. It compares against the trimmed first
    // field, so " K0101 " matches "K0101".
    QCOMPARE(ScanRules::machineIndex(machines, 3, QStringLiteral("K0101")), 1);
    QCOMPARE(ScanRules::machineIndex(machines, 3, QStringLiteral("K0103")), 3);
    // With only 2 machines in use, K0103 in third place is not matched. The next line shows that
    // the second field ("101") is never matched either.
    QCOMPARE(ScanRules::machineIndex(machines, 2, QStringLiteral("K0103")), 0);
    QCOMPARE(ScanRules::machineIndex(machines, 3, QStringLiteral("101")), 0);

    const QVector<WorkerList::Worker> workers{{"E001 ", "Kim\r\n(E001)"}, {"E002", "Lee\r\n(E002)"}};
    // Unlike machineIndex, workerIndex is 0-based: E002, listed second, gives 1 and no match gives
    // -1. A worker's name text does not match.
    QCOMPARE(ScanRules::workerIndex(workers, QStringLiteral("E002")), 1);
    QCOMPARE(ScanRules::workerIndex(workers, QStringLiteral("E001")), 0);
    QCOMPARE(ScanRules::workerIndex(workers, QStringLiteral("Kim")), -1);

    QVector<ShiftRoll> rolls(2);
    rolls[0].rollNo = QStringLiteral("K-01-24030700");
    rolls[1].rollNo = QStringLiteral("K-01-24030701 ");
    // listedRow is 1-based and returns 0 when absent. The stored roll number's trailing blank is
    // ignored in the comparison.
    QCOMPARE(ScanRules::listedRow(rolls, QStringLiteral("K-01-24030701")), 2);
    QCOMPARE(ScanRules::listedRow(rolls, QStringLiteral("K-01-24030702")), 0);
}

// Events of a burst, one a token: "A@5" a character at 5 ms, "end@20" the end key, "endup" its
// release, "up" another key's release, "shift" the Shift key, "other" any other key, "quiet" the
// pause after which kept keys count as typing. Steps: H hold, P pass, h release and hold,
// p release and pass, S scan, D drop, T kept keys delivered by the pause, - nothing kept.
void TstScanRules::bursts_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("read");

    // chars("M01", 0, 4) yields "M@0", "0@4" and "1@8": one token per character, stepMs apart.
    const auto chars = [](const QString& text, int startMs, int stepMs) {
        QStringList out;
        for (int i = 0; i < text.size(); ++i) {
            out << QStringLiteral("%1@%2").arg(text.at(i)).arg(startMs + i * stepMs);
        }
        return out;
    };
    // The gaps of 4 ms stay under the 30 ms given to WedgeBurst, and the three characters reach
    // the minimum of 3. So the end key at 12 ms is taken as a scan, and its release is dropped.
    QTest::newRow("scanner speed") << ""
                                   << "" << chars("M01", 0, 4) + QStringList{"end@12", "endup"} << "HHHSD"
                                   << "M01";
    // A "quiet" after each held character makes timedOut deliver it as typing. With nothing held,
    // the end key passes through.
    QTest::newRow("typed slowly, pauses seen")
        << ""
        << "" << QStringList{"M@0", "quiet", "0@150", "quiet", "1@300", "quiet", "end@450"} << "HTHTHTP"
        << "";
    // Without quiet events, the next character arrives 150 ms after the held one. That exceeds the
    // gap, so the held keys are released and the new one is held; the late end key releases and
    // passes.
    QTest::newRow("typed slowly, keys queued")
        << ""
        << "" << chars("M01", 0, 150) + QStringList{"end@450"} << "Hhhp"
        << "";
    // The end key comes 92 ms after the last character. This is past the gap, so the burst is
    // released as typing.
    QTest::newRow("a pause before the end key") << ""
                                                << "" << chars("M01", 0, 4) + QStringList{"end@100"} << "HHHp"
                                                << "";
    // Two characters stay under the minimum of 3, so even a fast end key releases them as typing.
    QTest::newRow("too short a burst") << ""
                                       << "" << chars("12", 0, 4) + QStringList{"end@8"} << "HHp"
                                       << "";
    // The new burst at 200 ms comes far past the gap after "x", so it first releases "x" and then
    // holds "E". The characters arrive 3 ms apart and the end key comes at 212, 3 ms after the
    // last, which makes a scan of E002.
    QTest::newRow("typing then a scan")
        << ""
        << "" << QStringList{"x@0"} + chars("E002", 200, 3) + QStringList{"end@212"} << "HhHHHS"
        << "E002";
    QTest::newRow("another key inside a burst") << ""
                                                << "" << chars("M0", 0, 4) + QStringList{"other"} << "HHp"
                                                << "";
    // Key releases and Shift are neutral: they keep the burst held without being added, so the
    // read is "KAY".
    QTest::newRow("shift and releases inside a burst")
        << ""
        << "" << QStringList{"K@0", "up", "shift", "A@3", "up", "up", "Y@5", "end@8", "endup"} << "HHHHHHHSD"
        << "KAY";
    QTest::newRow("end key alone") << ""
                                   << "" << QStringList{"end@0", "endup"} << "PP"
                                   << "";
    // The burst keeps the framing in its read; stripping it is left to ScanCode::unframe.
    QTest::newRow("prefix and suffix sent")
        << "]C0"
        << "#" << chars("]C0E002#", 0, 2) + QStringList{"end@16"} << "HHHHHHHHS"
        << "]C0E002#";
    // A burst lacking the configured prefix is released as typing.
    QTest::newRow("prefix not sent") << "]C0"
                                     << "#" << chars("E002#", 0, 2) + QStringList{"end@10"} << "HHHHHp"
                                     << "";
    // The second burst starts 31 ms after the first end key. read() holds only the latest scan.
    QTest::newRow("two scans in a row") << ""
                                        << ""
                                        << chars("L01", 0, 3) + QStringList{"end@9", "endup"} +
                                               chars("E001", 40, 3) + QStringList{"end@52", "endup"}
                                        << "HHHSDHHHHSD"
                                        << "E001";
}

void TstScanRules::bursts()
{
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QStringList, events);
    QFETCH(QString, steps);
    QFETCH(QString, read);
    // The gap of 30 and minimum of 3 match the defaults in the settings rows: GapMs 30 and
    // MinLength 3.
    WedgeBurst burst({30, 3, prefix, suffix});
    const auto letter = [](WedgeBurst::Step s) {
        switch (s) {
        case WedgeBurst::Step::Hold:
            return u'H';
        case WedgeBurst::Step::Pass:
            return u'P';
        case WedgeBurst::Step::ReleaseHold:
            return u'h';
        case WedgeBurst::Step::ReleasePass:
            return u'p';
        case WedgeBurst::Step::Scan:
            return u'S';
        case WedgeBurst::Step::Drop:
            return u'D';
        }
        return u'?';
    };
    QString got;
    for (const QString& e : events) {
        // Tokens without '@' yield an empty section, and toLongLong returns 0 for them. Such
        // tokens never use ms.
        const qint64 ms = e.section(u'@', 1).toLongLong();
        if (e == QStringLiteral("quiet")) {
            // A "quiet" stands in for the pause timer firing: T means held keys were given back as
            // typing, "-" means nothing was held.
            got += burst.timedOut() ? u'T' : u'-';
        } else if (e == QStringLiteral("endup")) {
            got += letter(burst.endKeyReleased());
        } else if (e == QStringLiteral("up") || e == QStringLiteral("shift")) {
            got += letter(burst.neutral());
        } else if (e == QStringLiteral("other")) {
            got += letter(burst.other());
        } else if (e.startsWith(QStringLiteral("end@"))) {
            got += letter(burst.endKey(ms));
        } else {
            got += letter(burst.character(e.at(0), ms));
        }
    }
    QCOMPARE(got, steps);
    QCOMPARE(burst.read(), read);
    // A burst may still be holding keys only when the last step was H.
    QVERIFY(!burst.holding() || steps.endsWith(u'H'));
}

// take returns only lines that have ended, at CR, LF or CR LF. It skips empty lines and keeps a
// partial line across calls.
void TstScanRules::serialLines_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one code, CR") << QList<QByteArray>{"K0101\r"} << QStringList{"K0101"};
    QTest::newRow("CR LF and LF") << QList<QByteArray>{"L01\r\nE002\n"} << QStringList{"L01", "E002"};
    QTest::newRow("split across chunks")
        << QList<QByteArray>{"K-01-2403", "0700", "\r", "\nL0", "2\r"} << QStringList{"K-01-24030700", "L02"};
    QTest::newRow("empty lines skipped") << QList<QByteArray>{"\r\n\r\n\rL01\r\n"} << QStringList{"L01"};
    QTest::newRow("no line end yet") << QList<QByteArray>{"L01"} << QStringList{};
    // Each byte becomes one character of the same code, so 0xFF reads as U+00FF and the control
    // byte is kept for clean to refuse later.
    QTest::newRow("bytes beyond ASCII stay visible")
        << QList<QByteArray>{"L\xff\x01\r"} << QStringList{QStringLiteral("L\u00ff\x01")};
    // A line over the bound is cut to kMaxLine + 1 characters, one more than allowed, so that a
    // later check refuses it. The rest up to its CR is discarded, and "L01" comes through whole.
    QTest::newRow("too long a line is cut, the next one is whole")
        << QList<QByteArray>{QByteArray(5000, 'A'), QByteArray(5000, 'A') + "\rL01\r"}
        << QStringList{QString(ScanLines::kMaxLine + 1, u'A'), "L01"};
}

void TstScanRules::serialLines()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, lines);
    ScanLines scanLines;
    QStringList got;
    for (const QByteArray& c : chunks) {
        got += scanLines.take(c);
    }
    QCOMPARE(got, lines);
}

// Kind is read case-insensitively ("Wedge", "serial"). Error texts name the file, the section, the
// key and the value as read.
void TstScanRules::settings_data()
{
    QTest::addColumn<QString>("ini");
    // Kind/Device/Baud/GapMs/EndKey/Prefix/Suffix/MinLength, or the error.
    QTest::addColumn<QString>("read");
    QTest::newRow("no section: no scanner") << "[Scale]\nDevice=/dev/ttyS1\n"
                                            << "0//9600/30/0///3";
    QTest::newRow("off") << "[Scanner]\nKind=off\n"
                         << "0//9600/30/0///3";
    QTest::newRow("wedge")
        << "[Scanner]\nKind=Wedge\nGapMs=40\nEndKey=Tab\nPrefix=]C0\nSuffix=#\nMinLength=5\n"
        << "1//9600/40/1/]C0/#/5";
    // The device "/dev/ttyUSB1" carries its own leading slash, which is why the joined result
    // begins "2//dev".
    QTest::newRow("serial") << "[Scanner]\nKind=serial\nDevice=/dev/ttyUSB1\nBaud=19200\n"
                            << "2//dev/ttyUSB1/19200/30/0///3";
    QTest::newRow("serial without a port")
        << "[Scanner]\nKind=serial\n"
        << "knitterm.ini: [Scanner] Device: \"\" must name the scanner's serial port when Kind is serial";
    QTest::newRow("unknown kind")
        << "[Scanner]\nKind=camera\n"
        << "knitterm.ini: [Scanner] Kind: \"camera\" is not one of: off, wedge, serial";
    QTest::newRow("gap out of range")
        << "[Scanner]\nKind=wedge\nGapMs=1000\n"
        << "knitterm.ini: [Scanner] GapMs: \"1000\" is not a whole number from 5 to 200";
    // The error quotes "space" in lower case, so EndKey is lowercased before it is checked.
    QTest::newRow("unknown end key") << "[Scanner]\nKind=wedge\nEndKey=Space\n"
                                     << "knitterm.ini: [Scanner] EndKey: \"space\" is not one of: Enter, Tab";
}

void TstScanRules::settings()
{
    QFETCH(QString, ini);
    QFETCH(QString, read);
    // load takes a directory and reads knitterm.ini from it, so the row's text is written there
    // first.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("knitterm.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini.toUtf8());
    f.close();
    DeploymentSettings s;
    QString error;
    if (!DeploymentSettings::load(dir.path(), &s, &error)) {
        QCOMPARE(error, read);
        // On a failed load the scanner is left Off.
        QCOMPARE(s.scanner.kind, ScannerSettings::Kind::Off);
        return;
    }
    const ScannerSettings& sc = s.scanner;
    QCOMPARE(QStringList({QString::number(int(sc.kind)), sc.device, QString::number(sc.baud),
                          QString::number(sc.gapMs), QString::number(int(sc.endKey)), sc.prefix, sc.suffix,
                          QString::number(sc.minLength)})
                 .join(u'/'),
             read);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstScanRules)
#include "tst_scan_rules.moc"

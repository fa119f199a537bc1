// The keypads' editing rules for their three targets, the key texts, and the keypad strip's
// layout and wiring.

#include "core/rolls/KeypadRules.h"
#include "platform/ThreeDButton.h"
#include "platform/Twips.h"
#include "screens/rolls/Keypad.h"

#include <QSignalSpy>
#include <QtTest>

using KeypadRules::Pad;
using KeypadRules::Target;
// Registering Pad and Target lets them travel through QTest data columns and QFETCH, and lets the
// spy's arguments be read back with value<Pad>() in everyKeyReportsItsOwnIndex.
Q_DECLARE_METATYPE(KeypadRules::Pad)
Q_DECLARE_METATYPE(KeypadRules::Target)

class TestKeypad : public QObject
{
    Q_OBJECT

private slots:
    void edit_data();
    void edit();
    void targetOf_data();
    void targetOf();
    void keyTexts();
    void layout_data();
    void layout();
    void everyKeyReportsItsOwnIndex();
};

namespace {
constexpr int kBack = KeypadRules::kBackspaceKey;
constexpr int kClear = KeypadRules::kClearKey;
// The numeric key indices follow keyTexts' list: 10 is "-", 11 is ".", 12 has no text, and 13 is
// ", ".
constexpr int kComma = 13;
constexpr int kMinus = 10;
constexpr int kPoint = 11;
// Turns a letter into its letter-pad key index, so 'A' gives 0, 'K' gives 10 and 'Z' gives 25,
// matching keyText(Letter, i) == 'A' + i.
int letter(char c)
{
    return c - 'A';
}
} // namespace

void TestKeypad::edit_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Pad>("pad");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("refocus");
    // Each call adds one named row, with the UTF-8 literals turned into QString for the before and
    // after columns.
    auto row = [](const char* name, Target t, Pad p, int key, const char* before, const char* after,
                  bool refocus) {
        QTest::newRow(name) << t << p << key << QString::fromUtf8(before) << QString::fromUtf8(after)
                            << refocus;
    };
    const Pad num = Pad::Numeric;
    const Pad abc = Pad::Letter;

    const Target pw = Target::Password;
    // Every password row expects refocus true, whichever key is pressed.
    row("pw digit", pw, num, 7, "", "7", true);
    // The text is trimmed on both sides before the digit goes on, so " 74 " plus 1 gives "741".
    row("pw digit trims first", pw, num, 1, " 74 ", "741", true);
    row("pw letter", pw, abc, letter('K'), " 7", "7K", true);
    row("pw comma", pw, num, kComma, "7", "7, ", true);
    // The comma key appends ", ", and the next digit trims that trailing blank away, so "7, " plus
    // 1 gives "7,1".
    row("pw comma then digit", pw, num, 1, "7, ", "7,1", true);
    row("pw backspace", pw, num, kBack, "748", "74", true);
    // Backspace first drops the trailing blanks and then one character, so "74  " becomes "7",
    // while leading blanks stay (" 74" gives " 7").
    row("pw backspace after blanks", pw, num, kBack, "74  ", "7", true);
    row("pw backspace keeps leading", pw, num, kBack, " 74", " 7", true);
    row("pw backspace empty", pw, num, kBack, "", "", true);
    row("pw backspace blanks only", pw, num, kBack, "   ", "", true);
    row("pw clear", pw, abc, kClear, "7481", "", true);

    // Every roll counter row expects refocus false.
    const Target rc = Target::RollCounter;
    row("rc digit", rc, num, 0, "12", "120", false);
    row("rc digit trims", rc, num, 3, " 12 ", "123", false);
    row("rc minus", rc, num, kMinus, "12", "12-", false);
    row("rc point", rc, num, kPoint, "12", "12.", false);
    row("rc comma", rc, num, kComma, "12", "12, ", false);
    // On the roll counter, backspace only trims trailing blanks and never removes a character:
    // "120" stays "120", but "12, " becomes "12,".
    row("rc backspace removes nothing", rc, num, kBack, "120", "120", false);
    row("rc backspace trims", rc, num, kBack, "12, ", "12,", false);
    row("rc backspace empty", rc, num, kBack, "", "", false);
    // Letters change nothing on the roll counter, not even the surrounding blanks.
    row("rc letter ignored", rc, abc, letter('A'), "12", "12", false);
    row("rc letter keeps blanks", rc, abc, letter('Z'), " 12 ", " 12 ", false);
    row("rc clear", rc, abc, kClear, "120", "", false);

    // On the lot search, only letters and clear ask for refocus.
    const Target lot = Target::LotSearch;
    // Digits are appended without trimming, so "AB " plus 5 gives "AB 5".
    row("lot digit no trim", lot, num, 5, "AB ", "AB 5", false);
    row("lot comma", lot, num, kComma, "AB", "AB, ", false);
    row("lot letter", lot, abc, letter('C'), " AB", " ABC", true);
    // Unlike the password, trailing blanks here are removed without also taking a character: "AB,
    // " becomes "AB,", and only a second backspace drops the comma.
    row("lot backspace blanks", lot, num, kBack, "AB,  ", "AB,", false);
    row("lot backspace char", lot, num, kBack, "AB,", "AB", false);
    row("lot backspace keeps leading", lot, num, kBack, " A", " ", false);
    row("lot backspace empty", lot, num, kBack, "", "", false);
    row("lot backspace blanks only", lot, num, kBack, "  ", "", false);
    row("lot clear", lot, abc, kClear, "AB1", "", true);

    // With no target, apply leaves the text as it is and never asks for refocus, not even on
    // clear.
    row("no target digit", Target::None, num, 1, "x", "x", false);
    row("no target clear", Target::None, abc, kClear, "x", "x", false);
}

void TestKeypad::edit()
{
    QFETCH(Target, target);
    QFETCH(Pad, pad);
    QFETCH(int, key);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, refocus);
    // apply gets its result only from the target, pad, key and current text, so each row checks it
    // in isolation, with no widget involved.
    const KeypadRules::Edit e = KeypadRules::apply(target, pad, key, before);
    QCOMPARE(e.text, after);
    QCOMPARE(e.refocus, refocus);
}

void TestKeypad::targetOf_data()
{
    QTest::addColumn<QString>("activeField");
    QTest::addColumn<Target>("target");
    // The field name must match exactly: an empty name, another letter case ("txtpw") or the
    // label's name all give None.
    QTest::newRow("none") << "" << Target::None;
    QTest::newRow("exit code") << "TXTPW" << Target::Password;
    QTest::newRow("roll counter") << "SPROLL_COUNT" << Target::RollCounter;
    QTest::newRow("lot search") << "FIND_LOT" << Target::LotSearch;
    QTest::newRow("other case") << "txtpw" << Target::None;
    QTest::newRow("the label's name") << "LBLROLL_COUNT" << Target::None;
}

void TestKeypad::targetOf()
{
    QFETCH(QString, activeField);
    QFETCH(Target, target);
    QCOMPARE(KeypadRules::targetOf(activeField), target);
}

void TestKeypad::keyTexts()
{
    // keyText is the text a key inserts and keyFace is what it shows: the comma inserts ", " but
    // shows ",", and key 12 inserts nothing.
    const QStringList numeric = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", ".", "", ", "};
    for (int i = 0; i < KeypadRules::kNumericKeys; ++i) {
        QCOMPARE(KeypadRules::keyText(Pad::Numeric, i), numeric[i]);
    }
    for (int i = 0; i < 26; ++i) {
        QCOMPARE(KeypadRules::keyText(Pad::Letter, i), QString(QChar('A' + i)));
    }
    // The letter pad's clear key inserts no text but shows "DELETE".
    QCOMPARE(KeypadRules::keyText(Pad::Letter, kClear), QString());
    QCOMPARE(KeypadRules::keyFace(Pad::Letter, kClear), QStringLiteral("DELETE"));
    QCOMPARE(KeypadRules::keyFace(Pad::Numeric, kComma), QStringLiteral(","));
    QCOMPARE(KeypadRules::keyFace(Pad::Numeric, kBack), QStringLiteral("\u2190"));
}

void TestKeypad::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("face");
    // Rects are in design twips: keys are 840 by 795 on a 945 pitch across and a 900 pitch down,
    // starting at 90, so J (index 9) sits at x = 90 + 945 * 9 = 8595.
    QTest::newRow("A") << "BTN_STR_0" << QRect(90, 90, 840, 795) << "A";
    QTest::newRow("J") << "BTN_STR_9" << QRect(90 + 945 * 9, 90, 840, 795) << "J";
    QTest::newRow("K") << "BTN_STR_10" << QRect(90, 990, 840, 795) << "K";
    QTest::newRow("T") << "BTN_STR_19" << QRect(90 + 945 * 9, 990, 840, 795) << "T";
    QTest::newRow("U") << "BTN_STR_20" << QRect(90, 1890, 840, 795) << "U";
    QTest::newRow("Z") << "BTN_STR_25" << QRect(90 + 945 * 5, 1890, 840, 795) << "Z";
    // DELETE starts at column 6 (90 + 945 * 6 = 5760) and its width of 3675 ends it at 9435, the
    // right edge of column 9.
    QTest::newRow("DELETE") << "BTN_STR_26" << QRect(5760, 1890, 3675, 795) << "DELETE";
    // Backspace is one key wide and covers the first two rows of the numeric block.
    QTest::newRow("backspace") << "BTN_NUM_12" << QRect(10440, 90, 840, 1725) << "\u2190";
    QTest::newRow("comma") << "BTN_NUM_13" << QRect(10440, 1890, 840, 795) << ",";
    // The digits run 7-8-9 on top and 1-3 at the bottom, with minus, point and 0 stacked in the
    // last column at 14220.
    QTest::newRow("7") << "BTN_NUM_7" << QRect(11385, 90, 840, 795) << "7";
    QTest::newRow("8") << "BTN_NUM_8" << QRect(12330, 90, 840, 795) << "8";
    QTest::newRow("9") << "BTN_NUM_9" << QRect(13275, 90, 840, 795) << "9";
    QTest::newRow("4") << "BTN_NUM_4" << QRect(11385, 990, 840, 795) << "4";
    QTest::newRow("6") << "BTN_NUM_6" << QRect(13275, 990, 840, 795) << "6";
    QTest::newRow("1") << "BTN_NUM_1" << QRect(11385, 1890, 840, 795) << "1";
    QTest::newRow("3") << "BTN_NUM_3" << QRect(13275, 1890, 840, 795) << "3";
    QTest::newRow("minus") << "BTN_NUM_10" << QRect(14220, 90, 840, 795) << "-";
    QTest::newRow("point") << "BTN_NUM_11" << QRect(14220, 990, 840, 795) << ".";
    QTest::newRow("0") << "BTN_NUM_0" << QRect(14220, 1890, 840, 795) << "0";
}

void TestKeypad::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, face);
    // The keypad is checked unshown, because designRect gives design twips.
    Keypad pad;
    auto* key = pad.findChild<ThreeDButton*>(name);
    QVERIFY(key);
    QCOMPARE(Twips::designRect(key), rect);
    QCOMPARE(key->text(), face);
    // NoFocus means clicking a key leaves keyboard focus on the widget that had it.
    QCOMPARE(key->focusPolicy(), Qt::NoFocus);
}

void TestKeypad::everyKeyReportsItsOwnIndex()
{
    Keypad pad;
    // Sized to the full design strip (15225 by 2835 twips at scale 1.0) and then shown, so that
    // geometry() and childAt work on real placed widgets.
    pad.resize(Twips::toPixels(15225, 1.0), Twips::toPixels(2835, 1.0));
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    QSignalSpy spy(&pad, &Keypad::keyPressed);
    const auto keys = pad.findChildren<ThreeDButton*>();
    // The count rules out extra or missing buttons: each key is exactly one ThreeDButton.
    QCOMPARE(keys.size(), KeypadRules::kNumericKeys + KeypadRules::kLetterKeys);
    for (ThreeDButton* key : keys) {
        // Touch the key where it is drawn, so overlapping or misplaced keys are caught too.
        const QPoint centre = key->geometry().center();
        QCOMPARE(pad.childAt(centre), static_cast<QWidget*>(key));
        QTest::mouseClick(key, Qt::LeftButton);
        // One click must emit exactly one keyPressed, and takeFirst empties the spy so the next
        // key starts from zero.
        QCOMPARE(spy.size(), 1);
        const auto args = spy.takeFirst();
        // The signal carries the pad, then the index; for example Z emits (Letter, 25), which must
        // belong to "BTN_STR_25".
        const bool numeric = args[0].value<Pad>() == Pad::Numeric;
        const QString expected =
            QStringLiteral("%1_%2").arg(numeric ? "BTN_NUM" : "BTN_STR").arg(args[1].toInt());
        QCOMPARE(key->objectName(), expected);
    }
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestKeypad)
#include "tst_keypad.moc"

/*
 * Checks the requirement log's value rules and its key map. These are: rounding a sum to a whole
 * number, showing a quantity with grouping and one decimal, and reading typed quantity text. They
 * also include turning a needle count field into a statement argument, the date text, when a total
 * turns red, and which key and modifier pair starts which operation. Most rules are driven by data
 * rows whose names state the case they pin, so a new edge case is one more row.
 */
#include "core/requirement_log/FunctionKeys.h"
#include "core/requirement_log/RequirementRules.h"

#include <QtTest>
#include <stdexcept>

using FunctionKeys::Operation;

class TestRequirementRules : public QObject
{
    Q_OBJECT

private slots:
    void wholeQuantity_data();
    void wholeQuantity();
    void wholeQuantityOutOfRange();
    void formatQuantity_data();
    void formatQuantity();
    void quantityValue_data();
    void quantityValue();
    void quantityCellText_data();
    void quantityCellText();
    void needleCount_data();
    void needleCount();
    void dateAndColour();
    void functionKeys_data();
    void functionKeys();
    void everyOperationHasItsOwnKey();
};

// Ties go to the even whole number on both sides of zero (2.5 → 2, 3.5 → 4, -2.5 → -2). Anything
// off the half rounds to the nearer number, as 2.5000001 → 3 shows. The largest int is returned
// exactly.
void TestRequirementRules::wholeQuantity_data()
{
    QTest::addColumn<double>("sum");
    QTest::addColumn<int>("whole");
    QTest::newRow("2.5 to the even 2") << 2.5 << 2;
    QTest::newRow("3.5 to the even 4") << 3.5 << 4;
    QTest::newRow("0.5 to 0") << 0.5 << 0;
    QTest::newRow("1.5 to 2") << 1.5 << 2;
    QTest::newRow("2.4 down") << 2.4 << 2;
    QTest::newRow("2.6 up") << 2.6 << 3;
    QTest::newRow("2.5000001 up") << 2.5000001 << 3;
    QTest::newRow("-2.5 to -2") << -2.5 << -2;
    QTest::newRow("-3.5 to -4") << -3.5 << -4;
    QTest::newRow("-2.6 to -3") << -2.6 << -3;
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("largest") << 2147483647.0 << 2147483647;
}

void TestRequirementRules::wholeQuantity()
{
    QFETCH(double, sum);
    QFETCH(int, whole);
    QCOMPARE(RequirementRules::wholeQuantity(sum), whole);
}

// One past the largest int, and a value far below the smallest, throw std::overflow_error instead
// of wrapping.
void TestRequirementRules::wholeQuantityOutOfRange()
{
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, RequirementRules::wholeQuantity(2147483648.0));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, RequirementRules::wholeQuantity(-3e9));
}

// The text always has one decimal and commas between groups of three digits. Rounding can carry
// into the whole part and into a new group (9.96 → 10.0, 999.95 → 1,000.0). A negative that rounds
// to zero shows "0.0" with no minus sign, and 0.1 + 0.2 still shows 0.3.
void TestRequirementRules::formatQuantity_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
    QTest::newRow("whole") << 2.0 << QStringLiteral("2.0");
    QTest::newRow("one decimal") << 2.5 << QStringLiteral("2.5");
    QTest::newRow("grouped, rounded") << 1234.56 << QStringLiteral("1,234.6");
    QTest::newRow("millions") << 1234567.0 << QStringLiteral("1,234,567.0");
    QTest::newRow("top of the range") << 99999999.9 << QStringLiteral("99,999,999.9");
    // Halves go away from zero as written, also where the binary value lies just below the half.
    QTest::newRow("0.15") << 0.15 << QStringLiteral("0.2");
    QTest::newRow("0.25") << 0.25 << QStringLiteral("0.3");
    QTest::newRow("0.05") << 0.05 << QStringLiteral("0.1");
    QTest::newRow("1.04 down") << 1.04 << QStringLiteral("1.0");
    QTest::newRow("9.96 carries") << 9.96 << QStringLiteral("10.0");
    QTest::newRow("999.95 carries into a group") << 999.95 << QStringLiteral("1,000.0");
    QTest::newRow("negative") << -12.35 << QStringLiteral("-12.4");
    QTest::newRow("negative grouped") << -1000.0 << QStringLiteral("-1,000.0");
    QTest::newRow("small negative shows no sign") << -0.04 << QStringLiteral("0.0");
    QTest::newRow("sum of tenths") << (0.1 + 0.2) << QStringLiteral("0.3");
}

void TestRequirementRules::formatQuantity()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(RequirementRules::formatQuantity(value), text);
}

// Only plain decimals are numbers: an optional sign, at least one digit and at most one point.
// Surrounding blanks are dropped, and empty or blank text counts as 0. Commas, exponents, inner
// blanks and digits from other scripts give no value.
void TestRequirementRules::quantityValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal") << QStringLiteral("2.5") << true << 2.5;
    QTest::newRow("blanks around") << QStringLiteral(" 3 ") << true << 3.0;
    QTest::newRow("negative") << QStringLiteral("-1.5") << true << -1.5;
    QTest::newRow("empty counts as zero") << QString() << true << 0.0;
    QTest::newRow("blanks count as zero") << QStringLiteral("   ") << true << 0.0;
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0.0;
    QTest::newRow("grouped") << QStringLiteral("1,234") << false << 0.0;
    QTest::newRow("two points") << QStringLiteral("1.2.3") << false << 0.0;
    QTest::newRow("point first") << QStringLiteral(".5") << true << 0.5;
    QTest::newRow("point last") << QStringLiteral("5.") << true << 5.0;
    QTest::newRow("plus sign") << QStringLiteral("+2") << true << 2.0;
    QTest::newRow("point alone") << QStringLiteral(".") << false << 0.0;
    QTest::newRow("sign alone") << QStringLiteral("-") << false << 0.0;
    QTest::newRow("sign and point") << QStringLiteral("-.") << false << 0.0;
    QTest::newRow("exponent") << QStringLiteral("1e5") << false << 0.0;
    QTest::newRow("blank inside") << QStringLiteral("1 2") << false << 0.0;
    QTest::newRow("other script digit") << QStringLiteral("\u0663") << false << 0.0;
}

void TestRequirementRules::quantityValue()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // No value means the text is not a number, so the number is compared only when one is present.
    const std::optional<double> got = RequirementRules::quantityValue(text);
    QCOMPARE(got.has_value(), isNumber);
    if (isNumber) {
        QCOMPARE(*got, value);
    }
}

// A number is shown again through formatQuantity ("12" → "12.0"), while empty and non-numeric text
// is shown unchanged.
void TestRequirementRules::quantityCellText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number") << QStringLiteral("1234.56") << QStringLiteral("1,234.6");
    QTest::newRow("whole") << QStringLiteral("12") << QStringLiteral("12.0");
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("text stays text") << QStringLiteral("n/a") << QStringLiteral("n/a");
}

void TestRequirementRules::quantityCellText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(RequirementRules::quantityCellText(text), shown);
}

// Empty or blank fields give "0" and commas are dropped ("1,200" → "1200"). A decimal or any other
// text gives no argument at all, so it cannot reach the statement.
void TestRequirementRules::needleCount_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("argument"); // empty: refused
    QTest::newRow("empty sends 0") << QString() << QStringLiteral("0");
    QTest::newRow("blanks send 0") << QStringLiteral("  ") << QStringLiteral("0");
    QTest::newRow("initial 0") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("plain") << QStringLiteral("24") << QStringLiteral("24");
    QTest::newRow("grouped") << QStringLiteral("1,200") << QStringLiteral("1200");
    QTest::newRow("decimal refused") << QStringLiteral("2.5") << QString();
    QTest::newRow("statement text refused") << QStringLiteral("1; DELETE FROM MK_WS_STYLE") << QString();
}

void TestRequirementRules::needleCount()
{
    QFETCH(QString, field);
    QFETCH(QString, argument);
    const std::optional<QString> got = RequirementRules::needleCountArgument(field);
    // value_or turns a refusal into the empty string the data rows use for it. An accepted
    // argument is never empty, since an empty field gives "0".
    QCOMPARE(got.value_or(QString()), argument);
}

// Month and day are zero-padded and joined with slashes. A total is red only when it is below
// zero; zero itself is not.
void TestRequirementRules::dateAndColour()
{
    QCOMPARE(RequirementRules::dateText(QDate(2024, 5, 31)), QStringLiteral("2024/05/31"));
    QCOMPARE(RequirementRules::dateText(QDate(2025, 1, 2)), QStringLiteral("2025/01/02"));
    QVERIFY(RequirementRules::totalIsRed(-0.1));
    QVERIFY(!RequirementRules::totalIsRed(0.0));
    QVERIFY(!RequirementRules::totalIsRed(12.5));
}

// Shift picks the second operation on F2, F11 and F12. F10 and Ctrl+P both print, and the keypad
// modifier alone does not change F2. Other keys, and listed keys with modifiers outside the table
// (Shift+F3, Ctrl+F2, Alt+F4, Ctrl+Shift+P), give no operation.
void TestRequirementRules::functionKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("operation"); // -1: none

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("F2 query") << int(Qt::Key_F2) << none << int(Operation::Query);
    QTest::newRow("Shift+F2 find") << int(Qt::Key_F2) << shift << int(Operation::Find);
    QTest::newRow("Shift+F11 top") << int(Qt::Key_F11) << shift << int(Operation::Top);
    QTest::newRow("F11 previous") << int(Qt::Key_F11) << none << int(Operation::Previous);
    QTest::newRow("F12 next") << int(Qt::Key_F12) << none << int(Operation::Next);
    QTest::newRow("Shift+F12 bottom") << int(Qt::Key_F12) << shift << int(Operation::Bottom);
    QTest::newRow("F3 insert") << int(Qt::Key_F3) << none << int(Operation::Insert);
    QTest::newRow("F4 save") << int(Qt::Key_F4) << none << int(Operation::Save);
    QTest::newRow("F7 delete") << int(Qt::Key_F7) << none << int(Operation::Delete);
    QTest::newRow("F10 print") << int(Qt::Key_F10) << none << int(Operation::Print);
    QTest::newRow("Ctrl+P is F10") << int(Qt::Key_P) << int(Qt::ControlModifier) << int(Operation::Print);
    QTest::newRow("Alt+X exit") << int(Qt::Key_X) << int(Qt::AltModifier) << int(Operation::Exit);
    QTest::newRow("keypad F2") << int(Qt::Key_F2) << int(Qt::KeypadModifier) << int(Operation::Query);

    QTest::newRow("F9 stays with the fields") << int(Qt::Key_F9) << none << -1;
    QTest::newRow("Shift+F9") << int(Qt::Key_F9) << shift << -1;
    QTest::newRow("F1 unused") << int(Qt::Key_F1) << none << -1;
    QTest::newRow("Shift+F3 not considered") << int(Qt::Key_F3) << shift << -1;
    QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << int(Qt::ControlModifier) << -1;
    QTest::newRow("Alt+F4") << int(Qt::Key_F4) << int(Qt::AltModifier) << -1;
    QTest::newRow("Alt+F10") << int(Qt::Key_F10) << int(Qt::AltModifier) << -1;
    QTest::newRow("plain X") << int(Qt::Key_X) << none << -1;
    QTest::newRow("plain P") << int(Qt::Key_P) << none << -1;
    QTest::newRow("Ctrl+Shift+P") << int(Qt::Key_P) << int(Qt::ControlModifier | Qt::ShiftModifier) << -1;
    QTest::newRow("Alt+Shift+X") << int(Qt::Key_X) << int(Qt::AltModifier | Qt::ShiftModifier) << -1;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << -1;
    QTest::newRow("F13") << int(Qt::Key_F13) << none << -1;
}

void TestRequirementRules::functionKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, operation);
    // The flags are rebuilt from the int kept in the data table; -1 stands for no operation on
    // both sides of the comparison.
    const std::optional<Operation> got =
        FunctionKeys::operationFor(key, Qt::KeyboardModifiers::fromInt(modifiers));
    QCOMPARE(got ? int(*got) : -1, operation);
}

// The expected texts follow the operation numbering from 0 (Query) to 10 (Exit), in the same order
// as the data rows above. Print lists both its keys in one text.
void TestRequirementRules::everyOperationHasItsOwnKey()
{
    // Shown beside the operations: one distinct key text each, in the operation set's numbering.
    const QStringList expected{
        QStringLiteral("F2"),          QStringLiteral("Shift+F2"), QStringLiteral("Shift+F11"),
        QStringLiteral("F11"),         QStringLiteral("F12"),      QStringLiteral("Shift+F12"),
        QStringLiteral("F3"),          QStringLiteral("F4"),       QStringLiteral("F7"),
        QStringLiteral("F10, Ctrl+P"), QStringLiteral("Alt+X")};
    // The count is pinned, so adding an operation fails here until its key text is added to the
    // list above.
    QCOMPARE(FunctionKeys::kOperationCount, 11);
    for (int i = 0; i < FunctionKeys::kOperationCount; ++i) {
        QCOMPARE(FunctionKeys::keyText(Operation(i)), expected[i]);
    }
}

QTEST_GUILESS_MAIN(TestRequirementRules)
#include "tst_requirement_rules.moc"

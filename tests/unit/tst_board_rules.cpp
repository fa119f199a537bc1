/*
 * Table-driven checks of the board's pure rules in BoardRules: font sizes chosen from a text
 * length, the balance appended to a fabric name, the worker label's top position, number reading
 * and formatting, roll-number generation, and the room and close permission worked out from an
 * address text. Each test slot reads the columns its _data slot declares, once per row, so adding
 * a case means adding one newRow line with values in column order. Nothing in the rules keeps
 * state between calls, and the tests can run in any order.
 */
#include "core/board/BoardRules.h"

#include <QtTest>
#include <stdexcept>

// Each private slot pair works the QtTest way: the _data slot declares typed columns and adds
// named rows, then the test slot runs once per row and fetches them by the same column names and
// types.
class TestBoardRules : public QObject
{
    Q_OBJECT

private slots:
    void fontSizes_data();
    void fontSizes();
    void fabricNameWithBalance_data();
    void fabricNameWithBalance();
    void workerLabelTop_data();
    void workerLabelTop();
    void numbersAndFormats_data();
    void numbersAndFormats();
    void plainNumber_data();
    void plainNumber();
    void nextRollNo_data();
    void nextRollNo();
    void nextRollNoRefusesNonDigitTail_data();
    void nextRollNoRefusesNonDigitTail();
    void inspectionRoom_data();
    void inspectionRoom();
    void closePermission_data();
    void closePermission();
};

// The expected sizes fall one point after each step boundary. Up to 68 characters an order button
// gets 12 points, 69 to 77 gets 11, and so on down to 8, which holds for any longer text, as the
// 300 row shows.
void TestBoardRules::fontSizes_data()
{
    QTest::addColumn<bool>("orderButton");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("points");

    // Order button steps: 68 / 77 / 86 / 95.
    QTest::newRow("button 10") << true << 10 << 12;
    QTest::newRow("button 68") << true << 68 << 12;
    QTest::newRow("button 69") << true << 69 << 11;
    QTest::newRow("button 77") << true << 77 << 11;
    QTest::newRow("button 78") << true << 78 << 10;
    QTest::newRow("button 86") << true << 86 << 10;
    QTest::newRow("button 87") << true << 87 << 9;
    QTest::newRow("button 95") << true << 95 << 9;
    QTest::newRow("button 96") << true << 96 << 8;
    QTest::newRow("button 300") << true << 300 << 8;
    // Fabric name steps: 58 / 72 / 86 / 95.
    QTest::newRow("fabric 58") << false << 58 << 12;
    QTest::newRow("fabric 59") << false << 59 << 11;
    QTest::newRow("fabric 69") << false << 69 << 11;
    QTest::newRow("fabric 72") << false << 72 << 11;
    QTest::newRow("fabric 73") << false << 73 << 10;
    QTest::newRow("fabric 86") << false << 86 << 10;
    QTest::newRow("fabric 87") << false << 87 << 9;
    QTest::newRow("fabric 95") << false << 95 << 9;
    QTest::newRow("fabric 96") << false << 96 << 8;
}

void TestBoardRules::fontSizes()
{
    QFETCH(bool, orderButton);
    QFETCH(int, length);
    QFETCH(int, points);
    // The orderButton column picks which of the two step tables is checked, so both share one set
    // of columns.
    const int got =
        orderButton ? BoardRules::orderButtonFontSize(length) : BoardRules::fabricNameFontSize(length);
    QCOMPARE(got, points);
}

void TestBoardRules::fabricNameWithBalance_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // The balance text starts with a space, so in the line-break case the expected result is name,
    // CRLF, then that space.
    const QString balance = QStringLiteral(" [생산잔량 : -12.5 KG]");
    const QString fifty = QStringLiteral("[ST-1] ") + QString(43, QLatin1Char('x'));
    const QString fiftyOne = fifty + QStringLiteral("y");
    // Guards the fixture itself: the boundary rows only test the limit if this name is exactly 50
    // characters, 7 for the prefix plus 43 x's.
    QCOMPARE(fifty.size(), 50);
    // A name of 50 characters or fewer gets a CRLF before the balance; at 51 the balance is
    // appended on the same line.
    QTest::newRow("50 characters: line break") << fifty << fifty + QStringLiteral("\r\n") + balance;
    QTest::newRow("51 characters: appended") << fiftyOne << fiftyOne + balance;
    // A short name with non-Latin characters follows the same length rule and breaks the line.
    QTest::newRow("short Korean name")
        << QStringLiteral("[샘플] 면 스판") << QStringLiteral("[샘플] 면 스판\r\n") + balance;
}

void TestBoardRules::fabricNameWithBalance()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(BoardRules::fabricNameWithBalance(name, QStringLiteral(" [생산잔량 : -12.5 KG]")), expected);
}

void TestBoardRules::workerLabelTop_data()
{
    QTest::addColumn<int>("needed");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("top");

    // The label top is 810 while the needed width is at most the available width, equal included,
    // and 690 once it is wider by even one unit.
    QTest::newRow("fits") << 900 << 1710 << 810;
    QTest::newRow("exactly fits") << 1710 << 1710 << 810;
    QTest::newRow("one twip too wide") << 1711 << 1710 << 690;
}

void TestBoardRules::workerLabelTop()
{
    QFETCH(int, needed);
    QFETCH(int, available);
    QFETCH(int, top);
    QCOMPARE(BoardRules::workerLabelTop(needed, available), top);
}

void TestBoardRules::numbersAndFormats_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("kg");

    // numberOf trims blanks, reads an empty or unparsable cell as 0 rather than failing, and
    // formatKg always shows two decimals.
    QTest::newRow("empty is zero") << QString() << 0.0 << QStringLiteral("0.00");
    QTest::newRow("blanks around") << QStringLiteral(" 120.5 ") << 120.5 << QStringLiteral("120.50");
    QTest::newRow("negative") << QStringLiteral("-3.456") << -3.456 << QStringLiteral("-3.46");
    QTest::newRow("not a number") << QStringLiteral("12kg") << 0.0 << QStringLiteral("0.00");
    // Rounding -0.001 to two places must print "0.00", never "-0.00".
    QTest::newRow("tiny negative rounds to zero")
        << QStringLiteral("-0.001") << -0.001 << QStringLiteral("0.00");
}

void TestBoardRules::numbersAndFormats()
{
    QFETCH(QString, cell);
    QFETCH(double, value);
    QFETCH(QString, kg);
    QCOMPARE(BoardRules::numberOf(cell), value);
    QCOMPARE(BoardRules::formatKg(BoardRules::numberOf(cell)), kg);
}

void TestBoardRules::plainNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    QTest::newRow("whole") << 120.0 << QStringLiteral("120");
    QTest::newRow("negative fraction") << -3.5 << QStringLiteral("-3.5");
    // 100.1 - 50.05 is not exactly 50.05 in binary, yet plainNumber must print the short decimal
    // form, not the stored noise.
    QTest::newRow("binary noise of a difference") << (100.1 - 50.05) << QStringLiteral("50.05");
    QTest::newRow("small difference") << (100.1 - 100.09) << QStringLiteral("0.01");
    // Large values stay in fixed notation with their fraction, with no exponent form.
    QTest::newRow("large, no exponent") << 1234567.25 << QStringLiteral("1234567.25");
}

void TestBoardRules::plainNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(BoardRules::plainNumber(value), text);
}

void TestBoardRules::nextRollNo_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("jobDate");
    QTest::addColumn<QString>("highest");
    QTest::addColumn<QString>("expected");

    // The prefix is the trimmed machine code, a dash and the job date as yymmdd. With no highest
    // roll the sequence starts at 01.
    QTest::newRow("first roll of the day") << "K05"
                                           << "2024/03/07"
                                           << ""
                                           << "K05-24030701";
    QTest::newRow("after 07 comes 08") << "K05"
                                       << "2024/03/07"
                                       << "K05-24030707"
                                       << "K05-24030708";
    // The sequence is the last two characters of the highest roll plus one, kept two digits wide:
    // 09 becomes 10. The padded machine code shows that the prefix is trimmed.
    QTest::newRow("after 09 comes 10") << " K05 "
                                       << "2024/03/07"
                                       << "K05-24030709"
                                       << "K05-24030710";
    // The two-digit counter wraps: 99 plus one gives 00, not 100.
    QTest::newRow("after 99 comes 00") << "K05"
                                       << "2024/03/07"
                                       << "K05-24030799"
                                       << "K05-24030700";
    QTest::newRow("tail taken from any shape") << "A-12"
                                               << "2025/12/31"
                                               << "X41"
                                               << "A-12-25123142";
    // A one-character highest value still counts: "7" gives 08.
    QTest::newRow("one-character highest") << "K05"
                                           << "2024/03/07"
                                           << "7"
                                           << "K05-24030708";
}

void TestBoardRules::nextRollNo()
{
    QFETCH(QString, machine);
    QFETCH(QString, jobDate);
    QFETCH(QString, highest);
    QFETCH(QString, expected);
    // The prefix is built first and passed in, so nextRollNo only appends the next two-digit tail
    // to it.
    QCOMPARE(BoardRules::nextRollNo(BoardRules::rollNoPrefix(machine, jobDate), highest), expected);
}

void TestBoardRules::nextRollNoRefusesNonDigitTail_data()
{
    QTest::addColumn<QString>("highest");
    // Each row has a non-digit within its last two characters, a letter, blank or minus sign, so
    // the next number cannot be worked out.
    QTest::newRow("letter last") << QStringLiteral("K05-2403070A");
    QTest::newRow("letter before last") << QStringLiteral("K05-240307A1");
    QTest::newRow("blank inside") << QStringLiteral("K05-240307 1");
    QTest::newRow("sign") << QStringLiteral("K05-2403-1");
}

void TestBoardRules::nextRollNoRefusesNonDigitTail()
{
    QFETCH(QString, highest);
    // Refusal is a std::runtime_error, and its message must quote the offending value so the bad
    // roll number can be traced.
    try {
        BoardRules::nextRollNo(QStringLiteral("K05-240307"), highest);
        QFAIL("a non-digit tail was accepted");
    } catch (const std::runtime_error& e) {
        QVERIFY(QString::fromStdString(e.what()).contains(highest));
    }
}

void TestBoardRules::inspectionRoom_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("room");

    // Last parts 161 and 162 map to room 1, 163 and 164 to room 2, 165 and 166 to room 3, and
    // every other input, including empty or non-numeric text, falls back to room 4.
    QTest::newRow(".161") << "192.168.0.161" << 1;
    QTest::newRow(".162") << "192.168.0.162" << 1;
    QTest::newRow(".163") << "192.168.0.163" << 2;
    QTest::newRow(".164") << "192.168.0.164" << 2;
    QTest::newRow(".165") << "192.168.0.165" << 3;
    QTest::newRow(".166") << "192.168.0.166" << 3;
    QTest::newRow(".167") << "192.168.0.167" << 4;
    QTest::newRow(".160") << "192.168.0.160" << 4;
    // As the row name says, a last part of 16 is read as 0.16. That matches no mapped value and
    // lands in the default room 4.
    QTest::newRow(".16 reads 0.16") << "192.168.0.16" << 4;
    QTest::newRow(".200") << "192.168.0.200" << 4;
    QTest::newRow("0.5") << "192.168.0.5" << 4;
    QTest::newRow("empty address") << "" << 4;
    QTest::newRow("not a number") << "fe80::a1b" << 4;
}

void TestBoardRules::inspectionRoom()
{
    QFETCH(QString, address);
    QFETCH(int, room);
    QCOMPARE(BoardRules::inspectionRoom(address), room);
}

void TestBoardRules::closePermission_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");

    // Only addresses ordered before 160 may close orders. The row names show that this ordering
    // works on text, so 99, 0.5 and 16 are allowed while 160, 161 and 200 are refused.
    QTest::newRow(".159") << "192.168.0.159" << true;
    QTest::newRow(".160") << "192.168.0.160" << false;
    QTest::newRow(".161") << "192.168.0.161" << false;
    QTest::newRow("10.0.0.200") << "10.0.0.200" << false;
    QTest::newRow(".99 sorts before 160") << "192.168.1.99" << true;
    QTest::newRow("0.5 sorts before 160") << "192.168.0.5" << true;
    QTest::newRow(".16 as text") << "192.168.0.16" << true;
}

void TestBoardRules::closePermission()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    QCOMPARE(BoardRules::mayCloseOrders(address), allowed);
}

// The rules need no application object, so the appless main is enough. The moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestBoardRules)
#include "tst_board_rules.moc"

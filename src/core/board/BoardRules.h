#pragma once

#include <QString>

// The pure rules of the order board.
namespace BoardRules {

// Twips within an order panel: a worker name too wide for one line starts higher.
constexpr int kWorkerTopOneLine = 810;
constexpr int kWorkerTopTwoLines = 690;

// Font size (points) of an order button from the length of "name + lot" before the balance text.
int orderButtonFontSize(int captionLength);
// Font size (points) of the fabric name of the roll entry, balance text included.
int fabricNameFontSize(int captionLength);
// Fabric name followed by the production-balance text: a name of at most 50 characters gets a
// line break in between.
QString fabricNameWithBalance(const QString& name, const QString& balance);
// Top of LBLORD_WORKER from the width the worker name needs and the width the label has.
int workerLabelTop(int neededWidth, int labelWidth);

// A grid cell read as a number: blanks trimmed, empty or not numeric gives 0.
double numberOf(const QString& text);
// An order whose production-balance figure (grid column 32) is above zero is over-produced: its
// button shows the alert colour and it cannot be taken.
bool overProduced(double balanceFigure);
// "0.00" (a rounded negative zero shows as 0.00).
QString formatKg(double value);
// Plain decimal text without exponent or trailing zeros ("12.5", "0", "-3").
QString plainNumber(double value);

// Roll number prefix: machine name + "-" + YYMMDD of a YYYY/MM/DD job date.
QString rollNoPrefix(const QString& machineName, const QString& jobDate);
// Next roll number after the highest one so far (empty: the first, "01"). The sequence is the
// last two characters plus one, two digits, "99" wrapping to "00". Throws std::runtime_error when
// those characters are not digits.
QString nextRollNo(const QString& prefix, const QString& highestRoll);

// Inspection room 1..4 preset from the terminal's address (last three characters as a number).
// An address whose end does not read as a number gets room 4, like any other number.
int inspectionRoom(const QString& localAddress);
// Whether the terminal may close orders: its address's last three characters, compared as text,
// must sort before "160".
bool mayCloseOrders(const QString& localAddress);

} // namespace BoardRules

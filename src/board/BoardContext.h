#pragma once

#include <QString>
#include <QVector>
#include <functional>

class DbSession;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;
struct TerminalState;

// What the order board needs from the main screen. The board never reaches into the screen's
// own class: the screen fills this once and the board works through it.
//
// Buttons carry their back colour in the Qt property "backColor" (QColor) and their tag in the
// dynamic property "tag" (QString).
struct BoardContext
{
    TerminalState* state = nullptr;
    DbSession* session = nullptr;

    // Shows one panel of the stack by its program name ("SP1".."SP6", "sspLot") and hides the others.
    std::function<void(const QString&)> showPanel;
    // Every machine button back to the unselected colour.
    std::function<void()> resetMachineColours;
    // Job date and shift from the server clock; throws std::exception when the time cannot be read.
    std::function<void()> sbShowShift;
    // Whether the shift label still shows the shift of the server clock.
    std::function<bool()> fnShiftIsCurrent;
    // Repaints the roll-entry field panels; "" = none highlighted.
    std::function<void(const QString&)> sbHighlightField;
    // CurrentRoll.CHIM_SU of the program-wide roll record.
    std::function<void(const QString&)> setChimSu;

    // BTN_S(1..n) and BTN_HO(1..n): element 0 is index 1.
    QVector<QAbstractButton*> BTN_S;
    QVector<QAbstractButton*> BTN_HO;

    QLabel* LBLDATE = nullptr;
    QLabel* LBLDATE1 = nullptr;
    QLabel* LBLDN = nullptr;
    QLineEdit* TXTPW = nullptr;

    // Roll-entry panel SP4.
    QLabel* LBLSNAME = nullptr;
    QWidget* SSPanel23 = nullptr;
    QLabel* LBLMAKEDATE = nullptr;
    QLabel* LBLWORKER = nullptr;
    QLabel* LBLRPM = nullptr;
    QLabel* LBLLOT_NO = nullptr;
    QLabel* LBLPASS_COM = nullptr;
    QLabel* LBLROLL_COUNT = nullptr;
    QLabel* LBLROLL_NO = nullptr;
    // OPTIPT(1..4): element 0 is index 1; one exclusive group.
    QVector<QAbstractButton*> OPTIPT;
    QWidget* SPINS = nullptr;
    QWidget* SPUP = nullptr;
};

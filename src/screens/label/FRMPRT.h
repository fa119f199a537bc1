#pragma once

#include <QDialog>

#include <functional>

struct CurrentRoll;
class LabelComponent;

// The label form: shown modally after a roll is saved. On its first show it hands the roll's nine
// label items (from the roll record) to the print component, waits three seconds while the program's
// other events run, and closes itself.
class FRMPRT : public QDialog
{
public:
    FRMPRT(const CurrentRoll& roll, LabelComponent& printer, QWidget* parent = nullptr);

    // The clock the wait reads, in milliseconds (default: monotonic).
    void setWaitClock(std::function<qint64()> nowMs) { m_clock = std::move(nowMs); }

    void sbPrintLabel();
    void sbWait(int seconds);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void activate();

    const CurrentRoll& m_roll;
    LabelComponent& m_printer;
    std::function<qint64()> m_clock;
    bool m_activated = false;
};

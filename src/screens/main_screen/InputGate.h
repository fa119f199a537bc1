#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>

// Every statement runs on the screen's thread, so touches made while the terminal waits for the
// database queue up and would land afterwards on whatever the screen shows by then. After a long
// wait the gate drops the touches and keys that were queued during it: it stays shut until the
// event loop has gone round twice, which delivers everything that piled up.
class InputGate : public QObject
{
public:
    // A wait shorter than this is a plain statement: a touch made meanwhile is meant for the same
    // screen, and a slow statement on a loaded PC must not eat the touch that follows it.
    static constexpr qint64 kLongWaitMs = 500;

    // Filters the whole application's input; statementWaiting is told of every wait.
    explicit InputGate(QObject* parent);

    void statementWaiting(bool waiting);
    bool isShut() const { return m_waiting || m_shut; }

    // What becomes of a mouse button event at a control. A release goes with its press: one whose
    // press was dropped is dropped too (no touch of half a pair), and one whose press went through
    // before the gate shut is turned into a release off the control, so nothing stays drawn sunk
    // and nothing is clicked.
    enum class MouseStep { Pass, PassPress, PassRelease, DropPress, DropRelease, CancelRelease };
    static MouseStep mouseStep(QEvent::Type type, bool shut, bool pressPassed, bool pressDropped);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void postRound(int round);

    QElapsedTimer m_clock;
    bool m_waiting = false;
    bool m_shut = false;
    qint64 m_waitStart = 0;
    // Which long wait the rounds in the queue belong to: a newer wait starts the count again.
    int m_generation = 0;
    // Buttons whose press reached a control, and whose press was dropped, until their release.
    Qt::MouseButtons m_pressedButtons;
    Qt::MouseButtons m_droppedButtons;
    bool m_cancelling = false;
};

/*
 * Touches and keys that queued up behind a long database statement are dropped. statementWaiting
 * marks the start and end of each wait; a wait of at least kLongWaitMs shuts the gate and posts
 * two low-priority rounds, one after the other, and the gate reopens when the second arrives. An
 * application-wide event filter drops user input while the gate is shut. It pairs mouse releases
 * with their presses through mouseStep and two button masks, so that no half a click reaches a
 * control.
 */
#include "screens/main_screen/InputGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {

// The type is registered once at load, so it cannot clash with any other event type in the
// application.
const QEvent::Type kRound = QEvent::Type(QEvent::registerEventType());

// One turn of the event loop after a long wait.
class RoundEvent : public QEvent
{
public:
    // Each event carries the wait generation it was posted for, and whether it is the first or the
    // second round.
    RoundEvent(int generationOfWait, int roundOfLoop)
        : QEvent(kRound), generation(generationOfWait), round(roundOfLoop)
    {
    }
    const int generation;
    const int round;
};

// These are the input types dropped while the gate is shut; mouse buttons are handled before this
// check, and mouse moves are never dropped.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

InputGate::InputGate(QObject* parent) : QObject(parent)
{
    m_clock.start();
    // Because the filter is installed on the application, the gate sees events for every object.
    QCoreApplication::instance()->installEventFilter(this);
}

void InputGate::statementWaiting(bool waiting)
{
    const qint64 now = m_clock.elapsed();
    m_waiting = waiting;
    if (waiting) {
        m_waitStart = now;
        return;
    }
    // For example, a wait from 1000 ms to 1600 ms (600 ≥ 500) shuts the gate, while one from 1000
    // ms to 1300 ms leaves it open, since m_waiting has just been cleared.
    if (now - m_waitStart >= kLongWaitMs) {
        m_shut = true;
        // Bumping the generation makes the rounds still queued from an earlier long wait be
        // ignored, so the count of two starts again.
        ++m_generation;
        postRound(1);
    }
}

void InputGate::postRound(int round)
{
    // Posted behind whatever input was posted during the wait; the platform's own queue is
    // delivered within the loop's turn between the two rounds.
    QCoreApplication::postEvent(this, new RoundEvent(m_generation, round), Qt::LowEventPriority);
}

bool InputGate::event(QEvent* event)
{
    if (event->type() != kRound) {
        return QObject::event(event);
    }
    const auto* round = static_cast<RoundEvent*>(event);
    // A round from an older generation is swallowed without effect; round 1 queues round 2, and
    // round 2 reopens the gate.
    if (round->generation == m_generation) {
        if (round->round == 1) {
            postRound(2);
        } else {
            m_shut = false;
        }
    }
    return true;
}

bool InputGate::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool mouseButton = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                             type == QEvent::MouseButtonDblClick;
    if (mouseButton) {
        // Pairs are matched where the control gets them; its window passes them on, and so does
        // the gate's own release.
        if (!watched->isWidgetType() || m_cancelling) {
            return QObject::eventFilter(watched, event);
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (mouseStep(type, isShut(), m_pressedButtons & mouse->button(),
                          m_droppedButtons & mouse->button())) {
        case MouseStep::Pass:
            break;
        case MouseStep::PassPress:
            m_pressedButtons |= mouse->button();
            m_droppedButtons &= ~mouse->button();
            break;
        case MouseStep::PassRelease:
            m_pressedButtons &= ~mouse->button();
            break;
        case MouseStep::DropPress:
            m_droppedButtons |= mouse->button();
            m_pressedButtons &= ~mouse->button();
            event->accept();
            return true;
        case MouseStep::DropRelease:
            m_droppedButtons &= ~mouse->button();
            event->accept();
            return true;
        case MouseStep::CancelRelease: {
            // A press let through before the wait: its control gets a release off itself, which
            // raises it without a click.
            m_pressedButtons &= ~mouse->button();
            // The local position (-1,-1) lies outside the control, so the release ends its pressed
            // state without counting as a click.
            QMouseEvent outside(QEvent::MouseButtonRelease, QPointF(-1, -1), mouse->scenePosition(),
                                mouse->globalPosition(), mouse->button(), mouse->buttons(),
                                mouse->modifiers(), mouse->pointingDevice());
            // While the synthetic release is being sent, the flag makes the filter pass it through
            // untouched.
            m_cancelling = true;
            QCoreApplication::sendEvent(watched, &outside);
            m_cancelling = false;
            event->accept();
            return true;
        }
        }
        return QObject::eventFilter(watched, event);
    }
    // Input other than mouse buttons is dropped outright while the gate is shut, with no pairing.
    if (isShut() && isUserInput(type)) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

InputGate::MouseStep InputGate::mouseStep(QEvent::Type type, bool shut, bool pressPassed, bool pressDropped)
{
    // Double clicks are treated as presses: for example, any press while shut gives DropPress.
    if (type != QEvent::MouseButtonRelease) {
        return shut ? MouseStep::DropPress : MouseStep::PassPress;
    }
    // A release whose press was dropped is dropped even if the gate has reopened since.
    if (pressDropped) {
        return MouseStep::DropRelease;
    }
    if (shut) {
        return pressPassed ? MouseStep::CancelRelease : MouseStep::DropRelease;
    }
    // A release the gate never saw pressed, made while it is open, simply passes.
    return pressPassed ? MouseStep::PassRelease : MouseStep::Pass;
}

#include "screens/main_screen/InputGate.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const QEvent::Type kRound = QEvent::Type(QEvent::registerEventType());

// One turn of the event loop after a long wait.
class RoundEvent : public QEvent
{
public:
    RoundEvent(int generationOfWait, int roundOfLoop)
        : QEvent(kRound), generation(generationOfWait), round(roundOfLoop)
    {
    }
    const int generation;
    const int round;
};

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
    if (now - m_waitStart >= kLongWaitMs) {
        m_shut = true;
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
    if (isShut() && isUserInput(event->type())) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

// Touches made while the screen's thread waits on the database, and how long the wait took. For
// widget tests only (the support library itself links no GUI module).
namespace TouchTiming {

// A touch as the window system delivers it: press and release queued for the screen's thread.
inline void postClick(QWidget* w)
{
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    const QPointingDevice* mouse = QPointingDevice::primaryPointingDevice();
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier, mouse));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier, mouse));
}

// Runs the action on this thread while another thread posts the touches, each after its delay (ms)
// from the one before; returns the action's milliseconds once every touch has been posted.
inline qint64 whileTouching(const std::function<void()>& action,
                            const std::vector<std::pair<int, QWidget*>>& touches = {})
{
    std::thread poster([touches] {
        for (const auto& [delayMs, widget] : touches) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            postClick(widget);
        }
    });
    QElapsedTimer timer;
    timer.start();
    action();
    const qint64 elapsed = timer.elapsed();
    poster.join();
    return elapsed;
}

// A wait that ended at its limit of limitS seconds: no more than a second past it.
inline bool withinLimit(qint64 elapsedMs, int limitS)
{
    return elapsedMs < limitS * 1000 + 1000;
}

} // namespace TouchTiming

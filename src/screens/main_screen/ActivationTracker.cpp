/*
 * Emits activated() when the main form becomes the operator's form again. That happens on its
 * first Show event, and when focus returns from another of the program's top-level forms. A focus
 * change to such a form marks it as left for and starts filtering its Hide events. The next focus
 * on the main window then emits, and so does that form hiding while no other real form is visible.
 * stop() silences the focus and hide paths, but not the first-show path.
 */
#include "screens/main_screen/ActivationTracker.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

ActivationTracker::ActivationTracker(QWidget* mainForm) : QObject(mainForm), m_main(mainForm)
{
    // Filtered only to catch the main form's first Show event.
    m_main->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActivationTracker::onFocusWindowChanged);
}

bool ActivationTracker::eventFilter(QObject* watched, QEvent* event)
{
    // The first showing is the first activation, also where no window manager hands out focus.
    if (watched == m_main && event->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        emit activated();
    }
    if (watched == m_otherForm && event->type() == QEvent::Hide) {
        otherFormHidden();
    }
    return QObject::eventFilter(watched, event);
}

void ActivationTracker::onFocusWindowChanged(QWindow* window)
{
    if (!window || m_stopped) {
        return;
    }
    if (window == m_main->windowHandle()) {
        // Focus landing here after only a message box, a popup or another application, with no
        // form in between, leaves the flag false and emits nothing.
        if (m_otherFormWasActive) {
            m_otherFormWasActive = false;
            emit activated();
        }
        return;
    }
    QWidget* other = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == window) {
            other = w;
            break;
        }
    }
    const bool transient = window->type() == Qt::Popup || window->type() == Qt::ToolTip;
    // Popups, tooltips, message boxes and windows that belong to no top-level widget do not count
    // as leaving the main form.
    if (!other || transient || qobject_cast<QMessageBox*>(other)) {
        return;
    }
    m_otherFormWasActive = true;
    // Only the latest other form is watched. The previous form's filter is removed, so its Hide no
    // longer reaches otherFormHidden.
    if (m_otherForm != other) {
        if (m_otherForm) {
            m_otherForm->removeEventFilter(this);
        }
        m_otherForm = other;
        other->installEventFilter(this);
    }
}

void ActivationTracker::otherFormHidden()
{
    if (!m_otherFormWasActive || m_stopped || m_main->isHidden()) {
        return;
    }
    // Without a window manager nothing hands the focus back: when the last of the other forms
    // goes, the main screen is the active window again.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Another real form still visible means the operator has not come back yet. The check
        // skips the form that just hid, since it may still report visible.
        if (w != m_main && w != m_otherForm && w->isVisible() && !qobject_cast<QMessageBox*>(w) &&
            w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) {
            return;
        }
    }
    m_otherFormWasActive = false;
    m_main->activateWindow();
    emit activated();
}

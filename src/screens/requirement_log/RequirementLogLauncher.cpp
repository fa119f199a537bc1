/*
 * Keeps at most one requirement log window through a QPointer. The pointer turns null when
 * WA_DeleteOnClose deletes the window on close, so open() either builds a fresh window or brings
 * the live one forward. An event filter on the main screen closes the log when the main screen
 * closes.
 */
#include "RequirementLogLauncher.h"

#include "FJFQ0107.h"

#include <QEvent>

RequirementLogLauncher::RequirementLogLauncher(RequirementLog::Opener open, QWidget* mainScreen)
    : QObject(mainScreen), m_open(std::move(open)), m_mainScreen(mainScreen)
{
    if (mainScreen) {
        mainScreen->installEventFilter(this);
    }
}

RequirementLogLauncher::~RequirementLogLauncher()
{
    // A closed log is already deleted and its pointer null, so this deletes only a window still
    // open.
    delete m_window.data();
}

FJFQ0107* RequirementLogLauncher::window() const
{
    return m_window;
}

void RequirementLogLauncher::open()
{
    if (!m_window) {
        m_window = new FJFQ0107(m_open);
        // Closing unloads it: the next opening starts from the default state.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool RequirementLogLauncher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainScreen && event->type() == QEvent::Close && m_window) {
        m_window->close();
    }
    return QObject::eventFilter(watched, event);
}

#include "screens/scan/WedgeFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

WedgeFilter::WedgeFilter(QWidget* screen, WedgeBurst::Rules rules, EndKey endKey, QObject* parent)
    : QObject(parent), m_screen(screen), m_burst(rules), m_endKey(endKey)
{
    m_clock.start();
    // Kept keys wait a little longer than a scanner ever pauses before they count as typing.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(std::max(3 * rules.gapMs, 60));
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        if (m_burst.timedOut()) {
            release();
        }
    });
    qApp->installEventFilter(this);
}

WedgeFilter::~WedgeFilter()
{
    qApp->removeEventFilter(this);
}

bool WedgeFilter::concerns(QObject* watched) const
{
    if (!m_screen || !watched->isWidgetType()) {
        return false;
    }
    // The main screen and the windows opened over it; another top-level window (the requirement
    // log) keeps its keyboard.
    for (QWidget* w = static_cast<QWidget*>(watched)->window(); w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == m_screen) {
            return true;
        }
    }
    return false;
}

bool WedgeFilter::isEndKey(const QKeyEvent* key) const
{
    if (m_endKey == EndKey::Tab) {
        return key->key() == Qt::Key_Tab;
    }
    // A scanner set to end with a line feed sends no Return key, only its text.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == QStringLiteral("\n");
}

WedgeBurst::Step WedgeFilter::stepOf(const QKeyEvent* key)
{
    if (key->type() == QEvent::KeyRelease) {
        return isEndKey(key) ? m_burst.endKeyReleased() : m_burst.neutral();
    }
    if (key->isAutoRepeat() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return m_burst.other();
    }
    // Events from the window system carry their time; those without take the time they arrive.
    const qint64 ms = key->timestamp() != 0 ? qint64(key->timestamp()) : m_clock.elapsed();
    if (isEndKey(key)) {
        return m_burst.endKey(ms);
    }
    if (key->key() == Qt::Key_Shift) {
        return m_burst.neutral();
    }
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).unicode() >= 0x20 && text.at(0).unicode() <= 0x7e) {
        return m_burst.character(text.at(0), ms);
    }
    return m_burst.other();
}

bool WedgeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (m_releasing || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
        !concerns(watched)) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (stepOf(key)) {
    case WedgeBurst::Step::Hold:
        keep(watched, key);
        return true;
    case WedgeBurst::Step::Pass:
        return false;
    case WedgeBurst::Step::ReleaseHold:
        release();
        keep(watched, key);
        return true;
    case WedgeBurst::Step::ReleasePass:
        release();
        return false;
    case WedgeBurst::Step::Scan: {
        m_kept.clear();
        m_quiet.stop();
        // Handled after this key: a message the scan leads to must not open inside a key event.
        const QString read = m_burst.read();
        QMetaObject::invokeMethod(
            this, [this, read] { emit scanned(read); }, Qt::QueuedConnection);
        return true;
    }
    case WedgeBurst::Step::Drop:
        return true;
    }
    return false;
}

void WedgeFilter::keep(QObject* receiver, const QKeyEvent* key)
{
    m_kept.push_back({receiver, std::unique_ptr<QKeyEvent>(key->clone())});
    m_quiet.start();
}

void WedgeFilter::release()
{
    m_quiet.stop();
    std::vector<Kept> kept;
    kept.swap(m_kept);
    m_releasing = true;
    for (const Kept& k : kept) {
        if (k.receiver) {
            QCoreApplication::sendEvent(k.receiver, k.event.get());
        }
    }
    m_releasing = false;
}

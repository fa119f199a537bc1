/*
 * A line edit that can carry a lookup tool button drawn over its right end, and that turns focus
 * changes into signals. F9 and the button both emit lookupRequested. Focus arriving by mouse, Tab,
 * Shift+Tab or a shortcut emits enteredByUser. Any focus loss except to another window or a popup
 * emits left.
 */
#include "TextField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>

TextField::TextField(QWidget* parent, const QString& objectName, bool withLookup) : QLineEdit(parent)
{
    setObjectName(objectName);
    if (!withLookup) {
        return;
    }
    m_lookup = new QToolButton(this);
    m_lookup->setObjectName(objectName + QStringLiteral("_lookup"));
    m_lookup->setText(QStringLiteral("…"));
    m_lookup->setFocusPolicy(Qt::NoFocus);
    m_lookup->setCursor(Qt::ArrowCursor);
    connect(m_lookup, &QToolButton::clicked, this, &TextField::lookupRequested);
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    // Only a bare F9 on a field with a button counts. With modifiers, or without a button, the key
    // goes on to QLineEdit.
    if (m_lookup && event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit lookupRequested();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason r = event->reason();
    if (r == Qt::MouseFocusReason || r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
        r == Qt::ShortcutFocusReason) {
        emit enteredByUser();
    }
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason r = event->reason();
    // A popup such as a context menu or completer takes the focus only for a moment, so it does
    // not count as leaving.
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
        emit left();
    }
}

void TextField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (m_lookup) {
        const int side = height();
        // The button is a square as tall as the field, and an equal right text margin keeps the
        // text from running under it. A 24-pixel-high field gets a 24 × 24 button at x = width -
        // 24.
        m_lookup->setGeometry(width() - side, 0, side, side);
        setTextMargins(0, 0, side, 0);
    }
}

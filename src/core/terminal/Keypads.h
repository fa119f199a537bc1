#pragma once

#include "core/state/KeypadTarget.h"

#include <QObject>
#include <QString>

// The on-screen keypads: where they type, which entry field is painted as their target (it
// changes only with a touch on a field, a department or a machine), and the exit code typed on
// them.
class Keypads : public QObject
{
    Q_OBJECT

public:
    explicit Keypads(QObject* parent = nullptr) : QObject(parent) {}

    KeypadTarget target() const { return m_target; }
    KeypadTarget highlighted() const { return m_highlighted; }
    QString exitCode() const { return m_exitCode; }

    // The keypads type into target from now on; the painted field stays.
    void aim(KeypadTarget target) { m_target = target; }
    // A touch on a field (None for a department or machine): aimed at and painted.
    void touch(KeypadTarget target);
    // The entry of target should take the keyboard focus.
    void wantFocus(KeypadTarget target) { emit focusWanted(target); }
    void setExitCode(const QString& code);

signals:
    void highlightChanged();
    void focusWanted(KeypadTarget target);
    void exitCodeChanged(const QString& code);

private:
    KeypadTarget m_target = KeypadTarget::None;
    KeypadTarget m_highlighted = KeypadTarget::None;
    QString m_exitCode;
};

/*
 * Aims and paints keypad targets and keeps the exit code, signalling it only when it really
 * changes.
 */
#include "core/terminal/Keypads.h"

void Keypads::touch(KeypadTarget target)
{
    m_target = target;
    m_highlighted = target;
    emit highlightChanged();
}

void Keypads::setExitCode(const QString& code)
{
    if (code == m_exitCode) {
        return;
    }
    m_exitCode = code;
    emit exitCodeChanged(code);
}

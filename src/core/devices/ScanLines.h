#pragma once

#include <QByteArray>
#include <QStringList>

// The lines of a serial scanner: one code a line, ended by CR, LF or CR LF, in chunks that do
// not follow the lines. A line is kept only up to a bound: a longer one comes out cut there,
// which no code is, so it is refused as too long rather than held without end.
class ScanLines
{
public:
    static constexpr int kMaxLine = 256;

    // The lines the chunk completes, in order; empty lines are skipped. Bytes are taken as
    // Latin-1, so anything but ASCII stays visible as a character no code has.
    QStringList take(const QByteArray& chunk);
    // A line cut off by a broken link cannot be completed by the next one.
    void clear() { m_pending.clear(); }

private:
    QByteArray m_pending;
};

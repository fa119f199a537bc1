#pragma once

#include <QString>
#include <utility>

// Tells a keyboard-wedge scanner's code from typing. A scanner types a whole code in a burst of
// keys a few milliseconds apart and ends it with its end key; a person types slower. Each key is
// kept until it is known which it was: kept keys of a burst that ends as a scan are dropped, any
// others are delivered as typed, in their order.
class WedgeBurst
{
public:
    struct Rules
    {
        // The longest pause between two keys of one scan.
        int gapMs = 30;
        // Shorter bursts are typing.
        int minLength = 3;
        QString prefix;
        QString suffix;
    };

    enum class Step {
        // Keep the key until the burst is known.
        Hold,
        // Deliver the key as it is.
        Pass,
        // Deliver the kept keys as typed, then keep this one: a new burst may start with it.
        ReleaseHold,
        // Deliver the kept keys as typed, then this one.
        ReleasePass,
        // The kept keys and this end key were a scan: drop them; read() holds the code.
        Scan,
        // Drop the key: the release of the end key of a scan.
        Drop
    };

    // Past this the burst is not kept further: it is read as too long.
    static constexpr int kMaxBurst = 256;

    explicit WedgeBurst(Rules rules) : m_rules(std::move(rules)) {}

    // A printable character typed at ms (a monotonic clock in milliseconds).
    Step character(QChar c, qint64 ms);
    // The scanner's end key pressed at ms.
    Step endKey(qint64 ms);
    // The end key let go.
    Step endKeyReleased();
    // A key that types nothing by itself (Shift) or the release of any other key.
    Step neutral() const;
    // Any other key pressed (an arrow, a key with Control or Alt, a repeated key).
    Step other();
    // No key came for a while: true when kept keys are to be delivered as typed.
    bool timedOut();

    bool holding() const { return m_holding; }
    // What the last scan sent (prefix and suffix included), without its end key.
    QString read() const { return m_read; }

private:
    void reset();

    Rules m_rules;
    bool m_holding = false;
    QString m_text;
    qint64 m_lastMs = 0;
    QString m_read;
    bool m_dropEndRelease = false;
};

/*
 * A state machine fed key by key. character starts or extends a burst while keys come within gapMs
 * of each other, and endKey decides whether the held burst was a scan. The caller holds, delivers
 * or drops keys as each Step says.
 */
#include "core/scan/WedgeBurst.h"

#include "core/scan/ScanCode.h"

void WedgeBurst::reset()
{
    m_holding = false;
    m_text.clear();
}

WedgeBurst::Step WedgeBurst::character(QChar c, qint64 ms)
{
    m_dropEndRelease = false;
    if (m_holding && ms - m_lastMs <= m_rules.gapMs) {
        if (m_text.size() <= kMaxBurst) {
            m_text += c;
        }
        m_lastMs = ms;
        return Step::Hold;
    }
    const bool kept = m_holding;
    m_holding = true;
    m_text = c;
    m_lastMs = ms;
    return kept ? Step::ReleaseHold : Step::Hold;
}

WedgeBurst::Step WedgeBurst::endKey(qint64 ms)
{
    if (!m_holding) {
        return Step::Pass;
    }
    const auto code = ScanCode::unframe(m_text, m_rules.prefix, m_rules.suffix);
    // With no framing, minLength 3 and a burst "AB", the burst is too short and is released as
    // typed.
    const bool scan = ms - m_lastMs <= m_rules.gapMs && code && code->size() >= m_rules.minLength;
    const QString text = m_text;
    reset();
    if (!scan) {
        return Step::ReleasePass;
    }
    m_read = text;
    m_dropEndRelease = true;
    return Step::Scan;
}

WedgeBurst::Step WedgeBurst::endKeyReleased()
{
    if (m_dropEndRelease) {
        m_dropEndRelease = false;
        return Step::Drop;
    }
    return neutral();
}

WedgeBurst::Step WedgeBurst::neutral() const
{
    return m_holding ? Step::Hold : Step::Pass;
}

WedgeBurst::Step WedgeBurst::other()
{
    m_dropEndRelease = false;
    if (!m_holding) {
        return Step::Pass;
    }
    reset();
    return Step::ReleasePass;
}

bool WedgeBurst::timedOut()
{
    if (!m_holding) {
        return false;
    }
    reset();
    return true;
}

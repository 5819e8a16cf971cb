/*
 * Applies the header's line rules with a fixed buffer and two flags: m_bNewLinePending decides the
 * bNewEntry value of the next flush, and m_bLastWasCR keeps a CR LF pair from flushing twice.
 */
#include "run/LineCutter.h"

TLineCutter::TLineCutter(TLineRules Rules)
    : m_Rules(Rules)
{
}

void TLineCutter::Reset()
{
    m_Len = 0;
    m_bNewLinePending = true;
    m_bLastWasCR = false;
}

void TLineCutter::Flush(const TFlushFn& OnFlush)
{
    const QString line = QString::fromUtf8(m_Buf, m_Len);
    const bool bNew = m_bNewLinePending;
    m_bNewLinePending = false;
    m_Len = 0;
    if (OnFlush)
        OnFlush(line, bNew);
}

void TLineCutter::Feed(const char* Data, qsizetype Size, const TFlushFn& OnFlush)
{
    for (qsizetype i = 0; i < Size; ++i) {
        const char c = Data[i];
        if (c == '\n') {
            // With the Linux rules, "abc" CR LF flushes "abc" once, at the CR; the LF then only
            // marks the next flush as a new entry.
            if (m_Rules.bLineFeedEndsLine && !m_bLastWasCR)
                Flush(OnFlush);
            m_bNewLinePending = true;
            m_bLastWasCR = false;
        } else if (c == '\r') {
            Flush(OnFlush);
            m_bLastWasCR = true;
        } else {
            m_Buf[m_Len++] = c;
            m_bLastWasCR = false;
            if (m_Len >= MaxLineBytes) {
                // A line cut at this length is a new entry, and the bytes after it start the next
                // one.
                m_bNewLinePending = true;
                Flush(OnFlush);
            }
        }
    }
}

void TLineCutter::Finish(const TFlushFn& OnFlush)
{
    // Nothing collected and no line feed since the last flush: a flush would
    // only blank the last entry.
    if (m_Len > 0 || m_bNewLinePending)
        Flush(OnFlush);
    Reset();
}

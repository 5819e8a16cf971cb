#pragma once
// Cuts the merged output of a child process into lines, byte by byte.
//
// The rules (kept identical on every platform unless bLineFeedEndsLine is set):
//   - carriage return (13) ends the line being collected ("flush");
//   - line feed (10) only marks that the next flushed line starts a new entry;
//   - any other byte is collected; a line that reaches MaxLineBytes is
//     flushed as a new entry of its own;
//   - a flushed line that was not preceded by a line feed replaces the last
//     entry, which is how a statistics line ended by a bare CR is rewritten
//     in place.
// With bLineFeedEndsLine (the default on Linux, where tools end their log
// lines with LF alone) a line feed that does not directly follow a carriage
// return first flushes the collected bytes, so "text LF" gives the entries
// that "text CR LF" gives.
#include <QByteArray>
#include <QString>

#include <functional>

inline constexpr int MaxLineBytes = 10240;

// The line-end rules of a run.
struct TLineRules {
#ifdef Q_OS_WIN
    bool bLineFeedEndsLine = false;
#else
    bool bLineFeedEndsLine = true;
#endif
};

class TLineCutter {
public:
    // Called once per flushed line: the text (decoded as UTF-8) and whether
    // it starts a new entry (true) or replaces the last one (false).
    using TFlushFn = std::function<void(const QString& Line, bool bNewEntry)>;

    explicit TLineCutter(TLineRules Rules = TLineRules());

    // Back to the state at the start of a run.
    void Reset();
    // Treats the bytes in order; calls OnFlush for every line they end.
    void Feed(const char* Data, qsizetype Size, const TFlushFn& OnFlush);
    void Feed(const QByteArray& Data, const TFlushFn& OnFlush) { Feed(Data.constData(), Data.size(), OnFlush); }
    // End of output: flushes what is collected. A run that ended right after a
    // bare CR (nothing collected, no line feed since) flushes nothing, so the
    // last line is not replaced by an empty one.
    void Finish(const TFlushFn& OnFlush);

    const TLineRules& Rules() const { return m_Rules; }
    void SetRules(TLineRules Rules) { m_Rules = Rules; }
    // Bytes collected for the line not yet flushed.
    qsizetype PendingBytes() const { return m_Len; }

private:
    void Flush(const TFlushFn& OnFlush);

    TLineRules m_Rules;
    char m_Buf[MaxLineBytes];
    qsizetype m_Len = 0;
    bool m_bNewLinePending = true;
    bool m_bLastWasCR = false;
};

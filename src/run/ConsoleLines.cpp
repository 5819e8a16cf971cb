/*
 * Keeps each collected line beside a small record of the progress fields and summary markers it
 * carries. Running marker counters and the index of the oldest line per field are updated on every
 * Append, ReplaceLast, RemoveAt and Clear, so queries never scan the list. Only the last line's
 * full reading is cached, and m_bLastInfo says whether it still belongs to the current last line.
 */
#include "run/ConsoleLines.h"

QString TConsoleLines::Text() const
{
    return m_Lines.join(QLatin1String("\r\n"));
}

TStatsLineInfo TConsoleLines::InfoAt(int Index) const
{
    // Only the last line's full reading is kept; any other index is parsed again from its text.
    if (m_bLastInfo && Index == Count() - 1)
        return m_LastInfo;
    return ParseStatsLine(m_Lines.at(Index));
}

TConsoleLines::TLineMarks TConsoleLines::MarksOf(const TStatsLineInfo& info)
{
    TLineMarks m;
    m.Found = info.Found;
    m.bMultipleFrames = info.bMultipleFrames;
    m.bGlobalHeaders = info.bGlobalHeaders;
    m.bMuxingOverhead = info.bMuxingOverhead;
    return m;
}

void TConsoleLines::Account(const TLineMarks& Info, int Sign)
{
    // Sign is +1 when a line enters and -1 when it leaves, so each counter equals the number of
    // lines carrying that marker.
    m_MultipleFrames += Info.bMultipleFrames ? Sign : 0;
    m_GlobalHeaders += Info.bGlobalHeaders ? Sign : 0;
    m_MuxingOverhead += Info.bMuxingOverhead ? Sign : 0;
}

int TConsoleLines::FindFirstFrom(TStatsField Field, int From) const
{
    for (int i = From; i < Count(); ++i)
        if (m_Info.at(i).Has(Field))
            return i;
    return -1;
}

int TConsoleLines::AddFlushed(const QString& Line, bool bNewEntry, bool* bReplaced)
{
    // An empty list always appends, so bNewEntry false on an empty list still gives index 0 with
    // *bReplaced false.
    const bool replace = !bNewEntry && !m_Lines.isEmpty();
    if (replace)
        ReplaceLast(Line);
    else
        Append(Line);
    if (bReplaced)
        *bReplaced = replace;
    return Count() - 1;
}

void TConsoleLines::Append(const QString& Line)
{
    m_LastInfo = ParseStatsLine(Line);
    m_bLastInfo = true;
    const TLineMarks info = MarksOf(m_LastInfo);
    const int index = Count();
    for (int f = 0; f < sfFieldCount; ++f)
        if (m_First[f] < 0 && info.Has(TStatsField(f)))
            m_First[f] = index;
    Account(info, +1);
    m_Lines.append(Line);
    m_Info.append(info);
}

void TConsoleLines::ReplaceLast(const QString& Line)
{
    if (m_Lines.isEmpty()) {
        Append(Line);
        return;
    }
    const int last = Count() - 1;
    m_LastInfo = ParseStatsLine(Line);
    m_bLastInfo = true;
    const TLineMarks info = MarksOf(m_LastInfo);
    Account(m_Info.at(last), -1);
    Account(info, +1);
    // A field whose oldest line is the last one is carried by no earlier line.
    for (int f = 0; f < sfFieldCount; ++f)
        if (m_First[f] < 0 || m_First[f] == last)
            m_First[f] = info.Has(TStatsField(f)) ? last : -1;
    m_Lines[last] = Line;
    m_Info[last] = info;
    if (m_NoiseChecked > last)
        m_NoiseChecked = last;
}

void TConsoleLines::RemoveAt(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // The cached reading belonged to the removed line; clearing the flag makes InfoAt parse the
    // new last line instead.
    if (Index == Count() - 1)
        m_bLastInfo = false;
    Account(m_Info.at(Index), -1);
    m_Lines.removeAt(Index);
    m_Info.removeAt(Index);
    for (int f = 0; f < sfFieldCount; ++f) {
        if (m_First[f] == Index)
            m_First[f] = FindFirstFrom(TStatsField(f), Index);
        else if (m_First[f] > Index)
            --m_First[f];
    }
    if (m_NoiseChecked > Index)
        --m_NoiseChecked;
}

void TConsoleLines::Clear()
{
    m_Lines.clear();
    m_Info.clear();
    m_First.fill(-1);
    m_MultipleFrames = m_GlobalHeaders = m_MuxingOverhead = 0;
    m_NoiseChecked = 0;
    m_bLastInfo = false;
}

/*
 * Reads chapters, and the format and stream sections, of media files from ffprobe's INI output or
 * from the in-process reading. GetChapters tries the in-process reading first. It falls back to
 * GetChapters_FFprobe only when the file neither opened nor timed out. Both paths end in
 * ApplyChapterList, which fills the record's fixed chapter array. TFFProbe runs ffprobe once per
 * enabled section and parses each output into its own part.
 */
#include "media/FFProbe.h"

#include "media/AnalysisRun.h"
#include "media/FFProbeIni.h"
#include "media/InProcessProbe.h"
#include "support/NumberText.h"

#include <QFileInfo>

namespace {

bool FilesExist(const QString& tool, const QString& file)
{
    return !tool.isEmpty() && !file.isEmpty() && QFileInfo(tool).isFile() && QFileInfo(file).isFile();
}

// The lines the tool printed, joined with line breaks, as printed.
QString RunProbe(const QString& tool, const QStringList& args, int timeoutMs)
{
    const TToolOutput out = RunAnalysisTool(tool, args, timeoutMs);
    return out.Lines.join(QStringLiteral("\r\n"));
}

QStringList ProbeArgs(const char* show, const QString& fileName)
{
    return {QStringLiteral("-hide_banner"), QLatin1String(show), QStringLiteral("-print_format"),
            QStringLiteral("ini"), QStringLiteral("-i"), QFileInfo(fileName).absoluteFilePath()};
}

// Converts seconds text to milliseconds, rounding half to even; for example, "1.5" gives 1500.
// Unreadable text becomes -1 s, that is -1000 ms. Values at or above the 32-bit maximum are
// clamped to it, and values at or below the minimum give -1.
qint32 SecondsTextToMs(const QString& text)
{
    const double s = TextToFloatDef(text, -1);
    const double ms = s * 1000.0;
    if (ms >= 2147483647.0)
        return 2147483647;
    if (ms <= -2147483648.0)
        return -1;
    return qint32(RoundHalfEven(ms));
}

}  // namespace

QString UnescapeIniText(const QString& Text)
{
    return UnescapeFFProbeText(Text);
}

QStringList FFProbeChapterArgs(const QString& FileName)
{
    return {QStringLiteral("-show_chapters"), QStringLiteral("-print_format"), QStringLiteral("ini"),
            QStringLiteral("-i"), QFileInfo(FileName).absoluteFilePath()};
}

QList<TProbeChapter> ChapterListFromIni(const TFFProbeIni& Ini)
{
    QList<TProbeChapter> list;
    // Sections are numbered from 0; the first missing number ends the list, and at most
    // MaxChapters are read.
    for (int i = 0; i < MaxChapters; ++i) {
        const QString section = QStringLiteral("chapters.chapter.") + QString::number(i);
        if (!Ini.SectionExists(section))
            break;
        TProbeChapter c;
        c.IDStr = Ini.Value(section, QStringLiteral("id"));
        c.StartTimeStr = Ini.Value(section, QStringLiteral("start_time"));
        c.EndTimeStr = Ini.Value(section, QStringLiteral("end_time"));
        const QString tags = section + QStringLiteral(".tags");
        // bHasTags records that a tags section exists even when it holds no title, which later
        // decides whether a default title is made.
        c.bHasTags = Ini.SectionExists(tags);
        if (c.bHasTags)
            c.Title = Ini.Value(tags, QStringLiteral("title"));
        list << c;
    }
    return list;
}

void ApplyChapterList(const QList<TProbeChapter>& Chapters, TVideoFileInfo& Info)
{
    // The count describes this reading only (a record read twice must not
    // count its chapters twice).
    Info.ChapterCount = 0;
    for (int i = 0; i < MaxChapters; ++i) {
        TMediaChapter& c = Info.Chapters[i];
        c.Title.clear();
        // Filling stops at the first slot past the list, and that slot is marked absent.
        if (i >= Chapters.size()) {
            c.Exists = false;
            return;
        }
        const TProbeChapter& from = Chapters[i];
        c.IDStr = from.IDStr;
        c.StartTimeStr = from.StartTimeStr;
        c.StartTimeMs = SecondsTextToMs(c.StartTimeStr);
        c.EndTimeStr = from.EndTimeStr;
        c.EndTimeMs = SecondsTextToMs(c.EndTimeStr);
        // A chapter with an unreadable or negative time ends the list there, so ChapterCount
        // covers only the chapters before it.
        if (c.StartTimeMs < 0 || c.EndTimeMs < 0) {
            c.Exists = false;
            return;
        }
        c.DurationMs = c.EndTimeMs - c.StartTimeMs;
        c.Exists = true;
        ++Info.ChapterCount;
        if (from.bHasTags) {
            c.Title = from.Title;
            // A tags section without a title gets "Chapter N", where N is the chapter's position
            // among the kept ones; the third chapter, for example, gets "Chapter 3".
            if (c.Title.isEmpty())
                c.Title = QStringLiteral("Chapter ") + QString::number(Info.ChapterCount);
        }
    }
}

void ParseChaptersIni(const QString& Output, TVideoFileInfo& Info)
{
    ApplyChapterList(ChapterListFromIni(TFFProbeIni(Output)), Info);
}

void GetChapters_FFprobe(const QString& FileName, const QString& FFProbeExe, TVideoFileInfo& Info, int TimeoutMs)
{
    if (!FilesExist(FFProbeExe, FileName))
        return;
    const TToolOutput out = RunAnalysisTool(FFProbeExe, FFProbeChapterArgs(FileName), TimeoutMs);
    ParseChaptersIni(out.Lines.join(QStringLiteral("\r\n")), Info);
}

void GetChapters(const QString& FileName, const QString& FFProbeExe, TVideoFileInfo& Info, int TimeoutMs)
{
    if (!FilesExist(FFProbeExe, FileName))
        return;
    if (InProcessProbeAvailable()) {
        const TProbeReading r = ProbeMediaFile(FileName, TimeoutMs);
        // Only an opened reading supplies chapters; a timed-out one leaves Info as it was and also
        // skips ffprobe, which would take as long again.
        if (r.bOpened)
            ApplyChapterList(r.Chapters, Info);
        if (r.bOpened || r.bTimedOut)
            return;
    }
    GetChapters_FFprobe(FileName, FFProbeExe, Info, TimeoutMs);
}

// ---- TFFProbe -----------------------------------------------------------------

void TFFProbe::ClearAll()
{
    Format.ClearAll();
    Streams.ClearAll();
    Chapters.ClearAll();
    FileName.clear();
}

bool TFFProbe::ReadFile(const QString& FFProbeExe, const QString& FileName_)
{
    // Clears first, so a call that fails the file check leaves none of the previous file's data.
    ClearAll();
    FileName = FileName_;
    if (!FilesExist(FFProbeExe, FileName_))
        return false;
    // Each enabled section is a separate ffprobe run with its own TimeoutMs.
    if (ReadFormatInfo)
        Format.ParseIniString(RunProbe(FFProbeExe, ProbeArgs("-show_format", FileName_), TimeoutMs));
    if (ReadStreamsInfo)
        Streams.ParseIniString(RunProbe(FFProbeExe, ProbeArgs("-show_streams", FileName_), TimeoutMs));
    if (ReadChapters)
        Chapters.ParseIniString(RunProbe(FFProbeExe, ProbeArgs("-show_chapters", FileName_), TimeoutMs));
    return true;
}

QString TFFProbe::AsText(const QString& Sep) const
{
    QString out = Format.AsText(Sep) + QStringLiteral("\r\n") + Streams.AsText(Sep);
    if (!Chapters.Items.isEmpty())
        out += QStringLiteral("\r\n") + Chapters.AsText(Sep);
    return out;
}

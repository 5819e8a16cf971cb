/*
 * Fills one file's TAnalysisSources from its three readings and builds the analysis record from
 * it. Each Read function marks its part as tried before reading, so a failed reading is remembered
 * rather than repeated. ReadFFmpegSource uses the in-process reading when that reading opened the
 * file or ran out of time, and runs `ffmpeg -i` only otherwise. FFmpegInfoFromSources then parses
 * the stored lines, merges the MediaInfo values and derives the rest without running anything.
 */
#include "media/AnalysisSources.h"

#include "media/AnalysisRun.h"
#include "media/FFmpegInfo.h"
#include "media/InProcessProbe.h"

#include <QDateTime>
#include <QFileInfo>

TFileStamp TFileStamp::Of(const QString& Path)
{
    // An empty path, or anything that is not a regular file, keeps Size -1 and MTimeMs 0, so
    // Exists is false.
    TFileStamp s;
    s.Path = Path;
    const QFileInfo fi(Path);
    if (!Path.isEmpty() && fi.isFile()) {
        s.Size = fi.size();
        s.MTimeMs = fi.lastModified().toMSecsSinceEpoch();
    }
    return s;
}

void ReadMediaInfoSource(TAnalysisSources& Sources, const QString& MediaInfoDll, TMediaInfoReport Report)
{
    Sources.bMediaInfoTried = true;
    Sources.MediaInfoDll = MediaInfoDll;
    ReadMediaInfoValues(Sources.Stamp.Path, MediaInfoDll, Sources.MediaInfo, Report);
}

void ReadProbeSource(TAnalysisSources& Sources, int TimeoutMs)
{
    Sources.bProbeTried = true;
    Sources.Probe = ProbeMediaFile(Sources.Stamp.Path, TimeoutMs);
    Sources.Probe.Lines = ParsedSummaryLines(Sources.Probe.Lines);
}

void ReadFFmpegSource(TAnalysisSources& Sources, const QString& FFmpegExe, int TimeoutMs, TSummaryRoute Route)
{
    Sources.bFFmpegTried = true;
    // Resets the outcome and the lines first, so a reading for another ffmpeg path keeps nothing
    // of the previous one.
    Sources.bFFmpegRan = false;
    Sources.bFFmpegProcess = false;
    Sources.FFmpegExe = FFmpegExe;
    Sources.FFmpegLines.clear();
    const QString& file = Sources.Stamp.Path;
    if (file.isEmpty() || !QFileInfo(file).isFile() || FFmpegExe.isEmpty() || !QFileInfo(FFmpegExe).isFile())
        return;
    if (Route == TSummaryRoute::InProcessFirst && InProcessProbeAvailable()) {
        if (!Sources.bProbeTried)
            ReadProbeSource(Sources, TimeoutMs);
        // The probe's lines were already reduced by ReadProbeSource, so they are taken as they
        // are.
        if (Sources.Probe.bOpened || Sources.Probe.bTimedOut) {
            Sources.bFFmpegRan = true;
            Sources.FFmpegLines = Sources.Probe.Lines;
            return;
        }
    }
    // The absolute path keeps a name such as "-x.mkv" or "concat:..." from
    // being read as an option or a protocol.
    const TToolOutput out =
        RunAnalysisTool(FFmpegExe, {QStringLiteral("-i"), QFileInfo(file).absoluteFilePath()}, TimeoutMs);
    Sources.bFFmpegRan = true;
    Sources.bFFmpegProcess = true;
    Sources.FFmpegLines = ParsedSummaryLines(out.Lines);
}

void FFmpegInfoFromSources(const TAnalysisSources& Sources, const QString& FileName, TVideoFileInfo& Info)
{
    Info = TVideoFileInfo();
    Info.FileName = FileName;
    // A missing file gives size 0 rather than the stamp's -1.
    Info.FileSize = Sources.Stamp.Exists() ? Sources.Stamp.Size : 0;
    if (!Sources.bFFmpegRan)
        return;
    ParseFFmpegSummary(Sources.FFmpegLines, Info);
    ApplyMediaInfoValues(Sources.MediaInfo, Info);
    DeriveFileInfoValues(Info);
    // Set again after the parsing steps, so the record carries FileName as given.
    Info.FileName = FileName;
}

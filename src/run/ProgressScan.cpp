/*
 * Parses FFmpeg's output lines into TStatsLineInfo records and builds progress snapshots and their
 * display texts from them. ParseStatsLine always reads frame and fps, and reads the other fields
 * only from a line holding both "time=" and "size=". ProgressSnapshot takes each field from the
 * line TConsoleLines reports for it. ScanProgressLines walks a list from last to first, so earlier
 * lines overwrite later ones and the same oldest-line values win. Both give a frozen, default
 * snapshot when a multiple-frames warning is present; otherwise both end in
 * FinishProgressSnapshot, which derives the percentage and the texts.
 */
#include "run/ProgressScan.h"

#include "lang/AppStrings.h"
#include "media/FFmpegInfo.h"
#include "run/ConsoleLines.h"
#include "support/NumberText.h"
#include "support/TimeText.h"

#include <algorithm>
#include <limits>

namespace {

const QString kMultipleFrames = QStringLiteral("Multiple frames in a packet from stream");
const QString kFrame = QStringLiteral("frame=");
const QString kFps = QStringLiteral("fps=");
const QString kSize = QStringLiteral("size=");
const QString kTime = QStringLiteral("time=");
const QString kSpeed = QStringLiteral("speed=");
const QString kBitrate = QStringLiteral("bitrate=");
const QString kKbits = QStringLiteral("kbits/s");
const QString kGlobalHeaders = QStringLiteral("global headers:");
const QString kMuxingOverhead = QStringLiteral("muxing overhead:");

void SetFound(TStatsLineInfo& info, TStatsField f)
{
    // One bit per field: sfTime (5) sets bit value 32.
    info.Found = quint8(info.Found | (1u << f));
}

// The kB figure of a size field as a size text; the raw text when it is not
// a whole number of kilobytes. Newer FFmpeg writes "KiB" for the same unit.
QString SizeFieldText(const QString& raw)
{
    QString s = raw;
    qsizetype k = s.indexOf(QLatin1String("kB"));
    if (k >= 0) {
        s.remove(k, 2);
    } else if ((k = s.indexOf(QLatin1String("KiB"))) >= 0) {
        s.remove(k, 3);
    }
    // "1600kB" becomes 1600 and then SizeToText(1638400); a figure such as "N/A" or "12.5" is not
    // whole and is returned unchanged.
    if (!IsIntText(s))
        return raw;
    return SizeToText(TextToInt64(s) * 1024);
}

void CopyField(TProgressSnapshot& snap, const TStatsLineInfo& info, TStatsField f)
{
    switch (f) {
    case sfFrame:
        snap.FrameNumber = info.FrameNumber;
        break;
    case sfFps:
        snap.bFpsFound = true;
        snap.FpsText = info.FpsText;
        break;
    case sfSpeed:
        snap.bSpeedFound = true;
        snap.SpeedText = info.SpeedText;
        break;
    case sfBitrate:
        snap.bBitrateFound = true;
        snap.BitrateText = info.BitrateText;
        break;
    case sfSize:
        snap.bSizeFound = true;
        snap.SizeText = info.SizeText;
        break;
    case sfTime:
        snap.bTimeFound = true;
        snap.TimeText = info.TimeText;
        snap.ElapsedSec = info.ElapsedSec;
        break;
    case sfFieldCount:
        break;
    }
}

int ClampToInt(qint64 v)
{
    // Clamped so that a duration beyond int's range does not wrap when narrowed.
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

TStatsLineInfo ParseStatsLine(const QString& Line)
{
    TStatsLineInfo info;
    info.bMultipleFrames = Line.startsWith(kMultipleFrames, Qt::CaseInsensitive);
    info.bGlobalHeaders = Line.contains(kGlobalHeaders);
    info.bMuxingOverhead = Line.contains(kMuxingOverhead);

    // Tested on the whole line, before the "frame=" prefix is cut from L.
    const bool hasTimeSize = Line.contains(kTime) && Line.contains(kSize);
    QString L = Line;
    // "frame=  120 fps= 30 q=28.0 ..." gives FrameNumber 120 and FpsText "30". An fps value with
    // no blank after it is not taken.
    if (L.startsWith(kFrame, Qt::CaseInsensitive)) {
        L.remove(0, kFrame.size());
        const qsizetype p = L.indexOf(kFps);
        if (p >= 0) {
            const QString rest = L.mid(p + kFps.size()).trimmed();
            const QString frameText = L.left(p).trimmed();
            if (IsIntText(frameText)) {
                info.FrameNumber = TextToInt64(frameText);
                SetFound(info, sfFrame);
            }
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            if (blank >= 0) {
                info.FpsText = rest.left(blank);
                SetFound(info, sfFps);
            }
        }
    }
    if (!hasTimeSize)
        return info;

    const qsizetype sp = L.indexOf(kSpeed);
    if (sp >= 0) {
        // Speed is the last field of the line, so everything after "speed=" is taken.
        info.SpeedText = L.mid(sp + kSpeed.size()).trimmed();
        SetFound(info, sfSpeed);
    }
    const qsizetype bp = L.indexOf(kBitrate);
    if (bp >= 0) {
        QString b = L.mid(bp + kBitrate.size()).trimmed();
        // "bitrate=1638.4kbits/s speed=2x" gives "1638.4 kbits/s"; without the unit, the rest of
        // the line is kept as it is.
        const qsizetype k = b.indexOf(kKbits);
        if (k >= 0)
            b = b.left(k) + QLatin1String(" kbits/s");
        info.BitrateText = b;
        SetFound(info, sfBitrate);
    }
    const qsizetype t = L.indexOf(kTime);
    if (t < 0)
        return info;
    // Size is searched only before "time=", so its text runs up to the time field: "size=
    // 1600kB time=" gives "1600kB".
    const QString head = L.left(t);
    const qsizetype s = head.indexOf(kSize);
    if (s >= 0) {
        info.SizeText = SizeFieldText(head.mid(s + kSize.size()).trimmed());
        SetFound(info, sfSize);
    }
    QString T = L.mid(t + kTime.size()).trimmed();
    const qsizetype blank = T.indexOf(QLatin1Char(' '));
    // The time needs a blank after it: "00:00:05.52 bitrate=..." gives "00:00:05.52", which rounds
    // to 6 seconds.
    if (blank >= 0) {
        T.truncate(blank);
        info.TimeText = T;
        info.ElapsedSec = RoundHalfEven(DurationTextToSeconds(T));
        SetFound(info, sfTime);
    }
    return info;
}

int ProgressPercent(qint64 ElapsedSec, qint64 DurationSec)
{
    if (DurationSec <= 0 || ElapsedSec <= 0)
        return 0;
    if (ElapsedSec >= DurationSec)
        return 100;
    // Whole-number arithmetic: elapsed * 100 / duration, ties to even.
    const qint64 num = ElapsedSec * 100;
    qint64 q = num / DurationSec;
    const qint64 r = num % DurationSec;
    // Ties go to even: 1 of 200 seconds is exactly 0.5 and gives 0, while 3 of 200 is 1.5 and
    // gives 2.
    if (2 * r > DurationSec || (2 * r == DurationSec && (q & 1)))
        ++q;
    return int(std::clamp<qint64>(q, 0, 100));
}

void FinishProgressSnapshot(TProgressSnapshot& Snap, const TProgressRunInfo& Run,
                            const TProgressModuleStrings& Texts)
{
    // A frozen snapshot keeps its defaults, so none of the texts are filled in.
    if (Snap.bFrozen)
        return;
    Snap.Percent = ProgressPercent(Snap.ElapsedSec, Run.DurationSec);

    const QString fileNo = QString::number(Run.CurrentFileNo) + QLatin1String(" / ") + QString::number(Run.CheckedCount);
    QString status = Texts.ConvertingFile + QLatin1Char(' ') + fileNo;
    // An audio-only run shows only the file numbers, with no pass, speed, frame or percentage
    // parts.
    if (!Run.bAudioOnlyRun) {
        if (Run.bTwoPassRun)
            status += QLatin1String(" (") + Texts.Conversion_Pass + QLatin1Char(' ') + QString::number(Run.PassNo) + QLatin1Char(')');
        status += StatusSeparator + Texts.Conversion_Speed + QLatin1Char(' ') + Snap.FpsText + QLatin1Char(' ')
                + Texts.Conversion_FramesPerSecond
                + StatusSeparator + Texts.Conversion_Frame + QLatin1Char(' ') + QString::number(Snap.FrameNumber)
                + QLatin1String(" / ~") + QString::number(Run.FrameCount)
                + StatusSeparator + Texts.Conversion_Complete + QLatin1Char(' ') + QString::number(Snap.Percent)
                + QLatin1String(" %");
    }
    Snap.StatusText = status;

    if (Snap.bTimeFound)
        Snap.TimeLabel = Snap.TimeText + QLatin1String(" / ") + SecondsToClockText(ClampToInt(Run.DurationSec));
    Snap.AppTitleText = fileNo + StatusSeparator + QString::number(Snap.Percent) + QLatin1String("% ") + Run.AppTitle;
    Snap.CaptionText = Texts.lblProgress + QLatin1Char(' ') + QString::number(Snap.Percent) + QLatin1String("% (") + fileNo
                     + QLatin1Char(')');
}

TProgressSnapshot ProgressSnapshot(const TConsoleLines& Lines, const TProgressRunInfo& Run,
                                   const TProgressModuleStrings& Texts)
{
    TProgressSnapshot snap;
    if (Lines.HasMultipleFramesWarning()) {
        snap.bFrozen = true;
        return snap;
    }
    // Usually one statistics line carries every field: parse each line once.
    int parsedIndex = -1;
    TStatsLineInfo parsed;
    // FirstWith gives the line for each field. Only the most recently parsed record is kept, so
    // fields that share a line with the previous field reuse it without a second parse.
    for (int f = 0; f < sfFieldCount; ++f) {
        const int i = Lines.FirstWith(TStatsField(f));
        if (i < 0)
            continue;
        if (i != parsedIndex) {
            parsed = Lines.InfoAt(i);
            parsedIndex = i;
        }
        CopyField(snap, parsed, TStatsField(f));
    }
    snap.bFinalSummary = Lines.HasFinalSummary();
    FinishProgressSnapshot(snap, Run, Texts);
    return snap;
}

TProgressSnapshot ScanProgressLines(const QStringList& Lines, const TProgressRunInfo& Run,
                                    const TProgressModuleStrings& Texts)
{
    TProgressSnapshot snap;
    for (qsizetype i = Lines.size() - 1; i >= 0; --i) {
        const TStatsLineInfo info = ParseStatsLine(Lines.at(i));
        if (info.bMultipleFrames) {
            TProgressSnapshot frozen;
            frozen.bFrozen = true;
            return frozen;
        }
        for (int f = 0; f < sfFieldCount; ++f)
            if (info.Has(TStatsField(f)))
                CopyField(snap, info, TStatsField(f));
    }
    // The closing summary can span several lines, so both markers are looked for in the joined
    // text.
    const QString joined = Lines.join(QLatin1String("\r\n"));
    snap.bFinalSummary = joined.contains(kGlobalHeaders) && joined.contains(kMuxingOverhead);
    FinishProgressSnapshot(snap, Run, Texts);
    return snap;
}

/*
 * Turns the values of a file-list row into the text drawn in its cells, and fills a row's analysis
 * columns from a file's analysis. FillRowFromFileInfo first reduces the full record with
 * ListAnalysisOf and then hands it to FillRowFromAnalysis. That function copies duration, the
 * first video stream and the first audio stream, and composes their "codec, bitrate,
 * resolution/channels" summaries. ColumnDrawnText reads those fields back per column. It leaves a
 * cell empty where a count, size or real is not above zero, so absent values show as blanks rather
 * than "0".
 */
#include "filelist/FileListText.h"

#include "filelist/FileListColumns.h"
#include "filelist/ListAnalysis.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "media/VideoFileInfo.h"
#include "media/VideoTraits.h"
#include "support/NumberText.h"
#include "support/TimeText.h"

#include <QStringList>

#include <limits>

using namespace FileList;

namespace {

// Saturates instead of wrapping. For example, 3,000,000,000 gives 2,147,483,647, so a huge
// duration still reaches MsToClockText as a valid int.
int ClampToInt(qint64 v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Zero and negative values give an empty cell, not "0".
QString PositiveGrouped(qint64 v)
{
    return v > 0 ? GroupThousands(v) : QString();
}

QString PositiveSize(qint64 v, const TAppStrings& lang)
{
    return v > 0 ? SizeToText(v, lang.Main.Bytes) : QString();
}

// Removes at most one ", " from each end. A summary built from an empty codec name, ", 800
// kbit/s", becomes "800 kbit/s".
QString StripCommaEnds(QString text)
{
    const QLatin1String sep(", ");
    if (text.startsWith(sep))
        text.remove(0, sep.size());
    if (text.endsWith(sep))
        text.chop(sep.size());
    return text;
}

}  // namespace

QString ColumnDrawnText(const TFileListRow& r, int col, const TAppStrings& lang)
{
    // The row number is always drawn, even when 0. colActive and colIcon give no text. Columns not
    // listed fall back to RowValue's variant turned into a string.
    switch (col) {
    case colNo: return GroupThousands(r.No);
    case colActive:
    case colIcon: return {};
    case colSize: return PositiveSize(r.Size, lang);
    case colVideoStreamSize: return PositiveSize(r.VideoStreamSize, lang);
    case colAudioStreamSize: return PositiveSize(r.AudioStreamSize, lang);
    case colDuration:
        // The real duration is rounded half-to-even to whole ms and clamped to int before
        // formatting.
        return r.Duration > 0 ? MsToClockText(ClampToInt(RoundHalfEven(r.Duration)), true) : QString();
    // Chapter start and end use >= 0, so a chapter starting at 0 ms is drawn; only negative values
    // give an empty cell.
    case colChapterStart: return r.ChapterStart >= 0 ? MsToClockText(r.ChapterStart, true) : QString();
    case colChapterEnd: return r.ChapterEnd >= 0 ? MsToClockText(r.ChapterEnd, true) : QString();
    case colVideoBitrate: return PositiveGrouped(r.VideoBitrate);
    case colAudioBitrate: return PositiveGrouped(r.AudioBitrate);
    case colVideoWidth: return PositiveGrouped(r.VideoWidth);
    case colVideoHeight: return PositiveGrouped(r.VideoHeight);
    case colAudioChannels: return PositiveGrouped(r.AudioChannels);
    case colAudioSampling: return PositiveGrouped(r.AudioSampling);
    case colChapterNo: return PositiveGrouped(r.ChapterNo);
    case colChapterCount: return PositiveGrouped(r.ChapterCount);
    case colVideoFPS: return r.VideoFPS > 0 ? FixedDecimals(r.VideoFPS, 2) : QString();
    case colVideoBpp: return r.VideoBpp > 0 ? FixedDecimals(r.VideoBpp, 3) : QString();
    // Any Menu value of 1 or more shows the localized "Yes"; 0 and below leave the cell empty.
    case colMenu: return r.Menu >= 1 ? lang.Main.Yes : QString();
    // FileType and StatusInt are plain numbers, without thousands grouping.
    case colFileType: return QString::number(r.FileType);
    case colStatusInt: return QString::number(r.StatusInt);
    default: return RowValue(r, col).toString();
    }
}

QString ShortAudioCodecName(const QString& codec, const QString& profile)
{
    QString name = codec;
    const QLatin1String wma("(Windows Media Audio)");
    // Only the first occurrence is removed. The trim that follows drops the space left behind.
    const int pos = name.indexOf(wma);
    if (pos >= 0)
        name.remove(pos, wma.size());
    name = name.trimmed();
    // Codec "MPEG Audio - Version 1" with profile "Layer 3" gives "MP3". Any other profile keeps
    // the trimmed codec name.
    if (name.contains(QLatin1String("MPEG Audio - Version 1")) && profile == QLatin1String("Layer 3"))
        return QStringLiteral("MP3");
    if (name.contains(QLatin1String("(MP3)")))
        return QStringLiteral("MP3");
    return name;
}

qint64 ChapterSizeEstimate(double chapterMs, double fileDurationMs, qint64 fileSize)
{
    // A chapter as long as the file or longer gives 0, as does any zero or negative input. This
    // keeps the share below 100% and avoids dividing by a zero duration.
    if (fileDurationMs <= 0 || chapterMs <= 0 || chapterMs >= fileDurationMs || fileSize <= 0)
        return 0;
    return RoundHalfEven(PercentOf(PercentageOf(chapterMs, fileDurationMs), static_cast<double>(fileSize)));
}

void FillRowFromFileInfo(TFileListRow& row, const TVideoFileInfo& info, const TAppStrings& lang)
{
    FillRowFromAnalysis(row, ListAnalysisOf(info), lang);
}

void FillRowFromAnalysis(TFileListRow& row, const TListAnalysis& info, const TAppStrings& lang)
{
    // Duration is always copied. Stream fields are written only when the record has such a stream,
    // so a row for a file without video keeps whatever video values it already held.
    row.Duration = info.Duration;

    if (info.NumberOfVideoStreams != 0) {
        const TVideoStreamInfo& v = info.Video;
        row.VideoCodec = v.Codec;
        row.VideoCodecID = v.CodecID;
        row.VideoProfile = v.Profile;
        // Negative bitrates are floored to 0, so the summary check below sees "0" and omits the
        // bitrate.
        row.VideoBitrate = qMax(0, v.Bitrate);
        row.VideoWidth = v.Width;
        row.VideoHeight = v.Height;
        // Resolution is filled only when both sides are non-zero; otherwise it is empty and left
        // out of the summary.
        row.VideoResolution = (v.Width != 0 && v.Height != 0)
                                  ? GroupThousands(v.Width) + QStringLiteral(" x ") + GroupThousands(v.Height)
                                  : QString();
        row.VideoDisplayAspect = v.DARStr;
        row.VideoFPS = v.FPS;
        row.VideoBpp = v.BitsPerPixel;
        // Scan type is compared trimmed and lower-cased. Interlaced variants and "progressive"
        // become localized words; any other value stays in its lower-cased form.
        QString scan = v.ScanType.trimmed().toLower();
        if (IsInterlacedScanType(scan))
            scan = lang.FileInfo.ScanType_Interlaced;
        else if (scan == QLatin1String("progressive"))
            scan = lang.FileInfo.ScanType_Progressive;
        row.VideoScanType = scan;
        row.VideoStreamSize = v.StreamSize;

        QString summary = v.Codec;
        const QString bitrate = GroupThousands(row.VideoBitrate);
        // Comparing the grouped text with "0" leaves a zero bitrate out of the summary.
        if (bitrate != QLatin1String("0"))
            summary += QStringLiteral(", ") + bitrate + QStringLiteral(" kbit/s");
        if (!row.VideoResolution.isEmpty())
            summary += QStringLiteral(", ") + row.VideoResolution;
        // Without a codec name the summary would begin with a bare comma.
        row.Video = StripCommaEnds(summary);
    }

    if (info.NumberOfAudioStreams != 0) {
        const TAudioStreamInfo& a = info.Audio;
        const QString shortName = ShortAudioCodecName(a.Codec, a.Profile);
        row.AudioCodecID = a.CodecID;
        row.AudioProfile = a.Profile;
        // An empty short name leaves the row's previous AudioCodec in place. The summary still
        // starts from the empty name and is stripped afterwards.
        if (!shortName.isEmpty())
            row.AudioCodec = shortName;
        row.AudioBitrate = a.Bitrate;
        row.AudioChannels = a.Channels;
        row.AudioSampling = a.SamplingRate;
        row.AudioStreamSize = a.StreamSize;

        QString summary = shortName;
        const QString bitrate = GroupThousands(a.Bitrate);
        if (bitrate != QLatin1String("0")) {
            summary += QStringLiteral(", ") + bitrate + QStringLiteral(" kbit/s");
            // The bitrate mode is appended only together with a bitrate, right after "kbit/s".
            if (!a.BitrateMode.isEmpty())
                summary += QLatin1Char(' ') + a.BitrateMode;
        }
        // Zero channels adds nothing. Two channels add ", <channels label> 2".
        if (a.Channels != 0)
            summary += QStringLiteral(", ") + lang.FileInfo.lblChannels + QLatin1Char(' ') + QString::number(a.Channels);
        row.Audio = StripCommaEnds(summary);
    }
}

QString FixedDecimals(double value, int decimals)
{
    // QString::number always writes '.'. It is swapped for the locale separator, so 23.976 with 2
    // decimals gives "23.98", or "23,98" where the separator is a comma.
    QString text = QString::number(value, 'f', decimals);
    const QString sep = LocaleDecimalSeparator();
    if (sep != QLatin1String("."))
        text.replace(QLatin1Char('.'), sep);
    return text;
}

QString StatusToolTip(const TFileListRow& row, const QString& plan, const TAppStrings& lang)
{
    // Each non-empty part becomes its own line, in the order status, reason, plan; empty parts
    // leave no blank line.
    QStringList lines;
    if (!row.Status.isEmpty())
        lines << row.Status;
    if (!row.StatusReason.isEmpty())
        lines << ExpandLangText(lang.Main.StatusReason, row.StatusReason);
    if (!plan.isEmpty())
        lines << plan;
    return lines.join(QLatin1Char('\n'));
}

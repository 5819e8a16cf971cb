#include "filelist/FileListFooter.h"

#include "filelist/FileListText.h"

#include "lang/AppStrings.h"
#include "support/NumberText.h"
#include "support/TimeText.h"

#include <limits>

using namespace FileList;

namespace {

// HH:MM:SS of a total that may pass the 32-bit range (hundreds of hours).
QString LongClockText(qint64 ms)
{
    if (ms <= std::numeric_limits<int>::max())
        return MsToClockText(static_cast<int>(ms), true);
    const qint64 secs = (ms + 500) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg((secs % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

struct TAverage {
    double Sum = 0.0;
    int Count = 0;
    void Add(double v)
    {
        if (v > 0) {
            Sum += v;
            ++Count;
        }
    }
};

QString AverageText(const TAverage& a, int decimals, const TAppStrings& lang)
{
    if (a.Sum <= 0 || a.Count == 0)
        return {};
    return lang.Main.AverageShort + QStringLiteral("  ") + FixedDecimals(a.Sum / a.Count, decimals);
}

}  // namespace

void ClearFooter(TFileListFooter& footer)
{
    for (int col : {colNo, colActive, colSize, colDuration, colVideoBitrate, colVideoFPS, colVideoBpp,
                    colVideoStreamSize, colAudioBitrate, colAudioStreamSize})
        footer.Captions[static_cast<size_t>(col)].clear();
}

void CalcFooter(const QList<TFileListRow>& rows, const TAppStrings& lang, TFileListFooter& footer)
{
    ClearFooter(footer);
    if (rows.isEmpty())
        return;

    double size = 0.0;
    double duration = 0.0;
    double videoStreamSize = 0.0;
    double audioStreamSize = 0.0;
    TAverage videoBitrate, fps, bpp, audioBitrate;
    int checked = 0;
    for (const TFileListRow& r : rows) {
        if (!r.Active)
            continue;
        ++checked;
        size += static_cast<double>(r.Size);
        duration += r.Duration;
        videoBitrate.Add(r.VideoBitrate);
        fps.Add(r.VideoFPS);
        bpp.Add(r.VideoBpp);
        audioBitrate.Add(r.AudioBitrate);
        videoStreamSize += static_cast<double>(r.VideoStreamSize);
        if (r.AudioStreamSize > 0)
            audioStreamSize += static_cast<double>(r.AudioStreamSize);
    }

    auto& c = footer.Captions;
    c[colNo] = GroupThousands(rows.size());
    c[colActive] = GroupThousands(checked);
    if (size > 0)
        c[colSize] = SizeToText(RoundHalfEven(size), lang.Main.Bytes);
    if (duration > 0)
        c[colDuration] = LongClockText(RoundHalfEven(duration));
    if (videoStreamSize > 0)
        c[colVideoStreamSize] = SizeToText(RoundHalfEven(videoStreamSize), lang.Main.Bytes);
    if (audioStreamSize > 0)
        c[colAudioStreamSize] = SizeToText(RoundHalfEven(audioStreamSize), lang.Main.Bytes);
    c[colVideoBitrate] = AverageText(videoBitrate, 2, lang);
    c[colVideoFPS] = AverageText(fps, 2, lang);
    c[colAudioBitrate] = AverageText(audioBitrate, 2, lang);
    c[colVideoBpp] = AverageText(bpp, 3, lang);
}

/*
 * Reads the text summary ffmpeg prints for an input file into a TVideoFileInfo.
 * ParseFFmpegSummaryLines first takes the "Duration:" line and stores each "Stream #" line in
 * Info.StreamsStr, with the title and side data from the indented block under it.
 * ParseFFmpegStreamLines then turns the stored lines into numbered video and audio stream records.
 * The duration must be read first, because the video frame count uses Info.Seconds.
 * DeriveFileInfoValues fills gaps afterwards, and the two GetFileInfo functions gather and merge
 * the sources.
 */
#include "media/FFmpegInfo.h"

#include "media/AnalysisRun.h"
#include "media/AnalysisSources.h"
#include "media/MediaInfo.h"
#include "media/ParseHelpers.h"
#include "support/NumberText.h"
#include "support/TextUtils.h"

#include <QFileInfo>

using namespace MediaParse;

// Reads "H:MM:SS.ss": "00:23:40.02" gives 0*3600 + 23*60 + 40.02 = 1420.02. Text without a colon,
// such as N/A, gives 0. With a single colon only the hours count ("1:30" gives 3600). A part that
// does not read as a number counts as 0.
double DurationTextToSeconds(const QString& Text)
{
    QString t = Text;
    t.remove(QLatin1Char(' '));
    int p = t.indexOf(QLatin1Char(':'));
    if (p < 0)
        return 0.0;
    int hours = 0;
    if (!ReadInt(t.left(p), hours))
        hours = 0;
    t = t.mid(p + 1);
    int minutes = 0;
    double seconds = 0.0;
    p = t.indexOf(QLatin1Char(':'));
    if (p >= 0) {
        if (!ReadInt(t.left(p), minutes))
            minutes = 0;
        if (!ReadReal(t.mid(p + 1), seconds))
            seconds = 0.0;
    }
    return double(hours) * 3600.0 + double(minutes) * 60.0 + seconds;
}

namespace {

const QLatin1String kDuration("Duration:");
const QLatin1String kStart("start:");
const QLatin1String kBitrate("bitrate:");
const QLatin1String kStream("Stream #");
const QLatin1String kKbs("kb/s");

quint32 RoundSeconds(double d)
{
    return ToU32(RoundHalfEven(d));
}

// "Duration: 00:23:40.02, start: 0.000000, bitrate: 2570 kb/s"
void ParseDurationLine(const QString& line, TVideoFileInfo& info)
{
    // The only caller passes a trimmed line that starts with "Duration:", so p is 0 here.
    const int p = line.indexOf(kDuration);
    QString rest = line.mid(p + kDuration.size());
    int comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        return;
    info.DurationStr = rest.left(comma).trimmed();
    // Duration is kept in milliseconds and Seconds in rounded whole seconds: 1420.02 gives 1420020
    // and 1420.
    double d = DurationTextToSeconds(info.DurationStr);
    info.Duration = d * 1000.0;
    info.Seconds = RoundSeconds(d);
    rest = rest.mid(comma + 1);

    const int s = rest.indexOf(kStart);
    if (s >= 0) {
        QString t = rest.mid(s + kStart.size()).trimmed();
        comma = t.indexOf(QLatin1Char(','));
        if (comma >= 0) {
            double start = 0.0;
            if (ReadReal(t.left(comma), start)) {
                // A negative start (seen with some streams) is no offset.
                info.Start = RoundSeconds(start);
                // Seconds becomes the time after the start: with a start of 1.5, 1420.02 becomes
                // 1418.52 and rounds to 1419. d is held at 0 or above.
                d -= start;
                if (d < 0)
                    d = 0;
                info.Seconds = RoundSeconds(d);
            }
            rest = t.mid(comma + 1);
        } else {
            // With no comma after the start value nothing follows, so the bitrate search finds
            // nothing.
            rest.clear();
        }
    }

    const int b = rest.indexOf(kBitrate);
    if (b >= 0) {
        QString t = rest.mid(b + kBitrate.size());
        const int k = t.indexOf(kKbs);
        if (k >= 0)
            t = t.left(k);
        int n = 0;
        if (ReadInt(t.trimmed(), n)) {
            // The overall rate less a typical audio share: the estimate of
            // the video rate for when the stream line names none.
            if (n > 100)
                n -= 60;
            // For example, 2570 kb/s gives 2510. Rates of 100 or less are kept whole.
            if (n < 0)
                n = 0;
            // Stored in the first video slot. ParseVideoLine replaces it when that stream's line
            // gives a usable rate of its own.
            info.VideoStreams[0].Bitrate = n;
        }
    }
}

// The number after the first ":" that follows "#" ("#0:12(eng)" gives 12).
void ReadStreamIndex(const QString& line, quint8& index)
{
    const int hash = line.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return;
    // The colon is searched for only in the 20 characters after "#", so a colon far along the line
    // is not taken for the index.
    const QString head = line.mid(hash + 1, 20);
    const int colon = head.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    QString digits = head.mid(colon + 1);
    const int nd = FirstNonDigitPos(digits);
    if (nd > 0)
        digits = digits.left(nd - 1);
    int n = 0;
    if (ReadInt(digits, n))
        index = ToU8(n);
}

QString TextAfterMarker(const QString& item, QLatin1String marker, bool& found)
{
    const int p = item.indexOf(marker);
    found = p >= 0;
    // Skips one character after the marker, the space in "Video: h264".
    return found ? item.mid(p + marker.size() + 1).trimmed() : QString();
}

void ReadFrameRate(QString item, double& fps)
{
    // The number in front of "fps" or "tbr": "25 fps" gives 25 and "23.98 tbr" gives 23.98. fps
    // keeps its old value when no number can be read.
    int p = item.indexOf(QLatin1String("fps"));
    if (p >= 0)
        item = item.left(p);
    p = item.indexOf(QLatin1String("tbr"));
    if (p >= 0)
        item = item.left(p);
    double v = 0.0;
    if (ReadReal(item.trimmed(), v))
        fps = v;
}

// The "(eng)" after "#0:1" or "#0:1[0x1100]", before the first ": ".
QString StreamLanguage(const QString& line)
{
    const int hash = line.indexOf(QLatin1Char('#'));
    const int end = line.indexOf(QLatin1String(": "), hash);
    if (hash < 0 || end < 0)
        return QString();
    const QString head = line.mid(hash, end - hash);
    const int open = head.indexOf(QLatin1Char('('));
    const int close = head.indexOf(QLatin1Char(')'), open);
    return open >= 0 && close > open ? head.mid(open + 1, close - open - 1).trimmed() : QString();
}

// The "(default)", "(forced)"... groups at the end of a stream line.
QStringList TrailingFlags(const QString& line)
{
    QStringList flags;
    QString t = line.trimmed();
    while (t.endsWith(QLatin1Char(')'))) {
        // A group must follow a space and name a known flag. Groups are taken off from the right,
        // so "(default) (forced)" yields forced, then default. Reading stops at the first group
        // that is not a flag.
        const int open = t.lastIndexOf(QLatin1Char('('));
        if (open <= 0 || t.at(open - 1) != QLatin1Char(' '))
            break;
        const QString flag = t.mid(open + 1, t.size() - open - 2);
        static const QStringList known = {QStringLiteral("default"), QStringLiteral("forced"),
                                          QStringLiteral("attached pic"), QStringLiteral("dub"),
                                          QStringLiteral("original"), QStringLiteral("comment"),
                                          QStringLiteral("lyrics"), QStringLiteral("karaoke"),
                                          QStringLiteral("hearing impaired"), QStringLiteral("visual impaired"),
                                          QStringLiteral("clean effects"), QStringLiteral("captions"),
                                          QStringLiteral("descriptions"), QStringLiteral("metadata"),
                                          QStringLiteral("dependent"), QStringLiteral("still image")};
        if (!known.contains(flag))
            break;
        flags << flag;
        t = t.left(open).trimmed();
    }
    return flags;
}

// The first parenthesised group of the codec text that is no codec tag
// ("hevc (Main 10) (hev1 / 0x31766568)" gives "Main 10").
QString CodecProfileOf(const QString& codec)
{
    int from = 0;
    while (true) {
        const int open = codec.indexOf(QLatin1Char('('), from);
        const int close = open < 0 ? -1 : codec.indexOf(QLatin1Char(')'), open);
        if (close < 0)
            return QString();
        const QString inner = codec.mid(open + 1, close - open - 1).trimmed();
        // Groups such as "hev1 / 0x31766568" are codec tags and are passed over; with no other
        // group the profile is empty.
        if (!inner.contains(QLatin1String(" / 0x")))
            return inner;
        from = close + 1;
    }
}

QString KnownColorName(const QString& name)
{
    const QString t = name.trimmed();
    // "unknown" and "reserved" give an empty name, so such fields stay blank.
    return t == QLatin1String("unknown") || t == QLatin1String("reserved") ? QString() : t;
}

// "yuv420p10le(tv, bt2020nc/bt2020/smpte2084, progressive)": range, then
// matrix/primaries/transfer (one name when all three are the same), then the
// field order and chroma location, which are skipped.
void ReadColorDescription(const QString& pixelFormat, TVideoStreamInfo& v)
{
    const int open = pixelFormat.indexOf(QLatin1Char('('));
    const int close = pixelFormat.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return;
    static const QStringList notColor = {QStringLiteral("progressive"), QStringLiteral("top first"),
                                         QStringLiteral("bottom first"), QStringLiteral("top coded first (swapped)"),
                                         QStringLiteral("bottom coded first (swapped)"), QStringLiteral("left"),
                                         QStringLiteral("center"), QStringLiteral("topleft"), QStringLiteral("top"),
                                         QStringLiteral("bottomleft"), QStringLiteral("bottom")};
    // For the example above: tv goes to ColorRange; the three names go to space, primaries and
    // transfer; progressive is skipped. A single name such as bt709 fills all three. Any other
    // part containing a space is ignored.
    const QStringList parts = pixelFormat.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part == QLatin1String("tv") || part == QLatin1String("pc")) {
            v.ColorRange = part;
        } else if (part.count(QLatin1Char('/')) == 2) {
            const QStringList three = part.split(QLatin1Char('/'));
            v.ColorSpace = KnownColorName(three[0]);
            v.ColorPrimaries = KnownColorName(three[1]);
            v.ColorTransfer = KnownColorName(three[2]);
        } else if (!part.isEmpty() && !notColor.contains(part) && !part.contains(QLatin1Char(' '))) {
            v.ColorSpace = v.ColorPrimaries = v.ColorTransfer = KnownColorName(part);
        }
    }
}

// The side data lines of a video stream: mastering display and light level.
void ReadVideoSideData(const QStringList& sideData, TVideoStreamInfo& v)
{
    for (const QString& line : sideData) {
        const int comma = line.indexOf(QLatin1Char(','));
        // The text after the first comma is kept; a line without a comma stores an empty value.
        const QString rest = comma >= 0 ? line.mid(comma + 1).trimmed() : QString();
        if (line.startsWith(QLatin1String("Mastering Display Metadata")))
            v.MasteringDisplay = rest;
        else if (line.startsWith(QLatin1String("Content Light Level Metadata")))
            v.ContentLightLevel = rest;
    }
}

void ParseVideoLine(const QString& line, TVideoStreamInfo& v, quint32 seconds)
{
    ReadStreamIndex(line, v.StreamIndex);
    // The items as used below: [0] holds "Video: codec", [1] the pixel format, [2] the frame size,
    // [3] a bitrate or rate, [4] and [5] further rates.
    const QStringList items = SplitOutsideParens(line);
    if (items.isEmpty())
        return;
    bool found = false;
    const QString codec = TextAfterMarker(items[0], QLatin1String("Video:"), found);
    if (found)
        v.Codec = codec;
    // The stream counts as present even when the "Video:" marker is not in the first item.
    v.Exists = true;
    v.CodecProfile = CodecProfileOf(v.Codec);
    v.LanguageCode = StreamLanguage(line);
    const QStringList flags = TrailingFlags(line);
    v.bDefault = flags.contains(QLatin1String("default"));
    v.bForced = flags.contains(QLatin1String("forced"));
    if (items.size() > 1) {
        v.PixelFormat = items[1];
        ReadColorDescription(v.PixelFormat, v);
    }
    // For "1920x1080 [SAR 1:1 DAR 16:9]", the width is read before "x" and the height up to "[".
    if (items.size() > 2 && items[2].contains(QLatin1Char('x'))) {
        const QString size = items[2];
        const int x = size.indexOf(QLatin1Char('x'));
        QString h = size.mid(x + 1);
        const int br = h.indexOf(QLatin1Char('['));
        if (br >= 0)
            h = h.left(br);
        int n = 0;
        if (ReadInt(size.left(x), n))
            v.Width = ToU16(n);
        if (ReadInt(h.trimmed(), n))
            v.Height = ToU16(n);
    }
    if (items.size() > 3) {
        const QString& it = items[3];
        const int k = it.indexOf(kKbs);
        int n = 0;
        // A zero or unreadable rate leaves the earlier value, which for the first stream may be
        // the estimate from the Duration line.
        if (k >= 0 && ReadInt(it.left(k).trimmed(), n) && n > 0) {
            // mpeg1video streams report a nominal rate of 104857 kb/s.
            if (!(n > 9999 && v.Codec == QLatin1String("mpeg1video")))
                v.Bitrate = n;
        }
        if (it.contains(QLatin1String("tbr")) || it.contains(QLatin1String("fps")))
            ReadFrameRate(it, v.FPS);
    }
    if (items.size() > 4)
        ReadFrameRate(items[4], v.FPS);
    // items[5] is only a fallback, used when neither earlier item gave a frame rate.
    if (items.size() > 5 && v.FPS == 0.0)
        ReadFrameRate(items[5], v.FPS);
    // For example, 2510 kb/s at 25 fps and 1920x1080 gives 2510000 / (25 * 2073600), about 0.048
    // bits per pixel.
    if (v.Bitrate > 0 && v.Width != 0 && v.Height != 0 && v.FPS > 0)
        v.BitsPerPixel = double(v.Bitrate) * 1000.0 / (v.FPS * v.Width * v.Height);
    // Frames are whole seconds times the rate: 1420 s at 25 fps gives 35500. Without a rate the
    // count is 0.
    v.Frames = ToU32(RoundHalfEven(double(seconds) * v.FPS));
}

void ParseAudioLine(const QString& line, TAudioStreamInfo& a)
{
    ReadStreamIndex(line, a.StreamIndex);
    const QStringList items = SplitOutsideParens(line);
    if (items.isEmpty())
        return;
    bool found = false;
    const QString codec = TextAfterMarker(items[0], QLatin1String("Audio:"), found);
    if (found) {
        a.Codec = codec;
        const int sp = codec.indexOf(QLatin1Char(' '));
        // CodecFF is the first word of the codec text, e.g. "aac" from "aac (LC)".
        a.CodecFF = (sp >= 0 ? codec.left(sp) : codec).trimmed();
    }
    a.Exists = true;
    a.LanguageCode = StreamLanguage(line);
    const QStringList flags = TrailingFlags(line);
    a.bDefault = flags.contains(QLatin1String("default"));
    a.bForced = flags.contains(QLatin1String("forced"));
    // items[1] is not read here; items[2] is stored as the channel layout exactly as printed.
    if (items.size() > 2)
        a.ChannelLayout = items[2];
    if (items.size() > 3) {
        // "fltp, 448 kb/s (default)": the format without the rate.
        QString format = items[3];
        if (format.contains(kKbs))
            format.clear();
        for (const QString& flag : TrailingFlags(format))
            format = format.left(format.lastIndexOf(QStringLiteral(" (") + flag)).trimmed();
        a.SampleFormat = format;
    }
    // Every item is tried, so the last one with a readable "kb/s" rate wins.
    for (const QString& it : items) {
        const int k = it.indexOf(kKbs);
        int n = 0;
        if (k >= 0 && ReadInt(it.left(k).trimmed(), n))
            a.Bitrate = n;
    }
    if (items.size() > 3) {
        QString t = items[3];
        const int paren = t.indexOf(QLatin1Char('('));
        if (paren >= 0)
            t = t.left(paren);
        t = t.trimmed();
        // A sample format such as "s16" loses its "s" and gives 16 bits. Text that does not then
        // read as a number leaves BitsPerSample as it was.
        if (t.startsWith(QLatin1Char('s')))
            t = t.mid(1);
        int n = 0;
        if (ReadInt(t, n))
            a.BitsPerSample = ToU8(n);
    }
    // Only the exact layouts "stereo" and "mono" set a count, and only while none is set; other
    // layouts leave Channels unchanged.
    for (const QString& it : items) {
        if (a.Channels != 0)
            break;
        if (it == QLatin1String("stereo"))
            a.Channels = 2;
        else if (it == QLatin1String("mono"))
            a.Channels = 1;
    }
}

}  // namespace

namespace {

// Counts leading spaces only; a tab ends the count.
int Indentation(const QString& line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

// One line of the indented block under a stream line: "Metadata:" and
// "Side data:" open their part; "title : X" inside the metadata gives the
// title (the first one only); lines inside the side data are kept.
struct TStreamBlockReader {
    // Points into Info.StreamsStr; it is null while no block is open.
    TSTreamInfoStr* Slot = nullptr;
    // The indentation of the stream line. Only lines indented deeper belong to its block.
    int StreamIndent = 0;
    enum { bNone, bMetadata, bSideData } Part = bNone;

    void Read(const QString& line)
    {
        const QString t = line.trimmed();
        if (t == QLatin1String("Metadata:")) {
            Part = bMetadata;
        } else if (t == QLatin1String("Side data:")) {
            Part = bSideData;
        } else if (Part == bMetadata) {
            const int colon = t.indexOf(QLatin1Char(':'));
            if (colon > 0 && Slot->Title.isEmpty()
                && t.left(colon).trimmed().compare(QLatin1String("title"), Qt::CaseInsensitive) == 0)
                Slot->Title = t.mid(colon + 1).trimmed();
        } else if (Part == bSideData && !t.isEmpty() && Slot->SideData.size() < 16) {
            Slot->SideData << t;
        }
    }
};

}  // namespace

void ParseFFmpegSummaryLines(const QStringList& Lines, TVideoFileInfo& Info)
{
    int streamLines = 0;
    TStreamBlockReader block;
    for (const QString& line : Lines) {
        // Only the tool's own summary lines count: a file name or a tag value
        // that happens to hold "Duration:" or "Stream #" must not.
        const QString t = line.trimmed();
        // The open block is checked before the line is looked at as a summary line. A stream line
        // at the same indent therefore closes the previous block and then opens its own.
        if (block.Slot && (t.isEmpty() || Indentation(line) <= block.StreamIndent))
            block.Slot = nullptr;
        else if (block.Slot)
            block.Read(line);
        if (t.startsWith(kDuration))
            ParseDurationLine(t, Info);
        if (t.startsWith(kStream)) {
            ++streamLines;
            // Stream lines past MaxStreamLines are counted but neither stored nor given a block,
            // so their metadata is skipped.
            if (streamLines <= MaxStreamLines) {
                Info.StreamsStr[streamLines - 1].StreamExists = true;
                Info.StreamsStr[streamLines - 1].Str1 = t;
                block = TStreamBlockReader{&Info.StreamsStr[streamLines - 1], Indentation(line)};
            }
        }
    }
}

// Returns the lines ParseFFmpegSummaryLines reads: the Duration and Stream lines and the indented
// block lines under each stream. Where a block ends on a line that is not itself a summary line,
// one empty line marks the break.
QStringList ParsedSummaryLines(const QStringList& Lines)
{
    // Follows the block rule of ParseFFmpegSummaryLines: a block lasts from a
    // stream line to the first empty or less indented line.
    QStringList kept;
    bool inBlock = false;
    int streamIndent = 0;
    for (const QString& line : Lines) {
        const QString t = line.trimmed();
        const bool summaryLine = t.startsWith(kDuration) || t.startsWith(kStream);
        bool keep = summaryLine;
        if (inBlock && (t.isEmpty() || Indentation(line) <= streamIndent)) {
            inBlock = false;
            if (!summaryLine)
                kept.append(QString());
        } else if (inBlock) {
            keep = true;
        }
        if (t.startsWith(kStream)) {
            inBlock = true;
            streamIndent = Indentation(line);
        }
        if (keep)
            kept.append(line);
    }
    return kept;
}

void ParseFFmpegStreamLines(TVideoFileInfo& Info)
{
    // Video and audio records are numbered in the order their stream lines appeared; other kinds
    // of stream are skipped.
    for (const TSTreamInfoStr& s : Info.StreamsStr) {
        if (!s.StreamExists)
            continue;
        if (s.Str1.contains(QLatin1String("Video:"))) {
            // Cover art (an MP3's picture, a Matroska image attachment) is
            // no video to convert: mapped as one, the output cannot be written.
            if (s.Str1.contains(QLatin1String("(attached pic)")))
                continue;
            // Counts stop at 255. Streams beyond MaxVideoStreams are counted but get no record, so
            // NumberOfVideoStreams can exceed the records filled.
            if (Info.NumberOfVideoStreams < 255)
                ++Info.NumberOfVideoStreams;
            if (Info.NumberOfVideoStreams > MaxVideoStreams)
                continue;
            TVideoStreamInfo& v = Info.VideoStreams[Info.NumberOfVideoStreams - 1];
            // Info.Seconds already holds the duration, set during the line pass that runs first.
            ParseVideoLine(s.Str1, v, Info.Seconds);
            v.Title = s.Title;
            ReadVideoSideData(s.SideData, v);
        } else if (s.Str1.contains(QLatin1String("Audio:"))) {
            if (Info.NumberOfAudioStreams < 255)
                ++Info.NumberOfAudioStreams;
            if (Info.NumberOfAudioStreams > MaxAudioStreams)
                continue;
            // Same counting rule as video: past MaxAudioStreams, streams are counted but not
            // stored.
            TAudioStreamInfo& a = Info.AudioStreams[Info.NumberOfAudioStreams - 1];
            ParseAudioLine(s.Str1, a);
            a.Title = s.Title;
        }
    }
}

void ParseFFmpegSummary(const QStringList& Lines, TVideoFileInfo& Info)
{
    // The line pass must run first: it fills StreamsStr and Info.Seconds, which the stream pass
    // reads.
    ParseFFmpegSummaryLines(Lines, Info);
    ParseFFmpegStreamLines(Info);
}

void DeriveFileInfoValues(TVideoFileInfo& Info)
{
    TVideoStreamInfo& v = Info.VideoStreams[0];
    // Only with a single video stream of unknown size is it estimated, as the file size minus all
    // stored audio streams. For example, a 1,000,000-byte file with 200,000 bytes of audio gives
    // 800,000 bytes, 80 percent.
    if (Info.NumberOfVideoStreams == 1 && v.StreamSize <= 0) {
        qint64 sum = 0;
        for (int i = 0; i < StoredAudioStreams(Info); ++i)
            sum += Info.AudioStreams[i].StreamSize;
        const qint64 size = Info.FileSize - sum;
        // Sizes that add up to more than the file (estimates on a damaged
        // file) say nothing about the video.
        if (sum > 0 && size > 0) {
            v.StreamSize = size;
            v.StreamSizeStr = SizeToText(size);
            v.StreamSizeInPercent =
                ToU8(qMin<qint64>(100, RoundHalfEven(PercentageOf(double(size), double(Info.FileSize)))));
        }
    }
    TAudioStreamInfo& a = Info.AudioStreams[0];
    // With one audio stream and one data stream, the audio takes the overall bitrate when that is
    // not lower than its own.
    if (Info.NumberOfAudioStreams == 1 && Info.NumberOfDataStreams == 1 && Info.OverallBitrate >= a.Bitrate)
        a.Bitrate = Info.OverallBitrate;
}

namespace {

void ReadFileInfo(const QString& fileName, const QString& ffmpegExe, const QString& mediaInfoDll,
                  TVideoFileInfo& info, int timeoutMs, TSummaryRoute route)
{
    // The file stamp is taken before either source is read. MediaInfo is read only when ffmpeg
    // ran, and then both sources are merged into info.
    TAnalysisSources sources;
    sources.Stamp = TFileStamp::Of(fileName);
    ReadFFmpegSource(sources, ffmpegExe, timeoutMs, route);
    if (sources.bFFmpegRan)
        ReadMediaInfoSource(sources, mediaInfoDll);
    FFmpegInfoFromSources(sources, fileName, info);
}

}  // namespace

void GetFileInfo_FFmpeg(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                        TVideoFileInfo& Info, int TimeoutMs)
{
    // Differs from GetFileInfo_FFmpegProcess only in the summary route passed: InProcessFirst
    // instead of ProcessOnly.
    ReadFileInfo(FileName, FFmpegExe, MediaInfoDll, Info, TimeoutMs, TSummaryRoute::InProcessFirst);
}

void GetFileInfo_FFmpegProcess(const QString& FileName, const QString& FFmpegExe, const QString& MediaInfoDll,
                               TVideoFileInfo& Info, int TimeoutMs)
{
    ReadFileInfo(FileName, FFmpegExe, MediaInfoDll, Info, TimeoutMs, TSummaryRoute::ProcessOnly);
}

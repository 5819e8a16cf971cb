/*
 * Turns one TVideoFileInfo analysis and an ffprobe reading into what the file information window
 * shows: label texts for the general part and for each 1-based video or audio stream, split stream
 * lines for the data-streams grid, a node tree of ffprobe lists, and a plain-text report with CR
 * LF line ends. AnalyseFileForInfo runs the ffmpeg/MediaInfo reading first, and its stream-line
 * count decides how ffprobe is run. GetInfoAsText takes the general labels ready-made from Input,
 * but rebuilds each stream's labels from vfi through FileInfoVideo and FileInfoAudio.
 */
#include "media/FileInfoReport.h"

#include "style/StyleName.h"

#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "media/FFProbe.h"
#include "media/FFmpegInfo.h"
#include "support/NumberText.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Kbits(qint64 value)
{
    // The value is only grouped, not scaled, so it must already be in kbit/s; 1234 gives "1 234
    // kbit/s" in the format the header shows.
    return GroupThousands(value) + QStringLiteral(" kbit/s");
}

QString CodecWithId(const QString& codec, const QString& id)
{
    // An empty ID gives the bare codec; codec "AVC" with ID "27" gives "AVC (ID: 27)".
    return id.isEmpty() ? codec : codec + QStringLiteral(" (ID: ") + id + QLatin1Char(')');
}

QString ScanTypeText(const QString& scan)
{
    // The match ignores surrounding blanks and case, so " Interlaced " gets the translated text;
    // any other value is returned as given, blanks included.
    const QString t = scan.trimmed().toLower();
    if (t == QLatin1String("interlaced"))
        return Lang().FileInfo.ScanType_Interlaced;
    if (t == QLatin1String("progressive"))
        return Lang().FileInfo.ScanType_Progressive;
    return scan;
}

// "  key: value" lines of one ffprobe list as tree nodes.
QList<TInfoTreeNode> EntryNodes(const TFFEntryList& list)
{
    // Entries keep the list's order, and each becomes a leaf with no children.
    QList<TInfoTreeNode> nodes;
    for (const TFFEntry& e : list)
        nodes.append({e.first + QStringLiteral(": ") + e.second, {}});
    return nodes;
}

void AddGroup(TInfoTreeNode& parent, const QString& name, const TFFEntryList& list)
{
    // An empty list adds no group, so a stream without tags shows no "Tags" child.
    if (!list.isEmpty())
        parent.Children.append({name, EntryNodes(list)});
}

// Returns the first entry with an exactly equal, case-sensitive key; found separates an absent key
// from a present empty value, since both return an empty string.
QString ValueOf(const TFFEntryList& list, const QString& key, bool* found = nullptr)
{
    for (const TFFEntry& e : list)
        if (e.first == key) {
            if (found)
                *found = true;
            return e.second;
        }
    if (found)
        *found = false;
    return {};
}

// The report is built line by line; every line ends with CR LF.
class TReportLines {
public:
    // With no argument, this writes a blank report line that is just CR LF.
    void Add(const QString& line = QString()) { m_Text += line + kCrLf; }
    void Pair(const QString& caption, const QString& value) { Add(caption + QLatin1Char(' ') + value); }
    // A block of text of its own (MediaInfo, ffprobe): its line ends become CR LF.
    void Block(QString text)
    {
        // CR LF must become a single LF before lone CRs are converted; the reverse order would
        // turn each CR LF into two breaks and add blank lines.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Only trailing line ends are dropped, so the block ends without blank lines while inner
        // blank lines stay; an empty text still adds one empty line.
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        for (const QString& l : text.split(QLatin1Char('\n')))
            Add(l);
    }
    QString Text() const { return m_Text; }

private:
    QString m_Text;
};

}  // namespace

TFileInfoGeneral FileInfoGeneral(const TVideoFileInfo& vfi)
{
    TFileInfoGeneral g;
    const QFileInfo fi(vfi.FileName);
    g.FileName = fi.fileName();
    // The folder is the path minus the name's length, so it keeps the path's own separators;
    // "C:\Videos\a.mkv" gives "C:\Videos\", and the loop then trims this to "C:\Videos". A
    // one-character root such as "/" is kept.
    QString dir = vfi.FileName.left(vfi.FileName.size() - g.FileName.size());
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    // Each pair of backslashes becomes one before the separators are converted to the native form.
    dir.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    g.Directory = QDir::toNativeSeparators(dir);
    g.FileSize = SizeToText(vfi.FileSize);
    g.Duration = vfi.DurationStr;
    g.OverallBitrate = Kbits(vfi.OverallBitrate);
    // The format info is added in parentheses only when present, giving "Format (FormatInfo)".
    g.Format = vfi.FormatInfo.isEmpty() ? vfi.Format : vfi.Format + QStringLiteral(" (") + vfi.FormatInfo + QLatin1Char(')');
    g.EncodedApplication = vfi.EncodedApplication;
    g.NumberOfDataStreams = QString::number(vfi.NumberOfDataStreams);
    g.NumberOfVideoStreams = QString::number(vfi.NumberOfVideoStreams);
    g.NumberOfAudioStreams = QString::number(vfi.NumberOfAudioStreams);
    return g;
}

TFileInfoVideo FileInfoVideo(const TVideoFileInfo& vfi, int VideoStreamNo)
{
    TFileInfoVideo v;
    // Numbers below 1 read the first stream, so 0 or -3 act as 1; a number past the stored streams
    // returns all-empty labels.
    const int i = (VideoStreamNo < 1 ? 1 : VideoStreamNo) - 1;
    if (i >= StoredVideoStreams(vfi))
        return v;
    const TVideoStreamInfo& s = vfi.VideoStreams[size_t(i)];
    v.Codec = CodecWithId(s.Codec, s.CodecID);
    v.CodecOnly = s.Codec;
    v.Profile = s.Profile;
    // A bitrate of 0 or less leaves the label empty.
    if (s.Bitrate >= 1)
        v.Bitrate = Kbits(s.Bitrate);
    v.Resolution = GroupThousands(s.Width) + QStringLiteral(" x ") + GroupThousands(s.Height);
    v.DisplayAspect = s.DARStr;
    // Always two decimals, even for 0; 25 gives "25.00".
    v.FPS = QString::number(s.FPS, 'f', 2);
    v.ScanType = ScanTypeText(s.ScanType);
    v.PixelFormat = s.PixelFormat;
    if (s.BitsPerPixel > 0)
        v.BitsPerPixel = QString::number(s.BitsPerPixel, 'f', 3);
    // The frame label is filled even for 0, giving "~ 0".
    v.Frames = QStringLiteral("~ ") + GroupThousands(s.Frames);
    // Video tests the numeric size; audio below tests the size text instead.
    if (s.StreamSize > 0)
        v.StreamSize = s.StreamSizeStr + QStringLiteral(" (") + QString::number(s.StreamSizeInPercent) + QStringLiteral("%)");
    v.EncodedLibrary = s.EncodedLibrary;
    v.StreamIndex = QString::number(s.StreamIndex);
    return v;
}

TFileInfoAudio FileInfoAudio(const TVideoFileInfo& vfi, int AudioStreamNo)
{
    TFileInfoAudio a;
    const int i = (AudioStreamNo < 1 ? 1 : AudioStreamNo) - 1;
    if (i >= StoredAudioStreams(vfi))
        return a;
    const TAudioStreamInfo& s = vfi.AudioStreams[size_t(i)];
    a.Codec = CodecWithId(s.Codec, s.CodecID);
    a.Profile = s.Profile;
    // When the grouped bitrate is "0", the label stays empty, and the bitrate mode is hidden with
    // it.
    if (GroupThousands(s.Bitrate) != QLatin1String("0"))
        a.Bitrate = Kbits(s.Bitrate) + QStringLiteral("  ") + s.BitrateMode;
    a.Channels = QString::number(s.Channels);
    if (s.SamplingRate != 0)
        a.SamplingRate = GroupThousands(s.SamplingRate) + QStringLiteral(" Hz");
    if (s.BitsPerSample != 0)
        a.BitsPerSample = QString::number(s.BitsPerSample);
    a.Frames = QStringLiteral("~ ") + GroupThousands(s.Frames);
    // The delay is always shown, "0 ms" included.
    a.VideoDelay = QString::number(s.VideoDelay) + QStringLiteral(" ms");
    a.Language = s.Language;
    if (!s.StreamSizeStr.isEmpty() && s.StreamSizeStr != QLatin1String("0"))
        a.StreamSize = s.StreamSizeStr + QStringLiteral(" (") + QString::number(s.StreamSizeInPercent) + QStringLiteral("%)");
    a.EncodedLibrary = s.EncodedLibrary;
    a.StreamIndex = QString::number(s.StreamIndex);
    return a;
}

TStreamLineParts SplitStreamLine(const QString& Line)
{
    // The split is at the second colon: "Stream #0:1(eng): Audio: ac3" gives "Stream #0:1(eng)"
    // and "Audio: ac3". With fewer than two colons, the number is empty and the untrimmed line
    // becomes the details.
    const int p1 = Line.indexOf(QLatin1Char(':'));
    const int p2 = p1 < 0 ? -1 : Line.indexOf(QLatin1Char(':'), p1 + 1);
    if (p2 < 0)
        return {QString(), Line};
    return {Line.left(p2).trimmed(), Line.mid(p2 + 1).trimmed()};
}

QList<TStreamLineParts> DataStreamRows(const TVideoFileInfo& vfi)
{
    QList<TStreamLineParts> rows;
    // Every slot is scanned and only flagged ones are kept, so gaps are skipped and the report
    // numbers rows consecutively.
    for (int i = 0; i < MaxStreamLines; ++i) {
        const TSTreamInfoStr& s = vfi.StreamsStr[size_t(i)];
        if (s.StreamExists)
            rows.append(SplitStreamLine(s.Str1));
    }
    return rows;
}

QList<TInfoTreeNode> FFProbeTree(const TFFProbe& ffp)
{
    QList<TInfoTreeNode> roots;

    bool hasName = false;
    const QString formatName = ValueOf(ffp.Format.FormatInfo, QStringLiteral("format_name"), &hasName);
    // The " - name" suffix depends on the key being present, not on its value being non-empty.
    TInfoTreeNode format{QStringLiteral("FORMAT") + (hasName ? QStringLiteral(" - ") + formatName : QString()), {}};
    AddGroup(format, QStringLiteral("Info"), ffp.Format.FormatInfo);
    AddGroup(format, QStringLiteral("Tags"), ffp.Format.FormatTags);
    roots.append(format);

    // The STREAMS node is always added, even as "STREAMS (0)".
    TInfoTreeNode streams{QStringLiteral("STREAMS (") + QString::number(ffp.Streams.Items.size()) + QLatin1Char(')'), {}};
    for (int k = 0; k < ffp.Streams.Items.size(); ++k) {
        const TFFStream& s = ffp.Streams.Items[k];
        // A codec_type of "video" with codec_name "h264" gives the heading "Stream 1 - video -
        // h264"; when neither key is present, the heading is just "Stream 1".
        QString desc = ValueOf(s.StreamInfo, QStringLiteral("codec_type"));
        bool hasCodec = false;
        const QString codec = ValueOf(s.StreamInfo, QStringLiteral("codec_name"), &hasCodec);
        if (hasCodec)
            desc += QStringLiteral(" - ") + codec;
        TInfoTreeNode node{QStringLiteral("Stream ") + QString::number(k + 1)
                               + (desc.isEmpty() ? QString() : QStringLiteral(" - ") + desc),
                           {}};
        AddGroup(node, QStringLiteral("Info"), s.StreamInfo);
        AddGroup(node, QStringLiteral("Disposition"), s.StreamDisposition);
        AddGroup(node, QStringLiteral("Tags"), s.StreamTags);
        streams.Children.append(node);
    }
    roots.append(streams);

    // Unlike streams, the chapters node exists only when there are chapters.
    if (!ffp.Chapters.Items.isEmpty()) {
        TInfoTreeNode chapters{QStringLiteral("CHAPTERS ") + QString::number(ffp.Chapters.Items.size()), {}};
        for (int k = 0; k < ffp.Chapters.Items.size(); ++k) {
            const TFFChapter& c = ffp.Chapters.Items[k];
            TInfoTreeNode node{QStringLiteral("Chapter ") + QString::number(k + 1), {}};
            AddGroup(node, QStringLiteral("Info"), c.ChapterInfo);
            AddGroup(node, QStringLiteral("Tags"), c.ChapterTags);
            chapters.Children.append(node);
        }
        roots.append(chapters);
    }
    return roots;
}

QString ReportDivider()
{
    return QString(71, QLatin1Char('-'));
}

QString FileInfoHomePage()
{
    // GetInfoAsText prints Input.HomePage, so callers pass this value in themselves.
    return QStringLiteral("https://vexlor.org/");
}

QString GetInfoAsText(const TFileInfoReportInput& Input, const TVideoFileInfo& vfi)
{
    const TFileInfoModuleStrings& s = Lang().FileInfo;
    const QString d = ReportDivider();
    TReportLines r;

    // The report title is the Report_Info text expanded with the program title.
    r.Add(ExpandLangText(s.Report_Info, Input.ProgramTitle));
    r.Add(Input.HomePage);
    r.Add();
    r.Pair(s.Report_File, Input.FilePath);
    r.Add();
    r.Add(d);

    // The general labels come from Input rather than being recomputed from vfi, so the report
    // repeats what the caller supplies.
    const TFileInfoGeneral& g = Input.General;
    r.Add(s.Report_GeneralInfo);
    r.Add();
    r.Pair(s.lblFileSize, g.FileSize);
    r.Pair(s.lblDuration, g.Duration);
    r.Pair(s.lblOverallBitrate, g.OverallBitrate);
    r.Pair(s.lblFormat, g.Format);
    r.Pair(s.lblEncodedApplication, g.EncodedApplication);
    r.Pair(s.lblNumberOfDataStreams, g.NumberOfDataStreams);
    r.Pair(s.lblNumberOfVideoStreams, g.NumberOfVideoStreams);
    r.Pair(s.lblNumberOfAudioStreams, g.NumberOfAudioStreams);

    const int videos = StoredVideoStreams(vfi);
    for (int i = 1; i <= videos; ++i) {
        const TFileInfoVideo v = FileInfoVideo(vfi, i);
        r.Add();
        r.Add(d);
        // The number is appended only when the file counts at least two video streams; audio
        // headings below are always numbered.
        r.Add(s.Report_VideoStream + (vfi.NumberOfVideoStreams >= 2 ? QLatin1Char(' ') + QString::number(i) : QString()));
        r.Add();
        // The report prints the codec without its ID, unlike the window's label.
        r.Pair(s.lblVideoCodec, v.CodecOnly);
        r.Pair(s.lblVideoProfile, v.Profile);
        r.Pair(s.lblVideoBitrate, v.Bitrate);
        r.Pair(s.lblResolution, v.Resolution);
        r.Pair(s.lblDisplayAspectRatio, v.DisplayAspect);
        r.Pair(s.lblFPS, v.FPS);
        r.Pair(s.lblScanType, v.ScanType);
        r.Pair(s.lblPixelFormat, v.PixelFormat);
        r.Pair(s.lblBitsPerPixel, v.BitsPerPixel);
        r.Pair(s.lblVideoFrames, v.Frames);
        r.Pair(s.lblVideoStreamSize, v.StreamSize);
        r.Pair(s.lblVideoEncodedLibrary, v.EncodedLibrary);
        r.Pair(s.lblVideoStreamIndex, v.StreamIndex);
    }

    const int audios = StoredAudioStreams(vfi);
    for (int i = 1; i <= audios; ++i) {
        const TFileInfoAudio a = FileInfoAudio(vfi, i);
        r.Add();
        r.Add(d);
        r.Add(s.Report_AudioStream + QLatin1Char(' ') + QString::number(i));
        r.Pair(s.lblAudioCodec, a.Codec);
        r.Pair(s.lblAudioProfile, a.Profile);
        r.Pair(s.lblAudioBitrate, a.Bitrate);
        r.Pair(s.lblChannels, a.Channels);
        r.Pair(s.lblSamplingRate, a.SamplingRate);
        r.Pair(s.lblBitsPerSample, a.BitsPerSample);
        r.Pair(s.lblAudioFrames, a.Frames);
        r.Pair(s.lblVideoDelay, a.VideoDelay);
        r.Pair(s.lblAudioLanguage, a.Language);
        r.Pair(s.lblAudioStreamSize, a.StreamSize);
        r.Pair(s.lblAudioEncodedLibrary, a.EncodedLibrary);
        r.Pair(s.lblAudioStreamIndex, a.StreamIndex);
    }

    const QList<TStreamLineParts> rows = DataStreamRows(vfi);
    if (!rows.isEmpty()) {
        r.Add();
        r.Add(d);
        // Rows are numbered from 1 and right-justified to width 2, so row 3 starts as "   3: ".
        r.Add(s.Report_DataStreams + QStringLiteral("   (FFmpeg)"));
        for (int k = 0; k < rows.size(); ++k)
            r.Add(QStringLiteral("  ") + QString::number(k + 1).rightJustified(2, QLatin1Char(' ')) + QStringLiteral(": ")
                  + rows[k].StreamNo + QStringLiteral(" - ") + rows[k].Details);
    }
    // The MediaInfo and ffprobe sections appear only when their text is non-empty, and their line
    // ends are normalised by Block.
    if (!Input.MediaInfoText.isEmpty()) {
        r.Add();
        r.Add(d);
        r.Add(QStringLiteral("MediaInfo"));
        r.Add();
        r.Block(Input.MediaInfoText);
    }
    if (!Input.FFprobeText.isEmpty()) {
        r.Add();
        r.Add(d);
        r.Add(QStringLiteral("FFprobe"));
        r.Add();
        r.Block(Input.FFprobeText);
    }
    return r.Text();
}

TFileInfoHighlight FileInfoHighlightColors(const QString& StyleName)
{
    // The window's own list of dark sets (the style routine's first-word rule).
    const QString first = StyleFirstWord(StyleName);
    // Only these four first words pick the lighter set; every other style gets the standard
    // colours.
    const bool dark = first == QLatin1String("AURIC") || first == QLatin1String("CARBON")
                      || first == QLatin1String("CHARCOAL") || first == QLatin1String("TABLETDARK");
    // The four values follow the struct's field order: video codec, audio codec, audio language,
    // bits per pixel.
    if (dark)
        return {RgbColor(255, 119, 119), RgbColor(102, 255, 102), RgbColor(141, 191, 245), RgbColor(203, 167, 207)};
    return {RgbColor(255, 0, 0), RgbColor(0, 128, 0), RgbColor(0, 0, 255), RgbColor(128, 0, 128)};
}

QString FileInfoReportFileName(const QString& FilePath)
{
    // The extension is kept: "D:\a.mkv" gives "D:\a.mkv_info.txt".
    return FilePath + QStringLiteral("_info.txt");
}

TFileInfoAnalysis AnalyseFileForInfo(const QString& FilePath, const QString& FFmpegExe, const QString& FFprobeExe,
                                     const QString& MediaInfoDll)
{
    TFileInfoAnalysis a;
    // This uses the default time limit, and the reading resets Info first, so a.Info holds only
    // this file's values.
    GetFileInfo_FFmpeg(FilePath, FFmpegExe, MediaInfoDll, a.Info);
    TFFProbe ffp;
    // When the ffmpeg reading counted more than 20 data streams, all three ffprobe reads are
    // flagged for forced termination.
    if (a.Info.NumberOfDataStreams > 20) {
        ffp.ForceTerminate_ReadFormat = true;
        ffp.ForceTerminate_ReadStreams = true;
        ffp.ForceTerminate_ReadChapters = true;
    }
    // If ffprobe cannot read the file, Tree and FFprobeText stay empty, but Info is still
    // returned.
    if (ffp.ReadFile(FFprobeExe, FilePath)) {
        a.FFprobeText = ffp.AsText(QStringLiteral("  "));
        a.Tree = FFProbeTree(ffp);
    }
    return a;
}

bool FileInfoHasNoStreams(const TVideoFileInfo& vfi)
{
    // This is true only when both stream counts are zero and no stream line is stored, so a file
    // with only a data-stream line counts as having streams.
    return vfi.NumberOfVideoStreams == 0 && vfi.NumberOfAudioStreams == 0 && DataStreamRows(vfi).isEmpty();
}

// The file information texts: the report of generated media line by line,
// the stream-line split, the stream panels' edge values, the ffprobe tree and
// the highlight colours.
#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "media/FFProbe.h"
#include "media/FileInfoReport.h"

#include "common/FileInfoFixtures.h"
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Runs the full analysis on a file with the ffmpeg and ffprobe tools that TestMedia locates and
// the MediaInfo library from MediaFixtures, so these tests depend on those tools being present;
// the tests that need ffprobe output assert it is non-empty rather than skipping.
TFileInfoAnalysis AnalyseFixture(const QString& file)
{
    return AnalyseFileForInfo(file, TestMedia::Tool(QStringLiteral("ffmpeg")), TestMedia::Tool(QStringLiteral("ffprobe")),
                              MediaFixtures::MediaInfoLibrary());
}

// Builds the report from a record with a fixed program title and home page, so the head lines of
// the report can be compared word for word; leaving the MediaInfo and ffprobe texts empty makes
// the report leave out those closing sections, as StreamHeadingsAndEmptyValues expects.
QString Report(const TVideoFileInfo& vfi, const QString& mediaInfo = QString(), const QString& ffprobe = QString())
{
    TFileInfoReportInput in;
    in.ProgramTitle = QStringLiteral("Vexlor 9.9  [64-bit]");
    in.HomePage = QStringLiteral("https://example.test/");
    in.FilePath = vfi.FileName;
    in.General = FileInfoGeneral(vfi);
    in.MediaInfoText = mediaInfo;
    in.FFprobeText = ffprobe;
    return GetInfoAsText(in, vfi);
}

// The lines of a CR LF text (the last, empty piece after the final CR LF dropped).
QStringList Lines(const QString& text)
{
    // A text ending in CR LF splits into a trailing empty piece: "a\r\nb\r\n" gives {"a", "b",
    // ""}, which becomes {"a", "b"}. Only one piece is dropped, so "a\r\n\r\n" keeps its real
    // blank line as {"a", ""}.
    QStringList l = text.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// The lines from the first one equal to heading up to (not including) the next divider.
QStringList Section(const QStringList& lines, const QString& heading)
{
    // indexOf gives -1 when the heading is missing, and the empty result then makes the size
    // assertions of the callers fail.
    const int from = int(lines.indexOf(heading));
    if (from < 0)
        return {};
    QStringList out;
    // The heading line itself is the first line collected. A section with no divider after it runs
    // to the end of the list.
    for (int i = from; i < lines.size() && lines[i] != ReportDivider(); ++i)
        out << lines[i];
    return out;
}

// A hand-made record with n video and m audio streams.
TVideoFileInfo Record(int videos, int audios)
{
    // ClearFileInfo puts every field into its cleared state first, so the values that are not set
    // below come out empty or zero in the panels and the report.
    TVideoFileInfo v;
    ClearFileInfo(v);
    v.FileName = QStringLiteral("/media/films/a b.mkv");
    // The stream counts may be larger than the stored slots. The loops below fill only the first
    // MaxVideoStreams and MaxAudioStreams entries, so Record(12, 0) still reports 12 video streams
    // while the report tests below expect ten sections.
    v.NumberOfVideoStreams = quint8(videos);
    v.NumberOfAudioStreams = quint8(audios);
    for (int i = 0; i < qMin(videos, MaxVideoStreams); ++i) {
        v.VideoStreams[size_t(i)].Exists = true;
        v.VideoStreams[size_t(i)].Codec = QStringLiteral("AVC");
        // Each width differs, so the streams can be told apart in the report. The second stream
        // gets width 1921 and a zero height, which the report shows as "Resolution: 1 921 x 0".
        v.VideoStreams[size_t(i)].Width = quint16(1920 + i);
    }
    for (int i = 0; i < qMin(audios, MaxAudioStreams); ++i) {
        v.AudioStreams[size_t(i)].Exists = true;
        // Only the codec is set, so an audio stream made here has no bitrate and its bitrate value
        // comes out empty.
        v.AudioStreams[size_t(i)].Codec = QStringLiteral("AAC");
    }
    return v;
}

}  // namespace

class FileInfoReportTest : public ::testing::Test {
protected:
    // The captions are compared as English text, so the language is set before every test.
    void SetUp() override { Lang().SetEN(); }
};

// The generated file: odd size, two audio tracks with languages, chapters.
// Every section of the report, in order, each line ended by CR LF.
TEST_F(FileInfoReportTest, ReportOfGeneratedMediaLineByLine)
{
    const QString file = FileInfoFixtures::OddSizeTwoLanguagesChapters();
    ASSERT_FALSE(file.isEmpty());
    const TFileInfoAnalysis a = AnalyseFixture(file);
    // The FFprobe section and the last line of the report come from this text, so without it the
    // checks below could not hold.
    ASSERT_FALSE(a.FFprobeText.isEmpty());
    const QString text = Report(a.Info, a.Info.MediaInfoFull, a.FFprobeText);

    // CR LF everywhere, never a bare LF or CR.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // Equal counts mean that every LF belongs to a CR LF pair; the next line checks the same thing
    // for every CR.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(QLatin1Char('\r')), text.count(QStringLiteral("\r\n")));

    const QStringList l = Lines(text);
    // The divider is expected to be 71 dashes; Section stops at ReportDivider(), so the two must
    // be equal for the section checks to work.
    const QString d = QString(71, QLatin1Char('-'));
    // The check on size comes before the lines at fixed positions 0 to 15 are read by index.
    ASSERT_GT(l.size(), 60);
    const QStringList head{QStringLiteral("Vexlor 9.9  [64-bit] - Video file information report"),
                           QStringLiteral("https://example.test/"),
                           QString(),
                           QStringLiteral("File: ") + file,
                           QString(),
                           d,
                           QStringLiteral("GENERAL INFO"),
                           QString()};
    EXPECT_EQ(l.mid(0, head.size()), head);
    // The general values start at index 8, right after the eight head lines. Only their captions
    // and units are fixed, because the size, duration and bitrate depend on the generated file.
    EXPECT_TRUE(l[8].startsWith(QStringLiteral("File size: ")) && l[8].endsWith(QStringLiteral(" KB"))) << l[8].toStdString();
    EXPECT_TRUE(l[9].startsWith(QStringLiteral("Duration: "))) << l[9].toStdString();
    EXPECT_TRUE(l[10].startsWith(QStringLiteral("Overall bitrate: ")) && l[10].endsWith(QStringLiteral(" kbit/s")));
    EXPECT_EQ(l[11], QStringLiteral("Format: Matroska")) << l[11].toStdString();
    EXPECT_TRUE(l[12].startsWith(QStringLiteral("Encoded application: Lavf")));
    EXPECT_TRUE(l[13].startsWith(QStringLiteral("Number of all data streams: ")));
    EXPECT_EQ(l[14], QStringLiteral("Number of video streams: 1"));
    EXPECT_EQ(l[15], QStringLiteral("Number of audio streams: 2"));

    // One video stream: the heading carries no number.
    EXPECT_EQ(l.mid(16, 4), QStringList({QString(), d, QStringLiteral("VIDEO STREAM"), QString()}));
    const QStringList video = Section(l, QStringLiteral("VIDEO STREAM"));
    ASSERT_EQ(video.size(), 2 + 13 + 1);  // heading, empty line, 13 values, the empty line before the divider
    const QStringList videoCaptions{"Video codec: ", "Profile: ", "Bitrate: ", "Resolution: ", "Display aspect: ",
                                    "Frames / second: ", "Scan type: ", "Pixel format: ", "Bits per pixel: ",
                                    "Frames: ", "Stream size: ", "Encoded library: ", "Stream index: "};
    for (int i = 0; i < videoCaptions.size(); ++i)
        EXPECT_TRUE(video[2 + i].startsWith(videoCaptions[i])) << video[2 + i].toStdString();
    EXPECT_EQ(video[2], QStringLiteral("Video codec: AVC"));  // the codec alone, without "(ID: ...)"
    // The generated file has an odd frame size, and the report shows it as 321 x 241.
    EXPECT_EQ(video[5], QStringLiteral("Resolution: 321 x 241"));
    EXPECT_EQ(video[7], QStringLiteral("Frames / second: 25.00"));
    EXPECT_EQ(video[8], QStringLiteral("Scan type: progressive"));
    EXPECT_TRUE(video[9].startsWith(QStringLiteral("Pixel format: yuv444p"))) << video[9].toStdString();
    // The frame count is shown with "~ " in front, as the panel text does in PanelValueTexts.
    EXPECT_EQ(video[11], QStringLiteral("Frames: ~ 50"));
    EXPECT_EQ(video[14], QStringLiteral("Stream index: 0"));

    // Audio streams are always numbered, without an empty line after the heading.
    const QStringList a1 = Section(l, QStringLiteral("AUDIO STREAM 1"));
    const QStringList a2 = Section(l, QStringLiteral("AUDIO STREAM 2"));
    // With no empty line after the heading, the values of an audio section start at index 1, not
    // at index 2 as in the video section.
    ASSERT_EQ(a1.size(), 1 + 12 + 1);
    ASSERT_EQ(a2.size(), 1 + 12 + 1);
    const QStringList audioCaptions{"Audio codec: ", "Profile: ", "Bitrate: ", "Channels: ", "Sampling rate: ",
                                    "Bits per sample: ", "Samples: ", "Video delay: ", "Language: ",
                                    "Stream size: ", "Encoded library: ", "Stream index: "};
    for (int i = 0; i < audioCaptions.size(); ++i) {
        EXPECT_TRUE(a1[1 + i].startsWith(audioCaptions[i])) << a1[1 + i].toStdString();
        EXPECT_TRUE(a2[1 + i].startsWith(audioCaptions[i])) << a2[1 + i].toStdString();
    }
    // Only the start of the line is fixed here. The second track below shows its codec ID as "(ID:
    // ...)", which the video codec line never carries.
    EXPECT_TRUE(a1[1].startsWith(QStringLiteral("Audio codec: AC-3"))) << a1[1].toStdString();
    EXPECT_TRUE(a1[3].startsWith(QStringLiteral("Bitrate: 192 kbit/s"))) << a1[3].toStdString();
    EXPECT_EQ(a1[4], QStringLiteral("Channels: 2"));
    // Numbers are grouped in threes with a space, so 48000 is shown as "48 000".
    EXPECT_EQ(a1[5], QStringLiteral("Sampling rate: 48 000 Hz"));
    EXPECT_EQ(a1[9], QStringLiteral("Language: English"));
    EXPECT_EQ(a1[12], QStringLiteral("Stream index: 1"));
    EXPECT_EQ(a2[1], QStringLiteral("Audio codec: AAC (ID: A_AAC-2)")) << a2[1].toStdString();
    EXPECT_EQ(a2[4], QStringLiteral("Channels: 1"));
    EXPECT_EQ(a2[5], QStringLiteral("Sampling rate: 44 100 Hz"));
    EXPECT_EQ(a2[9], QStringLiteral("Language: German"));
    EXPECT_EQ(a2[12], QStringLiteral("Stream index: 2"));

    // The ffmpeg stream lines, numbered and split at their second ":".
    const QStringList data = Section(l, QStringLiteral("DATA STREAMS:   (FFmpeg)"));
    ASSERT_GE(data.size(), 4);
    // Each ffmpeg stream line gets its number right-aligned in four places and a colon, then the
    // part up to the line's second ":", then " - ", then the rest, as SplitStreamLine divides it.
    EXPECT_TRUE(data[1].startsWith(QStringLiteral("   1: Stream #0:0 - Video: h264"))) << data[1].toStdString();
    EXPECT_TRUE(data[2].startsWith(QStringLiteral("   2: Stream #0:1(eng) - Audio: ac3"))) << data[2].toStdString();
    EXPECT_TRUE(data[3].startsWith(QStringLiteral("   3: Stream #0:2(ger) - Audio: aac"))) << data[3].toStdString();

    // MediaInfo and ffprobe texts close the report, each under its divider.
    const int mi = int(l.indexOf(QStringLiteral("MediaInfo")));
    const int fp = int(l.indexOf(QStringLiteral("FFprobe")));
    // A positive index also makes the read of l[mi - 1] valid.
    ASSERT_GT(mi, 0);
    ASSERT_GT(fp, mi);
    EXPECT_EQ(l[mi - 1], d);
    EXPECT_EQ(l[mi + 1], QString());
    EXPECT_EQ(l[fp - 1], d);
    // Under the FFprobe heading come an empty line and then the FORMAT part of the tree text.
    EXPECT_EQ(l[fp + 2], QStringLiteral("FORMAT"));
    EXPECT_TRUE(l.mid(fp).contains(QStringLiteral("STREAMS (3) ")));
    EXPECT_TRUE(l.mid(fp).contains(QStringLiteral("CHAPTERS (2) ")));
    // The report ends with the last non-empty line of the ffprobe text, so nothing follows that
    // section.
    EXPECT_EQ(l.last(), a.FFprobeText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).last());
}

// The tree of the same file: format name, typed streams, two chapters.
TEST_F(FileInfoReportTest, FFprobeTreeOfGeneratedMedia)
{
    const QString file = FileInfoFixtures::OddSizeTwoLanguagesChapters();
    ASSERT_FALSE(file.isEmpty());
    const TFileInfoAnalysis a = AnalyseFixture(file);
    // Three top nodes are expected: format, streams and chapters.
    ASSERT_EQ(a.Tree.size(), 3);
    EXPECT_EQ(a.Tree[0].Text, QStringLiteral("FORMAT - matroska,webm"));
    ASSERT_EQ(a.Tree[0].Children.size(), 2);  // Info and Tags
    EXPECT_EQ(a.Tree[0].Children[0].Text, QStringLiteral("Info"));
    EXPECT_EQ(a.Tree[0].Children[0].Children[0].Text, QStringLiteral("filename: ") + file);
    EXPECT_EQ(a.Tree[1].Text, QStringLiteral("STREAMS (3)"));
    ASSERT_EQ(a.Tree[1].Children.size(), 3);
    // The tree numbers the streams from 1, while ffprobe's index starts at 0.
    EXPECT_EQ(a.Tree[1].Children[0].Text, QStringLiteral("Stream 1 - video - h264"));
    EXPECT_EQ(a.Tree[1].Children[1].Text, QStringLiteral("Stream 2 - audio - ac3"));
    EXPECT_EQ(a.Tree[1].Children[2].Text, QStringLiteral("Stream 3 - audio - aac"));
    QStringList groups;
    for (const TInfoTreeNode& n : a.Tree[1].Children[1].Children)
        groups << n.Text;
    EXPECT_EQ(groups, QStringList({"Info", "Disposition", "Tags"}));
    // Unlike "STREAMS (3)", the chapters node puts its count without parentheses, while the text
    // report writes "CHAPTERS (2) ".
    EXPECT_EQ(a.Tree[2].Text, QStringLiteral("CHAPTERS 2"));
    ASSERT_EQ(a.Tree[2].Children.size(), 2);
    EXPECT_EQ(a.Tree[2].Children[1].Text, QStringLiteral("Chapter 2"));
    // The title is searched for in every group of the second chapter, so the check does not depend
    // on the order of the groups.
    bool titled = false;
    for (const TInfoTreeNode& g : a.Tree[2].Children[1].Children)
        for (const TInfoTreeNode& e : g.Children)
            titled = titled || e.Text == QStringLiteral("title: Closing");
    EXPECT_TRUE(titled);
}

// No chapters: no CHAPTERS node; a stream without codec_type or codec_name
// has a bare heading; empty groups are left out.
TEST_F(FileInfoReportTest, FFprobeTreeWithoutChaptersAndDescriptions)
{
    TFFProbe p;
    // Stream 0 has only codec_type, stream 1 has only codec_name and stream 2 has neither, which
    // gives the three forms of heading.
    p.Streams.ParseIniString(QStringLiteral("[streams.stream.0]\nindex=0\ncodec_type=video\n"
                                            "[streams.stream.1]\nindex=1\ncodec_name=mov_text\n"
                                            "[streams.stream.2]\nindex=2\n"));
    const QList<TInfoTreeNode> tree = FFProbeTree(p);
    // With no chapters there is no third node.
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].Text, QStringLiteral("FORMAT"));
    // Nothing was given for the format, so its node has no groups at all.
    EXPECT_TRUE(tree[0].Children.isEmpty());
    ASSERT_EQ(tree[1].Children.size(), 3);
    EXPECT_EQ(tree[1].Children[0].Text, QStringLiteral("Stream 1 - video"));
    // A missing codec_type still leaves both separators, so the heading shows two blanks side by
    // side; a missing codec_name drops the last part.
    EXPECT_EQ(tree[1].Children[1].Text, QStringLiteral("Stream 2 -  - mov_text"));
    EXPECT_EQ(tree[1].Children[2].Text, QStringLiteral("Stream 3"));
    // Only the Info group, which holds "index", is left; the empty Disposition and Tags groups are
    // not added.
    ASSERT_EQ(tree[1].Children[2].Children.size(), 1);
    EXPECT_EQ(tree[1].Children[2].Children[0].Children[0].Text, QStringLiteral("index: 2"));
}

TEST_F(FileInfoReportTest, StreamLineSplit)
{
    const struct {
        const char* line;
        const char* no;
        const char* details;
    } cases[] = {
        {"Stream #0:1(eng): Audio: ac3, 48000 Hz, 5.1(side), fltp, 384 kb/s", "Stream #0:1(eng)",
         "Audio: ac3, 48000 Hz, 5.1(side), fltp, 384 kb/s"},
        {"  Stream #0:0: Video: h264 (High), yuv420p(progressive), 320x240  ", "Stream #0:0",
         "Video: h264 (High), yuv420p(progressive), 320x240"},
        {"Stream #0:2: Attachment: ttf", "Stream #0:2", "Attachment: ttf"},
        {"Stream #0:3", "", "Stream #0:3"},           // one ":" only: not split
        {"no colon at all", "", "no colon at all"},
        {"a::b", "a:", "b"},                           // two in a row
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // The line is trimmed and split at its second ":". With fewer than two colons the stream
        // number is empty and the whole line becomes the details. In "a::b" the second colon is
        // the third character, so the parts are "a:" and "b".
        const TStreamLineParts p = SplitStreamLine(QString::fromUtf8(c.line));
        EXPECT_EQ(p.StreamNo, QString::fromUtf8(c.no)) << c.line;
        EXPECT_EQ(p.Details, QString::fromUtf8(c.details)) << c.line;
    }
}

// One video stream gives an unnumbered heading, two give "1" and "2"; 12
// video streams give 10 sections; an audio stream without a bitrate has an
// empty bitrate value; a stream number beyond the stored ones leaves the
// panel empty, a number below 1 means 1.
TEST_F(FileInfoReportTest, StreamHeadingsAndEmptyValues)
{
    TVideoFileInfo one = Record(1, 1);
    QStringList l = Lines(Report(one));
    EXPECT_TRUE(l.contains(QStringLiteral("VIDEO STREAM")));
    EXPECT_FALSE(l.contains(QStringLiteral("VIDEO STREAM 1")));
    EXPECT_TRUE(l.contains(QStringLiteral("AUDIO STREAM 1")));
    // The caption stays in the report even when its value is empty.
    EXPECT_TRUE(l.contains(QStringLiteral("Bitrate: ")));      // no bitrate: empty value
    EXPECT_TRUE(FileInfoAudio(one, 1).Bitrate.isEmpty());
    // The record made by Record holds no ffmpeg stream lines, so there is no data streams section.
    EXPECT_FALSE(l.contains(QStringLiteral("DATA STREAMS:   (FFmpeg)")));
    EXPECT_FALSE(l.contains(QStringLiteral("MediaInfo")));
    EXPECT_FALSE(l.contains(QStringLiteral("FFprobe")));

    one.AudioStreams[0].Bitrate = 1536;
    one.AudioStreams[0].BitrateMode = QStringLiteral("CBR");
    // The bitrate mode follows the grouped number after two spaces: 1536 is shown as "1 536 kbit/s
    // CBR".
    EXPECT_EQ(FileInfoAudio(one, 1).Bitrate, QStringLiteral("1 536 kbit/s  CBR"));
    EXPECT_EQ(FileInfoAudio(one, 0).Codec, QStringLiteral("AAC"));    // 0 means 1
    // Stream 2 lies beyond the one stored audio stream, so every value of the panel stays empty.
    EXPECT_TRUE(FileInfoAudio(one, 2).Codec.isEmpty());             // beyond the stored streams
    EXPECT_TRUE(FileInfoVideo(one, 2).Resolution.isEmpty());

    l = Lines(Report(Record(2, 0)));
    EXPECT_TRUE(l.contains(QStringLiteral("VIDEO STREAM 1")));
    EXPECT_TRUE(l.contains(QStringLiteral("VIDEO STREAM 2")));
    EXPECT_TRUE(l.contains(QStringLiteral("Resolution: 1 921 x 0")));
    EXPECT_FALSE(l.contains(QStringLiteral("AUDIO STREAM 1")));

    l = Lines(Report(Record(12, 0)));
    EXPECT_TRUE(l.contains(QStringLiteral("Number of video streams: 12")));
    // Twelve video streams are counted, but only the ten stored ones get a section, and each of
    // them has its own codec line.
    EXPECT_TRUE(l.contains(QStringLiteral("VIDEO STREAM 10")));
    EXPECT_FALSE(l.contains(QStringLiteral("VIDEO STREAM 11")));
    EXPECT_EQ(l.count(QStringLiteral("Video codec: AVC")), 10);
}

// The label texts of the stream panels for the values the window formats.
TEST_F(FileInfoReportTest, PanelValueTexts)
{
    TVideoFileInfo v = Record(1, 1);
    TVideoStreamInfo& s = v.VideoStreams[0];
    s.CodecID = QStringLiteral("V_MPEG4/ISO/AVC");
    s.Bitrate = 12345;
    s.FPS = 23.976;
    s.ScanType = QStringLiteral(" Interlaced ");
    s.BitsPerPixel = 0.1234;
    s.Frames = 1234567;
    s.StreamSize = 5;
    s.StreamSizeStr = QStringLiteral("5 bytes");
    s.StreamSizeInPercent = 7;
    const TFileInfoVideo t = FileInfoVideo(v, 1);
    // The panel's codec text adds the codec ID in parentheses. CodecOnly leaves it out and matches
    // the report's "Video codec: AVC" line.
    EXPECT_EQ(t.Codec, QStringLiteral("AVC (ID: V_MPEG4/ISO/AVC)"));
    EXPECT_EQ(t.CodecOnly, QStringLiteral("AVC"));
    EXPECT_EQ(t.Bitrate, QStringLiteral("12 345 kbit/s"));
    // The frame rate gets two decimals (23.976 is shown as 23.98) and bits per pixel gets three
    // (0.1234 is shown as 0.123).
    EXPECT_EQ(t.FPS, QStringLiteral("23.98"));
    // " Interlaced " comes out trimmed and lowercased, while "MBAFF" below is kept as it is.
    EXPECT_EQ(t.ScanType, QStringLiteral("interlaced"));
    EXPECT_EQ(t.BitsPerPixel, QStringLiteral("0.123"));
    EXPECT_EQ(t.Frames, QStringLiteral("~ 1 234 567"));
    // The size text is followed by the percentage in parentheses.
    EXPECT_EQ(t.StreamSize, QStringLiteral("5 bytes (7%)"));

    s.ScanType = QStringLiteral("MBAFF");
    s.StreamSize = 0;
    s.BitsPerPixel = 0;
    EXPECT_EQ(FileInfoVideo(v, 1).ScanType, QStringLiteral("MBAFF"));
    // With a size of zero the text is empty, even though StreamSizeStr still holds "5 bytes".
    EXPECT_TRUE(FileInfoVideo(v, 1).StreamSize.isEmpty());
    EXPECT_TRUE(FileInfoVideo(v, 1).BitsPerPixel.isEmpty());

    v.AudioStreams[0].StreamSizeStr = QStringLiteral("0");
    // A size text of "0" for audio also gives an empty value.
    EXPECT_TRUE(FileInfoAudio(v, 1).StreamSize.isEmpty());

    v.Format = QStringLiteral("Matroska");
    v.FormatInfo = QStringLiteral("v4");
    v.OverallBitrate = 4321;
    const TFileInfoGeneral g = FileInfoGeneral(v);
    // The full path is split into the name and its directory; the report file name below adds
    // "_info.txt" to the whole path.
    EXPECT_EQ(g.FileName, QStringLiteral("a b.mkv"));
    EXPECT_EQ(g.Directory, QStringLiteral("/media/films"));
    // The format info follows the format name in parentheses.
    EXPECT_EQ(g.Format, QStringLiteral("Matroska (v4)"));
    EXPECT_EQ(g.OverallBitrate, QStringLiteral("4 321 kbit/s"));
    EXPECT_EQ(FileInfoReportFileName(v.FileName), QStringLiteral("/media/films/a b.mkv_info.txt"));
}

TEST_F(FileInfoReportTest, HighlightColoursLightAndDark)
{
    // Every one of the four highlight colours is compared, for the light palette and for the dark
    // one.
    const TFileInfoHighlight light{RgbColor(255, 0, 0), RgbColor(0, 128, 0), RgbColor(0, 0, 255), RgbColor(128, 0, 128)};
    const TFileInfoHighlight dark{RgbColor(255, 119, 119), RgbColor(102, 255, 102), RgbColor(141, 191, 245),
                                  RgbColor(203, 167, 207)};
    // These cases fix which style names get the dark palette. Case does not matter ("auric"), an
    // empty name gets the light one, and near names such as "CarbonX" or "Light Carbon" get the
    // light one too.
    const struct {
        const char* style;
        bool dark;
    } cases[] = {{"Windows", false},        {"", false},          {"Carbon", true},
                 {"auric", true},           {"Charcoal Dark Slate", true}, {"TabletDark", true},
                 {"  tabletdark  x", true}, {"CarbonX", false},   {"Light Carbon", false}};
    for (const auto& c : cases) {
        const TFileInfoHighlight h = FileInfoHighlightColors(QString::fromUtf8(c.style));
        const TFileInfoHighlight& want = c.dark ? dark : light;
        EXPECT_EQ(h.VideoCodec, want.VideoCodec) << c.style;
        EXPECT_EQ(h.AudioCodec, want.AudioCodec) << c.style;
        EXPECT_EQ(h.AudioLanguage, want.AudioLanguage) << c.style;
        EXPECT_EQ(h.BitsPerPixel, want.BitsPerPixel) << c.style;
    }
}

// A damaged file and a vanished one: no streams, nothing for the report.
TEST_F(FileInfoReportTest, DamagedAndMissingFilesHaveNoStreams)
{
    // A damaged file and a path that does not exist both go through the full analysis without
    // stopping it.
    for (const QString& f : {FileInfoFixtures::DamagedMkv(), TestMedia::Dir() + QStringLiteral("/no_such_file.mkv")}) {
        ASSERT_FALSE(f.isEmpty());
        const TFileInfoAnalysis a = AnalyseFixture(f);
        EXPECT_TRUE(FileInfoHasNoStreams(a.Info)) << f.toStdString();
    }
    // The generated file does have streams, so the check above cannot pass by always saying true.
    EXPECT_FALSE(FileInfoHasNoStreams(AnalyseFixture(FileInfoFixtures::OddSizeTwoLanguagesChapters()).Info));
}

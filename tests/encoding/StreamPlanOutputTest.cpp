// The stream plan against real outputs: small generated sources converted by
// the real ffmpeg with the arguments the plan gave, read back with ffprobe.
#include "common/EncodingFixtures.h"
#include "common/StreamPlanMedia.h"
#include "common/TestMedia.h"

#include "encoding/StreamPlanText.h"
#include "media/FFmpegInfo.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

class StreamPlanOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestMedia::Tool("ffmpeg").isEmpty() || TestMedia::Tool("ffprobe").isEmpty())
            GTEST_SKIP() << "ffmpeg or ffprobe is not installed";
        ASSERT_TRUE(dir.isValid());
    }

    static TVideoFileInfo Analyse(const QString& file)
    {
        TVideoFileInfo info;
        GetFileInfo_FFmpeg(file, TestMedia::Tool("ffmpeg"), QString(), info);
        return info;
    }

    // Converts source with c; returns the output (empty when ffmpeg failed).
    QString Convert(const QString& source, const TEncoderControls& c, TEncodingParams& ep)
    {
        const QString out = dir.filePath(QStringLiteral("out.mp4"));
        ep = Encode(c, Analyse(source), source, out, EncodersWithoutFdk());
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(TestMedia::Tool("ffmpeg"), QStringList{"-v", "error"} + ep.Args_OnePass);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            ADD_FAILURE() << ep.Params_OnePass.toStdString() << "\n" << p.readAll().toStdString();
            return {};
        }
        return out;
    }

    // ffprobe's compact lines for the entries asked.
    static QStringList Probe(const QString& file, const QString& entries)
    {
        QProcess p;
        p.start(TestMedia::Tool("ffprobe"), {"-v", "error", "-show_entries", entries, "-of", "compact", file});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
};

// The mean grey level of the 8x2 pixels at 100,200 of the frame at AtSeconds
// (where the test subtitle's bitmap is drawn); -1 when it cannot be read.
int PatchGrey(const QString& file, const QString& atSeconds)
{
    QProcess p;
    p.start(TestMedia::Tool("ffmpeg"), {"-v", "error", "-ss", atSeconds, "-i", file, "-frames:v", "1", "-vf",
                                        "crop=8:2:100:200,format=gray", "-f", "rawvideo", "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    const QByteArray pixels = p.readAllStandardOutput();
    if (pixels.size() != 16)
        return -1;
    int sum = 0;
    for (char c : pixels)
        sum += quint8(c);
    return sum / 16;
}

// The top-level boxes of an MP4 file, in file order.
QStringList TopLevelBoxes(const QString& file)
{
    QFile f(file);
    QStringList boxes;
    if (!f.open(QIODevice::ReadOnly))
        return boxes;
    qint64 at = 0;
    while (at + 8 <= f.size() && boxes.size() < 32) {
        f.seek(at);
        const QByteArray head = f.read(16);
        quint64 size = (quint8(head[0]) << 24) | (quint8(head[1]) << 16) | (quint8(head[2]) << 8) | quint8(head[3]);
        if (size == 1 && head.size() == 16) {
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = (size << 8) | quint8(head[i]);
        }
        boxes << QString::fromLatin1(head.mid(4, 4));
        if (size < 8)
            break;
        at += qint64(size);
    }
    return boxes;
}

}  // namespace

// The remux profile: every audio track with its language, title and default
// flag, FLAC copied, Vorbis converted, text subtitles kept with the forced
// flag, HEVC tagged hvc1 with its HDR description, chapters with non-ASCII
// titles, the title tag, and the index before the media data.
TEST_F(StreamPlanOutput, RemuxOfAPresentDayMatroskaFile)
{
    const QString source = StreamPlanMedia::RichMatroska();
    ASSERT_FALSE(source.isEmpty());
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, vciCopy);
    Select(c.cbAudioCodec, aciCopy);
    Select(c.cbSubtitles, smKeepText);
    c.bAllAudioTracks = true;
    c.chFastStart = true;
    TEncodingParams ep;
    const QString out = Convert(source, c, ep);
    ASSERT_FALSE(out.isEmpty());

    const QStringList streams =
        Probe(out, "stream=index,codec_name,codec_tag_string,color_transfer,color_primaries"
                   ":stream_tags=language,handler_name:stream_disposition=default,forced");
    ASSERT_GE(streams.size(), 6) << streams.join('\n').toStdString();
    EXPECT_TRUE(streams[0].contains("codec_name=hevc|codec_tag_string=hvc1")) << streams[0].toStdString();
    EXPECT_TRUE(streams[0].contains("color_transfer=smpte2084|color_primaries=bt2020")) << streams[0].toStdString();
    EXPECT_TRUE(streams[1].contains("codec_name=eac3")) << streams[1].toStdString();
    EXPECT_TRUE(streams[1].contains("disposition:default=0"));
    EXPECT_TRUE(streams[1].contains("tag:language=eng|tag:handler_name=Surround mix")) << streams[1].toStdString();
    EXPECT_TRUE(streams[2].contains("codec_name=flac")) << streams[2].toStdString();
    EXPECT_TRUE(streams[2].contains("disposition:default=1|disposition:forced=0|tag:language=ger"));
    EXPECT_TRUE(streams[3].contains("codec_name=aac")) << streams[3].toStdString();
    EXPECT_TRUE(streams[3].contains("disposition:default=0|disposition:forced=0|tag:language=pol"));
    EXPECT_TRUE(streams[4].contains("codec_name=mov_text")) << streams[4].toStdString();
    EXPECT_TRUE(streams[4].contains("tag:language=eng"));
    EXPECT_TRUE(streams[5].contains("codec_name=mov_text")) << streams[5].toStdString();
    EXPECT_TRUE(streams[5].contains("disposition:forced=1|tag:language=ger"));

    const QStringList chapters = Probe(out, "chapter=start_time:chapter_tags=title:format_tags=title");
    EXPECT_TRUE(chapters.join('\n').contains(QStringLiteral("tag:title=Początek"))) << chapters.join('\n').toStdString();
    EXPECT_TRUE(chapters.join('\n').contains(QStringLiteral("tag:title=Środek ü")));
    EXPECT_TRUE(chapters.join('\n').contains(QStringLiteral("format|tag:title=Mój film")));

    const QStringList boxes = TopLevelBoxes(out);
    ASSERT_TRUE(boxes.contains("moov") && boxes.contains("mdat")) << boxes.join(' ').toStdString();
    EXPECT_LT(boxes.indexOf("moov"), boxes.indexOf("mdat")) << boxes.join(' ').toStdString();
    // Without the setting the index stays at the end.
    c.chFastStart = false;
    ASSERT_FALSE(Convert(source, c, ep).isEmpty());
    const QStringList plain = TopLevelBoxes(out);
    EXPECT_GT(plain.indexOf("moov"), plain.indexOf("mdat")) << plain.join(' ').toStdString();
}

// A forced PGS subtitle burned into the re-encoded picture: its white bitmap
// is in the output's frames while it is shown, and no subtitle stream is
// left; with the video copied the conversion goes on without it.
TEST_F(StreamPlanOutput, ForcedPictureSubtitleIsBurnedIntoTheVideo)
{
    const QString source = StreamPlanMedia::ForcedPictureSubtitle();
    ASSERT_FALSE(source.isEmpty());
    TEncoderControls c = DefaultControls();
    c.chBurnForcedSubtitles = true;
    TEncodingParams ep;
    ASSERT_FALSE(Convert(source, c, ep).isEmpty());
    EXPECT_EQ(ep.Plan.BurnInSubtitle, 4);
    const QString out = dir.filePath(QStringLiteral("out.mp4"));
    EXPECT_EQ(Probe(out, "stream=codec_type"), (QStringList{"stream|codec_type=video", "stream|codec_type=audio"}));
    EXPECT_GE(PatchGrey(out, "1.0"), 240);

    c.chBurnForcedSubtitles = false;
    ASSERT_FALSE(Convert(source, c, ep).isEmpty());
    const int plain = PatchGrey(out, "1.0");
    EXPECT_GE(plain, 0);
    EXPECT_LT(plain, 220) << "the test picture there is grey";

    Select(c.cbVideoCodec, vciCopy);
    c.chBurnForcedSubtitles = true;
    ASSERT_FALSE(Convert(source, c, ep).isEmpty());
    EXPECT_EQ(ep.Plan.BurnInSubtitle, -1);
    EXPECT_TRUE(StreamPlanNote(1, source, ep.Plan).contains("not burned in")) << StreamPlanNote(1, source, ep.Plan).toStdString();
}

// A Matroska cover becomes the MP4's cover picture, encoded (with a scale
// filter on the video alone) and copied alike; the font stays out.
TEST_F(StreamPlanOutput, CoverArtIsCarriedAndFontsAreLeftOut)
{
    const QString source = StreamPlanMedia::WithCoverAndFont();
    ASSERT_FALSE(source.isEmpty());
    for (int video : {int(vciH264), int(vciCopy)}) {
        SCOPED_TRACE(video);
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, video);
        Select(c.cbResolution, 1);
        c.udResWidth = 160;
        c.udResHeight = 120;
        TEncodingParams ep;
        const QString out = Convert(source, c, ep);
        ASSERT_FALSE(out.isEmpty());
        const QStringList streams =
            Probe(out, "stream=codec_name,width:stream_disposition=attached_pic");
        ASSERT_EQ(streams.size(), 3) << streams.join('\n').toStdString();
        EXPECT_EQ(streams[0], video == vciH264 ? "stream|codec_name=h264|width=160|disposition:attached_pic=0"
                                               : "stream|codec_name=h264|width=320|disposition:attached_pic=0");
        EXPECT_TRUE(streams[1].startsWith("stream|codec_name=aac")) << streams[1].toStdString();
        EXPECT_EQ(streams[2], "stream|codec_name=mjpeg|width=64|disposition:attached_pic=1");
        EXPECT_TRUE(StreamPlanNote(1, source, ep.Plan).contains("#0:3 ttf: attachments"));
    }
}

// Text subtitles (SRT and ASS) become MP4 text; the PGS stream is left out
// and the note names it.
TEST_F(StreamPlanOutput, PictureSubtitlesAreLeftOutWithANote)
{
    const QString source = TestMedia::WithSubtitles();
    ASSERT_FALSE(source.isEmpty());
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, vciCopy);
    Select(c.cbAudioCodec, aciCopy);
    Select(c.cbSubtitles, smKeepText);
    TEncodingParams ep;
    const QString out = Convert(source, c, ep);
    ASSERT_FALSE(out.isEmpty());
    const QStringList subs = Probe(out, "stream=codec_name,codec_type:stream_tags=language");
    EXPECT_EQ(subs.filter("codec_name=mov_text").size(), 2) << subs.join('\n').toStdString();
    EXPECT_EQ(subs.filter("codec_type=subtitle").size(), 2);
    EXPECT_TRUE(StreamPlanNote(1, source, ep.Plan)
                    .endsWith("\r\n#0:4 hdmv_pgs_subtitle (ger): picture subtitles cannot be stored as MP4 text"))
        << StreamPlanNote(1, source, ep.Plan).toStdString();
}

// HDR10 encoded to 8-bit H.264 is tone-mapped and tagged BT.709.
TEST_F(StreamPlanOutput, Hdr10ToEightBitIsToneMappedToBt709)
{
    const QString source = StreamPlanMedia::RichMatroska();
    ASSERT_FALSE(source.isEmpty());
    TEncoderControls c = DefaultControls();
    Select(c.cbAudioCodec, aciDontCopy);
    Select(c.cbVideoPreset, 1);  // ultrafast
    TEncodingParams ep;
    const QString out = Convert(source, c, ep);
    ASSERT_FALSE(out.isEmpty());
    const QStringList v = Probe(out, "stream=pix_fmt,color_transfer,color_primaries,color_space");
    ASSERT_FALSE(v.isEmpty());
    EXPECT_EQ(v[0].toStdString(),
              "stream|pix_fmt=yuv420p|color_space=bt709|color_transfer=bt709|color_primaries=bt709");
}

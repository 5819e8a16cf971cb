// Subtitles in a real conversion: dropped by default, or the text tracks
// kept as MP4 text with their languages while picture tracks are left out
// with one note in the error log.
#include "common/ConversionFixtures.h"
#include "common/EncodingFixtures.h"
#include "common/TestMedia.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

using namespace ConversionFixtures;

namespace {

QString RunTool(const QString& Tool, const QStringList& Args)
{
    QProcess p;
    p.start(TestMedia::Tool(Tool), Args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// "type codec language" of every stream of File, one line each.
QStringList Streams(const QString& File)
{
    const QString out = RunTool("ffprobe", {"-v", "error", "-show_entries",
                                            "stream=codec_type,codec_name:stream_tags=language", "-of",
                                            "compact=p=0:nk=1", File});
    QStringList lines;
    for (const QString& l : out.split('\n', Qt::SkipEmptyParts))
        lines << l.split('|').join(' ');
    return lines;
}

// The text of subtitle track Track of File, as SRT.
QString SubtitleText(const QString& File, int Track)
{
    return RunTool("ffmpeg", {"-v", "error", "-i", File, "-map", QStringLiteral("0:s:%1").arg(Track), "-f", "srt",
                              "-"});
}

}  // namespace

TEST(SubtitleConversion, DropAndKeepOnAnMkvWithSrtAssAndPgs)
{
    if (TestMedia::Tool("ffmpeg").isEmpty() || TestMedia::Tool("ffprobe").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const QString source = TestMedia::WithSubtitles();
    ASSERT_FALSE(source.isEmpty()) << "the subtitle MKV could not be made";
    // The fixture holds what the test claims.
    ASSERT_EQ(Streams(source), (QStringList{"h264 video", "aac audio", "subrip subtitle eng", "ass subtitle fre",
                                            "hdmv_pgs_subtitle subtitle ger"}));

    struct {
        const char* name;
        int mode;
        QStringList streams;
    } cases[] = {
        {"drop", smDrop, {"h264 video und", "aac audio und"}},
        {"keep text", smKeepText,
         {"h264 video und", "aac audio und", "mov_text subtitle eng", "mov_text subtitle fre"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TJobRig rig;
        const QString in = rig.CopyIn(source, "film.mkv");
        rig.AddRow(in);
        rig.SetRemux();
        EncodingFixtures::Select(rig.Controls.cbSubtitles, c.mode);
        ASSERT_TRUE(rig.Run());
        EXPECT_EQ(rig.Status(0), "Done");
        EXPECT_EQ(rig.Reporter.Summary.ExitCode, 0);

        const QString out = rig.Path("film.mp4");
        ASSERT_GT(QFileInfo(out).size(), 0);
        EXPECT_EQ(Streams(out), c.streams);
        if (c.mode == smDrop) {
            // Nothing was asked for, so nothing is noted.
            EXPECT_TRUE(rig.Log.IsEmpty()) << rig.Log.Text().toStdString();
            EXPECT_TRUE(rig.Reporter.Notes.isEmpty());
            continue;
        }
        // The SRT track comes out as it went in: same cues, times and text.
        const QString srt = SubtitleText(out, 0);
        EXPECT_EQ(srt, SubtitleText(source, 0));
        EXPECT_TRUE(srt.contains("Hello subtitle\n\n2\n")) << srt.toStdString();
        EXPECT_TRUE(srt.endsWith("Second line")) << srt.toStdString();
        // The ASS cue keeps its times and text (its bold part as MP4 text style).
        const QString ass = SubtitleText(out, 1);
        const QString assIn = SubtitleText(source, 1);
        ASSERT_GE(assIn.split('\n').size(), 2);
        EXPECT_TRUE(ass.contains(assIn.split('\n')[1] + "\n")) << ass.toStdString() << "\n" << assIn.toStdString();
        EXPECT_TRUE(ass.contains("Styled <b>ASS</b>")) << ass.toStdString();
        EXPECT_TRUE(ass.contains(" text")) << ass.toStdString();
        // The PGS track is noted once, as a note (no error number, no failure).
        const QString log = rig.Log.Text();
        EXPECT_EQ(log.count("picture subtitles cannot be stored"), 1) << log.toStdString();
        EXPECT_TRUE(log.contains("#0:4 hdmv_pgs_subtitle (ger)")) << log.toStdString();
        EXPECT_FALSE(log.contains("Error #")) << log.toStdString();
        ASSERT_EQ(rig.Reporter.Notes.size(), 1);
        EXPECT_TRUE(rig.Reporter.Notes[0].contains("#0:4 hdmv_pgs_subtitle")) << rig.Reporter.Notes[0].toStdString();
        EXPECT_TRUE(rig.Reporter.Notes[0].contains("ger")) << rig.Reporter.Notes[0].toStdString();
        EXPECT_TRUE(rig.Reporter.Errors.isEmpty());
        EXPECT_EQ(rig.Reporter.Summary.ErrorCount, 0);
        EXPECT_EQ(rig.Reporter.Summary.Failed, 0);
    }
}

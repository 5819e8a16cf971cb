// Chapter pieces of copied video cut between key frames: the piece has
// picture from its start, and the check compares every stream's start and
// length, so a piece whose picture starts late is never reported Done.
#include "common/EncodingFixtures.h"
#include "common/StreamPlanMedia.h"
#include "common/TestMedia.h"

#include "media/FFmpegInfo.h"
#include "run/OutputCheck.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

bool RunFFmpeg(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(TestMedia::Tool("ffmpeg"), QStringList{"-v", "error"} + args);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << args.join(' ').toStdString() << "\n" << p.readAll().toStdString();
    return ok;
}

int DecodedVideoFrames(const QString& file)
{
    QProcess p;
    p.start(TestMedia::Tool("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                                         "stream=nb_read_frames", "-of", "default=nw=1:nk=1", file});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().trimmed().toInt();
}

// The in-process reading sees the piece's stream times as ffprobe does.
void ExpectSameInProcess(const QString& file, const TOutputFound& byTool)
{
    TOutputFound inProcess;
    if (!ProbeOutputInProcess(file, inProcess))
        return;  // a build without the libraries reads with ffprobe only
    EXPECT_EQ(inProcess.DurationMs, byTool.DurationMs);
    ASSERT_EQ(inProcess.Streams.size(), byTool.Streams.size());
    for (qsizetype i = 0; i < byTool.Streams.size(); ++i) {
        EXPECT_EQ(inProcess.Streams[i].Type, byTool.Streams[i].Type) << i;
        EXPECT_EQ(inProcess.Streams[i].StartMs, byTool.Streams[i].StartMs) << i;
        EXPECT_EQ(inProcess.Streams[i].DurationMs, byTool.Streams[i].DurationMs) << i;
    }
}

}  // namespace

TEST(OutputCheckPiece, CopiedChapterBetweenKeyFramesHasPictureFromItsStart)
{
    const QString ffprobe = TestMedia::Tool("ffprobe");
    if (TestMedia::Tool("ffmpeg").isEmpty() || ffprobe.isEmpty())
        GTEST_SKIP() << "ffmpeg or ffprobe is not installed";
    const QString source = StreamPlanMedia::LongKeyFrameInterval();
    ASSERT_FALSE(source.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TVideoFileInfo info;
    GetFileInfo_FFmpeg(source, TestMedia::Tool("ffmpeg"), QString(), info);

    // Chapter "B" runs from 3.3 s to 7.7 s; the key frames are at 0, 5 and 10 s.
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, vciCopy);
    Select(c.cbAudioCodec, aciCopy);
    const TRowChapter chapter{true, 2, "B", 3300, 7700};
    const QString out = dir.filePath("piece.mp4");
    const TEncodingParams ep = Encode(c, info, source, out, EncodersWithoutFdk(), 2, chapter);
    ASSERT_TRUE(RunFFmpeg(ep.Args_OnePass));

    const TExpectedLength length = ExpectedLength(ep, info);
    const TOutputExpectation expected = ExpectedOutput(ep, info, length.Ms, length.AltMs);
    EXPECT_EQ(expected.StreamLengthMs, 4400);
    const TOutputFound found = ProbeOutput(ffprobe, out);
    ExpectSameInProcess(out, found);
    // Video, audio and the chapter track that MP4 stores as a data stream.
    ASSERT_GE(found.Streams.size(), 2);
    ASSERT_EQ(found.Streams[0].Type, "video");
    EXPECT_LE(found.Streams[0].StartMs, 100);
    EXPECT_NEAR(double(found.Streams[0].DurationMs), 4400.0, 400.0);
    EXPECT_EQ(CompareOutput(expected, found).toStdString(), "");
    // Every frame of the piece decodes (4.4 s at 25 fps), none is missing at the start.
    EXPECT_GE(DecodedVideoFrames(out), 105);

    // Cut the other way (seeking after the input), the picture starts at the
    // key frame at 5 s: the check says so although the file's length is right.
    const QString late = dir.filePath("late.mp4");
    ASSERT_TRUE(RunFFmpeg({"-y", "-i", source, "-ss", "3.300", "-c", "copy", "-map", "0", "-t", "4.400", "-f", "mp4",
                           late}));
    const TOutputFound lateFound = ProbeOutput(ffprobe, late);
    ExpectSameInProcess(late, lateFound);
    const QString problem = CompareOutput(expected, lateFound);
    EXPECT_TRUE(problem.contains("Expected video stream #0 to start at 0.0 s, found: 1.7 s")) << problem.toStdString();
    EXPECT_FALSE(problem.contains("Expected duration")) << problem.toStdString();
}

TEST(OutputCheckPiece, StreamTimesAreReadFromTheStreamSections)
{
    const TOutputFound f = ParseProbeLines({"[PROGRAM]", "[STREAM]", "codec_type=video", "start_time=9.000000",
                                            "[/STREAM]", "[/PROGRAM]", "[STREAM]", "codec_type=video", "start_time=1.700000", "duration=2.760000",
                                            "DISPOSITION:attached_pic=0", "[/STREAM]", "[STREAM]",
                                            "codec_type=video", "start_time=0.000000", "duration=N/A",
                                            "DISPOSITION:attached_pic=1", "[/STREAM]", "[STREAM]",
                                            "codec_type=audio", "start_time=0.006000", "duration=4.394500",
                                            "DISPOSITION:attached_pic=0", "[/STREAM]", "[FORMAT]",
                                            "duration=4.601000", "[/FORMAT]"});
    EXPECT_TRUE(f.bOpened);
    EXPECT_EQ(f.VideoStreams, 1);
    EXPECT_EQ(f.AudioStreams, 1);
    EXPECT_EQ(f.DurationMs, 4601);
    ASSERT_EQ(f.Streams.size(), 2);  // the cover picture is not listed
    EXPECT_EQ(f.Streams[0].StartMs, 1700);
    EXPECT_EQ(f.Streams[0].DurationMs, 2760);
    EXPECT_EQ(f.Streams[1].Type, "audio");
    EXPECT_EQ(f.Streams[1].DurationMs, 4395);

    TOutputExpectation e;
    e.StreamLengthMs = 4400;
    EXPECT_EQ(CompareOutput(e, f).toStdString(),
              "Expected video stream #0 to start at 0.0 s, found: 1.7 s");
    // A stream that stops early is found as well.
    TOutputFound early = f;
    early.Streams[0].StartMs = 0;
    early.Streams[0].DurationMs = 2000;
    EXPECT_EQ(CompareOutput(e, early).toStdString(), "Expected video stream #0 to last 4.4 s, found: 2.0 s");
    // Whole files are not checked stream by stream.
    e.StreamLengthMs = -1;
    EXPECT_EQ(CompareOutput(e, f), "");
}

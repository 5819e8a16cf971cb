// The check of a converted file: what is expected, what ffprobe's lines say,
// what the in-process reading says, and how they compare.
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"

#include "encoding/EncodingParams.h"
#include "media/VideoFileInfo.h"
#include "media/InProcessProbe.h"
#include "run/OutputCheck.h"

#include <gtest/gtest.h>

namespace {

// Flattens a reading into one line so that two readings compare in a single EXPECT_EQ and a
// mismatch prints both in full; streams are appended in list order, so a difference in stream
// order also fails the comparison.
QString FoundText(const TOutputFound& f)
{
    QString t = QStringLiteral("opened=%1 v=%2 a=%3 s=%4 duration=%5")
                    .arg(f.bOpened)
                    .arg(f.VideoStreams)
                    .arg(f.AudioStreams)
                    .arg(f.SubtitleStreams)
                    .arg(f.DurationMs);
    for (const TFoundStream& s : f.Streams)
        t += QStringLiteral(" [%1 %2 %3]").arg(s.Type).arg(s.StartMs).arg(s.DurationMs);
    return t;
}

}  // namespace

TEST(OutputCheck, DurationOptionsInTheAdditionalParameters)
{
    // Each pair is the additional parameters and whether ParamsChangeDuration must report that
    // they change the output's length; the last case requires that "-t" used as a metadata value
    // is not taken for the option.
    const QList<QPair<const char*, bool>> cases = {
        {"", false},          {"-movflags +faststart", false}, {"-t 10", true},   {"-ss 5", true},
        {"-frames:v 100", true}, {"-vframes 3", true},         {"-fs 1M", true},  {"-to 00:01:00", true},
        {"-metadata title=-t", false},  // a value, not an option
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParamsChangeDuration(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST(OutputCheck, ExpectationFollowsTheSettingsAndTheSource)
{
    TVideoFileInfo source;
    source.NumberOfVideoStreams = 1;
    source.NumberOfAudioStreams = 1;
    TEncodingParams ep;
    // With default params and a length of 10000 ms, the counts are copied from the source, while
    // SubtitleStreams stays -1, the value for a count that is not checked.
    TOutputExpectation e = ExpectedOutput(ep, source, 10000);
    EXPECT_EQ(e.VideoStreams, 1);
    EXPECT_EQ(e.AudioStreams, 1);
    EXPECT_EQ(e.SubtitleStreams, -1);
    EXPECT_EQ(e.DurationMs, 10000);

    // Not copying video makes zero video streams the expectation, and "-t 3" changes the length,
    // so DurationMs becomes -1 and the length is no longer compared.
    ep.bVideoDontCopy = true;
    ep.ParamsAdditional = QStringLiteral("-t 3");
    e = ExpectedOutput(ep, source, 10000);
    EXPECT_EQ(e.VideoStreams, 0);
    EXPECT_EQ(e.DurationMs, -1);

    // Kept text subtitles: as many subtitle streams as the piece maps.
    ep.ParamsSubtitles = QStringLiteral("-map 0:2 -map 0:3 -c:s mov_text");
    // Each "-map" in the subtitle parameters counts as one expected subtitle stream, here two.
    e = ExpectedOutput(ep, source, 10000);
    EXPECT_EQ(e.SubtitleStreams, 2);
    TOutputFound oneSubtitle;
    oneSubtitle.bOpened = true;
    oneSubtitle.AudioStreams = 1;
    oneSubtitle.SubtitleStreams = 1;
    // The found side has no video and the default length; these pass because the expectation asks
    // for zero video streams and no length, so only the subtitle count can fail.
    EXPECT_TRUE(CompareOutput(e, oneSubtitle).contains(QStringLiteral("subtitle"))) << CompareOutput(e, oneSubtitle).toStdString();
    oneSubtitle.SubtitleStreams = 2;
    EXPECT_TRUE(CompareOutput(e, oneSubtitle).isEmpty()) << CompareOutput(e, oneSubtitle).toStdString();

    // An audio-only source asks for no video; an unreadable one for nothing.
    TEncodingParams plain;
    // A source without video gives -1 (unchecked), not 0, for video, and a length of 0 leaves the
    // length unchecked; a default TVideoFileInfo leaves the audio count unchecked too.
    source.NumberOfVideoStreams = 0;
    EXPECT_EQ(ExpectedOutput(plain, source, 0).VideoStreams, -1);
    EXPECT_EQ(ExpectedOutput(plain, source, 0).DurationMs, -1);
    EXPECT_EQ(ExpectedOutput(plain, TVideoFileInfo(), 5000).AudioStreams, -1);
}

TEST(OutputCheck, ProbeLinesAndComparison)
{
    // Lines with no section headers still count; the second video stream carries attached_pic=1
    // and is skipped as a cover, and "duration=4.980000" becomes 4980 ms.
    const TOutputFound f = ParseProbeLines({"codec_type=video", "DISPOSITION:attached_pic=0", "codec_type=audio",
                                            "DISPOSITION:attached_pic=0", "codec_type=video",
                                            "DISPOSITION:attached_pic=1", "duration=4.980000"});
    EXPECT_TRUE(f.bOpened);
    EXPECT_EQ(f.VideoStreams, 1);  // the cover picture does not count
    EXPECT_EQ(f.AudioStreams, 1);
    EXPECT_EQ(f.DurationMs, 4980);

    // Worked tolerances: 5000 expected allows 1000, so 4000 passes and 3900 (1100 off) fails;
    // 100000 allows 2000, so 102000 passes and 97900 (2100 off) fails; a found length of -1 always
    // fails.
    struct Case {
        qint64 ExpectedMs;
        qint64 FoundMs;
        bool bOk;
    };
    // Within max(1 s, 2 %).
    for (const Case c : {Case{5000, 4000, true}, Case{5000, 3900, false}, Case{100000, 102000, true},
                         Case{100000, 97900, false}, Case{10000, -1, false}}) {
        TOutputExpectation e;
        e.DurationMs = c.ExpectedMs;
        TOutputFound found = f;
        found.DurationMs = c.FoundMs;
        const QString problem = CompareOutput(e, found);
        EXPECT_EQ(problem.isEmpty(), c.bOk) << c.ExpectedMs << " " << c.FoundMs << " " << problem.toStdString();
    }
    // One comparison reports every mismatch together: AudioStreams 0 means "none" and fails on 1
    // found, while SubtitleStreams 1 is a minimum ("at least") and fails on 0 found.
    TOutputExpectation e;
    e.DurationMs = 6000;
    e.AudioStreams = 0;
    e.SubtitleStreams = 1;
    TOutputFound half = f;
    half.DurationMs = 3000;
    const QString problem = CompareOutput(e, half);
    EXPECT_TRUE(problem.contains("Expected duration: 6.0 s, found: 3.0 s")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("Expected audio stream(s): none, found: 1"));
    EXPECT_TRUE(problem.contains("Expected subtitle stream(s): at least 1, found: 0"));
    // A default TOutputFound is not opened, and the problem then begins with the unreadable
    // message rather than listing counts.
    EXPECT_TRUE(CompareOutput(e, TOutputFound()).startsWith("The output cannot be read"));
}

// The quick in-process reading (headers only) sees what ffprobe sees in the
// kinds of files a run writes or is given, and nothing in files that are not
// media; a file it cannot read is never taken as a good output.
TEST(OutputCheck, QuickReadingAgreesWithFFprobe)
{
    const QString ffprobe = TestMedia::Tool(QStringLiteral("ffprobe"));
    const QString library = MediaFixtures::MediaInfoLibrary();
    if (ffprobe.isEmpty() || library.isEmpty())
        GTEST_SKIP() << "ffprobe or MediaInfo missing";
    // Builds a three-second H.264 and AAC file from generated test patterns; -shortest ends it
    // with the shorter input.
    const QString mp4 = TestMedia::Generate(
        QStringLiteral("check_av.mp4"),
        {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=3", "-f", "lavfi", "-i",
         "sine=frequency=440:duration=3", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest"});
    const QString videoOnly = TestMedia::Generate(
        QStringLiteral("check_v.mp4"),
        {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-c:v", "libx264", "-preset", "ultrafast"});
    // For every real media file, the header-only reading must succeed, agree with ffprobe on
    // stream counts, and come within 100 ms of its length.
    for (const QString& file : {mp4, videoOnly, TestMedia::WithChapters(3), MediaFixtures::AudioOnlyMp3()}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_FALSE(file.isEmpty());
        TOutputFound quick;
        ASSERT_TRUE(ProbeOutputWithMediaInfo(library, file, quick));
        const TOutputFound probe = ProbeOutput(ffprobe, file);
        EXPECT_TRUE(quick.bOpened);
        EXPECT_EQ(quick.VideoStreams, probe.VideoStreams);
        EXPECT_EQ(quick.AudioStreams, probe.AudioStreams);
        EXPECT_NEAR(double(quick.DurationMs), double(probe.DurationMs), 100.0);
    }
    for (const QString& file : {MediaFixtures::TextFileNamedMkv(), MediaFixtures::EmptyMkv()}) {
        SCOPED_TRACE(file.toStdString());
        TOutputFound quick;
        // A non-media file may either fail to open or open with bOpened false; in both cases
        // CheckOutput must report it unreadable with a problem text.
        if (ProbeOutputWithMediaInfo(library, file, quick)) {
            EXPECT_FALSE(quick.bOpened);
        }
        TOutputExpectation e;
        e.VideoStreams = 1;
        const TOutputCheckResult r = CheckOutput(e, file, ffprobe, library);
        EXPECT_FALSE(r.bReadable);
        EXPECT_FALSE(r.Problem.isEmpty());
    }
}

// The expected length of a whole file, a range open at its end and a closed
// range; a source with a start offset may come out with or without it.
TEST(OutputCheck, ExpectedLengthWithAndWithoutAStartOffset)
{
    // StartSec is the source's start in whole seconds; Ms and AltMs are the expected lengths with
    // and without that start, and -1 means none.
    struct Case {
        const char* Name;
        double SourceMs;
        quint32 StartSec;
        qint64 StartOffsetMs, EndOffsetMs, DurationMs;
        qint64 Ms, AltMs;
    };
    for (const Case& c : {
             // Traced from the cases: a start of 1 s gives AltMs 8020 - 1000 = 7020; a range from
             // 2000 ms open at its end gives 8020 - 2000 = 6020, minus the start 5020; a closed
             // chapter gives only its own 3000; a source length of 0 gives -1 for both.
             Case{"whole file", 8020, 0, 0, 0, 8000, 8020, -1},
             Case{"transport stream starting at 1.4 s", 8020, 1, 0, 0, 7000, 8020, 7020},
             Case{"range open at its end", 8020, 1, 2000, -1, 0, 6020, 5020},
             Case{"chapter", 8020, 1, 2000, 5000, 3000, 3000, -1},
             Case{"length unknown", 0, 0, 0, 0, 0, -1, -1},
         }) {
        SCOPED_TRACE(c.Name);
        TEncodingParams ep;
        ep.StartOffsetMs = c.StartOffsetMs;
        ep.EndOffsetMs = c.EndOffsetMs;
        ep.DurationMs = c.DurationMs;
        TVideoFileInfo source;
        source.Duration = c.SourceMs;
        source.Start = c.StartSec;
        const TExpectedLength l = ExpectedLength(ep, source);
        EXPECT_EQ(l.Ms, c.Ms);
        EXPECT_EQ(l.AltMs, c.AltMs);
    }
    // Either length passes; one far from both does not.
    TOutputExpectation e;
    e.DurationMs = 15000;
    e.AltDurationMs = 5000;
    TOutputFound f;
    f.bOpened = true;
    // 15000 matches the first length, 5200 is within 1 s of 5000, and 10000 lies 5000 ms from
    // both, so only 10000 fails.
    for (const qint64 found : {15000LL, 5200LL, 10000LL}) {
        f.DurationMs = found;
        EXPECT_EQ(CompareOutput(e, f).isEmpty(), found != 10000) << found;
    }
}

// The in-process reading finds exactly what ffprobe finds (counts, each
// stream's start and length, the total length), cover pictures, subtitle
// streams and a start offset included; what it cannot open it leaves to
// the tools, and the check still calls it unreadable.
TEST(OutputCheck, InProcessReadingEqualsFFprobes)
{
    const QString ffprobe = TestMedia::Tool(QStringLiteral("ffprobe"));
    if (!InProcessProbeAvailable() || ffprobe.isEmpty())
        GTEST_SKIP() << "built without libavformat, or no ffprobe";
    // An MP3 holding audio and one PNG frame marked attached_pic, the cover case that must count
    // as no video stream.
    const QString withCover = TestMedia::Generate(
        QStringLiteral("check_cover.mp3"),
        {"-f", "lavfi", "-i", "sine=duration=2", "-f", "lavfi", "-i", "testsrc=size=64x64:duration=0.04", "-map", "0",
         "-map", "1", "-c:a", "libmp3lame", "-c:v", "png", "-frames:v", "1", "-disposition:v", "attached_pic"});
    // The 5 s output timestamp offset makes the first stream start after 5000 ms, as checked
    // further down.
    const QString offset = TestMedia::Generate(
        QStringLiteral("check_offset.ts"), {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=2", "-f",
                                            "lavfi", "-i", "sine=duration=2", "-c:v", "mpeg2video", "-c:a", "mp2",
                                            "-output_ts_offset", "5"});
    const QString mp4 = TestMedia::Generate(
        QStringLiteral("check_av.mp4"),
        {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=3", "-f", "lavfi", "-i",
         "sine=frequency=440:duration=3", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest"});
    for (const QString& file : {mp4, withCover, offset, TestMedia::WithChapters(3), TestMedia::WithSubtitles(),
                                MediaFixtures::AudioOnlyMp3()}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_FALSE(file.isEmpty());
        TOutputFound inProcess;
        ASSERT_TRUE(ProbeOutputInProcess(file, inProcess));
        const TOutputFound byTool = ProbeOutput(ffprobe, file);
        // The whole flattened text must be equal, which covers counts, total length and each
        // stream's type, start and length in order.
        EXPECT_EQ(FoundText(inProcess).toStdString(), FoundText(byTool).toStdString());
    }
    TOutputFound cover;
    ASSERT_TRUE(ProbeOutputInProcess(withCover, cover));
    EXPECT_EQ(cover.VideoStreams, 0);
    EXPECT_EQ(cover.AudioStreams, 1);
    TOutputFound subtitles;
    ASSERT_TRUE(ProbeOutputInProcess(TestMedia::WithSubtitles(), subtitles));
    EXPECT_EQ(subtitles.SubtitleStreams, 3);
    TOutputFound late;
    ASSERT_TRUE(ProbeOutputInProcess(offset, late));
    ASSERT_FALSE(late.Streams.isEmpty());
    EXPECT_GT(late.Streams[0].StartMs, 5000);

    for (const QString& file : {MediaFixtures::TextFileNamedMkv(), MediaFixtures::EmptyMkv()}) {
        SCOPED_TRACE(file.toStdString());
        // The 7 is a marker: a failed in-process reading must return false and leave the struct as
        // it was.
        TOutputFound untouched;
        untouched.VideoStreams = 7;
        EXPECT_FALSE(ProbeOutputInProcess(file, untouched));
        EXPECT_EQ(untouched.VideoStreams, 7);
        TOutputExpectation e;
        e.VideoStreams = 1;
        // With ffprobe or with no tool at all: unreadable, and said so.
        for (const QString& tool : {ffprobe, QString()}) {
            const TOutputCheckResult r = CheckOutput(e, file, tool, QString());
            EXPECT_TRUE(r.bChecked);
            EXPECT_FALSE(r.bReadable);
            EXPECT_TRUE(r.Problem.startsWith(QStringLiteral("The output cannot be read: "))) << r.Problem.toStdString();
        }
    }
}

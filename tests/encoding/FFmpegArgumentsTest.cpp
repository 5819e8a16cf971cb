// The argument lists ffmpeg is started with, and runs of the real ffmpeg.
#include "common/EncodingFixtures.h"
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"

#include "config/AppParams.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/FFmpegArguments.h"
#include "media/FFmpegInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

// Runs ffmpeg with args in dir; returns its exit code (-1 when it did not end
// normally) and puts its output in log.
int RunFFmpeg(const QStringList& args, const QString& dir, QString& log)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // Merging the two channels lets log carry ffmpeg's messages, which it writes to stderr, so a
    // failing run can print them in the test's failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(TestMedia::Tool("ffmpeg"), args);
    // The run gets 120000 ms, two minutes. On a timeout or a crash the process is killed and
    // waited for, -1 is returned and log is left as it was.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    log = QString::fromLocal8Bit(p.readAll());
    return p.exitCode();
}

// True when the file starts like an MP4 (an "ftyp" box first).
bool IsMp4(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The box size takes bytes 0 to 3 and the box type bytes 4 to 7. A file shorter than 8 bytes
    // gives a shorter slice and so false.
    return f.read(8).mid(4) == "ftyp";
}

}  // namespace

TEST(FFmpegArguments, SplitAtBlanksOutsideQuotes)
{
    const struct {
        const char* piece;
        QStringList args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"-c:v libx264  -b:v 1500k ", {"-c:v", "libx264", "-b:v", "1500k"}},
        {"-metadata title=\"A film\" -an", {"-metadata", "title=A film", "-an"}},
        {"\"a b\"c d", {"a bc", "d"}},
        {"-x \"\" -y", {"-x", "", "-y"}},
        {"-vf \"scale=1:2, hflip", {"-vf", "scale=1:2, hflip"}},
        {"a\tb", {"a", "b"}},
    };
    // The cases show the rules. Runs of blanks or tabs separate arguments, and double quotes are
    // dropped but keep blanks together. A quoted part joins the text beside it, so "a b"c becomes
    // "a bc". Empty quotes give an empty argument, and an unclosed quote runs to the end.
    for (const auto& k : cases)
        EXPECT_EQ(SplitArgumentPiece(k.piece), k.args) << k.piece;
}

TEST(FFmpegArguments, ListsMatchTheLines)
{
    TEncoderControls c = DefaultControls();
    c.chTimeStart = true;
    c.udTimeStartM = 1;
    c.udTimeStartS = 5;
    c.udTimeStartMs = 250;
    c.chVideo2Pass = true;
    c.meParams = QStringList{"-metadata comment=\"two words\""};
    const TEncodingParams ep = Encode(c, Source(1920, 1080, 23.976, 0, 0), "/v/a.mkv", "/out/a.mp4");
    // The start of 1 min 5 s 250 ms is split into 25.250 before -i and 40.000 after it, which add
    // up to 65.250 s. Both paths get a "file:" prefix, and the quoted metadata arrives as one
    // argument without its quotes.
    const QStringList head{"-y", "-ss", "25.250", "-i", "file:/v/a.mkv", "-ss", "40.000", "-c:v", "libx264",
                           "-r", "23.976", "-b:v", "1500k", "-threads", "1", "-preset:v", "faster", "-sn", "-map",
                           "0:0", "-c:a", "libfdk_aac", "-b:a", "192k", "-async", "1", "-map", "0:1", "-metadata",
                           "comment=two words"};
    // The three lists share the head and differ only in "-pass 1" or "-pass 2", which goes before
    // the closing "-f mp4" and output.
    EXPECT_EQ(ep.Args_OnePass, (head + QStringList{"-f", "mp4", "file:/out/a.mp4"}));
    EXPECT_EQ(ep.Args_1stPass, (head + QStringList{"-pass", "1", "-f", "mp4", "file:/out/a.mp4"}));
    EXPECT_EQ(ep.Args_2ndPass, (head + QStringList{"-pass", "2", "-f", "mp4", "file:/out/a.mp4"}));
    EXPECT_EQ(FFmpegArgumentList(ep, pkSecondPass), ep.Args_2ndPass);
}

TEST(FFmpegArguments, HostileFileNamesStayOneArgument)
{
    // The names hold blanks, quotes, "$(...)", backquotes, ";" and "&", and each opens with text
    // that would be an option if split out. Each name must still come through as one argument.
    const QString in = R"(-map 0 "x" $(touch pwned); a.mkv)";
    const QString out = R"(-y "q" `id` ;rm -rf ~ & b.mp4)";
    const TEncodingParams ep = Encode(DefaultControls(), Source(320, 240, 25, 0, 0), in, out);
    for (const QStringList* args : {&ep.Args_OnePass, &ep.Args_1stPass, &ep.Args_2ndPass}) {
        const int i = args->indexOf("-i");
        ASSERT_GE(i, 0);
        // The "file:" prefix makes ffmpeg read the name as a path even when it starts with "-".
        EXPECT_EQ(args->at(i + 1), "file:" + in);
        EXPECT_EQ(args->last(), "file:" + out);
        EXPECT_EQ(args->at(args->size() - 2), "mp4");
        // Nothing of either name shows up as an argument of its own.
        EXPECT_FALSE(args->contains("0"));
        EXPECT_FALSE(args->contains("pwned);"));
        EXPECT_EQ(args->count("-y"), 1);
    }
    // The one-string line keeps the names as they are, between double quotes.
    EXPECT_TRUE(ep.Params_OnePass.contains(" -i \"" + in + "\" "));
}

TEST(FFmpegArguments, RealFFmpegReadsAndWritesHostileNames)
{
    const QString media = TestMedia::H264Aac(1.0);
    // An empty path means no test media could be made, so the test is skipped rather than failed.
    if (media.isEmpty())
        GTEST_SKIP() << "ffmpeg is not available";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The input name opens with "-i" and holds an apostrophe, and the output opens with "-f null".
    // Both are relative to the temporary folder, which RunFFmpeg makes ffmpeg's working folder.
    const QString in = R"(-i "x" $(touch pwned); it's.mkv)";
    const QString out = R"(-f null 'y' ;`touch pwned2` b.mp4)";
    ASSERT_TRUE(QFile::copy(media, QDir(dir.path()).filePath(in)));

    TAppParams app;
    TEncodingParams ep;
    ep.fIn = in;    // relative to the working folder, starting with "-"
    ep.fOut = out;
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoPreset, 1);  // ultrafast
    TEncodingOptions options;
    options.ProcessorCount = 2;
    const TEncoderList encoders = TEncoderProbe::Instance().Encoders(TestMedia::Tool("ffmpeg"));
    GetEncodingParams(ep, -1, c, Source(320, 240, 25, 0, 0, 128, 0, 1), {}, app, encoders, options);

    QString log;
    EXPECT_EQ(RunFFmpeg(ep.Args_OnePass, dir.path(), log), 0) << log.toStdString();
    const QString written = QDir(dir.path()).filePath(out);
    EXPECT_TRUE(IsMp4(written)) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("pwned")));
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("pwned2")));
    // Exactly two entries, counting hidden files, means the input copy and the output and nothing
    // else. No file was made from pieces of the names.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(FFmpegArguments, DefaultSettingsConvertAnMkvToMp4)
{
    const QString ffmpeg = TestMedia::Tool("ffmpeg");
    const QString media = TestMedia::H264Aac(2.0);
    if (media.isEmpty())
        GTEST_SKIP() << "ffmpeg is not available";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // The settings a new user starts with, on the analysis of the real file.
    TVideoFileInfo info;
    ClearFileInfo(info);
    // The settings are built on ffmpeg's own analysis of the test file rather than on a made-up
    // Source.
    GetFileInfo_FFmpeg(media, ffmpeg, MediaFixtures::MediaInfoLibrary(), info);
    ASSERT_GE(info.NumberOfVideoStreams, 1);
    ASSERT_GE(info.NumberOfAudioStreams, 1);

    TAppParams app;
    app.ffmpeg = ffmpeg;
    const TEncoderList encoders = TEncoderProbe::Instance().Encoders(ffmpeg);
    TEncodingParams ep;
    ep.fIn = media;
    ep.fOut = QDir(dir.path()).filePath("out.mp4");
    GetEncodingParams(ep, -1, DefaultControls(), info, {}, app, encoders);
    // A piece holding ERROR would give arguments ffmpeg cannot run, so the test stops here.
    ASSERT_FALSE(HasErrorPiece(ep));
    EXPECT_EQ(ep.ffmpeg, ffmpeg);

    QString log;
    ASSERT_EQ(RunFFmpeg(ep.Args_OnePass, dir.path(), log), 0) << log.toStdString();
    EXPECT_TRUE(IsMp4(ep.fOut));

    TVideoFileInfo result;
    ClearFileInfo(result);
    // The output is analysed the same way, to check one stream of each kind and a width of 320.
    GetFileInfo_FFmpeg(ep.fOut, ffmpeg, MediaFixtures::MediaInfoLibrary(), result);
    EXPECT_EQ(result.NumberOfVideoStreams, 1);
    EXPECT_EQ(result.NumberOfAudioStreams, 1);
    EXPECT_EQ(result.VideoStreams[0].Width, 320);
}

TEST(FFmpegArguments, TwoPassRunsInItsOwnFolder)
{
    const QString ffmpeg = TestMedia::Tool("ffmpeg");
    const QString media = TestMedia::H264Aac(1.0);
    if (media.isEmpty())
        GTEST_SKIP() << "ffmpeg is not available";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TAppParams app;
    TEncoderControls c = DefaultControls();
    c.chVideo2Pass = true;
    Select(c.cbVideoPreset, 1);
    TEncodingParams ep;
    ep.fIn = media;
    ep.fOut = QDir(dir.path()).filePath("two pass.mp4");
    GetEncodingParams(ep, -1, c, Source(320, 240, 25, 0, 0, 128, 0, 1), {}, app,
                      TEncoderProbe::Instance().Encoders(ffmpeg));
    // The test stops unless the controls actually turned two-pass on.
    ASSERT_TRUE(ep.bVideo2Pass);
    QString log;
    // Both passes share one working folder, so the second pass finds the statistics the first one
    // wrote there.
    ASSERT_EQ(RunFFmpeg(ep.Args_1stPass, dir.path(), log), 0) << log.toStdString();
    ASSERT_EQ(RunFFmpeg(ep.Args_2ndPass, dir.path(), log), 0) << log.toStdString();
    EXPECT_TRUE(IsMp4(ep.fOut));
    // ffmpeg's pass log files start with "ffmpeg2pass" by default. Finding them here shows the
    // first pass wrote them into the working folder.
    EXPECT_FALSE(QDir(dir.path()).entryList({"ffmpeg2pass*"}).isEmpty());
}

// A media file is read once while it is unchanged: the records built from a
// kept reading equal fresh ones, a changed file is read again, readers on
// several threads share one reading, and a prefetch leaves nothing to read.
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"
#include "media/AnalysisCache.h"
#include "media/FFmpegInfo.h"
#include "media/InProcessProbe.h"
#include "media/MediaInfo.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

QString Ffmpeg()
{
    return TestMedia::Tool(QStringLiteral("ffmpeg"));
}

QString Copy(const QTemporaryDir& dir, const QString& source, const QString& name)
{
    const QString dst = dir.filePath(name);
    QFile::remove(dst);
    return QFile::copy(source, dst) ? dst : QString();
}

}  // namespace

TEST(AnalysisCache, RecordsEqualFreshAnalyses)
{
    const QString lib = MediaFixtures::MediaInfoLibrary();
    const QStringList files = {TestMedia::H264Aac(), MediaFixtures::Ac3SurroundTwoLanguages(),
                               MediaFixtures::AudioOnlyMp3(), MediaFixtures::EmptyMkv(),
                               MediaFixtures::TextFileNamedMkv(), QStringLiteral("/nonexistent/x.mkv")};
    TAnalysisCache cache;
    int readable = 0;
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        TMediaInfoValues values;
        readable += ReadMediaInfoValues(f, lib, values) ? 1 : 0;
        auto fresh = std::make_unique<TVideoFileInfo>();
        GetFileInfo_FFmpeg(f, Ffmpeg(), lib, *fresh);
        // The cache keeps the values, not the library's text report.
        fresh->MediaInfoFull.clear();
        auto cached = std::make_unique<TVideoFileInfo>();
        cache.FFmpegInfo(f, Ffmpeg(), lib, *cached);
        EXPECT_EQ(*cached, *fresh);
        // The second time comes from the kept reading, equal all the same.
        auto again = std::make_unique<TVideoFileInfo>();
        cache.FFmpegInfo(f, Ffmpeg(), lib, *again);
        EXPECT_EQ(*again, *fresh);

        auto quickFresh = std::make_unique<TVideoFileInfo>();
        GetFileInfo_MediaInfo(f, lib, *quickFresh);
        quickFresh->MediaInfoFull.clear();
        auto quick = std::make_unique<TVideoFileInfo>();
        cache.MediaInfo(f, lib, *quick);
        EXPECT_EQ(*quick, *quickFresh);
    }
    // Each existing file was read once: in process, or by ffmpeg for the two
    // that do not open in process. The library read each file it opens once.
    EXPECT_EQ(cache.SummaryReads(), 5);
    EXPECT_EQ(cache.FFmpegRuns(), InProcessProbeAvailable() ? 2 : 5);
    EXPECT_EQ(cache.ProbeOpens(), InProcessProbeAvailable() ? 3 : 0);
    EXPECT_GE(readable, 3);
    EXPECT_EQ(cache.MediaInfoReads(), readable);
}

TEST(AnalysisCache, ReadOnceUntilTheFileChanges)
{
    QTemporaryDir dir;
    const QString lib = MediaFixtures::MediaInfoLibrary();
    const QString f = Copy(dir, TestMedia::H264Aac(1.0), QStringLiteral("clip.mkv"));
    ASSERT_FALSE(f.isEmpty());
    TAnalysisCache cache;

    // The list's MediaInfo reading is passed on to the full analysis.
    auto info = std::make_unique<TVideoFileInfo>();
    cache.MediaInfo(f, lib, *info);
    cache.FFmpegInfo(f, Ffmpeg(), lib, *info);
    EXPECT_EQ(cache.MediaInfoReads(), 1);
    EXPECT_EQ(cache.SummaryReads(), 1);
    EXPECT_NEAR(info->Duration, 1000.0, 100.0);

    // Same size, new modification time: read again.
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    cache.FFmpegInfo(f, Ffmpeg(), lib, *info);
    EXPECT_EQ(cache.SummaryReads(), 2);
    EXPECT_EQ(cache.MediaInfoReads(), 2);

    // Another file under the same name: its own values.
    ASSERT_FALSE(Copy(dir, TestMedia::H264Aac(2.0), QStringLiteral("clip.mkv")).isEmpty());
    cache.FFmpegInfo(f, Ffmpeg(), lib, *info);
    EXPECT_EQ(cache.SummaryReads(), 3);
    EXPECT_NEAR(info->Duration, 2000.0, 100.0);

    // Another ffmpeg is another reading.
    cache.FFmpegInfo(f, QStringLiteral("/nonexistent/ffmpeg"), lib, *info);
    EXPECT_EQ(info->Duration, 0.0);
    EXPECT_EQ(info->FileSize, QFileInfo(f).size());
}

TEST(AnalysisCache, ThreadsShareOneReadingAndPrefetchReads)
{
    QTemporaryDir dir;
    const QString lib = MediaFixtures::MediaInfoLibrary();
    const QString a = Copy(dir, TestMedia::H264Aac(), QStringLiteral("a.mkv"));
    const QString b = Copy(dir, MediaFixtures::Ac3SurroundTwoLanguages(), QStringLiteral("b.mkv"));
    TAnalysisCache cache;
    auto expected = std::make_unique<TVideoFileInfo>();
    GetFileInfo_FFmpeg(a, Ffmpeg(), lib, *expected);
    expected->MediaInfoFull.clear();  // the cache keeps no text report

    std::vector<std::unique_ptr<TVideoFileInfo>> results;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        results.push_back(std::make_unique<TVideoFileInfo>());
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { cache.FFmpegInfo(a, Ffmpeg(), lib, *results[size_t(i)]); });
    for (std::thread& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(*r, *expected);
    EXPECT_EQ(cache.SummaryReads(), 1);
    EXPECT_EQ(cache.MediaInfoReads(), 1);

    cache.Prefetch(b, Ffmpeg(), lib);
    cache.WaitForPrefetches();
    EXPECT_EQ(cache.SummaryReads(), 2);
    auto info = std::make_unique<TVideoFileInfo>();
    cache.FFmpegInfo(b, Ffmpeg(), lib, *info);
    EXPECT_EQ(cache.SummaryReads(), 2);
    EXPECT_EQ(info->NumberOfAudioStreams, 2);
    EXPECT_EQ(cache.Count(), 2);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
}

// The reading a conversion waits for never queues behind a background
// reading of the same file (which runs at low priority): it reads at once.
TEST(AnalysisCache, AWaitedForReadingDoesNotQueueBehindABackgroundOne)
{
    QTemporaryDir dir;
    const QString claim = dir.filePath(QStringLiteral("claimed"));
    const QString tool = dir.filePath(QStringLiteral("ffmpeg"));
    const QString file = dir.filePath(QStringLiteral("not-media.mkv"));
    const QString started = dir.filePath(QStringLiteral("started"));
    // The first run of the tool (the background reading) claims the slow
    // part at once and sleeps; any later run answers at once. (A marker the
    // test removed could go before the first run looked at it.)
    for (const auto& [path, text] : {std::pair{file, QByteArray("plain text, no media")},
                                     std::pair{tool, ("#!/bin/sh\nif mkdir '" + claim.toUtf8() + "' 2>/dev/null; then touch '"
                                                      + started.toUtf8() + "'; sleep 4; fi\n"
                                                      "echo '  Duration: 00:00:02.00, start: 0.000000' >&2\n"
                                                      "exit 1\n")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    TAnalysisCache cache;
    const QFuture<void> background = cache.Prefetch(file, tool, QString());
    // The background reading is under way.
    for (int i = 0; i < 250 && !QFile::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(QFile::exists(started));
    auto info = std::make_unique<TVideoFileInfo>();
    cache.FFmpegInfo(file, tool, QString(), *info, DefaultAnalysisTimeoutMs, true);
    EXPECT_FALSE(background.isFinished());
    EXPECT_NEAR(info->Duration, 2000.0, 1.0);
    cache.WaitForPrefetches();
    EXPECT_TRUE(background.isFinished());
}

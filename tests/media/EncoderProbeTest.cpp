// Which encoders an ffmpeg offers: the parser over captured output, the real
// probe, and the caches (in memory and in the cache file between runs)
// keyed by path, size and modification time.
#include "common/TestMedia.h"
#include "media/AnalysisRun.h"
#include "media/EncoderProbe.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString WriteScript(const QString& dir, const QString& name, const QString& body)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(QByteArray("#!/bin/sh\n") + body.toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

int CountLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().count('\n');
}

}  // namespace

TEST(EncoderProbe, ParsesCapturedList)
{
    QFile f(QStringLiteral(VEXLOR_SOURCE_DIR "/tests/media/data/ffmpeg_encoders.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const TEncoderList list = TEncoderProbe::ParseEncoderList(SplitToolOutput(f.readAll()));
    ASSERT_TRUE(list.Known);
    for (const char* e : {"libx264", "libx265", "libxvid", "aac", "ac3", "libmp3lame", "a64multi", "mpeg4"})
        EXPECT_TRUE(list.Has(QLatin1String(e))) << e;
    EXPECT_FALSE(list.Has(QStringLiteral("libfdk_aac")));  // not in Debian's build
    // The legend is not part of the table.
    EXPECT_FALSE(list.Encoders.contains(QStringLiteral("=")));
    EXPECT_FALSE(list.Encoders.contains(QStringLiteral("Video")));

    EXPECT_FALSE(TEncoderProbe::ParseEncoderList({"ffmpeg: command not found"}).Known);
    EXPECT_FALSE(TEncoderProbe::ParseEncoderList({}).Has(QStringLiteral("aac")));
}

TEST(EncoderProbe, RealFfmpegAndCache)
{
    TEncoderProbe probe;
    const TEncoderList real = probe.Encoders(TestMedia::Tool(QStringLiteral("ffmpeg")));
    ASSERT_TRUE(real.Known);
    EXPECT_TRUE(real.Has(QStringLiteral("aac")));
    EXPECT_TRUE(real.Has(QStringLiteral("libx264")));

    EXPECT_FALSE(probe.Encoders(QStringLiteral("/nonexistent/ffmpeg")).Known);

    // A fake ffmpeg that logs each run: asked once while unchanged, again
    // after it was replaced.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.path() + QStringLiteral("/runs.log");
    const QString table = QStringLiteral("echo run >> '%1'\necho ' ------'\necho ' A..... fakeaac   Fake AAC'\n").arg(log);
    const QString tool = WriteScript(dir.path(), QStringLiteral("ffmpeg"), table);
    ASSERT_FALSE(tool.isEmpty());
    EXPECT_TRUE(probe.Encoders(tool).Has(QStringLiteral("fakeaac")));
    EXPECT_TRUE(probe.Encoders(tool).Has(QStringLiteral("fakeaac")));
    EXPECT_EQ(CountLines(log), 1);

    WriteScript(dir.path(), QStringLiteral("ffmpeg"),
                table + QStringLiteral("echo ' V..... fakevideo Fake video'\n"));  // size changes
    const TEncoderList again = probe.Encoders(tool);
    EXPECT_EQ(CountLines(log), 2);
    EXPECT_TRUE(again.Has(QStringLiteral("fakevideo")));

    // A tool that fails: unknown, not "nothing offered"; and that answer is
    // kept too, so a broken tool is not run again and again.
    const QString broken = WriteScript(dir.path(), QStringLiteral("broken"),
                                       QStringLiteral("echo run >> '%1'\necho 'error'\nexit 1\n").arg(log));
    EXPECT_FALSE(probe.Encoders(broken).Known);
    EXPECT_FALSE(probe.Encoders(broken).Known);
    EXPECT_EQ(CountLines(log), 3);
    probe.ClearCache();
    probe.Encoders(broken);
    EXPECT_EQ(CountLines(log), 4);
}

// A second run of the program (a new probe over the same cache file) asks
// an unchanged ffmpeg nothing; a changed binary is asked again; a damaged
// cache file is ignored and rewritten; an unknown answer is not kept.
TEST(EncoderProbe, CacheFileBetweenRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cache = dir.path() + QStringLiteral("/cache/encoders.json");
    const QString log = dir.path() + QStringLiteral("/runs.log");
    const QString table = QStringLiteral("echo run >> '%1'\necho ' ------'\necho ' A..... fakeaac   Fake AAC'\n").arg(log);
    const QString tool = WriteScript(dir.path(), QStringLiteral("ffmpeg"), table);
    ASSERT_FALSE(tool.isEmpty());

    EXPECT_TRUE(TEncoderProbe(cache).Encoders(tool).Has(QStringLiteral("fakeaac")));
    EXPECT_EQ(CountLines(log), 1);
    ASSERT_TRUE(QFileInfo::exists(cache));
    {
        TEncoderProbe nextRun(cache);
        EXPECT_TRUE(nextRun.Encoders(tool).Has(QStringLiteral("fakeaac")));
        EXPECT_EQ(nextRun.ToolRuns(), 0);
        EXPECT_EQ(CountLines(log), 1);
    }

    // Same size, another modification time: asked again.
    QFile f(tool);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_TRUE(TEncoderProbe(cache).Encoders(tool).Known);
    EXPECT_EQ(CountLines(log), 2);
    // Replaced by a larger binary: asked again, the new answer kept.
    WriteScript(dir.path(), QStringLiteral("ffmpeg"), table + QStringLiteral("echo ' V..... fakevideo Fake video'\n"));
    EXPECT_TRUE(TEncoderProbe(cache).Encoders(tool).Has(QStringLiteral("fakevideo")));
    EXPECT_EQ(CountLines(log), 3);
    EXPECT_TRUE(TEncoderProbe(cache).Encoders(tool).Has(QStringLiteral("fakevideo")));
    EXPECT_EQ(CountLines(log), 3);

    // A second binary shares the file; a failing one is never kept there.
    const QString other = WriteScript(dir.path(), QStringLiteral("ffmpeg2"), table);
    const QString broken = WriteScript(dir.path(), QStringLiteral("broken"),
                                       QStringLiteral("echo run >> '%1'\nexit 1\n").arg(log));
    EXPECT_TRUE(TEncoderProbe(cache).Encoders(other).Known);
    EXPECT_FALSE(TEncoderProbe(cache).Encoders(broken).Known);
    EXPECT_FALSE(TEncoderProbe(cache).Encoders(broken).Known);
    EXPECT_EQ(CountLines(log), 6);
    TEncoderProbe both(cache);
    EXPECT_TRUE(both.Encoders(tool).Has(QStringLiteral("fakevideo")));
    EXPECT_TRUE(both.Encoders(other).Has(QStringLiteral("fakeaac")));
    EXPECT_EQ(both.ToolRuns(), 0);

    // Damaged in several ways: ignored, asked again, rewritten whole.
    for (const QByteArray& damage : {QByteArray("{\"format\": \"vexlor-encoder-lists\", \"vers"),
                                     QByteArray("\x00\xff garbage"), QByteArray("[1, 2, 3]"),
                                     QByteArray("{\"format\":\"vexlor-encoder-lists\",\"version\":1,\"tools\":"
                                                "[{\"path\":7,\"encoders\":[\"\"]}]}")}) {
        SCOPED_TRACE(damage.toStdString());
        QFile c(cache);
        ASSERT_TRUE(c.open(QIODevice::WriteOnly | QIODevice::Truncate));
        c.write(damage);
        c.close();
        const int before = CountLines(log);
        EXPECT_TRUE(TEncoderProbe(cache).Encoders(tool).Has(QStringLiteral("fakevideo")));
        EXPECT_EQ(CountLines(log), before + 1);
        TEncoderProbe after(cache);
        EXPECT_TRUE(after.Encoders(tool).Has(QStringLiteral("fakevideo")));
        EXPECT_EQ(after.ToolRuns(), 0);
    }
}

// The ffmpeg help behind the "Info" button of the additional parameters: the
// file beside ffmpeg when there is one, else `ffmpeg -h long` saved once.
#include "media/FFmpegHelp.h"

#include "common/TestMedia.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    if (executable)
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FFmpegHelp, MadeOnceFromTheRealTool)
{
    const QString ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString helpDir = dir.path() + QStringLiteral("/logs");
    QString error;
    const QString help = FFmpegHelpFile(ffmpeg, helpDir, &error);
    ASSERT_FALSE(help.isEmpty()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(QFileInfo(help).absolutePath(), helpDir);
    const QByteArray text = ReadFile(help);
    EXPECT_TRUE(text.contains("Global options")) << text.left(300).constData();
    EXPECT_TRUE(text.contains("-filter_complex"));

    // Made once: the saved file is used again as it is.
    ASSERT_TRUE(WriteFile(help, "kept\n"));
    EXPECT_EQ(FFmpegHelpFile(ffmpeg, helpDir), help);
    EXPECT_EQ(ReadFile(help), QByteArray("kept\n"));
}

TEST(FFmpegHelp, FileBesideTheToolFirstAndFailures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString helpDir = dir.path() + QStringLiteral("/logs");
    const QString tool = dir.path() + QStringLiteral("/ffmpeg");

    // A tool that prints nothing: no help file, a reason.
    ASSERT_TRUE(WriteFile(tool, "#!/bin/sh\nexit 1\n", true));
    QString error;
    EXPECT_TRUE(FFmpegHelpFile(tool, helpDir, &error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("printed no help"))) << error.toStdString();

    // The help file shipped beside the tool wins.
    const QString beside = dir.path() + QStringLiteral("/ffmpeg_HELP_long.txt");
    ASSERT_TRUE(WriteFile(beside, "shipped help\n"));
    EXPECT_EQ(FFmpegHelpFile(tool, helpDir, &error), beside);
    EXPECT_TRUE(error.isEmpty());

    // No tool at all.
    EXPECT_TRUE(FFmpegHelpFile(QString(), helpDir, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(FFmpegHelpFile(dir.path() + QStringLiteral("/none/ffmpeg"), helpDir).isEmpty());
}

// The page behind the "Info" button of the audio bitrate box ships with the
// program (the build copies it beside the executable).
TEST(AudioBitratePage, ShipsWithTheProgram)
{
    for (const char* path : {VEXLOR_SOURCE_DIR "/data/audio_bitrates.html", VEXLOR_BINARY_DIR "/data/audio_bitrates.html"}) {
        const QByteArray page = ReadFile(QString::fromUtf8(path));
        ASSERT_FALSE(page.isEmpty()) << path;
        EXPECT_TRUE(page.startsWith("<!DOCTYPE html>")) << path;
        for (const char* part : {"<table", "AAC", "MP3", "5.1", "</html>"})
            EXPECT_TRUE(page.contains(part)) << path << " lacks " << part;
    }
}

// The built program with --plan: each file's stream plan on standard output,
// nothing converted; exit 1 (and a line on standard error) for a name that
// cannot be taken or read, the other files still printed.
#include "app/PlanSwitch.h"

#include "common/MediaFixtures.h"
#include "common/ProgramRun.h"
#include "common/StreamPlanMedia.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(PlanSwitch, PrintsEveryFilesPlanAndConvertsNothing)
{
    if (VexlorProgram().isEmpty())
        GTEST_SKIP() << "the program is not built";
    const QString rich = StreamPlanMedia::RichMatroska();
    ASSERT_FALSE(rich.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("rich.mkv"));
    ASSERT_TRUE(QFile::copy(rich, in));
    const QString broken = dir.filePath(QStringLiteral("broken.mkv"));
    ASSERT_TRUE(QFile::copy(MediaFixtures::TextFileNamedMkv(), broken));

    const TProgramRun ok = RunVexlor({QStringLiteral("-profile=remux_copy"), QStringLiteral("--plan"), in}, dir.path());
    ASSERT_TRUE(ok.bFinished);
    EXPECT_EQ(ok.ExitCode, 0) << ok.Err.toStdString();
    EXPECT_TRUE(ok.Out.startsWith(QDir::toNativeSeparators(in) + QLatin1Char('\n'))) << ok.Out.toStdString();
    EXPECT_TRUE(ok.Out.contains(QStringLiteral("copy"))) << ok.Out.toStdString();
    EXPECT_TRUE(ok.Err.isEmpty()) << ok.Err.toStdString();

    const TProgramRun bad = RunVexlor({QStringLiteral("--plan"), broken, QStringLiteral("missing.mkv"), in}, dir.path());
    ASSERT_TRUE(bad.bFinished);
    EXPECT_EQ(bad.ExitCode, 1);
    EXPECT_TRUE(bad.Err.contains(QStringLiteral("missing.mkv"))) << bad.Err.toStdString();
    EXPECT_TRUE(bad.Err.contains(QStringLiteral("broken.mkv"))) << bad.Err.toStdString();
    EXPECT_TRUE(bad.Out.contains(QDir::toNativeSeparators(in))) << bad.Out.toStdString();
    // Nothing was converted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

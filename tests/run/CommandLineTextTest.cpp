// The command-line window's text: no row, one pass, two passes and a
// chapter row, built from the same parameters a run uses.
#include "config/ToolSearch.h"
#include "encoding/EncodingParams.h"
#include "lang/AppStrings.h"
#include "media/EncoderProbe.h"
#include "run/CommandLineText.h"
#include "encoding/StreamPlanText.h"

#include "common/ConversionFixtures.h"
#include "common/EncodingFixtures.h"
#include "common/FileInfoFixtures.h"
#include "common/TestMedia.h"

#include <gtest/gtest.h>

namespace {

QString Quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

}  // namespace

class CommandLineTextTest : public ::testing::Test {
protected:
    void SetUp() override { Lang().SetEN(); }
    ConversionFixtures::TJobRig rig;
    TEncoderList encoders = EncodingFixtures::EncodersWithoutFdk();

    QString Build(int row, TEncodingParams* ep = nullptr)
    {
        return BuildCommandLineText(rig.Controls, rig.Model, row, rig.Params, encoders, ep);
    }
};

// Three blanks in a row become one, in one pass (four become two); the first
// output placeholder becomes the sample name, later ones stay.
TEST_F(CommandLineTextTest, BlanksAndTheSampleOutputName)
{
    TEncodingParams ep;
    ep.ffmpeg = QStringLiteral("/opt/ff mpeg/ffmpeg");
    ep.Params_OnePass = QStringLiteral("-y   -i \"<input_file>\"    -c:v copy      -f mp4 \"<output_file>\" <output_file>");
    EXPECT_EQ(CommandLineText(ep, QStringLiteral(".mp4")),
              QStringLiteral("\"/opt/ff mpeg/ffmpeg\" -y -i \"<input_file>\"  -c:v copy  -f mp4 \"output_file.mp4\" <output_file>"));
    EXPECT_EQ(CommandLineText(ep, QStringLiteral(".m4v")).count(QStringLiteral("output_file.m4v")), 1);
}

// No row: the placeholders and the default settings, one line.
TEST_F(CommandLineTextTest, NoRowShowsPlaceholders)
{
    TEncodingParams ep;
    const QString text = Build(-1, &ep);
    ASSERT_FALSE(ep.ffmpeg.isEmpty());
    EXPECT_TRUE(text.startsWith(Quoted(ep.ffmpeg) + QStringLiteral(" -y "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" -i \"<input_file>\" ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" -f mp4 \"output_file.mp4\""))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("   ")));
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    EXPECT_TRUE(text.contains(QStringLiteral("-c:v libx264")));
}

// A file row, one pass: the real input, its analysis in the pieces (the
// source's audio is re-encoded with the native AAC encoder here).
TEST_F(CommandLineTextTest, OnePassForAFileRow)
{
    const QString media = TestMedia::H264Aac(2.0);
    ASSERT_FALSE(media.isEmpty());
    rig.AddRow(media);
    TEncodingParams ep;
    const QString text = Build(0, &ep);
    EXPECT_TRUE(text.startsWith(Quoted(ep.ffmpeg) + QLatin1Char(' ')));
    EXPECT_TRUE(text.contains(QStringLiteral(" -i ") + Quoted(media) + QLatin1Char(' '))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("-c:a aac"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-pass")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\"output_file.mp4\"")));
}

// Two passes: two command lines separated by an empty line; the sample name
// replaces only the first placeholder.
TEST_F(CommandLineTextTest, TwoPasses)
{
    rig.Controls.chVideo2Pass = true;
    const QString media = TestMedia::H264Aac(2.0);
    rig.AddRow(media);
    TEncodingParams ep;
    const QStringList lines = Build(0, &ep).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].isEmpty());
    for (const QString& l : {lines[0], lines[2]})
        EXPECT_TRUE(l.startsWith(Quoted(ep.ffmpeg) + QStringLiteral(" -y "))) << l.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(" -pass 1 -f mp4 \"output_file.mp4\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral(" -pass 2 -f mp4 \"<output_file>\""))) << lines[2].toStdString();

    // A copied video stream never runs two passes, as in a run.
    EncodingFixtures::Select(rig.Controls.cbVideoCodec, vciCopy);
    EXPECT_EQ(Build(0).split(QStringLiteral("\r\n")).size(), 1);
}

// A chapter row converts its chapter: the exact seek to its start and its
// length (the second chapter of the fixture runs from 1 s to 2 s).
TEST_F(CommandLineTextTest, ChapterRow)
{
    const QString media = FileInfoFixtures::OddSizeTwoLanguagesChapters();
    ASSERT_FALSE(media.isEmpty());
    ASSERT_GE(rig.AddAnalysed(media), 0);
    ASSERT_EQ(rig.Model.RowCount(), 3);  // the file row and two chapter rows
    const QString text = Build(2);
    EXPECT_TRUE(text.contains(QStringLiteral(" -i ") + Quoted(media))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\" -ss 1.000 "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" -t 1.000 -f mp4 "))) << text.toStdString();
    // The file row itself has no range.
    EXPECT_FALSE(Build(0).contains(QStringLiteral("-ss ")));
}

// The window's text: the row's stream plan, then its command with the
// encoders the ffmpeg of the parameters offers; a row outside the list (the
// list changed meanwhile) gives the placeholders alone.
TEST_F(CommandLineTextTest, WindowTextUsesTheProbedEncodersOfTheParametersFFmpeg)
{
    const QString media = TestMedia::H264Aac(2.0);
    ASSERT_FALSE(media.isEmpty());
    rig.AddRow(media);
    const TEncoderList probed = TEncoderProbe::Instance().Encoders(FindFFmpeg(rig.Params));
    ASSERT_TRUE(probed.Known);
    const QString text = CommandLineText(rig.Controls, rig.Model, 0, rig.Params);
    TEncodingParams ep;
    const QString command = BuildCommandLineText(rig.Controls, rig.Model, 0, rig.Params, probed, &ep);
    EXPECT_EQ(text, StreamPlanLines(ep.Plan).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + command);
    EXPECT_FALSE(ep.Plan.Streams.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral(" -i ") + Quoted(media))) << text.toStdString();

    const QString outside = CommandLineText(rig.Controls, rig.Model, 1, rig.Params);
    EXPECT_TRUE(outside.startsWith(QLatin1Char('"'))) << outside.toStdString();
    EXPECT_TRUE(outside.contains(QStringLiteral(" -i \"<input_file>\" "))) << outside.toStdString();
}

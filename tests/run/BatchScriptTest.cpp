// Scripts written by the conversion walk instead of running ffmpeg.
#include "common/ConversionFixtures.h"
#include "common/TestMedia.h"

#include "run/BatchScript.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace ConversionFixtures;

namespace {

// Returns an empty array when the file cannot be opened, so a script that was never written fails
// the checks on its content instead of stopping the test.
QByteArray ReadAll(const QString& File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Thirty-three slashes, the rule on each side of the "file N" heading in both the batch ("rem")
// and shell ("#") forms.
QString Rule()
{
    return QString(33, QLatin1Char('/'));
}

}  // namespace

class BatchScriptTest : public ::testing::Test {
protected:
    // Every test of this fixture skips rather than fails when no ffmpeg is found.
    void SetUp() override
    {
        if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
    }
};

// Two files, the first in one pass and the second in two: the batch form
// line for line, CR LF everywhere; nothing converted, no Status changed.
TEST_F(BatchScriptTest, BatchFileOfTwoFilesLineForLine)
{
    TJobRig rig;
    const QString in1 = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("first 100%.mkv"));
    const QString in2 = rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("second.mkv"));
    rig.AddRow(in1);
    rig.AddRow(in2);
    // Called as each file starts, so the two-pass choice can differ per file: file 1 gets one pass
    // and file 2 gets two.
    rig.Reporter.OnFileStarted = [&](const TRunFileInfo& f) { rig.Controls.chVideo2Pass = f.FileNo == 2; };
    const QString bat = rig.Path(QStringLiteral("convert.BAT"));
    const TRunSummary s = rig.Job->WriteScript(bat, &rig.Reporter);

    EXPECT_TRUE(s.bScriptWritten);
    EXPECT_EQ(s.ExitCode, 0);
    const QByteArray bytes = ReadAll(bat);
    // The script must end with CR LF, and the next check makes every line feed in it part of a CR
    // LF.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // Splitting after the final CR LF leaves one empty element, which is not a line of the script.
    lines.removeLast();  // after the last CR LF
    // Batch text doubles "%", so the name inside the script reads "100%%" while the file on disk
    // keeps a single "%", as checked further down.
    const QString out1 = rig.Path(QStringLiteral("first 100%%.mp4"));
    const QString out2 = rig.Path(QStringLiteral("second.mp4"));
    // Header of three lines, then file 1 as heading, command and blank, then file 2 as heading,
    // two pass commands and blank, then "pause": 3 + 3 + 4 + 1 = 11.
    ASSERT_EQ(lines.size(), 11) << bytes.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("@echo off"));
    EXPECT_EQ(lines[1], QStringLiteral("set ffmpeg=\"") + rig.Params.ffmpeg + QLatin1Char('"'));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("rem ") + Rule() + QStringLiteral(" file 1 ") + Rule());
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("%ffmpeg% -y  -i \"") + rig.Path("first 100%%.mkv") + "\" "))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" -f mp4 \"") + out1 + QLatin1Char('"')));
    EXPECT_FALSE(lines[4].contains(QStringLiteral(" -pass ")));
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[6], QStringLiteral("rem ") + Rule() + QStringLiteral(" file 2 ") + Rule());
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("%ffmpeg% -y  -i \"") + in2 + "\" "));
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral(" -pass 1 -f mp4 \"") + out2 + QLatin1Char('"')))
        << lines[7].toStdString();
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral(" -pass 2 -f mp4 \"") + out2 + QLatin1Char('"')));
    EXPECT_EQ(lines[9], QString());
    EXPECT_EQ(lines[10], QStringLiteral("pause"));

    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("first 100%.mp4"))));
    EXPECT_FALSE(QFileInfo::exists(out2));
    // Writing a script reports no status and no pass for any row.
    EXPECT_EQ(rig.Status(0), QString());
    EXPECT_EQ(rig.Status(1), QString());
    EXPECT_TRUE(rig.Reporter.Statuses.isEmpty());
    EXPECT_TRUE(rig.Reporter.Passes.isEmpty());
}

// A row whose output exists under the skip rule gets no lines at all.
TEST_F(BatchScriptTest, SkippedRowHasNoLines)
{
    TJobRig rig;
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("exists.mkv")));
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), QStringLiteral("fresh.mkv")));
    // A finished output (as long as its source): taken as done.
    ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(2.0), rig.Path(QStringLiteral("exists.mp4"))));
    rig.SetExistingRule(2);
    const QString sh = rig.Path(QStringLiteral("convert.sh"));
    const TRunSummary s = rig.Job->WriteScript(sh, &rig.Reporter);

    EXPECT_TRUE(s.bScriptWritten);
    const QString text = QString::fromUtf8(ReadAll(sh));
    EXPECT_FALSE(text.contains(QStringLiteral("exists.mkv")));
    // File 2 keeps its number although file 1 has no lines, so numbers follow rows, not written
    // entries.
    EXPECT_FALSE(text.contains(QStringLiteral(" file 1 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("# ") + Rule() + QStringLiteral(" file 2 ") + Rule() + "\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("fresh.mkv")));
    EXPECT_EQ(rig.Status(0), QString());
    // The skip is counted in the summary even though the row's Status stays empty.
    EXPECT_EQ(s.Skipped, 1);
}

// The shell form run by sh: a name full of shell syntax is only a name.
TEST_F(BatchScriptTest, ShellScriptRunsNothingFromAName)
{
    TJobRig rig;
    // The backticks, $( ) substitutions, quotes, "&" and ";" would create the files named "pwned"
    // if the script let the shell read them as syntax.
    const QString name = QStringLiteral("a $(touch pwned) `touch pwned2` 'q' \"d\" & b;c.mkv");
    rig.AddRow(rig.CopyIn(TestMedia::H264Aac(2.0), name));
    rig.SetRemux();
    const QString sh = rig.Path(QStringLiteral("run me.sh"));
    ASSERT_TRUE(rig.Job->WriteScript(sh, &rig.Reporter).bScriptWritten);
    // The ffmpeg path is put into the script inside single quotes.
    EXPECT_TRUE(ReadAll(sh).startsWith("#!/bin/sh\nffmpeg='"));

    QProcess p;
    p.setWorkingDirectory(rig.Dir());
    p.start(QStringLiteral("sh"), {sh});
    // Closing standard input makes any read from it end at once instead of waiting.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray log = p.readAllStandardError();

    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(rig.Path(QStringLiteral("pwned2"))));
    // The output name keeps every character but the double quotes.
    const QString out = rig.Path(QStringLiteral("a $(touch pwned) `touch pwned2` 'q' 'd' & b;c.mp4"));
    EXPECT_GT(QFileInfo(out).size(), 0) << log.toStdString();
}

// Words quoted for the shell come back unchanged through sh.
TEST(BatchScriptQuoting, ShellWordsSurviveTheShell)
{
    const QStringList words{QStringLiteral("plain-word_1.mp4"), QStringLiteral("two words"),
                            QStringLiteral("it's"), QStringLiteral("$HOME `id` $(id)"),
                            QStringLiteral("a\\b\"c"), QStringLiteral("line\nbreak"), QStringLiteral("\r\n\n'x\n"),
                            QStringLiteral("*?[x]~!#&|;<>"), QString(), QStringLiteral("'")};
    // The setup text comes first because words with line breaks are quoted without a literal line
    // break and are expanded in this shell.
    QString script = ShellLineBreakSetup() + QStringLiteral("for w in");
    for (const QString& w : words) {
        // A quoted word never spans two lines (job lists are read by line).
        EXPECT_FALSE(HasLineBreak(ShellWord(w))) << w.toStdString();
        script += QLatin1Char(' ') + ShellWord(w);
    }
    // Each word is printed followed by a NUL byte, so empty words and words holding line breaks
    // can be told apart on output.
    script += QStringLiteral("; do printf '%s\\0' \"$w\"; done");
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
    ASSERT_TRUE(p.waitForFinished(10000));
    QList<QByteArray> got = p.readAllStandardOutput().split('\0');
    // Removes the empty piece after the last NUL. The empty word still gives its own empty
    // element, so the count equals the number of words.
    got.removeLast();
    ASSERT_EQ(got.size(), words.size());
    for (int i = 0; i < words.size(); ++i)
        EXPECT_EQ(QString::fromUtf8(got[i]), words[i]);
    // A word that needs no quoting is left as it is.
    EXPECT_EQ(ShellWord(QStringLiteral("-c:v")), QStringLiteral("-c:v"));
}

// The batch form doubles "%" and never puts a name with a double quote
// inside a command it runs.
TEST(BatchScriptQuoting, BatchNamesAreProtected)
{
    TEncodingParams ep;
    ep.ParamsVideo = QStringLiteral("-c:v copy");
    ep.ParamsAudio = QStringLiteral("-c:a copy");
    ep.fIn = QStringLiteral("/v/50% \"off\".mkv");
    ep.fOut = QStringLiteral("/v/out.mp4");
    TBatchScript bat(skBatch);
    // A name holding a double quote turns the whole command into a "rem" comment, so the batch
    // file never runs it.
    const QString line = bat.CommandLine(ep, 0);
    EXPECT_TRUE(line.startsWith(QStringLiteral("rem "))) << line.toStdString();
    EXPECT_FALSE(line.contains(QLatin1String("\"off\"")));
    EXPECT_TRUE(line.contains(QStringLiteral("50%% ")));

    // Without a double quote in the name the line is a real command, with its "%" doubled.
    ep.fIn = QStringLiteral("/v/50%.mkv");
    const QString ok = bat.CommandLine(ep, 0);
    EXPECT_TRUE(ok.startsWith(QStringLiteral("%ffmpeg% -y  -i \"/v/50%%.mkv\" "))) << ok.toStdString();
}

/*
 * Checks how encoding parameters become preview command lines. One preview is ffplay alone, built
 * both as one quoted string and as an argument list. The other is ffmpeg piped into ffplay, built
 * after SplitStartOffset divides the start offset in two. That pipe is also written out in batch
 * and shell script forms. The argument lists are the reference: the shell form is run through
 * /bin/sh with recorder scripts written at the ffmpeg and ffplay paths, and what they receive must
 * equal PreviewEncodingCommand's lists.
 */
#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "encoding/EncodingAssembly.h"
#include "encoding/EncodingParams.h"
#include "encoding/PreviewParams.h"

namespace {

// Base record every test starts from; start and duration of -1 and volume 100 add no -ss, -t or
// -af to the ffplay line, as the second half of ArgumentLine shows.
TEncodingParams PreviewParams()
{
    TEncodingParams ep;
    ep.fIn = "/v/my film.mkv";
    ep.ffmpeg = "/usr/bin/ffmpeg";
    ep.ffplay = "/usr/bin/ffplay";
    ep.ParamsVideo = "-c:v libx264 -b:v 1500k -sn -map 0:0";
    ep.ParamsAudio = "-c:a aac -b:a 192k -async 1 -map 0:1";
    ep.ParamsFilters = "-vf yadif,scale=1280:720";
    // The quoted title here reaches only the encoding preview; the ffplay line builds its own -t
    // from DurationMs and carries no metadata.
    ep.ParamsAdditional = "-t 60.000 -metadata title=\"a b\"";
    ep.StartOffsetMs = -1;
    ep.DurationMs = -1;
    ep.AudioVolume = 100;
    return ep;
}

TEST(PreviewFFplay, ArgumentLine)
{
    TEncodingParams ep = PreviewParams();
    // Start from 50% of a 1,420,020 ms file, a one-minute range, volume 150.
    ep.StartOffsetMs = 710010;
    ep.DurationMs = 60000;
    ep.AudioVolume = 150;
    // Seconds are padded to four integer digits with three decimals, so 710010 becomes 0710.010
    // and 60000 becomes 0060.000; volume 150 is divided by 100 into volume=1.50. The string form
    // keeps a double space before -sn.
    EXPECT_EQ(GetFFplayParamsStr(ep),
              " -i \"/v/my film.mkv\" -ss 0710.010 -vf yadif,scale=1280:720 -t 0060.000 -af volume=1.50  -sn"
              " -window_title \"Vexlor - my film.mkv - Press Q to exit!\"");
    // The list form gives each option and value its own element, quotes none of them, and prefixes
    // the input path with file: so it is taken as a file name.
    EXPECT_EQ(FFplayArgumentList(ep),
              (QStringList{"-i", "file:/v/my film.mkv", "-ss", "0710.010", "-vf", "yadif,scale=1280:720", "-t",
                           "0060.000", "-af", "volume=1.50", "-sn", "-window_title",
                           "Vexlor - my film.mkv - Press Q to exit!"}));

    // Nothing optional: no start, duration, volume or filters.
    ep = PreviewParams();
    // With no filters and no start, duration or volume, -vf, -ss, -t and -af all drop out; the
    // window title uses the bare file name a.mkv.
    ep.ParamsFilters.clear();
    ep.fIn = "/v/a.mkv";
    EXPECT_EQ(GetFFplayParamsStr(ep), " -i \"/v/a.mkv\"  -sn -window_title \"Vexlor - a.mkv - Press Q to exit!\"");
    EXPECT_EQ(FFplayArgumentList(ep), (QStringList{"-i", "file:/v/a.mkv", "-sn", "-window_title",
                                                   "Vexlor - a.mkv - Press Q to exit!"}));
}

TEST(PreviewFFplay, FileNameCannotAddOptions)
{
    TEncodingParams ep = PreviewParams();
    // A file name holding quotes and a -vf option must stay one list element.
    ep.fIn = "/v/x\" -vf negate \"y.mkv";
    const QStringList args = FFplayArgumentList(ep);
    // A single -vf means the name added no option; the name reaches both the input element and the
    // window title unchanged.
    EXPECT_EQ(args.count("-vf"), 1);
    EXPECT_EQ(args[1], "file:/v/x\" -vf negate \"y.mkv");
    EXPECT_EQ(args.last(), "Vexlor - x\" -vf negate \"y.mkv - Press Q to exit!");
}

TEST(PreviewEncoding, ArgumentLineAndProcesses)
{
    TEncodingParams ep = PreviewParams();
    ep.StartOffsetMs = 710010;
    // SplitStartOffset keeps the last 40 s as an exact seek after the input and moves the rest
    // before it as a quick seek: 710010 - 40000 = 670010.
    SplitStartOffset(ep);
    ASSERT_EQ(ep.StartOffsetQuickMs, 670010);
    ASSERT_EQ(ep.StartOffsetSlowMs, 40000);
    // The quick -ss leads, the exact -ss follows -i, then video, audio, filters and extra
    // parameters; matroska goes to stdout and ffplay reads it from stdin.
    EXPECT_EQ(GetPreviewParams_Encoding(ep),
              "-ss 0670.010  -i \"/v/my film.mkv\" -ss 0040.000 -c:v libx264 -b:v 1500k -sn -map 0:0"
              " -c:a aac -b:a 192k -async 1 -map 0:1 -vf yadif,scale=1280:720 -t 60.000 -metadata title=\"a b\""
              " -f matroska - | \"/usr/bin/ffplay\" -i - -window_title"
              " \"Vexlor - Conversion Preview - Press Q to exit!\"");

    // The process form splits the same line into lists; quoted values lose their quotes, so
    // title="a b" becomes the single element title=a b.
    const TPreviewEncodingCommand cmd = PreviewEncodingCommand(ep);
    EXPECT_EQ(cmd.FFmpeg, "/usr/bin/ffmpeg");
    EXPECT_EQ(cmd.FFmpegArgs,
              (QStringList{"-ss", "0670.010", "-i", "file:/v/my film.mkv", "-ss", "0040.000", "-c:v", "libx264",
                           "-b:v", "1500k", "-sn", "-map", "0:0", "-c:a", "aac", "-b:a", "192k", "-async", "1",
                           "-map", "0:1", "-vf", "yadif,scale=1280:720", "-t", "60.000", "-metadata", "title=a b",
                           "-f", "matroska", "-"}));
    EXPECT_EQ(cmd.FFplay, "/usr/bin/ffplay");
    EXPECT_EQ(cmd.FFplayArgs, (QStringList{"-i", "-", "-window_title",
                                           "Vexlor - Conversion Preview - Press Q to exit!"}));

    // A start within the first 40 s is all sought after the input.
    ep.StartOffsetMs = 30000;
    SplitStartOffset(ep);
    // 30000 is under 40000, so the quick part is empty: the line opens with a space and -i, and
    // the whole 30 s seek follows the input.
    EXPECT_TRUE(GetPreviewParams_Encoding(ep).startsWith(" -i \"/v/my film.mkv\" -ss 0030.000 -c:v"));
}

TEST(PreviewScript, BatchFormKeepsTheDescribedLine)
{
    TEncodingParams ep = PreviewParams();
    // The batch form doubles % so cmd does not read it as a variable; the backslashes of the path
    // stay as written.
    ep.fIn = "C:\\v\\100% a.mkv";
    const QString text = PreviewScriptText(ep, TPreviewScriptForm::Batch);
    // The text is @echo off and then the one pipe line, each ending in CRLF, which the count of
    // two pins down; the double space after the ffmpeg path is where the empty quick -ss would go.
    EXPECT_TRUE(text.startsWith("@echo off\r\n\"/usr/bin/ffmpeg\"  -i \"C:\\v\\100%% a.mkv\" -c:v libx264"));
    EXPECT_TRUE(text.endsWith("Press Q to exit!\"\r\n"));
    EXPECT_EQ(text.count("\r\n"), 2);
}

// The shell form must hand each program exactly the arguments the two
// processes get, whatever the names hold: run it with stand-ins that record
// their arguments.
TEST(PreviewScript, ShellFormPassesArgumentsUnchanged)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Spaces and quotes in the folder and program names test quoting of the program paths too, not
    // only of their arguments.
    const QString dir = tmp.path() + "/bin dir";
    ASSERT_TRUE(QDir().mkpath(dir));
    // Recorder script: writes each of its arguments on its own line into a file named after itself
    // plus .args.
    const QString recorder = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";

    TEncodingParams ep = PreviewParams();
    ep.ffmpeg = dir + "/ff'mpeg";
    ep.ffplay = dir + "/ff play";
    // The file name carries a single quote, command substitution, backticks, double quotes and a
    // glob; any expansion would change the recorded arguments or create a file named pwned.
    ep.fIn = "/v/it's $(touch pwned) `id` \"q\" *.mkv";
    ep.ParamsAdditional = "-metadata title=\"a 'b' $HOME\" -x ;ls";
    for (const QString& prog : {ep.ffmpeg, ep.ffplay}) {
        QFile f(prog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((recorder + (prog == ep.ffplay ? "cat > /dev/null\n" : "")).toUtf8());
        f.close();
        // Owner execute is added so /bin/sh can run each program by its path.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QString script = tmp.path() + "/preview.sh";
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PreviewScriptText(ep, TPreviewScriptForm::Shell).toUtf8());
    }
    QProcess sh;
    sh.setWorkingDirectory(tmp.path());
    // Runs in the temporary folder, where the later check for a pwned file looks; the wait gives
    // up after 10 s.
    sh.start("/bin/sh", {script});
    ASSERT_TRUE(sh.waitForFinished(10000));
    ASSERT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();

    auto recorded = [](const QString& prog) {
        QFile f(prog + ".args");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << prog.toStdString();
        // One argument per line; the trailing newline leaves an empty last element, which is
        // dropped.
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    };
    const TPreviewEncodingCommand cmd = PreviewEncodingCommand(ep);
    // Both programs must have received exactly the process lists, element for element.
    EXPECT_EQ(recorded(ep.ffmpeg), cmd.FFmpegArgs);
    EXPECT_EQ(recorded(ep.ffplay), cmd.FFplayArgs);
    EXPECT_FALSE(QFile::exists(tmp.path() + "/pwned"));
    EXPECT_TRUE(PreviewScriptText(ep, TPreviewScriptForm::Shell).startsWith("#!/bin/sh\n"));
}

TEST(PreviewScript, ShellQuoting)
{
    // Words of letters, digits and - = : , / stay bare; the empty string becomes '' so it still
    // counts as an argument; anything else is wrapped in single quotes, an inner quote written as
    // '\'' and $ left literal.
    EXPECT_EQ(ShellQuoteArgument("-vf"), "-vf");
    EXPECT_EQ(ShellQuoteArgument("scale=1280:720,setdar=16/9"), "scale=1280:720,setdar=16/9");
    EXPECT_EQ(ShellQuoteArgument(""), "''");
    EXPECT_EQ(ShellQuoteArgument("a b"), "'a b'");
    EXPECT_EQ(ShellQuoteArgument("it's"), "'it'\\''s'");
    EXPECT_EQ(ShellQuoteArgument("$HOME"), "'$HOME'");
}

}  // namespace

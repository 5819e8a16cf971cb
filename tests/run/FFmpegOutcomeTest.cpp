// What ffmpeg's output says beyond its exit code: failures behind exit code
// 0, the line that tells why, and damaged input data.
#include "run/FFmpegOutcome.h"

#include <gtest/gtest.h>

namespace {

// Turns UTF-8 literals into the list of log lines that the functions under test read.
QStringList Tail(std::initializer_list<const char*> Lines)
{
    QStringList l;
    for (const char* line : Lines)
        l << QString::fromUtf8(line);
    return l;
}

// The size summary ffmpeg prints when output was written; a clean run ends with it and keeps exit
// code 0.
const char* const Summary = "video:120kB audio:30kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 1.2%";

}  // namespace

TEST(FFmpegOutcome, LogTailsGiveExitCodeAndReason)
{
    // ExitCode is what ffmpeg returned, and Effective is the code expected once the lines are
    // read.
    struct Case {
        const char* Name;
        QStringList Lines;
        quint32 ExitCode;
        quint32 Effective;
        const char* Reason;  // expected decisive line (contained)
    };
    // Three runs that exit with 0 must be raised to 1 from their text alone. In the last case the
    // expected reason is the specific error line, not the generic "Nothing was written" or
    // "Conversion failed!" lines below it.
    const QList<Case> cases = {
        {"clean run", Tail({"Press [q] to stop, [?] for help", Summary}), 0, 0, ""},
        {"full disk, exit 0",
         Tail({"[mp4 @ 0x55] Error writing trailer of out.mp4: No space left on device", Summary}), 0, 1,
         "No space left on device"},
        {"trailer cut, exit 0", Tail({"Error closing file out.mp4: Input/output error"}), 0, 1, "Error closing file"},
        {"nothing encoded, exit 0",
         Tail({"video:0kB audio:0kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: unknown",
               "Output file is empty, nothing was encoded (check -ss / -t / -frames parameters if used)"}),
         0, 1, "Output file is empty"},
        {"not media", Tail({"[matroska,webm @ 0x55b88ec2c8c0] EBML header parsing failed",
                            "/v/two.mkv: Invalid data found when processing input"}),
         1, 1, "EBML header parsing failed"},
        {"codec MP4 cannot hold",
         Tail({"[mp4 @ 0x55] Could not find tag for codec vorbis in stream #1, codec not currently supported in "
               "container",
               "Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument",
               "Error initializing output stream 0:1 --", "Conversion failed!"}),
         1, 1, "Could not find tag for codec vorbis"},
        {"unknown message: the last error line, not the generic end",
         Tail({"Stream mapping:", "[libx264 @ 0x55] Error parsing option x", "[out#0 @ 0x55] Nothing was written", "Conversion failed!"}), 1, 1,
         "Error parsing option x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EffectiveExitCode(c.Lines, c.ExitCode), c.Effective);
        const QString reason = DecisiveErrorLine(c.Lines);
        // The "[name @ address]" prefix that ffmpeg puts on some lines must not appear in the
        // returned reason.
        EXPECT_FALSE(reason.startsWith(QLatin1Char('['))) << reason.toStdString();
        // No expected text together with an effective code of 0 means no reason line may be
        // returned; in every other case the expected text must occur in it.
        if (*c.Reason == 0 && c.Effective == 0)
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        else
            EXPECT_TRUE(reason.contains(QLatin1String(c.Reason))) << reason.toStdString();
    }
    // A summary line far above the end does not count.
    QStringList old = Tail({"Output file is empty, nothing was encoded"});
    // Sixty progress lines push the "Output file is empty" line far enough up that
    // EffectiveExitCode no longer counts it, so 0 stays 0.
    for (int i = 0; i < 60; ++i)
        old << QStringLiteral("frame=%1").arg(i);
    EXPECT_EQ(EffectiveExitCode(old, 0), 0u);
}

TEST(FFmpegOutcome, DecodeErrorLinesAreCounted)
{
    // bAfter tells whether the line follows a counted error line, and Count is how many errors the
    // line adds.
    struct Case {
        const char* Line;
        bool bAfter;
        int Count;
    };
    // "Last message repeated 7 times" adds 7 only directly after an error line and 0 otherwise.
    // Progress, encoder statistics and stream description lines add nothing.
    const QList<Case> cases = {
        {"[h264 @ 0x5607] concealing 339 DC, 339 AC, 339 MV errors in I frame", false, 1},
        {"[h264 @ 0x5607] error while decoding MB 12 7, bytestream -5", false, 1},
        {"[matroska,webm @ 0x56] Length 6 indicated by an EBML number's first byte 0x06 at pos 397767 (0x611c7) "
         "exceeds max length 4.",
         false, 1},
        {"Error while decoding stream #0:1: Invalid data found when processing input", false, 1},
        {"    Last message repeated 7 times", true, 7},
        {"    Last message repeated 7 times", false, 0},
        {"frame=  150 fps=0.0 q=-1.0 Lsize=     797kB time=00:00:06.00 bitrate=1088.2kbits/s speed=60x", false, 0},
        {"[aac @ 0x56] Qavg: 119.446", false, 0},
        {"Stream #0:0: Video: h264 (High), yuv420p(progressive), 640x360", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeErrorsInLine(QString::fromUtf8(c.Line), c.bAfter), c.Count) << c.Line;
}

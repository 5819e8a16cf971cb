/*
 * Checks which console lines count as noise, and that filtering removes them while keeping the
 * order of the rest. The first test runs a table of single lines through IsConsoleNoiseLine. The
 * second filters a TConsoleLines buffer twice. Between the two passes it rewrites the last line
 * and appends more, so the second pass must recheck that line. It also checks that the sfTime
 * index follows the filtered list. Finally, it filters a plain QStringList.
 */
#include "run/ConsoleLines.h"
#include "run/ConsoleNoise.h"

#include <gtest/gtest.h>

TEST(ConsoleNoise, RecognisesNoiseLines)
{
    const struct {
        const char* Line;
        bool bNoise;
    } cases[] = {
        {"", true},
        {" \t ", true},
        {"ffmpeg version 5.1.4-0+deb12u1 Copyright (c) 2000-2023", true},  // start, any case
        {"  libavcodec     59. 37.100 / 59. 37.100", true},
        {"libavcodec 59", false},                                            // the start includes the blanks
        {"press [Q] TO STOP, [?] for help", true},
        {"[mp3 @ 0x55] Header missing", true},                               // anywhere, exact case
        {"[mp3 @ 0x55] header missing", false},
        {"[h263 @ 0x1] warning, clipping 1 dct coefficients to -127..127", true},  // both of a pair
        {"[h263 @ 0x1] something else", false},
        {"[mpeg4 @ 0x2] Error at MB: 17", true},
        {"Stream mapping:", false},
        {"frame=  123 fps= 45 q=28.0 size=    1024kB time=00:00:05.12 bitrate=1638.4kbits/s speed=1.84x", false},
    };
    // Each failure is streamed with its line text, so the failing table row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(IsConsoleNoiseLine(QString::fromUtf8(c.Line)), c.bNoise) << c.Line;
}

TEST(ConsoleNoise, FilterKeepsOrderAndRechecksARewrittenLastLine)
{
    TConsoleLines lines;
    for (const char* s : {"ffmpeg version 5.1", "Input #0, matroska", "", "  Duration: 00:00:02.00", "Press [q] to stop",
                          "frame=1 fps=1 size=1kB time=00:00:01.00 bitrate=1kbits/s speed=1x"})
        lines.Append(QString::fromUtf8(s));
    // The version line, the empty line and the "Press [q]" line go; the three others keep their
    // order.
    FilterConsoleNoise(lines);
    EXPECT_EQ(lines.Lines(), (QStringList{"Input #0, matroska", "  Duration: 00:00:02.00",
                                          "frame=1 fps=1 size=1kB time=00:00:01.00 bitrate=1kbits/s speed=1x"}));
    // The index is counted in the filtered list: the statistics line was sixth before filtering
    // and is third after it.
    EXPECT_EQ(lines.FirstWith(sfTime), 2);

    // The statistics line is rewritten into a noise line, then more arrive.
    lines.ReplaceLast(QStringLiteral("Past duration 0.999 too large"));
    lines.Append(QStringLiteral("   "));
    lines.Append(QStringLiteral("[libx264 @ 0x1] frame I:1"));
    // The rewritten last line and the blank line are both noise now, so both go, and only the
    // libx264 line is added.
    FilterConsoleNoise(lines);
    EXPECT_EQ(lines.Lines(), (QStringList{"Input #0, matroska", "  Duration: 00:00:02.00", "[libx264 @ 0x1] frame I:1"}));
    // With no statistics line left, FirstWith reports -1.
    EXPECT_EQ(lines.FirstWith(sfTime), -1);

    // The QStringList form drops the empty line and the repeated-message line as noise.
    QStringList plain{"", "keep", "Last message repeated 3 times"};
    FilterConsoleNoise(plain);
    EXPECT_EQ(plain, QStringList{"keep"});
}

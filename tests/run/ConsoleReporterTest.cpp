#include "run/ConsoleReporter.h"
#include "run/ProgressScan.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdio>

namespace {

// Feeds one file through the reporter and returns what it wrote.
QByteArray ReportOneFile(bool bTerminal)
{
    FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    {
        TConsoleReporter r(out, bTerminal);
        TRunFileInfo f;
        f.Row = 0;
        f.FileNo = 1;
        f.CheckedCount = 2;
        f.Input = QStringLiteral("/m/in put.mkv");
        f.Output = QStringLiteral("/o/in put.mp4");
        r.FileStarted(f);
        r.PassStarted(f);
        TProgressSnapshot s;
        for (int p : {10, 10, 55, 100}) {
            s.Percent = p;
            r.Progress(s, f);
        }
        r.RowStatus(0, QStringLiteral("Done"), TRunStatusKind::OK);
    }
    std::fflush(out);
    std::rewind(out);
    QByteArray bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0)
        bytes.append(buf, qsizetype(n));
    std::fclose(out);
    return bytes;
}

}  // namespace

TEST(ConsoleReporter, TerminalShowsThePercentInPlaceThenTheResultLine)
{
    const QByteArray t = ReportOneFile(true);
    // Each percentage is written once, over the previous one.
    EXPECT_EQ(t.count("10%"), 1) << t.toStdString();
    EXPECT_TRUE(t.contains("\r[1/2] in put.mkv  55%")) << t.toStdString();
    EXPECT_TRUE(t.contains("100%"));
    // The result line comes last and ends the line.
    EXPECT_TRUE(t.endsWith("[1/2] /m/in put.mkv -> /o/in put.mp4: Done\n")) << t.toStdString();
}

TEST(ConsoleReporter, PipeGetsOnlyTheResultLine)
{
    const QByteArray p = ReportOneFile(false);
    EXPECT_EQ(p, QByteArray("[1/2] /m/in put.mkv -> /o/in put.mp4: Done\n"));
}

// A warning (why a run stopped before converting) goes to the error stream,
// whole and on its own line; the result stream gets nothing of it.
TEST(ConsoleReporter, WarningsGoToTheErrorStream)
{
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    {
        TConsoleReporter r(out, false, err);
        r.Warning(QStringLiteral("Video bitrate: 12a\nBitrate must be an integer value!"));
    }
    auto read = [](FILE* f) {
        std::fflush(f);
        std::rewind(f);
        QByteArray bytes;
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.append(buf, qsizetype(n));
        std::fclose(f);
        return bytes;
    };
    EXPECT_EQ(read(out), QByteArray());
    EXPECT_EQ(read(err), QByteArray("Video bitrate: 12a\nBitrate must be an integer value!\n"));
}

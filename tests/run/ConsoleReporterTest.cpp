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
        TQueueEtaFigures q;
        q.ElapsedMs = 4000;
        for (int p : {10, 10, 55, 100}) {
            s.Percent = p;
            r.Progress(s, f);
            // The queue's times as the job reports them after each line.
            q.ElapsedMs += 500;
            q.RemainingMs = p < 55 ? -1 : 20000 - q.ElapsedMs;
            r.QueueProgress(q);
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
    // Each percentage is written once, over the previous one (and again only
    // when the queue's times beside it change).
    EXPECT_EQ(t.count("10%\x1b[K"), 1) << t.toStdString();
    EXPECT_EQ(t.count("10%  |  Queue: 00:00:04 elapsed"), 1) << t.toStdString();
    EXPECT_TRUE(t.contains("\r[1/2] in put.mkv  55%")) << t.toStdString();
    EXPECT_TRUE(t.contains("100%"));
    // The queue's times follow the percentage on the same line, rewritten
    // when they change: first without an estimate, then with one.
    EXPECT_TRUE(t.contains("\r[1/2] in put.mkv  10%  |  Queue: 00:00:04 elapsed, estimating the time left\x1b[K"))
        << t.toStdString();
    EXPECT_TRUE(t.contains("55%  |  Queue: 00:00:05 elapsed, about 00:00:15 left\x1b[K")) << t.toStdString();
    EXPECT_TRUE(t.contains("100%  |  Queue: 00:00:06 elapsed, about 00:00:14 left\x1b[K")) << t.toStdString();
    // The result line comes last and ends the line.
    EXPECT_TRUE(t.endsWith("[1/2] /m/in put.mkv -> /o/in put.mp4: Done\n")) << t.toStdString();
}

TEST(ConsoleReporter, NotesGoOnLinesOfTheirOwn)
{
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        TConsoleReporter r(out, true);
        TRunFileInfo f;
        f.FileNo = 1;
        f.CheckedCount = 1;
        f.Input = QStringLiteral("/m/a.mkv");
        r.FileStarted(f);
        TProgressSnapshot s;
        s.Percent = 5;
        r.Progress(s, f);
        r.RunNote(QStringLiteral("File no 1 \"/m/a.mkv\": left out:\r\n#0:4 hdmv_pgs_subtitle (ger)"));
    }
    std::fflush(out);
    std::rewind(out);
    char buf[4096];
    const size_t n = std::fread(buf, 1, sizeof buf, out);
    std::fclose(out);
    const QByteArray t(buf, qsizetype(n));
    // The percentage line is cleared first; the note's lines end with LF.
    EXPECT_TRUE(t.endsWith("5%\x1b[K\r\x1b[KFile no 1 \"/m/a.mkv\": left out:\n#0:4 hdmv_pgs_subtitle (ger)\n"))
        << t.toStdString();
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

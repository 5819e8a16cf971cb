/*
 * Runs real child programs (/bin/sh, printf, head, sleep) through RunConsoleProcess and
 * TConsoleRunner. The tests check how piped bytes are cut into lines under TLineRules, including
 * overlong lines and lines or characters split across reads. They cover the event-driven path:
 * Start, then LineReady with an index and a replaced flag, then Finished. They also check
 * keystrokes sent to the child's input, and the result fields for exit codes, signals, failed
 * starts, time limits and output closed early. The remaining tests check that a child's process
 * never outlives the runner that owns it, or the program that started it.
 */
#include "run/ConsoleProcess.h"
#include "run/ConsoleRunner.h"
#include "run/ProcessControl.h"
#include "run/RunTestUtil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fixed paths, so these tests need a POSIX system with both programs at these places.
const QString kSh = QStringLiteral("/bin/sh");
const QString kPrintf = QStringLiteral("/usr/bin/printf");

// Only bLineFeedEndsLine is set here; every other rule keeps its default.
TLineRules Rules(bool bLineFeedEndsLine)
{
    TLineRules r;
    r.bLineFeedEndsLine = bLineFeedEndsLine;
    return r;
}

// Runs with no working folder and a 20 s limit, and expects a started child that exits with 0, so
// each test only compares the lines.
QStringList RunLines(const QString& Program, const QStringList& Args, TLineRules R)
{
    const TConsoleRunResult r = RunConsoleProcess(Program, Args, QString(), 20000, {}, R);
    EXPECT_TRUE(r.bStarted) << r.ErrorText.toStdString();
    EXPECT_EQ(r.ExitCode, 0u);
    return r.Lines;
}

// Each printf format is run once under each line rule, and the results are compared with the two
// expected lists.
struct TCutCase {
    const char* Name;
    QString PrintfFormat;         // printf interprets \r, \n and \ooo itself
    QStringList WindowsRules;     // line feed alone does not end a line
    QStringList NativeRules;      // a line feed not after CR ends the line
};

} // namespace

// The byte rules, with the bytes coming from a real child through its pipe.
TEST(ConsoleRunner, CutsOutputIntoLinesByTheByteRules)
{
    // Under the Windows rules a lone LF ends nothing, so "abc\ndef" joins into "abcdef". Under the
    // native rules, in the statistics case, each frame= line is replaced by the next, and the last
    // one by the log line that follows.
    const TCutCase cases[] = {
        {"LF alone", QStringLiteral("abc\\ndef\\r"), {"abcdef"}, {"abc", "def"}},
        {"CR replaces without LF", QStringLiteral("A\\r\\nB\\rC\\r\\n"), {"A", "C", ""}, {"A", "C", ""}},
        {"empty line", QStringLiteral("x\\r\\n\\r\\ny\\r"), {"x", "", "y"}, {"x", "", "y"}},
        {"no line end at all", QStringLiteral("tail"), {"tail"}, {"tail"}},
        {"ends in a bare CR", QStringLiteral("one\\r\\ntwo\\r"), {"one", "two"}, {"one", "two"}},
        {"statistics rewritten, log line after it",
         QStringLiteral("log1\\nlog2\\nframe= 1\\rframe= 2\\r[aac] x\\n"),
         {"frame= 2", "[aac] x"},
         {"log1", "log2", "[aac] x", ""}},
        {"UTF-8", QStringLiteral("Gr\\303\\266\\303\\237e\\r\\n"), {"Größe", ""}, {"Größe", ""}},
    };
    for (const TCutCase& c : cases) {
        // Names the case in any failure, because both rule sets share one loop body.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RunLines(kPrintf, {c.PrintfFormat}, Rules(false)), c.WindowsRules);
        EXPECT_EQ(RunLines(kPrintf, {c.PrintfFormat}, Rules(true)), c.NativeRules);
    }
}

TEST(ConsoleRunner, SplitsOverlongLinesIntoPiecesAndTheRestReplacesTheLast)
{
    // 25000 bytes ended by a bare CR: two full pieces, then the rest replaces
    // the second piece.
    const QStringList lines = RunLines(kSh, {QStringLiteral("-c"), QStringLiteral("head -c 25000 /dev/zero | tr '\\0' x; printf '\\r'")},
                                  Rules(false));
    // Two lines, not three: 25000 bytes make two full 10240-byte pieces plus a rest, and the bare
    // CR lets the rest take the second piece's place.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString(10240, QLatin1Char('x')));
    // 25000 - 2 * 10240 = 4520 characters remain for the replacing piece.
    EXPECT_EQ(lines[1], QString(25000 - 2 * 10240, QLatin1Char('x')));
}

TEST(ConsoleRunner, CarriesPartialLinesAndCharactersAcrossReads)
{
    // The line and a two-byte character arrive split over separate writes.
    const QString script = QStringLiteral("printf 'ab\\303'; sleep 0.3; printf '\\251c\\r\\n'; sleep 0.3; printf 'd\\r\\n'");
    // Every line here ends with CRLF, so both rule sets must give the same three lines.
    for (bool native : {false, true}) {
        TConsoleRunner runner;
        runner.SetLineRules(Rules(native));
        int reads = 0;
        QObject::connect(&runner, &TConsoleRunner::LineReady, [&](int, bool) { ++reads; });
        const TConsoleRunResult r = runner.RunToEnd(kSh, {QStringLiteral("-c"), script}, QString(), 20000);
        EXPECT_EQ(r.Lines, (QStringList{QStringLiteral("abéc"), QStringLiteral("d"), QString()}));
        // Three events, one per finished line. The split writes of "ab\303" and "\251c" do not add
        // an event for the partial line or the half character.
        EXPECT_EQ(reads, 3);
    }
}

TEST(ConsoleRunner, EventDrivenRunReportsEveryLineAndTheEnd)
{
    TConsoleRunner runner;
    QList<QPair<int, bool>> events;
    QStringList seen;
    QObject::connect(&runner, &TConsoleRunner::LineReady, [&](int index, bool replaced) { events.append({index, replaced}); });
    runner.SetOnLine([&](const QString& line) { seen << line; });
    quint32 exitCode = 99;
    QObject::connect(&runner, &TConsoleRunner::Finished, [&](quint32 code) { exitCode = code; });

    // Runs with the default line rules. The argument is a printf format, so printf itself turns \n
    // and \r into bytes.
    ASSERT_TRUE(runner.Start(kPrintf, {QStringLiteral("head\\nframe= 1\\rframe= 2\\rdone\\n")}));
    EXPECT_TRUE(runner.IsRunning());
    EXPECT_GT(runner.RunningChild().ProcessId, 0);
    ASSERT_TRUE(RunTest::WaitForFinished(runner, 20000));

    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(seen, (QStringList{"head", "frame= 1", "frame= 2", "done", ""}));
    const QList<QPair<int, bool>> expected{{0, false}, {1, false}, {1, true}, {1, true}, {2, false}};
    EXPECT_EQ(events, expected);
    // The buffer holds only the last text of each index, while the SetOnLine handler saw every
    // version.
    EXPECT_EQ(runner.ConsoleLines().Lines(), (QStringList{"head", "done", ""}));
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_EQ(runner.RunningChild().ProcessId, 0);
    EXPECT_FALSE(runner.WriteChildInput(QStringLiteral("q")));
}

TEST(ConsoleRunner, WritesKeystrokesToTheChild)
{
    TConsoleRunner runner;
    ASSERT_TRUE(runner.Start(QStringLiteral("head"), {QStringLiteral("-c"), QStringLiteral("6")}));
    // Exactly six characters, so head -c 6 gets all it waits for and exits; the echoed "hello\r"
    // becomes the single line.
    EXPECT_TRUE(runner.WriteChildInput(QStringLiteral("hello\r")));
    ASSERT_TRUE(RunTest::WaitForFinished(runner, 20000));
    EXPECT_EQ(runner.LastResult().ExitCode, 0u);
    EXPECT_EQ(runner.ConsoleLines().Lines(), QStringList{QStringLiteral("hello")});
    EXPECT_FALSE(runner.WriteChildInput(QStringLiteral("q")));

    // The blocking form delivers input written from a line handler.
    TConsoleRunner echo;
    // RunToEnd blocks, yet input written from this handler still reaches the child: head -c 1
    // echoes the "q", which replaces the CR-ended "ready" line.
    echo.SetOnLine([&](const QString& line) {
        if (line == QLatin1String("ready"))
            echo.WriteChildInput(QStringLiteral("q"));
    });
    const TConsoleRunResult r = echo.RunToEnd(kSh, {QStringLiteral("-c"), QStringLiteral("printf 'ready\\r'; head -c 1")},
                                              QString(), 20000);
    EXPECT_EQ(r.Lines, (QStringList{QStringLiteral("q")}));
}

TEST(ConsoleRunner, ReportsExitCodesAndSignals)
{
    // A normal nonzero exit keeps its code, is not counted as a crash, and fails Succeeded().
    const TConsoleRunResult three = RunConsoleProcess(kSh, {QStringLiteral("-c"), QStringLiteral("exit 3")});
    EXPECT_EQ(three.ExitCode, 3u);
    EXPECT_FALSE(three.bCrashed);
    EXPECT_FALSE(three.Succeeded());

    // The shell kills itself with signal 9; the result is marked crashed and reports 128 + 9 =
    // 137.
    const TConsoleRunResult killed = RunConsoleProcess(kSh, {QStringLiteral("-c"), QStringLiteral("kill -9 $$")});
    EXPECT_TRUE(killed.bCrashed);
    EXPECT_EQ(killed.ExitCode, 128u + 9u);
}

TEST(ConsoleRunner, MissingProgramGivesAnErrorText)
{
    const QString missing = QStringLiteral("/nonexistent/vexlor-no-such-tool");
    // A program that cannot start gives a nonzero code, an error text that names the path, and no
    // lines.
    const TConsoleRunResult r = RunConsoleProcess(missing, {QStringLiteral("-i")});
    EXPECT_FALSE(r.bStarted);
    EXPECT_NE(r.ExitCode, 0u);
    EXPECT_TRUE(r.ErrorText.contains(missing)) << r.ErrorText.toStdString();
    EXPECT_TRUE(r.Lines.isEmpty());

    TConsoleRunner runner;
    bool finished = false;
    QObject::connect(&runner, &TConsoleRunner::Finished, [&] { finished = true; });
    EXPECT_FALSE(runner.Start(missing, {}));
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_FALSE(runner.LastResult().ErrorText.isEmpty());
    // Events are processed for a moment, so a queued Finished would have arrived; a failed Start
    // must never emit it.
    RunTest::Spin(50);
    EXPECT_FALSE(finished);
}

TEST(ConsoleRunner, ArgumentsReachTheChildUnchangedWithoutAShell)
{
    // Blanks, quotes and shell characters stay inside their argument.
    const QString hostile = QStringLiteral("a \"b\" $(echo x); `id` 'c'");
    // With the format "%s|%s\r", the hostile text and the empty last argument come out as hostile
    // + "|". No shell expands $(), backticks or quotes.
    const TConsoleRunResult r = RunConsoleProcess(kPrintf, {QStringLiteral("%s|%s\\r"), hostile, QStringLiteral("")});
    EXPECT_EQ(r.Lines, QStringList{hostile + QLatin1Char('|')});
}

TEST(ConsoleRunner, RunsInTheGivenFolderOrTheProgramFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both sides are compared as canonical paths, because the temporary folder may lie behind
    // symbolic links and pwd -P resolves them.
    const QString canonical = QDir(dir.path()).canonicalPath();
    EXPECT_EQ(RunConsoleProcess(kSh, {QStringLiteral("-c"), QStringLiteral("pwd -P")}, dir.path()).Lines.value(0), canonical);
    // With an empty folder argument, the child runs in the application's folder.
    EXPECT_EQ(RunConsoleProcess(kSh, {QStringLiteral("-c"), QStringLiteral("pwd -P")}).Lines.value(0),
              QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

TEST(ConsoleRunner, TimeLimitKillsAStuckChild)
{
    TConsoleRunner runner;
    qint64 pid = 0;
    // The id is taken while the child is surely alive, when the "started" line arrives. exec makes
    // sleep keep the shell's id.
    QObject::connect(&runner, &TConsoleRunner::LineReady, [&] { pid = runner.RunningChild().ProcessId; });
    const TConsoleRunResult r = runner.RunToEnd(kSh, {QStringLiteral("-c"), QStringLiteral("echo started; exec sleep 60")},
                                                QString(), 500);
    // After the 500 ms limit the run counts as timed out and crashed, with a nonzero code and an
    // error text, and the process with that id is gone.
    EXPECT_TRUE(r.bTimedOut);
    EXPECT_TRUE(r.bCrashed);
    EXPECT_NE(r.ExitCode, 0u);
    EXPECT_FALSE(r.ErrorText.isEmpty());
    EXPECT_EQ(r.Lines.value(0), QStringLiteral("started"));
    EXPECT_FALSE(runner.IsRunning());
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(RunTest::ProcessExists(pid));
}

TEST(ConsoleRunner, ChildThatClosesItsOutputButStaysGivesStillActiveCode)
{
    qint64 pid = 0;
    {
        TConsoleRunner runner;
        QObject::connect(&runner, &TConsoleRunner::LineReady, [&] { pid = runner.RunningChild().ProcessId; });
        // The shell closes its output and error streams, then sleeps: the runner sees the end of
        // output while the process is still alive.
        const TConsoleRunResult r = runner.RunToEnd(
            kSh, {QStringLiteral("-c"), QStringLiteral("echo bye; exec >&- 2>&-; exec sleep 60")}, QString(), 30000);
        // That case is reported as StillActiveExitCode with bStillRunning, and not as a timeout.
        // The process still exists until the runner leaves this block.
        EXPECT_EQ(r.ExitCode, StillActiveExitCode);
        EXPECT_TRUE(r.bStillRunning);
        EXPECT_FALSE(r.bTimedOut);
        EXPECT_EQ(r.Lines.value(0), QStringLiteral("bye"));
        EXPECT_FALSE(runner.IsRunning());
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(RunTest::ProcessExists(pid));
    }
    // The runner kills what it left running when it goes away.
    EXPECT_FALSE(RunTest::ProcessExists(pid));
}

TEST(ConsoleRunner, DestroyingTheRunnerKillsItsChild)
{
    const QString sleepPath = RunTest::ToolPath(QStringLiteral("sleep"));
    ASSERT_FALSE(sleepPath.isEmpty());
    qint64 pid = 0;
    {
        TConsoleRunner runner;
        ASSERT_TRUE(runner.Start(sleepPath, {QStringLiteral("60")}));
        pid = runner.RunningChild().ProcessId;
        // FindChildProcesses must find exactly the one sleep this runner started.
        EXPECT_EQ(FindChildProcesses(::getpid(), sleepPath), QList<qint64>{pid});
        // A second Start while a child runs is refused.
        EXPECT_FALSE(runner.Start(sleepPath, {QStringLiteral("1")})) << "one child at a time";
    }
    EXPECT_FALSE(RunTest::ProcessExists(pid));
    EXPECT_TRUE(FindChildProcesses(::getpid(), sleepPath).isEmpty());
}

TEST(ConsoleRunner, CapturesOnlyStandardErrorWhenAsked)
{
    TConsoleRunner runner;
    // With standard output not captured, only the line written to standard error reaches the
    // result.
    runner.SetCaptureStandardOutput(false);
    const TConsoleRunResult r =
        runner.RunToEnd(kSh, {QStringLiteral("-c"), QStringLiteral("printf 'out\\r'; printf 'err\\r' >&2")}, QString(), 20000);
    EXPECT_EQ(r.Lines, QStringList{QStringLiteral("err")});
}

// A program that dies without cleaning up (killed, crashed) must not leave its
// children running: they are tied to it.
TEST(ConsoleRunner, ChildDiesWithItsParent)
{
    const QString sleepPath = RunTest::ToolPath(QStringLiteral("sleep"));
    ASSERT_FALSE(sleepPath.isEmpty());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The forked process creates a runner with new and never deletes it, then leaves with _exit.
    // No destructor runs, so only the tie between the processes can end the sleep.
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        // The stand-in program: starts a child, reports its id, and dies
        // without running any destructor.
        ::close(fds[0]);
        auto* runner = new TConsoleRunner;
        // 0 is sent when Start fails; the parent's ASSERT_GT then stops the test.
        qint64 pid = runner->Start(sleepPath, {QStringLiteral("60")}) ? runner->RunningChild().ProcessId : 0;
        (void)!::write(fds[1], &pid, sizeof pid);
        ::_exit(0);
    }
    ::close(fds[1]);
    qint64 pid = 0;
    ASSERT_EQ(::read(fds[0], &pid, sizeof pid), ssize_t(sizeof pid));
    ::close(fds[0]);
    int status = 0;
    // The forked process must be reaped before the check, so that its own end has happened.
    ASSERT_EQ(::waitpid(parent, &status, 0), parent);
    ASSERT_GT(pid, 0);

    // Gone, or at most a zombie waiting for whoever adopted it.
    const auto alive = [pid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = stat.readAll();
        // The state letter follows ") " in /proc/<pid>/stat. Searching for the last ')' keeps a
        // parenthesis inside the command name from shifting it.
        return s.mid(s.lastIndexOf(')') + 2, 1) != "Z";
    };
    QElapsedTimer t;
    t.start();
    // Polls every 20 ms, for at most 5 s, until the process is gone or only a zombie.
    while (alive() && t.elapsed() < 5000)
        ::usleep(20000);
    EXPECT_FALSE(alive());
    if (alive())
        ::kill(pid_t(pid), SIGKILL);
}

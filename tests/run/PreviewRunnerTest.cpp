// The two previews with the real ffplay (dummy SDL video and audio drivers):
// the processes start with the described arguments, the piped preview
// carries frames, a percentage start places the seek, ClosePreview, a new
// preview, the runner's end and the death of the program leave no process
// behind; a damaged file and a missing ffplay give a clear message.
#include "encoding/EncodingParams.h"
#include "encoding/PreviewParams.h"
#include "lang/AppStrings.h"
#include "media/VideoFileInfo.h"
#include "run/PreviewRunner.h"
#include "support/TimeText.h"

#include "RunTestUtil.h"
#include "common/ConversionFixtures.h"
#include "common/EncodingFixtures.h"
#include "common/FileInfoFixtures.h"
#include "common/TestMedia.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The command line of a running process, as its arguments.
QStringList CmdLine(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    QStringList args;
    for (const QByteArray& a : bytes.split('\0'))
        args << QString::fromUtf8(a);
    return args;
}

// The command line once the process has replaced its image (read again for
// up to two seconds: right after the start /proc may still show the fork).
QStringList StartedCmdLine(qint64 pid, const QString& program)
{
    QElapsedTimer t;
    t.start();
    QStringList args = CmdLine(pid);
    while ((args.isEmpty() || args.first() != program) && t.elapsed() < 2000) {
        ::usleep(10000);
        args = CmdLine(pid);
    }
    return args;
}

QString FdTarget(qint64 pid, int fd)
{
    char buf[256] = {};
    const QByteArray link = QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd).toLocal8Bit();
    const ssize_t n = ::readlink(link.constData(), buf, sizeof buf - 1);
    return n > 0 ? QString::fromLocal8Bit(buf, int(n)) : QString();
}

// Alive and not a zombie.
bool Alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    return s.mid(s.lastIndexOf(')') + 2, 1) != "Z";
}

// The clock of ffplay's last status line ("   2.91 A-V: ..."), -1 when none.
double FFplayClock(const QStringList& lines)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(-?\\d+\\.\\d+)\\s+(A-V|M-V|M-A):"));
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch m = re.match(lines[i]);
        if (m.hasMatch())
            return m.captured(1).toDouble();
    }
    return -1;
}

// Lets the event loop run until ffplay's clock reaches Seconds (or TimeoutMs).
double WaitForClock(TPreviewRunner& r, double Seconds, int TimeoutMs)
{
    QElapsedTimer t;
    t.start();
    double clock = -1;
    while (t.elapsed() < TimeoutMs && r.IsRunning()) {
        RunTest::Spin(100);
        clock = FFplayClock(r.FFplayLines());
        if (clock >= Seconds)
            break;
    }
    return clock;
}

// Records the Finished signals of a runner.
struct TFinishedLog {
    explicit TFinishedLog(TPreviewRunner& r)
    {
        QObject::connect(&r, &TPreviewRunner::Finished, &r, [this](bool bFailed, const QString& Message) {
            Failed << bFailed;
            Messages << Message;
        });
    }
    // Runs the event loop until a signal came or TimeoutMs passed.
    bool Wait(int TimeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (Failed.isEmpty() && t.elapsed() < TimeoutMs)
            RunTest::Spin(50);
        return !Failed.isEmpty();
    }
    QList<bool> Failed;
    QStringList Messages;
};

QString Media6s()
{
    return TestMedia::Generate(QStringLiteral("preview_6s.mkv"),
                               {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=6", "-f", "lavfi", "-i",
                                "sine=frequency=440:sample_rate=48000:duration=6", "-c:v", "libx264", "-preset",
                                "ultrafast", "-c:a", "aac", "-shortest"});
}

}  // namespace

class PreviewRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lang().SetEN();
        qputenv("SDL_VIDEODRIVER", "dummy");
        qputenv("SDL_AUDIODRIVER", "dummy");
        if (TestMedia::Tool(QStringLiteral("ffplay")).isEmpty())
            GTEST_SKIP() << "ffplay is not installed";
        m_Media = Media6s();
        ASSERT_FALSE(m_Media.isEmpty());
        // A quick encoding for the piped preview.
        EncodingFixtures::Type(rig.Controls.cbVideoBitrate, QStringLiteral("300"));
    }

    TEncodingParams Params(TPreviewKind kind, int row = 0, TPreviewStart start = {})
    {
        return PreviewParams(kind, rig.Controls, rig.Model, row, rig.Params, EncodingFixtures::EncodersWithoutFdk(),
                             start, &m_Analysis);
    }

    TVideoFileInfo m_Analysis;

    ConversionFixtures::TJobRig rig;
    QString m_Media;
};

TEST(PreviewStart, PercentOfTheDuration)
{
    EXPECT_EQ(PreviewStartOffsetMs(50, 1420020.0), 710010);
    EXPECT_EQ(PreviewStartOffsetMs(70, 1000.0), 700);
    EXPECT_EQ(PreviewStartOffsetMs(0, 1420020.0), 0);
    EXPECT_EQ(PreviewStartOffsetMs(101, 1000.0), 0);   // outside 0..100
    EXPECT_EQ(PreviewStartOffsetMs(-10, 1000.0), 0);
    EXPECT_EQ(PreviewStartOffsetMs(50, 0.0), 0);        // analysis failed
    EXPECT_EQ(PreviewStartOffsetMs(50, 1.0), 0);        // 0.5 to even
    EXPECT_EQ(PreviewStartOffsetMs(50, 3.0), 2);        // 1.5 to even
}

// The filter preview: ffplay with exactly the described argument list; it
// plays (its clock runs); ClosePreview leaves nothing running.
TEST_F(PreviewRunnerTest, FilterPreviewPlaysAndCloses)
{
    rig.AddRow(m_Media);
    const TEncodingParams ep = Params(TPreviewKind::Filters);
    TPreviewRunner r;
    ASSERT_TRUE(r.StartFilters(ep)) << r.LastError().toStdString();
    const qint64 pid = r.FFplayProcessId();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(StartedCmdLine(pid, ep.ffplay), QStringList{ep.ffplay} + FFplayArgumentList(ep));
    EXPECT_TRUE(CmdLine(pid).contains(QStringLiteral("Vexlor - preview_6s.mkv - Press Q to exit!")));
    EXPECT_GE(WaitForClock(r, 1.0, 20000), 1.0);

    TFinishedLog finished(r);
    r.ClosePreview();
    EXPECT_FALSE(r.IsRunning());
    EXPECT_FALSE(Alive(pid));
    RunTest::Spin(50);
    EXPECT_TRUE(finished.Failed.isEmpty());  // a closed preview sends no end signal
}

// "Start from 50%" of the 6 s file (6.02 s with the audio's padding): the
// seek to half of the analysed duration in ffplay's arguments, and playback
// starts there.
TEST_F(PreviewRunnerTest, PercentStart)
{
    rig.AddRow(m_Media);
    const TEncodingParams ep = Params(TPreviewKind::Filters, 0, {true, 50});
    ASSERT_GT(m_Analysis.Duration, 5900.0);
    ASSERT_LT(m_Analysis.Duration, 6200.0);
    const int half = PreviewStartOffsetMs(50, m_Analysis.Duration);
    EXPECT_EQ(ep.StartOffsetMs, half);
    const QStringList args = FFplayArgumentList(ep);
    const int ss = int(args.indexOf(QStringLiteral("-ss")));
    ASSERT_GE(ss, 0);
    EXPECT_EQ(args.value(ss + 1), MsToSecondsText(half, 4));
    EXPECT_TRUE(args.value(ss + 1).startsWith(QStringLiteral("0003.0")));
    EXPECT_FALSE(args.contains(QStringLiteral("-t")));  // no duration from a percentage start

    TPreviewRunner r;
    ASSERT_TRUE(r.StartFilters(ep));
    EXPECT_GE(WaitForClock(r, 3.5, 20000), 3.5);
    r.ClosePreview();

    // Without the percentage flag the start offset of the settings applies (none here).
    EXPECT_EQ(Params(TPreviewKind::Filters, 0, {false, 50}).StartOffsetMs, -1);
    // The encoding preview of 70 % (about 4.2 s) seeks exactly after the input.
    const TEncodingParams e = Params(TPreviewKind::Encoding, 0, {true, 70});
    EXPECT_EQ(e.StartOffsetMs, PreviewStartOffsetMs(70, m_Analysis.Duration));
    EXPECT_TRUE(e.ParamsPreviewEncoding.contains(QStringLiteral("\" -ss ") + MsToSecondsText(e.StartOffsetMs, 4) + QLatin1Char(' ')))
        << e.ParamsPreviewEncoding.toStdString();
}

// The encoding preview: ffmpeg and ffplay with the described arguments,
// ffmpeg's standard output is ffplay's standard input, and frames really
// pass (ffplay's clock runs past 1.5 s); the script is written; a new
// preview closes the running one first; ClosePreview leaves nothing running.
TEST_F(PreviewRunnerTest, EncodingPreviewPipesFramesIntoFFplay)
{
    rig.AddRow(m_Media);
    const TEncodingParams ep = Params(TPreviewKind::Encoding);
    const QString script = rig.Path(QStringLiteral("preview.sh"));
    TPreviewRunner r;
    ASSERT_TRUE(r.StartEncoding(ep, script)) << r.LastError().toStdString();
    const qint64 ffmpeg = r.FFmpegProcessId();
    const qint64 ffplay = r.FFplayProcessId();
    ASSERT_GT(ffmpeg, 0);
    ASSERT_GT(ffplay, 0);
    const TPreviewEncodingCommand cmd = PreviewEncodingCommand(ep);
    EXPECT_EQ(StartedCmdLine(ffmpeg, cmd.FFmpeg), QStringList{cmd.FFmpeg} + cmd.FFmpegArgs);
    EXPECT_EQ(StartedCmdLine(ffplay, cmd.FFplay), QStringList{cmd.FFplay} + cmd.FFplayArgs);
    const QString pipe = FdTarget(ffmpeg, 1);
    EXPECT_TRUE(pipe.startsWith(QStringLiteral("pipe:"))) << pipe.toStdString();
    EXPECT_EQ(FdTarget(ffplay, 0), pipe);

    EXPECT_GE(WaitForClock(r, 1.5, 30000), 1.5) << r.FFplayLines().join('\n').toStdString();

    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), PreviewScriptText(ep, TPreviewScriptForm::Shell));

    // A filter preview started now closes the encoding preview first.
    ASSERT_TRUE(r.StartFilters(Params(TPreviewKind::Filters)));
    EXPECT_FALSE(Alive(ffmpeg));
    EXPECT_FALSE(Alive(ffplay));
    const qint64 second = r.FFplayProcessId();
    EXPECT_TRUE(Alive(second));
    r.ClosePreview();
    EXPECT_FALSE(Alive(second));
    EXPECT_FALSE(r.IsRunning());
}

// The runner's end (program shutdown) stops a running preview.
TEST_F(PreviewRunnerTest, RunnerEndStopsThePreview)
{
    rig.AddRow(m_Media);
    qint64 ffmpeg = 0, ffplay = 0;
    {
        TPreviewRunner r;
        ASSERT_TRUE(r.StartEncoding(Params(TPreviewKind::Encoding), QString()));
        ffmpeg = r.FFmpegProcessId();
        ffplay = r.FFplayProcessId();
        ASSERT_TRUE(Alive(ffmpeg) && Alive(ffplay));
    }
    EXPECT_FALSE(Alive(ffmpeg));
    EXPECT_FALSE(Alive(ffplay));
}

// A program that dies without cleaning up takes its preview with it. The
// input is a FIFO nobody writes to and ffmpeg prints nothing, so it blocks
// before it writes a byte and cannot end through a broken pipe: only its tie
// to the program ends it.
TEST_F(PreviewRunnerTest, PreviewDiesWithTheProgram)
{
    rig.AddRow(m_Media);
    TEncodingParams ep = Params(TPreviewKind::Encoding);
    const QString fifo = rig.Path(QStringLiteral("silent.fifo"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    ep.fIn = fifo;
    ep.ParamsAdditional += QStringLiteral(" -hide_banner -loglevel quiet");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::close(fds[0]);
        auto* r = new TPreviewRunner;
        qint64 pids[2] = {0, 0};
        if (r->StartEncoding(ep, QString())) {
            pids[0] = r->FFmpegProcessId();
            pids[1] = r->FFplayProcessId();
        }
        (void)!::write(fds[1], pids, sizeof pids);
        ::_exit(0);
    }
    ::close(fds[1]);
    qint64 pids[2] = {0, 0};
    ASSERT_EQ(::read(fds[0], pids, sizeof pids), ssize_t(sizeof pids));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_GT(pids[0], 0);
    ASSERT_GT(pids[1], 0);
    QElapsedTimer t;
    t.start();
    while ((Alive(pids[0]) || Alive(pids[1])) && t.elapsed() < 5000)
        ::usleep(20000);
    EXPECT_FALSE(Alive(pids[0]));
    EXPECT_FALSE(Alive(pids[1]));
    for (qint64 p : pids)
        if (Alive(p))
            ::kill(pid_t(p), SIGKILL);
}

// A damaged file: both previews end by themselves with a message that names
// the file and says why; nothing is left running.
TEST_F(PreviewRunnerTest, DamagedFileGivesAMessage)
{
    const QString damaged = FileInfoFixtures::DamagedMkv();
    ASSERT_FALSE(damaged.isEmpty());
    rig.AddRow(damaged);
    for (TPreviewKind kind : {TPreviewKind::Filters, TPreviewKind::Encoding}) {
        const TEncodingParams ep = Params(kind);
        TPreviewRunner r;
        TFinishedLog finished(r);
        const bool started = kind == TPreviewKind::Filters ? r.StartFilters(ep) : r.StartEncoding(ep, QString());
        ASSERT_TRUE(started) << r.LastError().toStdString();
        const qint64 ffplay = r.FFplayProcessId();
        const qint64 ffmpeg = r.FFmpegProcessId();
        ASSERT_TRUE(finished.Wait(20000));
        RunTest::Spin(100);
        ASSERT_EQ(finished.Failed.size(), 1);
        EXPECT_TRUE(finished.Failed[0]);
        const QString message = finished.Messages[0];
        EXPECT_TRUE(message.startsWith(QStringLiteral("The preview of \"") + damaged + QStringLiteral("\" ended with an error:")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Invalid data found"))) << message.toStdString();
        EXPECT_FALSE(r.IsRunning());
        EXPECT_FALSE(Alive(ffplay));
        EXPECT_FALSE(Alive(ffmpeg));
    }
}

// Without ffplay (none found, or a path that does not exist) nothing starts.
TEST_F(PreviewRunnerTest, WithoutFFplay)
{
    rig.AddRow(m_Media);
    for (const QString& ffplay : {QString(), rig.Path(QStringLiteral("no/ffplay"))}) {
        TEncodingParams ep = Params(TPreviewKind::Filters);
        ep.ffplay = ffplay;
        TPreviewRunner r;
        EXPECT_FALSE(r.StartFilters(ep));
        EXPECT_FALSE(r.StartEncoding(ep, QString()));
        EXPECT_EQ(r.LastError(), Lang().Main.PreviewFFplayNotFound);
        EXPECT_FALSE(r.IsRunning());
        EXPECT_EQ(r.FFmpegProcessId(), 0);
    }
}

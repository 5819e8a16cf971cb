// The built program's command-line conventions, started without a display:
// help and version, exit codes on termination signals, standard error that
// holds only the program's own lines, named inputs that cannot be taken and
// profiles that cannot be loaded.
#include "common/ProgramRun.h"
#include "common/TestMedia.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The signals the process catches (its SigCgt mask in /proc).
quint64 CaughtSignals(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

bool Catches(qint64 pid, int sig)
{
    return (CaughtSignals(pid) >> (sig - 1)) & 1;
}

}  // namespace

class ProgramCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (VexlorProgram().isEmpty())
            GTEST_SKIP() << "build the vexlor target first";
        ASSERT_TRUE(m_Tmp.isValid());
    }
    QString Path(const QString& Name) const { return m_Tmp.path() + QLatin1Char('/') + Name; }
    void NeedMedia()
    {
        if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
    }
    QString CopyIn(const QString& Source, const QString& Name)
    {
        QDir().mkpath(QFileInfo(Path(Name)).absolutePath());
        EXPECT_TRUE(QFile::copy(Source, Path(Name))) << Name.toStdString();
        return Path(Name);
    }
    void Write(const QString& Name, const QByteArray& Bytes)
    {
        QFile f(Path(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }
    QTemporaryDir m_Tmp;
};

// Help and version are answered before any window system is touched: with a
// platform that cannot load, a window would abort the program.
TEST_F(ProgramCommandLineTest, HelpAndVersionNeedNoWindowSystem)
{
    const QList<QPair<QString, QString>> noPlatform {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuch")}};
    for (const QStringList& args : {QStringList {QStringLiteral("--help")}, QStringList {QStringLiteral("-h")},
             QStringList {QStringLiteral("movie.mkv"), QStringLiteral("--HELP")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const TProgramRun r = RunVexlor(args, m_Tmp.path(), 20000, noPlatform);
        ASSERT_TRUE(r.bFinished);
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_TRUE(r.Out.startsWith(QStringLiteral("Usage: vexlor "))) << r.Out.toStdString();
        EXPECT_TRUE(r.Out.contains(QStringLiteral("\n  -autoconvert ")));
        EXPECT_TRUE(r.Out.contains(QStringLiteral("\n  --tools-info ")));
        EXPECT_EQ(r.Err, QString());
    }
    const TProgramRun v = RunVexlor({QStringLiteral("--version")}, m_Tmp.path(), 20000, noPlatform);
    ASSERT_TRUE(v.bFinished);
    EXPECT_EQ(v.ExitCode, 0);
    EXPECT_EQ(v.Out, QStringLiteral("Vexlor 1.2\n"));
    EXPECT_EQ(v.Err, QString());
    // Without it, the same platform does stop the program: the check above means something.
    const TProgramRun w = RunVexlor({}, m_Tmp.path(), 20000, noPlatform);
    ASSERT_TRUE(w.bFinished);
    EXPECT_NE(w.ExitCode, 0);
}

// SIGTERM and SIGINT end a waiting program with 128 + the signal number, and
// its window on the offscreen platform (without XDG_RUNTIME_DIR) prints
// nothing of Qt's on standard error.
TEST_F(ProgramCommandLineTest, TerminationSignalsEndWith128PlusTheSignal)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        QProcess p;
        PrepareHeadless(p, m_Tmp.path(), {{QStringLiteral("XDG_RUNTIME_DIR"), QString()}});
        p.start(VexlorProgram(), {});
        ASSERT_TRUE(p.waitForStarted());
        const QDeadlineTimer deadline(20000);
        while (!Catches(p.processId(), sig) && !deadline.hasExpired() && p.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_TRUE(Catches(p.processId(), sig)) << "the program never caught the signal";
        QThread::msleep(300);  // let the window come up
        ::kill(pid_t(p.processId()), sig);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + sig);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString());
    }
}

// Every named input that cannot be taken gets one line saying why; a folder
// is added with its sub-folders; the inputs that were taken convert, and the
// run still ends with 1, so that a script sees that something was left out.
TEST_F(ProgramCommandLineTest, NamedInputsNotTakenAreExplainedAndTheRestConverts)
{
    NeedMedia();
    const QString media = TestMedia::H264Aac(1.0);
    CopyIn(media, QStringLiteral("good.mkv"));
    CopyIn(media, QStringLiteral("dir/b.mkv"));
    CopyIn(media, QStringLiteral("dir/sub/a.mkv"));
    ASSERT_EQ(mkfifo(QFile::encodeName(Path(QStringLiteral("pipe.mkv"))).constData(), 0600), 0);
    Write(QStringLiteral("list.lst"),
        (Path(QStringLiteral("good.mkv")) + QStringLiteral("\r\n") + Path(QStringLiteral("gone.mkv"))
            + QStringLiteral("\r\n"))
            .toUtf8());
    const TProgramRun r
        = RunVexlor({QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"), QStringLiteral("-autoclose"),
                        QStringLiteral("-silent=2"), QStringLiteral("-outdir=out"), QStringLiteral("missing.mkv"),
                        QStringLiteral("pipe.mkv"), QStringLiteral("list.lst"), QStringLiteral("dir")},
            m_Tmp.path());
    ASSERT_TRUE(r.bFinished) << r.Err.toStdString();
    EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
    const QStringList err = r.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList expected {
        QStringLiteral("Vexlor: not added: missing.mkv: no such file or folder"),
        QStringLiteral("Vexlor: not added: pipe.mkv: a FIFO (named pipe), not a regular file"),
        QStringLiteral("Vexlor: not added: %1: no such file or folder (listed in %2)")
            .arg(Path(QStringLiteral("gone.mkv")), Path(QStringLiteral("list.lst"))),
    };
    EXPECT_EQ(err, expected) << r.Err.toStdString();
    for (const char* out : {"out/good.mp4", "out/b.mp4", "out/a.mp4"})
        EXPECT_GT(QFileInfo(Path(QLatin1String(out))).size(), 0) << out;
}

// An automatic run whose named inputs gave no row, or after a profile that
// could not be loaded, does not start and ends with 1, saying why.
TEST_F(ProgramCommandLineTest, AutomaticRunDoesNotStartWithoutRowsOrWithABadProfile)
{
    NeedMedia();
    CopyIn(TestMedia::H264Aac(1.0), QStringLiteral("good.mkv"));
    Write(QStringLiteral("junk.ini"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const QStringList automatic {QStringLiteral("-autoconvert"), QStringLiteral("-autoclose"),
        QStringLiteral("-silent=2"), QStringLiteral("-outdir=out")};
    const struct {
        const char* What;
        QStringList Args;
        QString ErrLine;
    } cases[] = {
        {"missing file only", {QStringLiteral("-profile=default"), QStringLiteral("missing.mkv")},
            QStringLiteral("Vexlor: not added: missing.mkv: no such file or folder")},
        {"empty folder", {QStringLiteral("-profile=default"), m_Tmp.path() + QStringLiteral("/empty")},
            QStringLiteral("Vexlor: not added: %1/empty: no file in this folder was added").arg(m_Tmp.path())},
        {"misspelt profile", {QStringLiteral("-profile=nosuch"), QStringLiteral("good.mkv")},
            QStringLiteral("Vexlor: profile not loaded: nosuch: no such profile file")},
        {"profile that is none", {QStringLiteral("-profile=junk.ini"), QStringLiteral("good.mkv")},
            QStringLiteral("Vexlor: profile not loaded: junk.ini: not a profile")},
        {"script with a misspelt profile",
            {QStringLiteral("-profile=nosuch"), QStringLiteral("-savebat=job.sh"), QStringLiteral("good.mkv")},
            QStringLiteral("Vexlor: profile not loaded: nosuch: no such profile file")},
    };
    QDir().mkpath(Path(QStringLiteral("empty")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TProgramRun r = RunVexlor(automatic + c.Args, m_Tmp.path(), 60000);
        ASSERT_TRUE(r.bFinished);
        EXPECT_EQ(r.ExitCode, 1);
        EXPECT_TRUE(r.Err.startsWith(c.ErrLine)) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QStringLiteral("Vexlor: the automatic run does not start: ")))
            << r.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("out/good.mp4"))));
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("job.sh"))));
    }
    // The same profile spelt right converts.
    const TProgramRun ok = RunVexlor(
        automatic + QStringList {QStringLiteral("-profile=default"), QStringLiteral("good.mkv")}, m_Tmp.path());
    ASSERT_TRUE(ok.bFinished);
    EXPECT_EQ(ok.ExitCode, 0) << ok.Err.toStdString();
    EXPECT_EQ(ok.Err, QString());
    EXPECT_GT(QFileInfo(Path(QStringLiteral("out/good.mp4"))).size(), 0);
}

// A file whose name is not valid UTF-8 (here a Latin-1 byte) is converted
// through an alias: the terminal shows the byte escaped, the output goes
// beside the real file (the byte shown as U+FFFD), and the alias is gone at
// the end. A folder of such a name is not taken (exit 1), with the reason.
TEST_F(ProgramCommandLineTest, NameThatIsNotUtf8IsConvertedThroughAnAlias)
{
    NeedMedia();
    QFile media(TestMedia::H264Aac(1.0));
    ASSERT_TRUE(media.open(QIODevice::ReadOnly));
    const QByteArray bytes = media.readAll();
    {
        // Created through the raw bytes, so the file exists under that name.
        const QByteArray path = QFile::encodeName(m_Tmp.path()) + "/caf\xe9.mkv";
        FILE* out = std::fopen(path.constData(), "wb");
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out), size_t(bytes.size()));
        std::fclose(out);
        ASSERT_EQ(::mkdir((QFile::encodeName(m_Tmp.path()) + "/dir\xe9").constData(), 0700), 0);
    }
    const QString runtime = Path(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // The names go to the program as raw bytes through the shell.
    QProcess p;
    PrepareHeadless(p, m_Tmp.path(), {{QStringLiteral("XDG_RUNTIME_DIR"), runtime}});
    p.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
            QStringLiteral("exec \"$0\" -profile=default -autoconvert -autoclose -silent=2 "
                           "\"$(printf 'caf\\351.mkv')\" \"$(printf 'dir\\351')\""),
            VexlorProgram()});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();  // the folder was not taken
    EXPECT_TRUE(err.contains(QStringLiteral("Vexlor: not added: dir\\xE9: a folder whose name is not valid UTF-8")))
        << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("caf\\xE9.mkv -> ")) && out.contains(QStringLiteral("1 converted")))
        << out.toStdString();
    const QString output = Path(QStringLiteral("caf") + QChar::ReplacementCharacter + QStringLiteral(".mp4"));
    EXPECT_GT(QFileInfo(output).size(), 0) << "no " << output.toStdString();
    EXPECT_EQ(QDir(runtime + QStringLiteral("/vexlor-aliases")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    // Qt cannot name these two to remove them with the temporary folder.
    ::unlink((QFile::encodeName(m_Tmp.path()) + "/caf\xe9.mkv").constData());
    ::rmdir((QFile::encodeName(m_Tmp.path()) + "/dir\xe9").constData());
}

// Names carrying terminal control sequences (a colour change, a window-title
// command) are printed with those characters escaped, on standard output
// (the console reporter) and on standard error (an input not taken); the
// file itself still converts.
TEST_F(ProgramCommandLineTest, ControlCharactersInNamesArePrintedEscaped)
{
    NeedMedia();
    const QString hostile = QStringLiteral("a\x1b[31mred.mkv");
    CopyIn(TestMedia::H264Aac(1.0), hostile);
    const TProgramRun r = RunVexlor({QStringLiteral("-profile=default"), QStringLiteral("-autoconvert"),
                                        QStringLiteral("-autoclose"), QStringLiteral("-silent=2"),
                                        QStringLiteral("-outdir=out"), hostile, QStringLiteral("b\x1b]0;x\x07.mkv")},
        m_Tmp.path());
    ASSERT_TRUE(r.bFinished) << r.Err.toStdString();
    EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
    for (const QString& text : {r.Out, r.Err}) {
        EXPECT_FALSE(text.contains(QChar(0x1b))) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x07))) << text.toStdString();
    }
    EXPECT_TRUE(r.Out.contains(QStringLiteral("a\\x1B[31mred.mkv -> "))) << r.Out.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("Vexlor: not added: b\\x1B]0;x\\x07.mkv: no such file or folder")))
        << r.Err.toStdString();
    // (The output name replaces the control character, as it does any
    // character unsafe in a file name.)
    EXPECT_GT(QFileInfo(Path(QStringLiteral("out/a_[31mred.mp4"))).size(), 0) << r.Out.toStdString();
}

/*
 * Runs the two previews of a file list row. PreviewParams builds the encoding record for a row,
 * starting at a percent of the source's length when asked. TPreviewRunner then plays it: the
 * filters preview starts ffplay alone, and the encoding preview starts ffplay with ffmpeg's
 * standard output piped into it. ffmpeg's error output is collected line by line. ClosePreview
 * stops both processes, with m_bClosing guarding the finish slot. OnFFplayFinished decides from
 * ffplay's exit code and status lines whether the preview played, then emits Finished.
 */
#include "run/PreviewRunner.h"

#include "config/AppParams.h"
#include "config/ToolSearch.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/EncodingParams.h"
#include "encoding/PreviewParams.h"
#include "filelist/ChapterRows.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "media/EncoderProbe.h"
#include "media/FFmpegInfo.h"
#include "media/VideoFileInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <cmath>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {

// How long a stopped process is awaited.
constexpr int kStopWaitMs = 3000;
// ffmpeg messages kept for the error text.
constexpr int kKeptFFmpegLines = 200;

bool IsProgram(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool IsStatusLine(const QString& line)
{
    // These markers appear in ffplay's periodic status line, so finding one shows that playback
    // reached the clock.
    return line.contains(QLatin1String("A-V:")) || line.contains(QLatin1String(" M-A:"))
           || line.contains(QLatin1String(" M-V:"));
}

// The last line that says something (ffplay's status lines start with the
// clock and are skipped when there is anything else).
QString LastMessage(const QStringList& lines)
{
    for (int i = lines.size() - 1; i >= 0; --i) {
        const QString t = lines[i].trimmed();
        if (!t.isEmpty() && !IsStatusLine(t))
            return t;
    }
    return {};
}

bool WriteScript(const QString& path, const QString& text)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier script as
    // it was. The owner execute bit is added afterwards.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (f.write(bytes) != bytes.size())
        return false;
    if (!f.commit())
        return false;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return true;
}

}  // namespace

int PreviewStartOffsetMs(int Percent, double DurationMs)
{
    // A percent out of range, or a duration that is not positive (NaN included, through the
    // negated test), starts at 0.
    if (Percent <= 0 || Percent > 100 || !(DurationMs > 0))
        return 0;
    // Example: 25 % of 7200000 ms gives 1800000. Results at or above the int maximum are clamped
    // to it.
    const double v = std::nearbyint(double(Percent) * DurationMs / 100.0);
    return v >= 2147483647.0 ? 2147483647 : int(v);
}

TEncodingParams PreviewParams(TPreviewKind Kind, const TEncoderControls& Controls, const TFileListModel& Model,
                              int Row, TAppParams& Params, const TEncoderList& Encoders, TPreviewStart Start,
                              TVideoFileInfo* Analysis)
{
    // A percent outside 0..100, or one that was not asked for, falls back to 0.
    const int percent = Start.bFromPercent && Start.Percent >= 0 && Start.Percent <= 100 ? Start.Percent : 0;
    TEncodingParams ep;
    TVideoFileInfo vfi;
    const bool validRow = Model.IsValidRowIndex(Row);
    // An invalid row leaves fIn empty and the analysis at its defaults, and passes row -1 with an
    // empty chapter.
    if (validRow) {
        ep.fIn = Model.RowFilePath(Row);
        GetFileInfo_FFmpeg(ep.fIn, FindFFmpeg(Params), Params.MediaInfoDll, vfi);
    }
    // The start offset is set before GetEncodingParams runs on ep.
    ep.StartOffsetMs = PreviewStartOffsetMs(percent, vfi.Duration);
    TEncodingOptions options;
    options.bPreviewFromPercent = Start.bFromPercent;
    (void)Kind;  // both previews build the same record; each reads its own lines
    GetEncodingParams(ep, validRow ? Row : -1, Controls, vfi,
                      validRow ? GetRowChapter(Model, Row) : TRowChapter(), Params, Encoders, options);
    if (Analysis)
        *Analysis = vfi;
    return ep;
}

TPreviewRunner::TPreviewRunner(QObject* Parent)
    : QObject(Parent)
{
}

TPreviewRunner::~TPreviewRunner()
{
    ClosePreview();
}

bool TPreviewRunner::IsRunning() const
{
    return (m_FFplay && m_FFplay->IsRunning()) || (m_FFmpeg && m_FFmpeg->state() != QProcess::NotRunning);
}

qint64 TPreviewRunner::FFplayProcessId() const
{
    // Both process ids are 0 when their process is not running.
    return m_FFplay && m_FFplay->IsRunning() ? m_FFplay->RunningChild().ProcessId : 0;
}

qint64 TPreviewRunner::FFmpegProcessId() const
{
    return m_FFmpeg && m_FFmpeg->state() != QProcess::NotRunning ? m_FFmpeg->processId() : 0;
}

QStringList TPreviewRunner::FFplayLines() const
{
    return m_FFplay ? m_FFplay->ConsoleLines().Lines() : QStringList();
}

bool TPreviewRunner::StartFilters(const TEncodingParams& ep)
{
    // Any earlier preview is closed first, so one runner plays one preview at a time.
    ClosePreview();
    m_Kind = TPreviewKind::Filters;
    m_LastError.clear();
    m_FFmpegLines.clear();
    m_Input = ep.fIn;
    if (!IsProgram(ep.ffplay)) {
        m_LastError = Lang().Main.PreviewFFplayNotFound;
        return false;
    }
    return StartFFplay(ep.ffplay, FFplayArgumentList(ep), nullptr);
}

bool TPreviewRunner::StartEncoding(const TEncodingParams& ep, const QString& ScriptPath)
{
    ClosePreview();
    m_Kind = TPreviewKind::Encoding;
    m_LastError.clear();
    m_FFmpegLines.clear();
    m_FFmpegPartial.clear();
    m_Input = ep.fIn;
    if (!IsProgram(ep.ffmpeg)) {
        m_LastError = FFmpegNotFoundText();
        return false;
    }
    if (!IsProgram(ep.ffplay)) {
        m_LastError = Lang().Main.PreviewFFplayNotFound;
        return false;
    }
    // The script is for reading; a failure to write it does not stop the preview.
    if (!ScriptPath.isEmpty())
        WriteScript(ScriptPath, PreviewScriptText(ep, PlatformPreviewScriptForm()));

    const TPreviewEncodingCommand cmd = PreviewEncodingCommand(ep);
    m_FFmpeg = new QProcess(this);
    m_FFmpeg->setProgram(cmd.FFmpeg);
    m_FFmpeg->setArguments(cmd.FFmpegArgs);
    m_FFmpeg->setWorkingDirectory(QDir::tempPath());
    m_FFmpeg->setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_LINUX
    const pid_t parentPid = ::getpid();
    // The child gets SIGKILL when this process dies. The getppid test covers a parent that died
    // before prctl took effect, where the child would otherwise keep running under a new parent.
    m_FFmpeg->setChildProcessModifier([parentPid] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parentPid)
            ::_exit(127);
    });
#endif
    // Only standard error is read here; standard output goes to ffplay.
    connect(m_FFmpeg, &QProcess::readyReadStandardError, this, &TPreviewRunner::OnFFmpegOutput);

    // ffplay first: its standard input becomes the read end of the pipe that
    // ffmpeg's standard output writes into.
    if (!StartFFplay(cmd.FFplay, cmd.FFplayArgs, m_FFmpeg)) {
        // ffplay failed, so the configured ffmpeg process is deleted without being started.
        StopFFmpeg();
        return false;
    }
    // Opened read-write so that StopFFmpeg can write "q" to it.
    m_FFmpeg->start(QIODevice::ReadWrite);
    if (!m_FFmpeg->waitForStarted(30000)) {
        m_LastError = QStringLiteral("Cannot start \"%1\": %2")
                          .arg(QDir::toNativeSeparators(cmd.FFmpeg), m_FFmpeg->errorString());
        const QString error = m_LastError;
        ClosePreview();
        m_LastError = error;
        return false;
    }
    return true;
}

bool TPreviewRunner::StartFFplay(const QString& Program, const QStringList& Args, QProcess* Source)
{
    // The runner is made once and reused, so its Finished signal is connected only once.
    if (!m_FFplay) {
        m_FFplay = new TConsoleRunner(this);
        connect(m_FFplay, &TConsoleRunner::Finished, this, &TPreviewRunner::OnFFplayFinished);
    }
    // Set on every start. With a Source, ffmpeg's output is piped into ffplay's process as that
    // process is set up. Without one, an empty setup clears the hook left by an earlier encoding
    // preview.
    m_FFplay->SetProcessSetup(Source ? TConsoleRunner::TSetupFn([Source](QProcess& p) {
        Source->setStandardOutputProcess(&p);
    })
                                     : TConsoleRunner::TSetupFn());
    m_FFplayArgs = Args;
    if (!m_FFplay->Start(Program, Args, QDir::tempPath())) {
        m_LastError = m_FFplay->LastResult().ErrorText;
        return false;
    }
    return true;
}

void TPreviewRunner::OnFFmpegOutput()
{
    if (!m_FFmpeg)
        return;
    // Bytes gather in m_FFmpegPartial until a line end arrives; a tail without one waits for the
    // next read.
    m_FFmpegPartial += m_FFmpeg->readAllStandardError();
    for (;;) {
        int cut = -1;
        for (int i = 0; i < m_FFmpegPartial.size(); ++i)
            if (m_FFmpegPartial[i] == '\n' || m_FFmpegPartial[i] == '\r') {
                cut = i;
                break;
            }
        if (cut < 0)
            break;
        const QString line = QString::fromUtf8(m_FFmpegPartial.left(cut)).trimmed();
        m_FFmpegPartial.remove(0, cut + 1);
        if (line.isEmpty())
            continue;
        m_FFmpegLines.append(line);
        // Only the last 200 lines are kept.
        if (m_FFmpegLines.size() > kKeptFFmpegLines)
            m_FFmpegLines.removeFirst();
    }
}

void TPreviewRunner::StopFFmpeg()
{
    if (!m_FFmpeg)
        return;
    QProcess* p = m_FFmpeg;
    // The member is cleared and its signals are cut before the stop, so a late readyRead or a
    // nested call finds no process.
    m_FFmpeg = nullptr;
    disconnect(p, nullptr, this, nullptr);
    if (p->state() != QProcess::NotRunning) {
        // "q" asks ffmpeg to stop, but kill follows at once, and the wait is capped at 3 s.
        p->write("q");
        p->kill();
        p->waitForFinished(kStopWaitMs);
    }
    delete p;
}

void TPreviewRunner::ClosePreview()
{
    // m_bClosing makes OnFFplayFinished ignore the end of a process killed here.
    m_bClosing = true;
    // ffmpeg first: ffplay then sees the end of its input if it outlives the kill.
    if (m_FFmpeg && m_FFmpeg->state() != QProcess::NotRunning)
        OnFFmpegOutput();
    StopFFmpeg();
    if (m_FFplay && m_FFplay->IsRunning()) {
        // In the encoding preview ffplay's input is ffmpeg's output, not ours.
        if (m_Kind == TPreviewKind::Filters)
            m_FFplay->WriteChildInput(ToOemText(QStringLiteral("q")));
        // The QProcess pointer is taken before Kill, and it is awaited only if ffplay still counts
        // as running after the kill.
        QProcess* p = m_FFplay->RunningChild().hProcess;
        m_FFplay->Kill();
        if (p && m_FFplay->IsRunning())
            p->waitForFinished(kStopWaitMs);
    }
    m_bClosing = false;
}

QString TPreviewRunner::FailureText() const
{
    QString why;
    // The encoding preview prefers ffmpeg's last message and falls back to ffplay's when ffmpeg
    // left none.
    if (m_Kind == TPreviewKind::Encoding)
        why = LastMessage(m_FFmpegLines);
    if (why.isEmpty())
        why = LastMessage(FFplayLines());
    return ExpandLangText(Lang().Main.PreviewFailed, QDir::toNativeSeparators(m_Input), why);
}

void TPreviewRunner::OnFFplayFinished(quint32 ExitCode)
{
    if (m_bClosing)
        return;
    // ffplay is gone (closed by the user, or the input ended): ffmpeg has
    // nobody to write to any more.
    if (m_FFmpeg) {
        // ffmpeg gets 500 ms to end on its own, so its final messages are read before it is
        // stopped.
        if (m_FFmpeg->state() != QProcess::NotRunning)
            m_FFmpeg->waitForFinished(500);
        OnFFmpegOutput();
        StopFFmpeg();
    }
    // ffplay ends with 0 also when it cannot open its input: a preview that
    // never showed its clock line did not play. A user who closes ffplay
    // early breaks ffmpeg's pipe, which is no failure of the preview.
    bool played = false;
    for (const QString& line : FFplayLines())
        played = played || IsStatusLine(line);
    // A non-zero exit or no playback counts as a failure, and its text is also kept as
    // m_LastError.
    const bool failed = ExitCode != 0 || !played;
    const QString message = failed ? FailureText() : QString();
    if (failed)
        m_LastError = message;
    emit Finished(failed, message);
}

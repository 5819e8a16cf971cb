#include "run/FileConversion.h"

#include "config/AppParams.h"
#include "config/StartUp.h"
#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "run/AbortControl.h"
#include "run/ConsoleNoise.h"
#include "run/ConsoleRunner.h"
#include "run/FFmpegOutcome.h"
#include "run/FileConversionHost.h"
#include "run/HtmlReport.h"
#include "run/OutputCheck.h"
#include "run/OutputPlacement.h"
#include "run/RunClock.h"
#include "support/Desktop.h"
#include "support/FileUtils.h"
#include "support/SafeFileWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <csignal>

namespace {

qint64 RunClockMs(const TRunClock* Clock)
{
    return Clock ? Clock->elapsed() : 0;  // 0 before the run's start, as the clock says
}

}  // namespace

TFileConversion::TFileConversion(TFileConversionHost& Host, const TFileRunSettings& Settings, QObject* Parent)
    : QObject(Parent)
    , m_Host(Host)
    , m_Settings(Settings)
    , m_Runner(new TConsoleRunner(this))
{
    connect(&m_Watchdog, &QTimer::timeout, this, &TFileConversion::CheckStall);
    connect(m_Runner, &TConsoleRunner::LineReady, this, &TFileConversion::OnLine);
    // Queued, so that the next pass is never started from inside the
    // runner's own end-of-run handling.
    connect(m_Runner, &TConsoleRunner::Finished, this, &TFileConversion::OnPassFinished, Qt::QueuedConnection);
}

TFileConversion::~TFileConversion()
{
    if (m_Settings.Abort)
        m_Settings.Abort->RemoveRunner(m_Runner);
}

bool TFileConversion::Start(TRunContext Ctx)
{
    m_Ctx = std::move(Ctx);
    m_StartError.clear();
    m_bActive = true;
    m_Settings.Abort->AddRunner(m_Runner);
    if (m_Ctx.bTwoPassRun && !QDir().mkpath(m_Ctx.LogDir))
        m_Ctx.LogDir.clear();
    return StartPass(m_Ctx.bTwoPassRun ? 1 : 0);
}

void TFileConversion::Kill()
{
    m_Watchdog.stop();
    if (m_Runner->IsRunning())
        m_Runner->Kill();
    RemoveTempOutput();
    m_Settings.Abort->RemoveRunner(m_Runner);
    m_bActive = false;
}

// Starts ffmpeg for pass PassNo (0: the only pass). When an abort is already
// requested nothing is started and the file is finished at once.
bool TFileConversion::StartPass(int PassNo)
{
    m_Ctx.PassNo = PassNo;
    emit PassStarted(PassNo);
    if (PassNo != 1 && m_Ctx.bKeepDates)
        m_Ctx.bDatesRead = ReadFileDates(m_Ctx.EP.fIn, m_Ctx.Dates);
    if (m_Settings.Abort->AnyAbort()) {
        QTimer::singleShot(0, this, &TFileConversion::Finish);
        return true;
    }
    m_Ctx.CurrentArgs = PassNo == 1 ? m_Ctx.EP.Args_1stPass : PassNo == 2 ? m_Ctx.EP.Args_2ndPass : m_Ctx.EP.Args_OnePass;
    const QString workDir = PassNo == 0 ? QString() : m_Ctx.LogDir;
    m_Settings.Abort->SetToolPath(m_Ctx.EP.ffmpeg);
    if (TRunReporter* r = m_Host.Reporter())
        r->PassStarted(m_Host.FileInfo(m_Ctx));
    m_Ctx.LastOutputMs = RunClockMs(m_Settings.RunClock);
    m_bLastLineDecodeError = false;
    if (m_Settings.StallLimitMs > 0)
        m_Watchdog.start(int(qBound(qint64(50), m_Settings.StallLimitMs / 4, qint64(1000))));
    if (!m_Runner->Start(m_Ctx.EP.ffmpeg, m_Ctx.CurrentArgs, workDir)) {
        m_Watchdog.stop();
        m_StartError = m_Runner->LastResult().ErrorText;
        RemoveTempOutput();
        m_Settings.Abort->RemoveRunner(m_Runner);
        m_bActive = false;
        return false;
    }
    if (m_bPaused)
        SignalChild(SIGSTOP);
    return true;
}

void TFileConversion::SetPaused(bool bPaused)
{
    if (m_bPaused == bPaused)
        return;
    m_bPaused = bPaused;
    SignalChild(bPaused ? SIGSTOP : SIGCONT);
}

void TFileConversion::SignalChild(int Signal)
{
    const qint64 pid = m_Runner->IsRunning() ? m_Runner->RunningChild().ProcessId : 0;
    if (pid > 0)
        ::kill(pid_t(pid), Signal);
}

void TFileConversion::OnLine(int Index, bool bReplaced)
{
    if (!m_bActive)
        return;
    const TConsoleLines& lines = m_Runner->ConsoleLines();
    m_Ctx.LastOutputMs = RunClockMs(m_Settings.RunClock);
    TRunReporter* reporter = m_Host.Reporter();
    if (Index >= 0 && Index < lines.Count()) {
        if (reporter)
            reporter->OutputLine(lines.At(Index), bReplaced);
        // Decoder complaints often follow a statistics line after its
        // carriage return, so they arrive as replacements too.
        const int errors = DecodeErrorsInLine(lines.At(Index), m_bLastLineDecodeError);
        m_Ctx.DecodeErrors += errors;
        m_bLastLineDecodeError = errors > 0;
    }
    m_Settings.Abort->OnOutputLine();
    if (!reporter)
        return;
    const TRunFileInfo file = m_Host.FileInfo(m_Ctx);
    TProgressRunInfo run;
    run.CurrentFileNo = file.FileNo;
    run.CheckedCount = file.CheckedCount;
    run.bAudioOnlyRun = m_Ctx.EP.bVideoDontCopy && !m_Ctx.EP.bAudioDontCopy;
    run.bTwoPassRun = m_Ctx.bTwoPassRun;
    run.PassNo = m_Ctx.PassNo == 0 ? 1 : m_Ctx.PassNo;
    run.DurationSec = m_Ctx.DurationSec;
    run.FrameCount = m_Ctx.VFI.VideoStreams[0].Frames;
    run.AppTitle = AppTitleText();
    const TProgressSnapshot snap = ProgressSnapshot(lines, run, Lang().Progress);
    reporter->Progress(snap, file);
    if (!snap.bFrozen && snap.ElapsedSec >= 0)
        m_Host.PassProgress(m_Ctx, run.PassNo, snap.ElapsedSec * 1000);
}

void TFileConversion::OnPassFinished(quint32 ExitCode)
{
    if (!m_bActive)
        return;
    m_Watchdog.stop();
    const bool bAbort = m_Settings.Abort->AnyAbort();
    if (!bAbort)
        ExitCode = EffectiveExitCode(m_Runner->ConsoleLines().Lines(), ExitCode);
    if (m_Ctx.bStalled && ExitCode == 0)
        ExitCode = 1;
    m_Ctx.ExitCode = ExitCode;
    if (ExitCode != 0) {
        // A failed first pass shows the one-pass form, "Error (n)"; the
        // second pass is not run.
        const QString error = TextOr(Lang().Main.Error, "Error");
        m_Ctx.Status = error + (m_Ctx.PassNo == 2 ? QStringLiteral(" = ") + QString::number(ExitCode)
                                                    : QStringLiteral(" (") + QString::number(ExitCode) + QLatin1Char(')'));
        if (m_Ctx.bStalled)
            m_Ctx.Status = StalledText();
        m_Ctx.StatusCode = TRowStatus::Failed;
        RecordFailure(ExitCode);
        Finish();
        return;
    }
    if (m_Ctx.PassNo == 1 && !bAbort) {
        if (!StartPass(2))
            emit Finished(this);
        return;
    }
    // An aborted file never gets its name: what ffmpeg wrote after "q" is
    // only a part of what was asked for.
    if (bAbort)
        Finish();
    else
        CheckOutputThenComplete();
}

// The output check reads the new file's header (in process, or with
// ffprobe): on a worker thread, so that the window never waits for it. The
// file completes when the result is in; an abort meanwhile still wins.
void TFileConversion::CheckOutputThenComplete()
{
    if (m_Ctx.TempOut.isEmpty() || !m_Settings.bCheckOutputs) {
        CompleteWith(TOutputCheckResult());
        return;
    }
    const TExpectedLength length = ExpectedLength(m_Ctx.EP, m_Ctx.VFI);
    const TOutputExpectation expected = ExpectedOutput(m_Ctx.EP, m_Ctx.VFI, length.Ms, length.AltMs);
    auto promise = std::make_shared<QPromise<TOutputCheckResult>>();
    promise->start();
    promise->future().then(this, [this](const TOutputCheckResult& Check) {
        if (m_bActive)
            CompleteWith(Check);
    });
    QThreadPool::globalInstance()->start(
        [promise, expected, file = m_Ctx.TempOut, ffprobe = m_Settings.FFprobe,
         mediaInfo = m_Settings.Params->MediaInfoDll] {
            promise->addResult(CheckOutput(expected, file, ffprobe, mediaInfo));
            promise->finish();
        });
}

void TFileConversion::CompleteWith(const TOutputCheckResult& Check)
{
    if (!m_Settings.Abort->AnyAbort() && CompleteOutput(Check))
        WriteHtmlReportOf();
    Finish();
}

void TFileConversion::WriteHtmlReportOf()
{
    if (m_Settings.Controls->chSaveHtml
        && !WriteHtmlReport(m_Ctx.OutFile, m_Ctx.EP.ffmpeg, m_Settings.Params->MediaInfoDll)) {
        // Told once the run is over; the conversion itself stands.
        m_Host.AddWarning(SafeWriteErrorText(HtmlReportFileName(m_Ctx.OutFile), QString()));
    }
}

// After the last pass succeeded: checks the temporary output and gives it
// its final name. False when the file failed (recorded).
bool TFileConversion::CompleteOutput(const TOutputCheckResult& Check)
{
    if (m_Ctx.TempOut.isEmpty())
        return true;
    const TAppStrings& lang = Lang();
    const QString problem = Check.Problem;
    if (m_Settings.bCheckOutputs) {
        if (!Check.bReadable) {
            // Nothing usable was written: it never gets the output's name.
            RemoveTempOutput();
            m_Ctx.Status = TextOr(lang.Main.OutputCheckFailed, "Error - output check failed");
            m_Ctx.StatusCode = TRowStatus::CheckFailed;
            m_Ctx.bCheckFailed = true;
            RecordCheckFailure(QStringLiteral("\": the converted file is not usable and was removed:\r\n") + problem);
            return false;
        }
    }
    if (!problem.isEmpty()) {
        KeepIncompleteOutput(problem);
        return false;
    }
    const TPlacedOutput placed = PlaceFinishedOutput(m_Ctx.TempOut, m_Ctx.OutFile, m_Ctx.bReplaceOutput,
                                                     *m_Settings.Claims);
    if (!placed.bPlaced) {
        RemoveTempOutput();
        m_Ctx.Status = TextOr(lang.Main.Error, "Error") + QStringLiteral(" (1)");
        m_Ctx.StatusCode = TRowStatus::Failed;
        m_Ctx.ExitCode = 1;
        RecordCheckFailure(QStringLiteral("\" could not be given the name \"") + QDir::toNativeSeparators(placed.FinalName)
                           + QStringLiteral("\":\r\n") + placed.ErrorText);
        return false;
    }
    if (placed.FinalName != m_Ctx.OutFile) {
        // Someone else wrote the name while we converted: ours took the
        // next free number, theirs is left alone.
        m_Ctx.OutFile = placed.FinalName;
        m_Ctx.Status = TextOr(lang.Main.OK_Renamed, "OK - Renamed");
        m_Ctx.StatusCode = TRowStatus::Renamed;
        if (TRunReporter* r = m_Host.Reporter())
            r->OutputRenamed(m_Host.FileInfo(m_Ctx));
    }
    m_Ctx.TempOut.clear();
    m_Ctx.bPlaced = true;
    return true;
}

// An output that opens but does not match what was asked for is kept for the
// user to look at, under a marked name: under its own name the "Skip" rule of
// a later run would take it for finished.
void TFileConversion::KeepIncompleteOutput(const QString& Problem)
{
    const QString kept = IncompleteOutputName(m_Ctx.OutFile);
    QString moveError;
    QString where;
    if (MoveIntoPlace(m_Ctx.TempOut, kept, true, &moveError) == TPlaceResult::Placed) {
        m_Ctx.TempOut.clear();
        where = QStringLiteral("\" was converted and kept as \"") + QDir::toNativeSeparators(kept)
                + QStringLiteral("\" (not under its own name \"") + QDir::toNativeSeparators(m_Ctx.OutFile)
                + QStringLiteral("\")");
    } else {
        RemoveTempOutput();
        where = QStringLiteral("\" was converted, but the output was removed (") + moveError + QLatin1Char(')');
    }
    m_Ctx.Status = TextOr(Lang().Main.OutputCheckFailed, "Error - output check failed");
    m_Ctx.StatusCode = TRowStatus::CheckFailed;
    m_Ctx.bCheckFailed = true;
    RecordCheckFailure(where + QStringLiteral(": the output does not match what was asked for:\r\n") + Problem);
}

void TFileConversion::RecordFailure(quint32 ExitCode)
{
    m_Ctx.bFileFailed = true;
    TConsoleLines& lines = m_Runner->ConsoleLines();
    FilterConsoleNoise(lines);
    TRunReporter* reporter = m_Host.Reporter();
    if (reporter)
        reporter->OutputArea(lines.Lines());
    QString text = RecordStart() + QStringLiteral("\" is probably damaged!\r\nExitCode: ") + QString::number(ExitCode);
    const QString reason = m_Ctx.bStalled ? StalledText() : DecisiveErrorLine(lines.Lines());
    m_Ctx.Reason = reason;
    if (!reason.isEmpty())
        text += QStringLiteral("\r\nReason: ") + reason;
    if (reporter)
        reporter->FileFailed(m_Host.FileInfo(m_Ctx), reason);
    if (!lines.IsEmpty())
        text += QStringLiteral("\r\n") + lines.Lines().join(QStringLiteral("\r\n"));
    m_Host.AddRecord(m_Ctx, text, true);
}

// ffmpeg ended well, but the output is not what was asked for (or could not
// get its name): one error record saying what was expected and found.
// Rest continues the text after the quoted input name.
void TFileConversion::RecordCheckFailure(const QString& Rest)
{
    m_Ctx.bFileFailed = true;
    m_Ctx.Reason = Rest.section(QStringLiteral("\r\n"), 1).replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    if (TRunReporter* r = m_Host.Reporter())
        r->FileFailed(m_Host.FileInfo(m_Ctx), m_Ctx.Reason);
    m_Host.AddRecord(m_Ctx, RecordStart() + Rest, true);
}

QString TFileConversion::RecordStart() const
{
    return RunRecordStart(m_Ctx);
}

// ffmpeg gave no output line for longer than the limit (stopped, hung on a
// device or a network input): the pass is ended and the row fails; the
// batch goes on with the next file.
void TFileConversion::CheckStall()
{
    if (!m_bActive || m_Settings.StallLimitMs <= 0 || !m_Runner->IsRunning())
        return;
    if (RunClockMs(m_Settings.RunClock) - m_Ctx.LastOutputMs < m_Settings.StallLimitMs)
        return;
    m_Watchdog.stop();
    m_Ctx.bStalled = true;
    m_Runner->Kill();
}

QString TFileConversion::StalledText() const
{
    return ExpandLangText(TextOr(Lang().Main.NoProgressFor, "Error - no progress for %s s"),
                          QString::number((m_Settings.StallLimitMs + 999) / 1000));
}

// A file that converted although ffmpeg reported damaged input data: the
// row says how many errors, the error log keeps a note (no error record).
void TFileConversion::NoteDecodeErrors()
{
    m_Ctx.StatusCode = TRowStatus::DoneWithWarnings;
    m_Ctx.Status = ExpandLangText(TextOr(Lang().Main.DoneWithDecodeErrors, "Done with %s decoding errors"),
                                  QString::number(m_Ctx.DecodeErrors));
    AddNote(RecordStart() + QStringLiteral("\": ffmpeg reported ") + QString::number(m_Ctx.DecodeErrors)
            + QStringLiteral(" decoding errors; the source is probably damaged in places and the output may show it."));
}

void TFileConversion::AddNote(const QString& Note)
{
    m_Host.AddRecord(m_Ctx, Note, false);
}

void TFileConversion::RemoveTempOutput()
{
    if (!m_Ctx.TempOut.isEmpty()) {
        ForceDeleteFile(m_Ctx.TempOut);
        m_Ctx.TempOut.clear();
    }
}

// The file is over: whatever did not get its name goes, the Status and its
// colour are settled, the kept dates are written.
void TFileConversion::Finish()
{
    if (!m_bActive)
        return;
    RemoveTempOutput();
    m_Ctx.bAborted = m_Settings.Abort->AnyAbort();
    if (m_Ctx.bAborted) {
        m_Ctx.Status = TextOr(Lang().Main.Aborted, "Aborted");
        m_Ctx.StatusCode = TRowStatus::Aborted;
    }
    m_Ctx.Kind = (!m_Ctx.bAborted && !m_Ctx.bFileFailed && m_Ctx.ExitCode == 0) ? TRunStatusKind::OK
                                                                                 : TRunStatusKind::Error;
    if (m_Ctx.Kind == TRunStatusKind::OK && m_Ctx.DecodeErrors > 0) {
        m_Ctx.Kind = TRunStatusKind::Warning;
        NoteDecodeErrors();
    }
    // Only a file this run placed is touched: an older output under the name
    // of a failed file stays as it was.
    const QFileInfo out(m_Ctx.OutFile);
    if (m_Ctx.bPlaced && out.isFile() && out.size() == 0)
        ForceDeleteFile(m_Ctx.OutFile);
    if (m_Ctx.bKeepDates && m_Ctx.bDatesRead && m_Ctx.bPlaced && QFileInfo(m_Ctx.OutFile).isFile())
        WriteFileDates(m_Ctx.OutFile, m_Ctx.Dates);
    m_Ctx.bDatesRead = false;
    m_Settings.Abort->RemoveRunner(m_Runner);
    m_bActive = false;
    emit Finished(this);
}

#include "run/ConversionJob.h"

#include "app/AppParams.h"
#include "app/StartUp.h"
#include "app/ToolSearch.h"
#include "encoding/CodecChoice.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/SubtitleParams.h"
#include "filelist/ChapterRows.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "media/FFmpegInfo.h"
#include "run/AbortControl.h"
#include "run/ConsoleNoise.h"
#include "run/ConsoleRunner.h"
#include "run/ErrorLog.h"
#include "run/FileDates.h"
#include "run/HtmlReport.h"
#include "support/Desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

QString TextOr(const QString& Text, const char* English)
{
    return Text.isEmpty() ? QString::fromUtf8(English) : Text;
}

}  // namespace

TConversionJob::TConversionJob(TFileListModel& Model, TEncoderControls& Controls, TAppParams& Params,
                               TErrorLog& Log, QObject* Parent)
    : QObject(Parent)
    , m_Model(Model)
    , m_Controls(Controls)
    , m_Params(Params)
    , m_Log(Log)
    , m_Runner(new TConsoleRunner(this))
    , m_Abort(new TAbortControl(this))
{
    m_Abort->SetRunner(m_Runner);
    connect(m_Runner, &TConsoleRunner::LineReady, this, &TConversionJob::OnLine);
    // Queued, so that the next pass is never started from inside the
    // runner's own end-of-run handling.
    connect(m_Runner, &TConsoleRunner::Finished, this, &TConversionJob::OnPassFinished, Qt::QueuedConnection);
}

TConversionJob::~TConversionJob() = default;

void TConversionJob::SetState(TJobState State)
{
    if (m_State == State)
        return;
    m_State = State;
    emit StateChanged(State);
}

bool TConversionJob::Start(TRunReporter* Reporter)
{
    if (!BeginRun(Reporter, false))
        return false;
    if (m_State != jsIdle)
        QTimer::singleShot(0, this, &TConversionJob::Walk);
    return true;
}

TRunSummary TConversionJob::WriteScript(const QString& BatFileName, TRunReporter* Reporter)
{
    if (IsRunning()) {
        TRunSummary busy;
        busy.bBatchMode = true;
        busy.BatFileName = BatFileName;
        busy.bEndedEarly = true;
        busy.ExitCode = 1;
        return busy;
    }
    m_Script = std::make_unique<TBatchScript>(ScriptKindForFile(BatFileName));
    m_Summary.BatFileName = BatFileName;
    if (BeginRun(Reporter, true) && m_State != jsIdle)
        Walk();  // runs to its end: nothing waits on a process in batch mode
    TRunSummary s = m_Summary;
    return s;
}

bool TConversionJob::Abort()
{
    if (m_bBatchMode || !IsRunning())
        return false;
    return m_Abort->RequestAbort();
}

// The start of a run, up to the walk over the rows. False when a run is in
// progress. A run that ends here (missing ffmpeg, no checked rows) has been
// cleaned up and reported when this returns.
bool TConversionJob::BeginRun(TRunReporter* Reporter, bool bBatch)
{
    if (IsRunning())
        return false;
    const QString batFile = bBatch ? m_Summary.BatFileName : QString();
    m_Summary = TRunSummary();
    m_Summary.bBatchMode = bBatch;
    m_Summary.BatFileName = batFile;
    m_Reporter = Reporter;
    m_bBatchMode = bBatch;
    m_bEarlyError = false;
    m_bAnyTwoPass = false;
    m_bTwoPassRun = false;
    m_bDatesRead = false;
    m_FileNo = 0;
    m_Row = -1;
    m_Input.clear();
    m_OutFile.clear();
    m_CurrentArgs.clear();
    if (!m_bFoldersSet)
        m_Folders = SystemOutputFolders();

    SetState(jsPrepareFile);
    m_Abort->BeginRun();
    emit Started();

    m_Log.Clear();
    m_EP.StartOffsetMs = 0;
    m_Params.KeepFileDates = m_Controls.chKeepDates;

    FindFFmpeg(m_Params);
    m_Encoders = m_FixedEncoders ? *m_FixedEncoders : TEncoderProbe::Instance().Encoders(m_Params.ffmpeg);
    m_VFI = TVideoFileInfo();
    GetEncodingParams(m_EP, false, -1, m_Controls, m_VFI, TRowChapter(), m_Params, m_Encoders);

    if (m_Script)
        m_Script->Begin();
    if (m_EP.ffmpeg.isEmpty() || !QFileInfo(m_EP.ffmpeg).isFile()) {
        ShowFFmpegNotFound();
        EndEarly(FFmpegNotFoundText(), true);
        return true;
    }
    if (m_Script)
        m_Script->SetFFmpeg(ToOemText(m_EP.ffmpeg));
    m_Params.LogDir = GetLogDirName();

    m_Summary.CheckedCount = m_Model.GetNgCheckedCount();
    if (m_Summary.CheckedCount == 0) {
        EndEarly(QString(), false);
        return true;
    }
    if (m_Reporter)
        m_Reporter->RunStarted(m_Summary.CheckedCount, m_bBatchMode);
    m_RunClock.start();
    m_Eta.Start(QueueItemsOf(m_Model), 0);
    m_RowCount = m_Model.RowCount();
    m_NextRow = 0;
    return true;
}

// Walks the rows from the next one: prepares checked rows until one starts
// ffmpeg (the walk then goes on from OnPassFinished) or the rows are done.
void TConversionJob::Walk()
{
    while (m_State != jsIdle) {
        const int rows = qMin(m_RowCount, m_Model.RowCount());
        int row = m_NextRow;
        while (row < rows && !m_Model.IsChecked(row))
            ++row;
        if (row >= rows) {
            CleanUp(true);
            return;
        }
        m_NextRow = row + 1;
        const TPrepareResult r = PrepareFile(row);
        if (r != prNextFile)
            return;
    }
}

TConversionJob::TPrepareResult TConversionJob::PrepareFile(int Row)
{
    SetState(jsPrepareFile);
    const TAppStrings& lang = Lang();
    ++m_FileNo;
    m_Row = Row;
    m_OutFile.clear();
    m_CurrentArgs.clear();
    m_ExitCode = 0;
    m_bFileFailed = false;
    m_PassNo = 0;
    m_bTwoPassRun = false;
    // The dates belong to this file only.
    m_bDatesRead = false;
    m_Dates = TFileTimes();

    m_Input = m_Model.GetNgFullFileName(Row);
    m_VFI = TVideoFileInfo();
    GetFileInfo_FFmpeg(m_Input, m_EP.ffmpeg, m_Params.MediaInfoDll, m_VFI);
    const TRowChapter chapter = GetRowChapter(m_Model, Row);

    if (m_Reporter) {
        m_Reporter->FileStarted(FileInfo());
        m_Reporter->StatusText(QString(), TRunStatusKind::Normal);
    }
    if (!m_bBatchMode)
        SetRowStatus(Row, TextOr(lang.Main.Converting, "Converting"), TRunStatusKind::Normal);

    const TOutputNameResult name = GetOutputFileName(m_Input, chapter, GetExt(m_Controls, true), m_Controls,
                                                     m_Params.RunParams, m_Folders,
                                                     TextOr(lang.Main.Done, "Done"));
    m_Status = name.sStatus;
    if (name.bSkip || name.sErr == OutputSkipMarker) {
        ++m_Summary.Skipped;
        m_Eta.FileFinished(m_FileNo - 1, true, m_RunClock.elapsed());
        if (!m_bBatchMode) {
            ReportQueueEta();
            const QString skipped = TextOr(lang.Main.Skipped, "Skipped");
            SetRowStatus(Row, skipped, TRunStatusKind::Normal);
            if (m_Reporter)
                m_Reporter->StatusText(skipped, TRunStatusKind::Normal);
        }
        return prNextFile;
    }
    if (!name.sErr.isEmpty() || name.FileName.isEmpty()) {
        const QString msg = name.sErr;
        if (!msg.isEmpty())
            ShowWarning(msg);
        EndEarly(msg, true);
        return prEnded;
    }
    m_OutFile = name.FileName;

    const QString outDir = QFileInfo(m_OutFile).absolutePath();
    if (!QFileInfo(outDir).isDir())
        QDir().mkpath(outDir);
    if (!QFileInfo(outDir).isDir()) {
        const QString msg = ExpandLangText(TextOr(lang.Main.CantCreateDirectory, "Couldn't create directory \"%s\" !"),
                                           QDir::toNativeSeparators(outDir));
        ShowWarning(msg);
        EndEarly(msg, true);
        return prEnded;
    }

    if (m_Reporter)
        m_Reporter->StatusText(TextOr(lang.Main.PleaseWait, "Please wait..."), TRunStatusKind::Normal);

    m_EP.fIn = m_Input;
    m_EP.fOut = m_OutFile;
    GetEncodingParams(m_EP, false, Row, m_Controls, m_VFI, chapter, m_Params, m_Encoders);

    m_DurationSec = m_EP.DurationMs / 1000;
    if (m_EP.StartOffsetMs > 0 && m_EP.EndOffsetMs < 0)
        m_DurationSec = qint64(m_VFI.Seconds) - m_EP.StartOffsetMs / 1000;

    if (m_Script)
        m_Script->AddFileHeader(m_FileNo);

    if (HasErrorPiece(m_EP)) {
        EndEarly(m_EP.Errors.join(QLatin1Char('\n')), true);
        return prEnded;
    }

    // Two passes only when the video is encoded: a copied stream gains
    // nothing from a second pass (the box stays checked while disabled).
    m_bTwoPassRun = m_Controls.chVideo2Pass && !m_EP.bVideoDontCopy && !m_EP.bVideoCopy;
    if (m_bBatchMode) {
        m_Script->AddCommands(m_EP, m_bTwoPassRun);
        return prNextFile;
    }
    m_Eta.FileStarted(m_FileNo - 1, m_DurationSec * 1000, m_bTwoPassRun ? 2 : 1, m_RunClock.elapsed());
    NoteLeftOutSubtitles();
    if (m_bTwoPassRun) {
        m_bAnyTwoPass = true;
        if (!QDir().mkpath(m_Params.LogDir))
            m_Params.LogDir.clear();
        return StartPass(1) ? prRunning : prEnded;
    }
    return StartPass(0) ? prRunning : prEnded;
}

// Starts ffmpeg for pass PassNo (0: the only pass). When an abort is already
// requested nothing is started and the file is finished at once.
bool TConversionJob::StartPass(int PassNo)
{
    m_PassNo = PassNo;
    SetState(PassNo == 2 ? jsPass2 : jsPass1);
    if (PassNo != 1 && m_Params.KeepFileDates)
        m_bDatesRead = ReadFileDates(m_EP.fIn, m_Dates);
    if (m_Abort->AnyAbort()) {
        QTimer::singleShot(0, this, &TConversionJob::FinishFile);
        return true;
    }
    m_CurrentArgs = PassNo == 1 ? m_EP.Args_1stPass : PassNo == 2 ? m_EP.Args_2ndPass : m_EP.Args_OnePass;
    const QString workDir = PassNo == 0 ? QString() : m_Params.LogDir;
    m_Abort->SetToolPath(m_EP.ffmpeg);
    if (m_Reporter)
        m_Reporter->PassStarted(FileInfo());
    if (!m_Runner->Start(m_EP.ffmpeg, m_CurrentArgs, workDir)) {
        const QString msg = m_Runner->LastResult().ErrorText;
        ShowWarning(msg);
        EndEarly(msg, true);
        return false;
    }
    return true;
}

void TConversionJob::OnLine(int Index, bool bReplaced)
{
    if (m_State != jsPass1 && m_State != jsPass2)
        return;
    const TConsoleLines& lines = m_Runner->ConsoleLines();
    if (m_Reporter && Index >= 0 && Index < lines.Count())
        m_Reporter->OutputLine(lines.At(Index), bReplaced);
    m_Abort->OnOutputLine();
    if (m_Reporter) {
        TProgressRunInfo run;
        run.CurrentFileNo = m_FileNo;
        run.CheckedCount = m_Summary.CheckedCount;
        run.bAudioOnlyRun = m_EP.bVideoDontCopy && !m_EP.bAudioDontCopy;
        run.bTwoPassRun = m_bTwoPassRun;
        run.PassNo = m_PassNo == 0 ? 1 : m_PassNo;
        run.DurationSec = m_DurationSec;
        run.FrameCount = m_VFI.VideoStreams[0].Frames;
        run.AppTitle = AppTitleText();
        const TProgressSnapshot snap = ProgressSnapshot(lines, run, Lang().Progress);
        m_Reporter->Progress(snap, FileInfo());
        if (!snap.bFrozen && snap.ElapsedSec >= 0)
            m_Eta.FileProgress(run.PassNo, snap.ElapsedSec * 1000, m_RunClock.elapsed());
        ReportQueueEta();
    }
}

namespace {

// ffmpeg ends with 0 also when it wrote a file without a single packet (a
// start time past the end of the input, for example). That is no
// conversion, and it must not be reported as one.
bool NothingWasEncoded(const TConsoleLines& Lines)
{
    const int last = Lines.Count() - 1;
    for (int i = last; i >= 0 && i > last - 50; --i) {
        const QString& line = Lines.At(i);
        if (line.contains(QLatin1String("Output file is empty, nothing was encoded")))
            return true;
        // The closing summary: no payload in any stream, so no overhead can
        // be computed. (A pass to the null muxer has payload; a tiny real
        // output rounds to 0kB but still gets a percentage.)
        if (line.startsWith(QLatin1String("video:0kB audio:0kB subtitle:0kB other streams:0kB")) &&
            line.contains(QLatin1String("muxing overhead: unknown")))
            return true;
    }
    return false;
}

}  // namespace

void TConversionJob::OnPassFinished(quint32 ExitCode)
{
    if (m_State != jsPass1 && m_State != jsPass2)
        return;
    if (ExitCode == 0 && !m_Abort->AnyAbort() && NothingWasEncoded(m_Runner->ConsoleLines()))
        ExitCode = 1;
    m_ExitCode = ExitCode;
    const TAppStrings& lang = Lang();
    const QString error = TextOr(lang.Main.Error, "Error");
    if (ExitCode != 0) {
        // A failed first pass shows the one-pass form, "Error (n)"; the
        // second pass is not run.
        m_Status = error + (m_PassNo == 2 ? QStringLiteral(" = ") + QString::number(ExitCode) + QString()
                                          : QStringLiteral(" (") + QString::number(ExitCode) + QLatin1Char(')'));
        RecordFailure(ExitCode);
        FinishFile();
        return;
    }
    if (m_PassNo == 1 && !m_Abort->AnyAbort()) {
        StartPass(2);
        return;
    }
    if (m_Controls.chSaveHtml)
        WriteHtmlReport(m_OutFile, m_EP.ffmpeg);
    FinishFile();
}

void TConversionJob::RecordFailure(quint32 ExitCode)
{
    m_bFileFailed = true;
    ++m_Summary.Failed;
    ++m_Summary.ErrorCount;
    TConsoleLines& lines = m_Runner->ConsoleLines();
    FilterConsoleNoise(lines);
    if (m_Reporter)
        m_Reporter->OutputArea(lines.Lines());
    QString text = QStringLiteral("File no ") + QString::number(m_Row + 1) + QStringLiteral(" \"") + m_Input
                   + QStringLiteral("\" is probably damaged!\r\nExitCode: ") + QString::number(ExitCode);
    if (!lines.IsEmpty())
        text += QStringLiteral("\r\n") + lines.Lines().join(QStringLiteral("\r\n"));
    m_Log.AddErrorRecord(text, m_Summary.ErrorCount);
    if (m_Reporter)
        m_Reporter->ErrorRecord(text, m_Summary.ErrorCount);
}

void TConversionJob::FinishFile()
{
    if (m_State == jsIdle)
        return;
    SetState(jsFinishFile);
    const bool bAbort = m_Abort->AnyAbort();
    if (bAbort) {
        m_Status = TextOr(Lang().Main.Aborted, "Aborted");
        m_Summary.bAborted = true;
    } else if (!m_bFileFailed) {
        ++m_Summary.Converted;
    }
    m_Eta.FileFinished(m_FileNo - 1, false, m_RunClock.elapsed());
    ReportQueueEta();
    const TRunStatusKind kind = (!bAbort && !m_bFileFailed && m_ExitCode == 0) ? TRunStatusKind::OK
                                                                                : TRunStatusKind::Error;
    if (m_Reporter)
        m_Reporter->StatusText(m_Status, kind);
    SetRowStatus(m_Row, m_Status, kind);

    const QFileInfo out(m_OutFile);
    if (out.isFile() && out.size() == 0)
        ForceDeleteFile(m_OutFile);
    if (m_Params.KeepFileDates && m_bDatesRead && QFileInfo(m_OutFile).isFile())
        WriteFileDates(m_OutFile, m_Dates);
    m_bDatesRead = false;

    if (bAbort) {
        CleanUp(true);
        return;
    }
    SetState(jsPrepareFile);
    QTimer::singleShot(0, this, &TConversionJob::Walk);
}

void TConversionJob::EndEarly(const QString& Message, bool bError)
{
    m_Summary.bEndedEarly = true;
    m_Summary.EarlyEndMessage = Message;
    m_bEarlyError = bError;
    CleanUp(false);
}

void TConversionJob::ClearLogs()
{
    const QString dir = m_Params.LogDir;
    if (!dir.isEmpty()) {
        for (const char* name : {"ffmpeg2pass-0.log", "ffmpeg2pass-0.log.mbtree", "x264_2pass.log.temp",
                                 "x264_2pass.log.mbtree.temp", "x264_2pass.log", "x264_2pass.log.mbtree"}) {
            const QString f = dir + QLatin1Char('/') + QLatin1String(name);
            if (QFileInfo::exists(f))
                ForceDeleteFile(f);
        }
    }
    if (!m_Params.BatPreview.isEmpty() && QFileInfo::exists(m_Params.BatPreview))
        ForceDeleteFile(m_Params.BatPreview);
    // The folder is this run's own (a new name per run): whatever other
    // statistics files an encoder left there go with it.
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        QDir(dir).removeRecursively();
}

void TConversionJob::CleanUp(bool bCompleted)
{
    if (m_State == jsIdle)
        return;
    SetState(jsCleanUp);
    if (m_Runner->IsRunning())
        m_Runner->Kill();
    if (!m_bBatchMode && m_Reporter) {
        TConsoleLines& lines = m_Runner->ConsoleLines();
        FilterConsoleNoise(lines);
        m_Reporter->OutputArea(lines.Lines());
    }
    if (m_bBatchMode && m_Script) {
        if (bCompleted) {
            m_Script->End();
            m_Summary.bScriptWritten = m_Script->Save(m_Summary.BatFileName);
            if (!m_Summary.bScriptWritten)
                ShowWarning(QStringLiteral("Cannot write the file \"%1\".")
                                .arg(QDir::toNativeSeparators(m_Summary.BatFileName)));
        }
        m_Script.reset();
    }
    // Every two-pass file of the run left its statistics in LogDir (not only
    // the last file): remove them whenever any file used two passes.
    if (m_bAnyTwoPass)
        ClearLogs();
    m_Summary.bAbortForce = m_Abort->AbortForce();
    m_Abort->EndRun();

    // Exit code of an unattended run: failures, aborts and errors that ended
    // the run give 1 (the interactive program exits with 0 regardless).
    const bool failed = m_Summary.Failed > 0 || m_Summary.bAborted || (m_Summary.bEndedEarly && m_bEarlyError)
                        || (m_bBatchMode && bCompleted && !m_Summary.bScriptWritten);
    m_Summary.ExitCode = failed ? 1 : 0;

    m_bBatchMode = false;
    SetState(jsIdle);
    TRunReporter* reporter = m_Reporter;
    m_Reporter = nullptr;
    if (reporter)
        reporter->RunFinished(m_Summary);
    emit Finished(m_Summary);
}

void TConversionJob::SetRowStatus(int Row, const QString& Text, TRunStatusKind Kind)
{
    if (m_bBatchMode || !m_Model.IsValidRowIndex(Row))
        return;
    m_Model.SetStatus(Row, Text);
    if (m_Reporter)
        m_Reporter->RowStatus(Row, Text, Kind);
}

TRunFileInfo TConversionJob::FileInfo() const
{
    TRunFileInfo f;
    f.Row = m_Row;
    f.FileNo = m_FileNo;
    f.CheckedCount = m_Summary.CheckedCount;
    f.Input = m_Input;
    f.Output = m_OutFile;
    f.bTwoPass = m_bTwoPassRun;
    f.PassNo = m_PassNo == 0 ? 1 : m_PassNo;
    f.DurationSec = m_DurationSec;
    f.Args = m_CurrentArgs;
    return f;
}

void TConversionJob::ReportQueueEta()
{
    if (m_Reporter && !m_bBatchMode)
        m_Reporter->QueueProgress(m_Eta.Figures(m_RunClock.elapsed()));
}

// Kept subtitles: the picture streams that MP4 text cannot hold are noted
// once for the file in the error log (not an error: the file converts).
void TConversionJob::NoteLeftOutSubtitles()
{
    const QString note = LeftOutSubtitlesNote(m_Row + 1, m_Input, LeftOutSubtitleStreams(m_Controls, m_VFI));
    if (note.isEmpty())
        return;
    m_Log.AddErrorRecord(note, 0);
    if (m_Reporter)
        m_Reporter->RunNote(note);
}

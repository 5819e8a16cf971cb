#include "run/ConversionJob.h"

#include "config/AppParams.h"
#include "config/StartUp.h"
#include "config/ToolSearch.h"
#include "encoding/CodecChoice.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/SubtitleParams.h"
#include "filelist/ChapterRows.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "media/AnalysisCache.h"
#include "media/FFmpegInfo.h"
#include "run/AbortControl.h"
#include "run/ConsoleNoise.h"
#include "run/ConsoleRunner.h"
#include "run/ErrorLog.h"
#include "run/FileDates.h"
#include "run/HtmlReport.h"
#include "run/OutputPlacement.h"
#include "support/Desktop.h"
#include "support/SafeFileWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

QString TextOr(const QString& Text, const char* English)
{
    return Text.isEmpty() ? QString::fromUtf8(English) : Text;
}

// Starts reading the inputs of up to Count checked rows after Row (all of
// them for Count < 0) on the analysis workers, so that each is ready when
// its turn comes: the next files are read while the current one converts.
void PrefetchCheckedRows(TFileListModel& Model, int Row, int RowEnd, int Count, const QString& FFmpeg,
                         const QString& MediaInfoDll)
{
    QString last = Model.RowFilePath(Row);
    for (int r = Row + 1; r < qMin(RowEnd, Model.RowCount()) && Count != 0; ++r) {
        if (!Model.IsChecked(r))
            continue;
        const QString path = Model.RowFilePath(r);
        if (path == last)
            continue;  // chapter rows of the file just read
        Model.AnalysisCache().Prefetch(path, FFmpeg, MediaInfoDll);
        last = path;
        --Count;
    }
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
    connect(&m_Model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int First, int Last) { OnRowsInserted(First, Last); });
    connect(&m_Model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int First, int Last) { OnRowsRemoved(First, Last); });
    connect(&m_Model, &TFileListModel::analysisProgress, this, &TConversionJob::OnAnalysisArrived);
    connect(&m_Model, &TFileListModel::analysisFinished, this, &TConversionJob::OnAnalysisArrived);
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
    if (!m_Abort->RequestAbort())
        return false;
    if (m_bWaitingAnalysis) {
        // Nothing runs: the run ends here.
        m_bWaitingAnalysis = false;
        m_Summary.bAborted = true;
        CleanUp(true);
    }
    return true;
}

void TConversionJob::OnRowsInserted(int First, int Last)
{
    if (m_State == jsIdle)
        return;
    const int n = Last - First + 1;
    // Chapter rows come right after their file row; rows appended behind
    // the run's rows by other means are not part of it.
    const bool inRun = First < m_RowCount || (First == m_RowCount && m_Model.Row(First).FileType == 1);
    if (!inRun)
        return;
    m_RowCount += n;
    if (First <= m_File.Row)
        m_File.Row += n;
    if (First < m_NextRow)
        m_NextRow += n;
    QueueChanged();
}

void TConversionJob::OnRowsRemoved(int First, int Last)
{
    if (m_State == jsIdle || First >= m_RowCount)
        return;
    const int n = qMin(Last, m_RowCount - 1) - First + 1;
    m_RowCount -= n;
    auto shift = [First, Last](int& Row) {
        if (Row > Last)
            Row -= Last - First + 1;
        else if (Row >= First)
            Row = First;
    };
    if (m_File.Row >= First && m_File.Row <= Last)
        m_File.Row = -1;  // the row of the file under way is gone: its status goes nowhere
    else
        shift(m_File.Row);
    shift(m_NextRow);
    QueueChanged();
}

void TConversionJob::QueueChanged()
{
    if (m_bBatchMode)
        return;
    int checked = 0;
    for (int row = 0; row < qMin(m_RowCount, m_Model.RowCount()); ++row)
        if (m_Model.IsChecked(row))
            ++checked;
    m_Summary.CheckedCount = checked;
    m_Eta.ReplaceQueued(m_FileNo, QueueItemsOf(m_Model, m_RowCount));
}

void TConversionJob::OnAnalysisArrived()
{
    if (!m_bWaitingAnalysis || m_State == jsIdle)
        return;
    m_bWaitingAnalysis = false;
    // The model is still in its own signal: go on from the event loop.
    QTimer::singleShot(0, this, &TConversionJob::Walk);
}

// The start of a run, up to the walk over the rows. False when a run is in
// progress. A run that ends here (missing ffmpeg, no checked rows, a typed
// value that is not a number) has been cleaned up and reported when this
// returns.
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
    m_bWaitingAnalysis = false;
    m_PendingWarnings.clear();
    m_Claims.Clear();
    m_File = TFileState();
    m_FileNo = 0;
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
        EndEarly(FFmpegNotFoundText(), true);
        return true;
    }
    if (m_Script)
        m_Script->SetFFmpeg(ToOemText(m_EP.ffmpeg));
    m_Params.LogDir = GetLogDirName();

    m_Summary.CheckedCount = m_Model.CheckedRowCount();
    if (m_Summary.CheckedCount == 0) {
        EndEarly(QString(), false);
        return true;
    }
    // A typed value that is not a number stops the run before any row is
    // touched and before any process starts, with the message of the box.
    if (HasErrorPiece(m_EP)) {
        EndEarly(m_EP.Errors.join(QLatin1Char('\n')), true);
        return true;
    }
    m_RowCount = m_Model.RowCount();
    for (int row = 0; row < m_RowCount; ++row)
        if (m_Model.IsChecked(row))
            m_Claims.AddInput(m_Model.RowFilePath(row));
    m_FFprobe.clear();
    if (m_bCheckOutputs) {
        if (m_Params.ffprobe.isEmpty() || !QFileInfo(m_Params.ffprobe).isFile())
            FindFFprobe(m_Params);
        if (QFileInfo(m_Params.ffprobe).isFile())
            m_FFprobe = m_Params.ffprobe;
    }
    if (m_Reporter)
        m_Reporter->RunStarted(m_Summary.CheckedCount, m_bBatchMode);
    m_RunClock.start();
    m_Eta.Start(QueueItemsOf(m_Model, m_RowCount), 0);
    m_NextRow = 0;
    return true;
}

// Walks the rows from the next one: prepares checked rows until one starts
// ffmpeg (the walk then goes on from OnPassFinished) or the rows are done.
void TConversionJob::Walk()
{
    while (m_State != jsIdle && !m_bWaitingAnalysis) {
        const int rows = qMin(m_RowCount, m_Model.RowCount());
        int row = m_NextRow;
        while (row < rows && !m_Model.IsChecked(row) && !m_Model.IsAwaitingAnalysis(row))
            ++row;
        if (row < rows && m_Model.IsAwaitingAnalysis(row)) {
            // Its values (and maybe its chapter rows, which replace it in
            // the run) are still to come.
            m_NextRow = row;
            if (m_bBatchMode) {
                m_Model.WaitForAnalyses();
                continue;
            }
            m_bWaitingAnalysis = true;
            if (m_Reporter)
                m_Reporter->StatusText(TextOr(Lang().Main.PleaseWait, "Please wait..."), TRunStatusKind::Normal);
            return;
        }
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

void TConversionJob::AnalyseInput()
{
    m_VFI = TVideoFileInfo();
    // GetFileInfo_FFmpeg, read once per unchanged file (the list's reading
    // is reused); the next two files are read meanwhile, so that a reading
    // that takes longer than one short conversion is still ready in time (a
    // script: every file).
    m_Model.AnalysisCache().FFmpegInfo(m_File.Input, m_EP.ffmpeg, m_Params.MediaInfoDll, m_VFI);
    if (!m_bBatchMode || m_FileNo == 1)
        PrefetchCheckedRows(m_Model, m_File.Row, m_RowCount, m_bBatchMode ? -1 : 2, m_EP.ffmpeg,
                            m_Params.MediaInfoDll);
}

TConversionJob::TPrepareResult TConversionJob::PrepareFile(int Row)
{
    SetState(jsPrepareFile);
    const TAppStrings& lang = Lang();
    ++m_FileNo;
    m_File = TFileState();
    m_File.Row = Row;
    m_File.Input = m_Model.RowFilePath(Row);
    const QString statusBefore = m_Model.IsValidRowIndex(Row) ? m_Model.Row(Row).Status : QString();
    const int codeBefore = m_Model.IsValidRowIndex(Row) ? m_Model.Row(Row).StatusInt : 0;

    AnalyseInput();
    const TRowChapter chapter = GetRowChapter(m_Model, Row);

    if (m_Reporter) {
        m_Reporter->FileStarted(FileInfo());
        m_Reporter->StatusText(QString(), TRunStatusKind::Normal);
    }
    if (!m_bBatchMode)
        SetRowStatus(Row, TextOr(lang.Main.Converting, "Converting"), TRunStatusKind::Normal, TRowStatus::Converting);
    // A run that ends while preparing this file leaves its Status as it was.
    auto restoreRow = [&] {
        if (!m_bBatchMode && m_Model.IsValidRowIndex(Row)) {
            m_Model.SetStatus(Row, statusBefore);
            m_Model.SetStatusInt(Row, codeBefore);
            if (m_Reporter)
                m_Reporter->RowStatus(Row, statusBefore, TRunStatusKind::Normal);
        }
    };

    const TOutputNameResult name = GetOutputFileName(m_File.Input, chapter, GetExt(m_Controls, true), m_Controls,
                                                     m_Params.RunParams, m_Folders,
                                                     TextOr(lang.Main.Done, "Done"), &m_Claims);
    m_File.Status = name.sStatus;
    m_File.StatusCode = name.bRenamed ? TRowStatus::Renamed : name.bOverwritten ? TRowStatus::Overwritten
                                                                                 : TRowStatus::Done;
    bool bRedo = false;
    if (name.bSkip || name.sErr == OutputSkipMarker) {
        // The name stays this row's: a later row with the same name gets a
        // number instead of being skipped for this row's file.
        if (!name.FileName.isEmpty())
            m_Claims.AddOutput(name.FileName);
        bRedo = !name.FileName.isEmpty() && ExistingOutputIsIncomplete(name.FileName, chapter);
        if (!bRedo) {
            SkipFile();
            return prNextFile;
        }
        m_File.Status = TextOr(lang.Main.ConvertedAgain, "Done - converted again (the old output was incomplete)");
        m_File.StatusCode = TRowStatus::Overwritten;
        // The old file is kept under the marked name, so that nothing is
        // lost even when it was not ours (a script only writes the commands).
        bRedo = m_bBatchMode || MoveIntoPlace(name.FileName, IncompleteOutputName(name.FileName), true)
                                    != TPlaceResult::Placed;
    } else if (!name.sErr.isEmpty() || name.FileName.isEmpty()) {
        restoreRow();
        EndEarly(name.sErr, true);
        return prEnded;
    }
    m_File.OutFile = name.FileName;
    m_File.bReplaceOutput = name.bOverwritten || bRedo;
    m_Claims.AddOutput(m_File.OutFile);

    const QString outDir = QFileInfo(m_File.OutFile).absolutePath();
    if (!QFileInfo(outDir).isDir())
        QDir().mkpath(outDir);
    if (!QFileInfo(outDir).isDir()) {
        const QString msg = ExpandLangText(TextOr(lang.Main.CantCreateDirectory, "Couldn't create directory \"%s\" !"),
                                           QDir::toNativeSeparators(outDir));
        restoreRow();
        EndEarly(msg, true);
        return prEnded;
    }

    if (m_Reporter)
        m_Reporter->StatusText(TextOr(lang.Main.PleaseWait, "Please wait..."), TRunStatusKind::Normal);

    if (!m_bBatchMode) {
        RemoveStaleTempOutputs(m_File.OutFile);
        m_File.TempOut = TempOutputName(m_File.OutFile, QCoreApplication::applicationPid());
    }
    m_EP.fIn = m_File.Input;
    m_EP.fOut = m_bBatchMode ? m_File.OutFile : m_File.TempOut;
    GetEncodingParams(m_EP, false, Row, m_Controls, m_VFI, chapter, m_Params, m_Encoders);

    m_File.DurationSec = m_EP.DurationMs / 1000;
    if (m_EP.StartOffsetMs > 0 && m_EP.EndOffsetMs < 0)
        m_File.DurationSec = qint64(m_VFI.Seconds) - m_EP.StartOffsetMs / 1000;

    if (HasErrorPiece(m_EP)) {
        restoreRow();
        EndEarly(m_EP.Errors.join(QLatin1Char('\n')), true);
        return prEnded;
    }
    if (chapter.IsChapter && ChapterRangeIsEmpty()) {
        NoteEmptyChapter(chapter);
        SkipFile();
        return prNextFile;
    }
    if (m_Script)
        m_Script->AddFileHeader(m_FileNo);

    // Two passes only when the video is encoded: a copied stream gains
    // nothing from a second pass (the box stays checked while disabled).
    m_File.bTwoPassRun = m_Controls.chVideo2Pass && !m_EP.bVideoDontCopy && !m_EP.bVideoCopy;
    if (m_bBatchMode) {
        m_Script->AddCommands(m_EP, m_File.bTwoPassRun);
        return prNextFile;
    }
    m_Eta.FileStarted(m_FileNo - 1, m_File.DurationSec * 1000, m_File.bTwoPassRun ? 2 : 1, m_RunClock.elapsed());
    NoteLeftOutSubtitles();
    if (m_File.bTwoPassRun) {
        m_bAnyTwoPass = true;
        if (!QDir().mkpath(m_Params.LogDir))
            m_Params.LogDir.clear();
        return StartPass(1) ? prRunning : prEnded;
    }
    return StartPass(0) ? prRunning : prEnded;
}

void TConversionJob::SkipFile()
{
    ++m_Summary.Skipped;
    m_Eta.FileFinished(m_FileNo - 1, true, m_RunClock.elapsed());
    if (m_bBatchMode)
        return;
    ReportQueueEta();
    const QString skipped = TextOr(Lang().Main.Skipped, "Skipped");
    SetRowStatus(m_File.Row, skipped, TRunStatusKind::Normal, TRowStatus::Skipped);
    if (m_Reporter)
        m_Reporter->StatusText(skipped, TRunStatusKind::Normal);
}

// A chapter row whose range holds nothing: no length (a chapter mark at the
// very end, two marks at one time) or a start at or after the end of the
// file (a chapter list longer than the file). ffmpeg would write no packet.
bool TConversionJob::ChapterRangeIsEmpty() const
{
    if (m_EP.DurationMs == 0)
        return true;
    return m_VFI.Duration > 0 && m_EP.StartOffsetMs >= qint64(m_VFI.Duration);
}

void TConversionJob::NoteEmptyChapter(const TRowChapter& Chapter)
{
    const QString note = RecordStart() + QStringLiteral("\": chapter ") + QString::number(Chapter.ChapterNo)
                         + QStringLiteral(" holds nothing to convert (it has no length or starts at the end of "
                                          "the file) and was skipped.");
    m_Log.AddErrorRecord(note, 0);
    if (m_Reporter)
        m_Reporter->RunNote(note);
}

// Starts ffmpeg for pass PassNo (0: the only pass). When an abort is already
// requested nothing is started and the file is finished at once.
bool TConversionJob::StartPass(int PassNo)
{
    m_File.PassNo = PassNo;
    SetState(PassNo == 2 ? jsPass2 : jsPass1);
    if (PassNo != 1 && m_Params.KeepFileDates)
        m_File.bDatesRead = ReadFileDates(m_EP.fIn, m_File.Dates);
    if (m_Abort->AnyAbort()) {
        QTimer::singleShot(0, this, &TConversionJob::FinishFile);
        return true;
    }
    m_File.CurrentArgs = PassNo == 1 ? m_EP.Args_1stPass : PassNo == 2 ? m_EP.Args_2ndPass : m_EP.Args_OnePass;
    const QString workDir = PassNo == 0 ? QString() : m_Params.LogDir;
    m_Abort->SetToolPath(m_EP.ffmpeg);
    if (m_Reporter)
        m_Reporter->PassStarted(FileInfo());
    if (!m_Runner->Start(m_EP.ffmpeg, m_File.CurrentArgs, workDir)) {
        const QString msg = m_Runner->LastResult().ErrorText;
        RemoveTempOutput();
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
        run.bTwoPassRun = m_File.bTwoPassRun;
        run.PassNo = m_File.PassNo == 0 ? 1 : m_File.PassNo;
        run.DurationSec = m_File.DurationSec;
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

// ffmpeg 5 ends with 0 also when the disk filled up while it wrote the
// file: it only says so.
bool OutputWriteFailed(const TConsoleLines& Lines)
{
    const int last = Lines.Count() - 1;
    for (int i = last; i >= 0 && i > last - 50; --i) {
        const QString& line = Lines.At(i);
        if (line.startsWith(QLatin1String("Error writing trailer of")) || line.startsWith(QLatin1String("Error closing file"))
            || line.contains(QLatin1String("No space left on device")))
            return true;
    }
    return false;
}

}  // namespace

void TConversionJob::OnPassFinished(quint32 ExitCode)
{
    if (m_State != jsPass1 && m_State != jsPass2)
        return;
    if (ExitCode == 0 && !m_Abort->AnyAbort()
        && (NothingWasEncoded(m_Runner->ConsoleLines()) || OutputWriteFailed(m_Runner->ConsoleLines())))
        ExitCode = 1;
    m_File.ExitCode = ExitCode;
    const TAppStrings& lang = Lang();
    const QString error = TextOr(lang.Main.Error, "Error");
    if (ExitCode != 0) {
        // A failed first pass shows the one-pass form, "Error (n)"; the
        // second pass is not run.
        m_File.Status = error + (m_File.PassNo == 2 ? QStringLiteral(" = ") + QString::number(ExitCode)
                                                    : QStringLiteral(" (") + QString::number(ExitCode) + QLatin1Char(')'));
        m_File.StatusCode = TRowStatus::Failed;
        RecordFailure(ExitCode);
        FinishFile();
        return;
    }
    if (m_File.PassNo == 1 && !m_Abort->AnyAbort()) {
        StartPass(2);
        return;
    }
    // An aborted file never gets its name: what ffmpeg wrote after "q" is
    // only a part of what was asked for.
    if (!m_Abort->AnyAbort() && CompleteOutput() && m_Controls.chSaveHtml
        && !WriteHtmlReport(m_File.OutFile, m_EP.ffmpeg)) {
        // Told once the run is over; the conversion itself stands.
        m_PendingWarnings << SafeWriteErrorText(HtmlReportFileName(m_File.OutFile), QString());
    }
    FinishFile();
}

bool TConversionJob::CompleteOutput()
{
    if (m_File.TempOut.isEmpty())
        return true;
    const TAppStrings& lang = Lang();
    QString problem;
    if (m_bCheckOutputs) {
        const TExpectedLength length = ExpectedLength(m_EP, m_VFI);
        const TOutputExpectation expected = ExpectedOutput(m_EP, m_VFI, length.Ms, length.AltMs);
        const TOutputCheckResult check = CheckOutput(expected, m_File.TempOut, m_FFprobe, m_Params.MediaInfoDll);
        problem = check.Problem;
        if (!check.bReadable) {
            // Nothing usable was written: it never gets the output's name.
            RemoveTempOutput();
            m_File.Status = TextOr(lang.Main.OutputCheckFailed, "Error - output check failed");
            m_File.StatusCode = TRowStatus::CheckFailed;
            ++m_Summary.CheckFailed;
            RecordCheckFailure(QStringLiteral("\": the converted file is not usable and was removed:\r\n") + problem);
            return false;
        }
    }
    if (!problem.isEmpty()) {
        KeepIncompleteOutput(problem);
        return false;
    }
    QString moveError;
    const QString plannedName = m_File.OutFile;
    TPlaceResult placed = MoveIntoPlace(m_File.TempOut, m_File.OutFile, m_File.bReplaceOutput, &moveError);
    for (int attempt = 0; placed == TPlaceResult::NameTaken && attempt < 100; ++attempt) {
        // Someone else wrote this name while we converted: ours takes the
        // next free number, theirs is left alone.
        const QString next = UniqueFileName(m_File.OutFile, QStringLiteral("_"), 3, &m_Claims);
        if (next.isEmpty())
            break;
        m_Claims.AddOutput(next);
        m_File.OutFile = next;
        m_File.Status = TextOr(lang.Main.OK_Renamed, "OK - Renamed");
        m_File.StatusCode = TRowStatus::Renamed;
        placed = MoveIntoPlace(m_File.TempOut, m_File.OutFile, false, &moveError);
    }
    if (placed != TPlaceResult::Placed) {
        RemoveTempOutput();
        m_File.Status = TextOr(lang.Main.Error, "Error") + QStringLiteral(" (1)");
        m_File.StatusCode = TRowStatus::Failed;
        m_File.ExitCode = 1;
        RecordCheckFailure(QStringLiteral("\" could not be given the name \"") + QDir::toNativeSeparators(m_File.OutFile)
                           + QStringLiteral("\":\r\n") + moveError);
        return false;
    }
    m_File.TempOut.clear();
    m_File.bPlaced = true;
    if (m_File.OutFile != plannedName && m_Reporter)
        m_Reporter->OutputRenamed(FileInfo());
    return true;
}

// An output that opens but does not match what was asked for is kept for the
// user to look at, under a marked name: under its own name the "Skip" rule of
// a later run would take it for finished.
void TConversionJob::KeepIncompleteOutput(const QString& Problem)
{
    const TAppStrings& lang = Lang();
    const QString kept = IncompleteOutputName(m_File.OutFile);
    QString moveError;
    QString where;
    if (MoveIntoPlace(m_File.TempOut, kept, true, &moveError) == TPlaceResult::Placed) {
        m_File.TempOut.clear();
        where = QStringLiteral("\" was converted and kept as \"") + QDir::toNativeSeparators(kept)
                + QStringLiteral("\" (not under its own name \"") + QDir::toNativeSeparators(m_File.OutFile)
                + QStringLiteral("\")");
    } else {
        RemoveTempOutput();
        where = QStringLiteral("\" was converted, but the output was removed (") + moveError + QLatin1Char(')');
    }
    m_File.Status = TextOr(lang.Main.OutputCheckFailed, "Error - output check failed");
    m_File.StatusCode = TRowStatus::CheckFailed;
    ++m_Summary.CheckFailed;
    RecordCheckFailure(where + QStringLiteral(": the output does not match what was asked for:\r\n") + Problem);
}

// Under "Skip": an existing output is taken for finished only when it lasts
// as long as the source (or range) asks for; one that is shorter (written by
// an older program that trusted ffmpeg's word, or cut short) is converted
// again. Read from the headers only; without a tool to read it, it is trusted.
bool TConversionJob::ExistingOutputIsIncomplete(const QString& OutFile, const TRowChapter& Chapter)
{
    if (!m_bCheckOutputs || (m_FFprobe.isEmpty() && m_Params.MediaInfoDll.isEmpty()))
        return false;
    TEncodingParams ep = m_EP;
    ep.fIn = m_File.Input;
    ep.fOut = OutFile;
    GetEncodingParams(ep, false, m_File.Row, m_Controls, m_VFI, Chapter, m_Params, m_Encoders);
    if (HasErrorPiece(ep) || ParamsChangeDuration(ep.ParamsAdditional))
        return false;
    const TExpectedLength length = ExpectedLength(ep, m_VFI);
    if (length.Ms <= 0)
        return false;
    TOutputExpectation expected;
    expected.DurationMs = length.Ms;
    expected.AltDurationMs = length.AltMs;
    const TOutputCheckResult check = CheckOutput(expected, OutFile, m_FFprobe, m_Params.MediaInfoDll);
    if (!check.bChecked || (check.bReadable && check.Problem.isEmpty()))
        return false;
    const QString note = RecordStart() + QStringLiteral("\": the existing output \"") + QDir::toNativeSeparators(OutFile)
                         + QStringLiteral("\" is incomplete and is converted again:\r\n")
                         + (check.Problem.isEmpty() ? QStringLiteral("it cannot be read") : check.Problem);
    m_Log.AddErrorRecord(note, 0);
    if (m_Reporter)
        m_Reporter->RunNote(note);
    return true;
}

void TConversionJob::RecordFailure(quint32 ExitCode)
{
    m_File.bFileFailed = true;
    ++m_Summary.Failed;
    ++m_Summary.ErrorCount;
    TConsoleLines& lines = m_Runner->ConsoleLines();
    FilterConsoleNoise(lines);
    if (m_Reporter)
        m_Reporter->OutputArea(lines.Lines());
    QString text = RecordStart() + QStringLiteral("\" is probably damaged!\r\nExitCode: ") + QString::number(ExitCode);
    if (!lines.IsEmpty())
        text += QStringLiteral("\r\n") + lines.Lines().join(QStringLiteral("\r\n"));
    m_Log.AddErrorRecord(text, m_Summary.ErrorCount);
    if (m_Reporter)
        m_Reporter->ErrorRecord(text, m_Summary.ErrorCount);
}

// ffmpeg ended well, but the output is not what was asked for (or could not
// get its name): one error record saying what was expected and found.
// Rest continues the text after the quoted input name.
void TConversionJob::RecordCheckFailure(const QString& Rest)
{
    m_File.bFileFailed = true;
    ++m_Summary.Failed;
    ++m_Summary.ErrorCount;
    const QString text = RecordStart() + Rest;
    m_Log.AddErrorRecord(text, m_Summary.ErrorCount);
    if (m_Reporter)
        m_Reporter->ErrorRecord(text, m_Summary.ErrorCount);
}

// The start every error record and note of the current file shares:
// File no N "input (the caller closes the quote).
QString TConversionJob::RecordStart() const
{
    return QStringLiteral("File no ") + QString::number(m_File.Row + 1) + QStringLiteral(" \"") + m_File.Input;
}

void TConversionJob::RemoveTempOutput()
{
    if (!m_File.TempOut.isEmpty()) {
        ForceDeleteFile(m_File.TempOut);
        m_File.TempOut.clear();
    }
}

void TConversionJob::FinishFile()
{
    if (m_State == jsIdle)
        return;
    SetState(jsFinishFile);
    // Whatever did not get its name (failure, abort) goes.
    RemoveTempOutput();
    const bool bAbort = m_Abort->AnyAbort();
    if (bAbort) {
        m_File.Status = TextOr(Lang().Main.Aborted, "Aborted");
        m_File.StatusCode = TRowStatus::Aborted;
        m_Summary.bAborted = true;
    } else if (!m_File.bFileFailed) {
        ++m_Summary.Converted;
    }
    m_Eta.FileFinished(m_FileNo - 1, false, m_RunClock.elapsed());
    ReportQueueEta();
    const TRunStatusKind kind = (!bAbort && !m_File.bFileFailed && m_File.ExitCode == 0) ? TRunStatusKind::OK
                                                                                          : TRunStatusKind::Error;
    if (m_Reporter)
        m_Reporter->StatusText(m_File.Status, kind);
    SetRowStatus(m_File.Row, m_File.Status, kind, m_File.StatusCode);

    // Only a file this run placed is touched: an older output under the name
    // of a failed file stays as it was.
    const QFileInfo out(m_File.OutFile);
    if (m_File.bPlaced && out.isFile() && out.size() == 0)
        ForceDeleteFile(m_File.OutFile);
    if (m_Params.KeepFileDates && m_File.bDatesRead && m_File.bPlaced && QFileInfo(m_File.OutFile).isFile())
        WriteFileDates(m_File.OutFile, m_File.Dates);
    m_File.bDatesRead = false;

    if (bAbort) {
        CleanUp(true);
        return;
    }
    SetState(jsPrepareFile);
    QTimer::singleShot(0, this, &TConversionJob::Walk);
}

void TConversionJob::EndEarly(const QString& Message, bool bError, bool bWarn)
{
    m_Summary.bEndedEarly = true;
    m_Summary.EarlyEndMessage = Message;
    m_bEarlyError = bError;
    if (bWarn && !Message.isEmpty())
        m_PendingWarnings << Message;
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
    m_bWaitingAnalysis = false;
    if (m_Runner->IsRunning())
        m_Runner->Kill();
    RemoveTempOutput();
    if (!m_bBatchMode && m_Reporter) {
        TConsoleLines& lines = m_Runner->ConsoleLines();
        FilterConsoleNoise(lines);
        m_Reporter->OutputArea(lines.Lines());
    }
    if (m_bBatchMode && m_Script) {
        if (bCompleted) {
            m_Script->End();
            QString error;
            m_Summary.bScriptWritten = m_Script->Save(m_Summary.BatFileName, &error);
            if (!m_Summary.bScriptWritten)
                m_PendingWarnings << error;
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
    const QStringList warnings = m_PendingWarnings;
    m_PendingWarnings.clear();
    if (reporter) {
        for (const QString& w : warnings)
            reporter->Warning(w);
        reporter->RunFinished(m_Summary);
    }
    emit Finished(m_Summary);
}

void TConversionJob::SetRowStatus(int Row, const QString& Text, TRunStatusKind Kind, TRowStatus Code)
{
    if (m_bBatchMode || !m_Model.IsValidRowIndex(Row))
        return;
    m_Model.SetStatus(Row, Text);
    m_Model.SetStatusInt(Row, int(Code));
    if (m_Reporter)
        m_Reporter->RowStatus(Row, Text, Kind);
}

TRunFileInfo TConversionJob::FileInfo() const
{
    TRunFileInfo f;
    f.Row = m_File.Row;
    f.FileNo = m_FileNo;
    f.CheckedCount = m_Summary.CheckedCount;
    f.Input = m_File.Input;
    f.Output = m_File.OutFile;
    f.bTwoPass = m_File.bTwoPassRun;
    f.PassNo = m_File.PassNo == 0 ? 1 : m_File.PassNo;
    f.DurationSec = m_File.DurationSec;
    f.Args = m_File.CurrentArgs;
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
    const QString note = LeftOutSubtitlesNote(m_File.Row + 1, m_File.Input, LeftOutSubtitleStreams(m_Controls, m_VFI));
    if (note.isEmpty())
        return;
    m_Log.AddErrorRecord(note, 0);
    if (m_Reporter)
        m_Reporter->RunNote(note);
}

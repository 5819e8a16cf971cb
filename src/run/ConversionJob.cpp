#include "run/ConversionJob.h"

#include "config/AppParams.h"
#include "config/StartUp.h"
#include "config/ToolSearch.h"
#include "encoding/CodecChoice.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/StreamPlanText.h"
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
#include "run/FFmpegOutcome.h"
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
    connect(&m_Watchdog, &QTimer::timeout, this, &TConversionJob::CheckStall);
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
    if (First <= m_Ctx.Row)
        m_Ctx.Row += n;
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
    if (m_Ctx.Row >= First && m_Ctx.Row <= Last)
        m_Ctx.Row = -1;  // the row of the file under way is gone: its status goes nowhere
    else
        shift(m_Ctx.Row);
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
    ResetRun(Reporter, bBatch);
    SetState(jsPrepareFile);
    m_Abort->BeginRun();
    emit Started();

    m_Log.Clear();
    m_Ctx.EP.StartOffsetMs = 0;
    m_Ctx.bKeepDates = m_Controls.chKeepDates;
    m_StallLimitMs = qint64(qMax(0, m_Params.NoProgressTimeoutSec)) * 1000;

    FindFFmpeg(m_Params);
    m_Encoders = m_FixedEncoders ? *m_FixedEncoders : TEncoderProbe::Instance().Encoders(m_Params.ffmpeg);
    m_Ctx.VFI = TVideoFileInfo();
    GetEncodingParams(m_Ctx.EP, -1, m_Controls, m_Ctx.VFI, TRowChapter(), m_Params, m_Encoders);

    if (m_Script)
        m_Script->Begin();
    if (m_Ctx.EP.ffmpeg.isEmpty() || !QFileInfo(m_Ctx.EP.ffmpeg).isFile()) {
        EndEarly(FFmpegNotFoundText(), true);
        return true;
    }
    if (m_Script)
        m_Script->SetFFmpeg(ToOemText(m_Ctx.EP.ffmpeg));
    m_Ctx.LogDir = GetLogDirName();

    m_Summary.CheckedCount = m_Model.CheckedRowCount();
    if (m_Summary.CheckedCount == 0) {
        EndEarly(QString(), false);
        return true;
    }
    // A typed value that is not a number stops the run before any row is
    // touched and before any process starts, with the message of the box.
    if (HasErrorPiece(m_Ctx.EP)) {
        EndEarly(m_Ctx.EP.Errors.join(QLatin1Char('\n')), true);
        return true;
    }
    m_RowCount = m_Model.RowCount();
    for (int row = 0; row < m_RowCount; ++row)
        if (m_Model.IsChecked(row))
            m_Claims.AddInput(m_Model.RowFilePath(row));
    m_FFprobe = m_bCheckOutputs ? OutputCheckTool() : QString();
    if (m_Reporter)
        m_Reporter->RunStarted(m_Summary.CheckedCount, m_bBatchMode);
    m_RunClock.start();
    m_Eta.Start(QueueItemsOf(m_Model, m_RowCount), 0);
    m_NextRow = 0;
    return true;
}

// Every value of the previous run goes; the run's mode and reporter are set.
void TConversionJob::ResetRun(TRunReporter* Reporter, bool bBatch)
{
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
    m_Ctx.ResetFile();
    m_FileNo = 0;
    if (!m_bFoldersSet)
        m_Folders = SystemOutputFolders();
}

// The ffprobe that checks outputs (searched when the parameters name none
// that exists); empty when there is none.
QString TConversionJob::OutputCheckTool()
{
    if (m_Params.ffprobe.isEmpty() || !QFileInfo(m_Params.ffprobe).isFile())
        FindFFprobe(m_Params);
    return QFileInfo(m_Params.ffprobe).isFile() ? m_Params.ffprobe : QString();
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
    m_Ctx.VFI = TVideoFileInfo();
    // GetFileInfo_FFmpeg, read once per unchanged file (the list's reading
    // is reused); the next two files are read meanwhile, so that a reading
    // that takes longer than one short conversion is still ready in time (a
    // script: every file).
    m_Model.AnalysisCache().FFmpegInfo(m_Ctx.Input, m_Ctx.EP.ffmpeg, m_Params.MediaInfoDll, m_Ctx.VFI);
    if (!m_bBatchMode || m_FileNo == 1)
        PrefetchCheckedRows(m_Model, m_Ctx.Row, m_RowCount, m_bBatchMode ? -1 : 2, m_Ctx.EP.ffmpeg,
                            m_Params.MediaInfoDll);
}

TConversionJob::TPrepareResult TConversionJob::PrepareFile(int Row)
{
    SetState(jsPrepareFile);
    ++m_FileNo;
    m_Ctx.ResetFile();
    m_Ctx.Row = Row;
    m_Ctx.Input = m_Model.RowFilePath(Row);
    m_RowBefore = {m_Model.IsValidRowIndex(Row) ? m_Model.Row(Row).Status : QString(),
                   m_Model.IsValidRowIndex(Row) ? m_Model.Row(Row).StatusInt : 0};

    AnalyseInput();
    const TRowChapter chapter = GetRowChapter(m_Model, Row);

    if (m_Reporter) {
        m_Reporter->FileStarted(FileInfo());
        m_Reporter->StatusText(QString(), TRunStatusKind::Normal);
    }
    if (!m_bBatchMode)
        SetRowStatus(Row, TextOr(Lang().Main.Converting, "Converting"), TRunStatusKind::Normal, TRowStatus::Converting);

    const TPrepareResult claimed = ClaimOutputName(chapter);
    if (claimed != prRunning)
        return claimed;
    if (!MakeOutputFolder())
        return prEnded;
    if (m_Reporter)
        m_Reporter->StatusText(TextOr(Lang().Main.PleaseWait, "Please wait..."), TRunStatusKind::Normal);
    const TPrepareResult built = BuildCommands(chapter);
    if (built != prRunning)
        return built;
    if (m_bBatchMode) {
        m_Script->AddFileHeader(m_FileNo);
        m_Script->AddCommands(m_Ctx.EP, m_Ctx.bTwoPassRun);
        return prNextFile;
    }
    m_Eta.FileStarted(m_FileNo - 1, m_Ctx.DurationSec * 1000, m_Ctx.bTwoPassRun ? 2 : 1, m_RunClock.elapsed());
    NoteStreamPlan();
    if (m_Ctx.bTwoPassRun) {
        m_bAnyTwoPass = true;
        if (!QDir().mkpath(m_Ctx.LogDir))
            m_Ctx.LogDir.clear();
        return StartPass(1) ? prRunning : prEnded;
    }
    return StartPass(0) ? prRunning : prEnded;
}

// A run that ends while preparing a file leaves its Status as it was.
void TConversionJob::RestoreRowStatus()
{
    const int row = m_Ctx.Row;
    if (m_bBatchMode || !m_Model.IsValidRowIndex(row))
        return;
    m_Model.SetStatus(row, m_RowBefore.Text);
    m_Model.SetStatusInt(row, m_RowBefore.Code);
    if (m_Reporter)
        m_Reporter->RowStatus(row, m_RowBefore.Text, TRunStatusKind::Normal);
}

// The output's name by the existing-output rule, claimed for this row:
// prRunning when the file goes on, prNextFile when it is skipped, prEnded
// when the run ended (a name message).
TConversionJob::TPrepareResult TConversionJob::ClaimOutputName(const TRowChapter& Chapter)
{
    const TAppStrings& lang = Lang();
    const TOutputNameResult name = GetOutputFileName(m_Ctx.Input, Chapter, GetExt(m_Controls, true), m_Controls,
                                                     m_Params.RunParams, m_Folders,
                                                     TextOr(lang.Main.Done, "Done"), &m_Claims);
    m_Ctx.Status = name.sStatus;
    m_Ctx.StatusCode = name.bRenamed ? TRowStatus::Renamed : name.bOverwritten ? TRowStatus::Overwritten
                                                                                : TRowStatus::Done;
    bool bRedo = false;
    if (name.bSkip || name.sErr == OutputSkipMarker) {
        // The name stays this row's: a later row with the same name gets a
        // number instead of being skipped for this row's file.
        if (!name.FileName.isEmpty())
            m_Claims.AddOutput(name.FileName);
        if (name.FileName.isEmpty() || !ExistingOutputIsIncomplete(name.FileName, Chapter)) {
            SkipFile();
            return prNextFile;
        }
        m_Ctx.Status = TextOr(lang.Main.ConvertedAgain, "Done - converted again (the old output was incomplete)");
        m_Ctx.StatusCode = TRowStatus::Overwritten;
        // The old file is kept under the marked name, so that nothing is
        // lost even when it was not ours (a script only writes the commands).
        bRedo = m_bBatchMode || MoveIntoPlace(name.FileName, IncompleteOutputName(name.FileName), true)
                                    != TPlaceResult::Placed;
    } else if (!name.sErr.isEmpty() || name.FileName.isEmpty()) {
        RestoreRowStatus();
        EndEarly(name.sErr, true);
        return prEnded;
    }
    m_Ctx.OutFile = name.FileName;
    m_Ctx.bReplaceOutput = name.bOverwritten || bRedo;
    m_Claims.AddOutput(m_Ctx.OutFile);
    return prRunning;
}

// Creates the output's folder; false (the run ended) when it cannot be made.
bool TConversionJob::MakeOutputFolder()
{
    const QString outDir = QFileInfo(m_Ctx.OutFile).absolutePath();
    if (!QFileInfo(outDir).isDir())
        QDir().mkpath(outDir);
    if (QFileInfo(outDir).isDir())
        return true;
    const QString msg = ExpandLangText(TextOr(Lang().Main.CantCreateDirectory, "Couldn't create directory \"%s\" !"),
                                       QDir::toNativeSeparators(outDir));
    RestoreRowStatus();
    EndEarly(msg, true);
    return false;
}

// The temporary name and the ffmpeg arguments of the file: prRunning when
// they are ready, prNextFile for a chapter with nothing in it, prEnded when
// a typed value stopped the run.
TConversionJob::TPrepareResult TConversionJob::BuildCommands(const TRowChapter& Chapter)
{
    if (!m_bBatchMode) {
        RemoveStaleTempOutputs(m_Ctx.OutFile);
        m_Ctx.TempOut = TempOutputName(m_Ctx.OutFile, QCoreApplication::applicationPid());
    }
    m_Ctx.EP.fIn = m_Ctx.Input;
    m_Ctx.EP.fOut = m_bBatchMode ? m_Ctx.OutFile : m_Ctx.TempOut;
    GetEncodingParams(m_Ctx.EP, m_Ctx.Row, m_Controls, m_Ctx.VFI, Chapter, m_Params, m_Encoders);

    m_Ctx.DurationSec = m_Ctx.EP.DurationMs / 1000;
    if (m_Ctx.EP.StartOffsetMs > 0 && m_Ctx.EP.EndOffsetMs < 0)
        m_Ctx.DurationSec = qint64(m_Ctx.VFI.Seconds) - m_Ctx.EP.StartOffsetMs / 1000;

    if (HasErrorPiece(m_Ctx.EP)) {
        RestoreRowStatus();
        EndEarly(m_Ctx.EP.Errors.join(QLatin1Char('\n')), true);
        return prEnded;
    }
    if (Chapter.IsChapter && ChapterRangeIsEmpty()) {
        NoteEmptyChapter(Chapter);
        SkipFile();
        return prNextFile;
    }
    // Two passes only when the video is encoded: a copied stream gains
    // nothing from a second pass (the box stays checked while disabled).
    m_Ctx.bTwoPassRun = m_Controls.chVideo2Pass && !m_Ctx.EP.bVideoDontCopy && !m_Ctx.EP.bVideoCopy;
    return prRunning;
}

void TConversionJob::SkipFile()
{
    ++m_Summary.Skipped;
    m_Eta.FileFinished(m_FileNo - 1, true, m_RunClock.elapsed());
    if (m_bBatchMode)
        return;
    ReportQueueEta();
    const QString skipped = TextOr(Lang().Main.Skipped, "Skipped");
    SetRowStatus(m_Ctx.Row, skipped, TRunStatusKind::Normal, TRowStatus::Skipped);
    if (m_Reporter)
        m_Reporter->StatusText(skipped, TRunStatusKind::Normal);
}

// A chapter row whose range holds nothing: no length (a chapter mark at the
// very end, two marks at one time) or a start at or after the end of the
// file (a chapter list longer than the file). ffmpeg would write no packet.
bool TConversionJob::ChapterRangeIsEmpty() const
{
    if (m_Ctx.EP.DurationMs == 0)
        return true;
    return m_Ctx.VFI.Duration > 0 && m_Ctx.EP.StartOffsetMs >= qint64(m_Ctx.VFI.Duration);
}

void TConversionJob::NoteEmptyChapter(const TRowChapter& Chapter)
{
    AddNote(RecordStart() + QStringLiteral("\": chapter ") + QString::number(Chapter.ChapterNo)
            + QStringLiteral(" holds nothing to convert (it has no length or starts at the end of the file) and "
                             "was skipped."));
}

// Starts ffmpeg for pass PassNo (0: the only pass). When an abort is already
// requested nothing is started and the file is finished at once.
bool TConversionJob::StartPass(int PassNo)
{
    m_Ctx.PassNo = PassNo;
    SetState(PassNo == 2 ? jsPass2 : jsPass1);
    if (PassNo != 1 && m_Ctx.bKeepDates)
        m_Ctx.bDatesRead = ReadFileDates(m_Ctx.EP.fIn, m_Ctx.Dates);
    if (m_Abort->AnyAbort()) {
        QTimer::singleShot(0, this, &TConversionJob::FinishFile);
        return true;
    }
    m_Ctx.CurrentArgs = PassNo == 1 ? m_Ctx.EP.Args_1stPass : PassNo == 2 ? m_Ctx.EP.Args_2ndPass : m_Ctx.EP.Args_OnePass;
    const QString workDir = PassNo == 0 ? QString() : m_Ctx.LogDir;
    m_Abort->SetToolPath(m_Ctx.EP.ffmpeg);
    if (m_Reporter)
        m_Reporter->PassStarted(FileInfo());
    m_Ctx.LastOutputMs = m_RunClock.elapsed();
    m_bLastLineDecodeError = false;
    if (m_StallLimitMs > 0)
        m_Watchdog.start(int(qBound(qint64(50), m_StallLimitMs / 4, qint64(1000))));
    if (!m_Runner->Start(m_Ctx.EP.ffmpeg, m_Ctx.CurrentArgs, workDir)) {
        m_Watchdog.stop();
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
    m_Ctx.LastOutputMs = m_RunClock.elapsed();
    if (Index >= 0 && Index < lines.Count()) {
        if (m_Reporter)
            m_Reporter->OutputLine(lines.At(Index), bReplaced);
        // Decoder complaints often follow a statistics line after its
        // carriage return, so they arrive as replacements too.
        const int errors = DecodeErrorsInLine(lines.At(Index), m_bLastLineDecodeError);
        m_Ctx.DecodeErrors += errors;
        m_bLastLineDecodeError = errors > 0;
    }
    m_Abort->OnOutputLine();
    if (m_Reporter) {
        TProgressRunInfo run;
        run.CurrentFileNo = m_FileNo;
        run.CheckedCount = m_Summary.CheckedCount;
        run.bAudioOnlyRun = m_Ctx.EP.bVideoDontCopy && !m_Ctx.EP.bAudioDontCopy;
        run.bTwoPassRun = m_Ctx.bTwoPassRun;
        run.PassNo = m_Ctx.PassNo == 0 ? 1 : m_Ctx.PassNo;
        run.DurationSec = m_Ctx.DurationSec;
        run.FrameCount = m_Ctx.VFI.VideoStreams[0].Frames;
        run.AppTitle = AppTitleText();
        const TProgressSnapshot snap = ProgressSnapshot(lines, run, Lang().Progress);
        m_Reporter->Progress(snap, FileInfo());
        if (!snap.bFrozen && snap.ElapsedSec >= 0)
            m_Eta.FileProgress(run.PassNo, snap.ElapsedSec * 1000, m_RunClock.elapsed());
        ReportQueueEta();
    }
}

void TConversionJob::OnPassFinished(quint32 ExitCode)
{
    if (m_State != jsPass1 && m_State != jsPass2)
        return;
    m_Watchdog.stop();
    if (!m_Abort->AnyAbort())
        ExitCode = EffectiveExitCode(m_Runner->ConsoleLines().Lines(), ExitCode);
    if (m_Ctx.bStalled && ExitCode == 0)
        ExitCode = 1;
    m_Ctx.ExitCode = ExitCode;
    const TAppStrings& lang = Lang();
    const QString error = TextOr(lang.Main.Error, "Error");
    if (ExitCode != 0) {
        // A failed first pass shows the one-pass form, "Error (n)"; the
        // second pass is not run.
        m_Ctx.Status = error + (m_Ctx.PassNo == 2 ? QStringLiteral(" = ") + QString::number(ExitCode)
                                                    : QStringLiteral(" (") + QString::number(ExitCode) + QLatin1Char(')'));
        if (m_Ctx.bStalled)
            m_Ctx.Status = StalledText();
        m_Ctx.StatusCode = TRowStatus::Failed;
        RecordFailure(ExitCode);
        FinishFile();
        return;
    }
    if (m_Ctx.PassNo == 1 && !m_Abort->AnyAbort()) {
        StartPass(2);
        return;
    }
    // An aborted file never gets its name: what ffmpeg wrote after "q" is
    // only a part of what was asked for.
    if (!m_Abort->AnyAbort() && CompleteOutput() && m_Controls.chSaveHtml
        && !WriteHtmlReport(m_Ctx.OutFile, m_Ctx.EP.ffmpeg, m_Params.MediaInfoDll)) {
        // Told once the run is over; the conversion itself stands.
        m_PendingWarnings << SafeWriteErrorText(HtmlReportFileName(m_Ctx.OutFile), QString());
    }
    FinishFile();
}

bool TConversionJob::CompleteOutput()
{
    if (m_Ctx.TempOut.isEmpty())
        return true;
    const TAppStrings& lang = Lang();
    QString problem;
    if (m_bCheckOutputs) {
        const TExpectedLength length = ExpectedLength(m_Ctx.EP, m_Ctx.VFI);
        const TOutputExpectation expected = ExpectedOutput(m_Ctx.EP, m_Ctx.VFI, length.Ms, length.AltMs);
        const TOutputCheckResult check = CheckOutput(expected, m_Ctx.TempOut, m_FFprobe, m_Params.MediaInfoDll);
        problem = check.Problem;
        if (!check.bReadable) {
            // Nothing usable was written: it never gets the output's name.
            RemoveTempOutput();
            m_Ctx.Status = TextOr(lang.Main.OutputCheckFailed, "Error - output check failed");
            m_Ctx.StatusCode = TRowStatus::CheckFailed;
            ++m_Summary.CheckFailed;
            RecordCheckFailure(QStringLiteral("\": the converted file is not usable and was removed:\r\n") + problem);
            return false;
        }
    }
    if (!problem.isEmpty()) {
        KeepIncompleteOutput(problem);
        return false;
    }
    const TPlacedOutput placed = PlaceFinishedOutput(m_Ctx.TempOut, m_Ctx.OutFile, m_Ctx.bReplaceOutput, m_Claims);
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
        if (m_Reporter)
            m_Reporter->OutputRenamed(FileInfo());
    }
    m_Ctx.TempOut.clear();
    m_Ctx.bPlaced = true;
    return true;
}

// An output that opens but does not match what was asked for is kept for the
// user to look at, under a marked name: under its own name the "Skip" rule of
// a later run would take it for finished.
void TConversionJob::KeepIncompleteOutput(const QString& Problem)
{
    const TAppStrings& lang = Lang();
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
    m_Ctx.Status = TextOr(lang.Main.OutputCheckFailed, "Error - output check failed");
    m_Ctx.StatusCode = TRowStatus::CheckFailed;
    ++m_Summary.CheckFailed;
    RecordCheckFailure(where + QStringLiteral(": the output does not match what was asked for:\r\n") + Problem);
}

// Under "Skip": an existing output is taken for finished only when it lasts
// as long as the source (or range) asks for; one that is shorter (written by
// an older program that trusted ffmpeg's word, or cut short) is converted
// again. Read from the headers only; without a tool to read it, it is trusted.
bool TConversionJob::ExistingOutputIsIncomplete(const QString& OutFile, const TRowChapter& Chapter)
{
    if (!m_bCheckOutputs)
        return false;
    TEncodingParams ep = m_Ctx.EP;
    ep.fIn = m_Ctx.Input;
    ep.fOut = OutFile;
    GetEncodingParams(ep, m_Ctx.Row, m_Controls, m_Ctx.VFI, Chapter, m_Params, m_Encoders);
    const QString problem = HasErrorPiece(ep) ? QString()
                                              : ExistingOutputProblem(ep, m_Ctx.VFI, OutFile, m_FFprobe,
                                                                      m_Params.MediaInfoDll);
    if (problem.isEmpty())
        return false;
    AddNote(RecordStart() + QStringLiteral("\": the existing output \"") + QDir::toNativeSeparators(OutFile)
            + QStringLiteral("\" is incomplete and is converted again:\r\n") + problem);
    return true;
}

void TConversionJob::RecordFailure(quint32 ExitCode)
{
    m_Ctx.bFileFailed = true;
    ++m_Summary.Failed;
    ++m_Summary.ErrorCount;
    TConsoleLines& lines = m_Runner->ConsoleLines();
    FilterConsoleNoise(lines);
    if (m_Reporter)
        m_Reporter->OutputArea(lines.Lines());
    QString text = RecordStart() + QStringLiteral("\" is probably damaged!\r\nExitCode: ") + QString::number(ExitCode);
    const QString reason = m_Ctx.bStalled ? StalledText() : DecisiveErrorLine(lines.Lines());
    if (!reason.isEmpty())
        text += QStringLiteral("\r\nReason: ") + reason;
    if (m_Reporter)
        m_Reporter->FileFailed(FileInfo(), reason);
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
    m_Ctx.bFileFailed = true;
    ++m_Summary.Failed;
    ++m_Summary.ErrorCount;
    const QString text = RecordStart() + Rest;
    if (m_Reporter)
        m_Reporter->FileFailed(FileInfo(), Rest.section(QStringLiteral("\r\n"), 1).replace(QStringLiteral("\r\n"), QStringLiteral("; ")));
    m_Log.AddErrorRecord(text, m_Summary.ErrorCount);
    if (m_Reporter)
        m_Reporter->ErrorRecord(text, m_Summary.ErrorCount);
}

// The start every error record and note of the current file shares:
// File no N "input (the caller closes the quote).
QString TConversionJob::RecordStart() const
{
    return QStringLiteral("File no ") + QString::number(m_Ctx.Row + 1) + QStringLiteral(" \"") + m_Ctx.Input;
}

void TConversionJob::RemoveTempOutput()
{
    if (!m_Ctx.TempOut.isEmpty()) {
        ForceDeleteFile(m_Ctx.TempOut);
        m_Ctx.TempOut.clear();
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
        m_Ctx.Status = TextOr(Lang().Main.Aborted, "Aborted");
        m_Ctx.StatusCode = TRowStatus::Aborted;
        m_Summary.bAborted = true;
    } else if (!m_Ctx.bFileFailed) {
        ++m_Summary.Converted;
    }
    m_Eta.FileFinished(m_FileNo - 1, false, m_RunClock.elapsed());
    ReportQueueEta();
    TRunStatusKind kind = (!bAbort && !m_Ctx.bFileFailed && m_Ctx.ExitCode == 0) ? TRunStatusKind::OK
                                                                                    : TRunStatusKind::Error;
    if (kind == TRunStatusKind::OK && m_Ctx.DecodeErrors > 0) {
        kind = TRunStatusKind::Warning;
        NoteDecodeErrors();
    }
    if (m_Reporter)
        m_Reporter->StatusText(m_Ctx.Status, kind);
    SetRowStatus(m_Ctx.Row, m_Ctx.Status, kind, m_Ctx.StatusCode);

    // Only a file this run placed is touched: an older output under the name
    // of a failed file stays as it was.
    const QFileInfo out(m_Ctx.OutFile);
    if (m_Ctx.bPlaced && out.isFile() && out.size() == 0)
        ForceDeleteFile(m_Ctx.OutFile);
    if (m_Ctx.bKeepDates && m_Ctx.bDatesRead && m_Ctx.bPlaced && QFileInfo(m_Ctx.OutFile).isFile())
        WriteFileDates(m_Ctx.OutFile, m_Ctx.Dates);
    m_Ctx.bDatesRead = false;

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
    if (!m_Params.BatPreview.isEmpty() && QFileInfo::exists(m_Params.BatPreview))
        ForceDeleteFile(m_Params.BatPreview);
    RemovePassLogFolder(m_Ctx.LogDir);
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
    f.Row = m_Ctx.Row;
    f.FileNo = m_FileNo;
    f.CheckedCount = m_Summary.CheckedCount;
    f.Input = m_Ctx.Input;
    f.Output = m_Ctx.OutFile;
    f.bTwoPass = m_Ctx.bTwoPassRun;
    f.PassNo = m_Ctx.PassNo == 0 ? 1 : m_Ctx.PassNo;
    f.DurationSec = m_Ctx.DurationSec;
    f.Args = m_Ctx.CurrentArgs;
    return f;
}

void TConversionJob::ReportQueueEta()
{
    if (m_Reporter && !m_bBatchMode)
        m_Reporter->QueueProgress(m_Eta.Figures(m_RunClock.elapsed()));
}

// The plan's decisions the user should know of (streams converted or left
// out against what was asked, picture subtitles, HDR tone-mapping) are noted
// once for the file in the error log (not an error: the file converts).
void TConversionJob::NoteStreamPlan()
{
    const QString note = StreamPlanNote(m_Ctx.Row + 1, m_Ctx.Input, m_Ctx.EP.Plan);
    if (!note.isEmpty())
        AddNote(note);
}

// ffmpeg gave no output line for longer than the limit (stopped, hung on a
// device or a network input): the pass is ended and the row fails; the
// batch goes on with the next file.
void TConversionJob::CheckStall()
{
    if ((m_State != jsPass1 && m_State != jsPass2) || m_StallLimitMs <= 0 || !m_Runner->IsRunning())
        return;
    if (m_RunClock.elapsed() - m_Ctx.LastOutputMs < m_StallLimitMs)
        return;
    m_Watchdog.stop();
    m_Ctx.bStalled = true;
    m_Runner->Kill();
}

QString TConversionJob::StalledText() const
{
    return ExpandLangText(TextOr(Lang().Main.NoProgressFor, "Error - no progress for %s s"),
                          QString::number((m_StallLimitMs + 999) / 1000));
}

// A file that converted although ffmpeg reported damaged input data: the
// row says how many errors, the error log keeps a note (no error record).
void TConversionJob::NoteDecodeErrors()
{
    m_Ctx.Status = ExpandLangText(TextOr(Lang().Main.DoneWithDecodeErrors, "Done with %s decoding errors"),
                                  QString::number(m_Ctx.DecodeErrors));
    AddNote(RecordStart() + QStringLiteral("\": ffmpeg reported ") + QString::number(m_Ctx.DecodeErrors)
            + QStringLiteral(" decoding errors; the source is probably damaged in places and the output may show it."));
}

// A note on the current file that is no error: in the error log (without a
// number) and to the reporter.
void TConversionJob::AddNote(const QString& Note)
{
    const QString note = Note;
    m_Log.AddErrorRecord(note, 0);
    if (m_Reporter)
        m_Reporter->RunNote(note);
}

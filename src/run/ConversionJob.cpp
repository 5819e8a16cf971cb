#include "run/ConversionJob.h"

#include "config/AppParams.h"
#include "config/StartUp.h"
#include "config/ToolSearch.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/VideoParams.h"
#include "encoding/StreamPlanText.h"
#include "filelist/ChapterRows.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "media/AnalysisCache.h"
#include "run/AbortControl.h"
#include "run/ConsoleNoise.h"
#include "run/ConsoleRunner.h"
#include "run/ErrorLog.h"
#include "run/FileConversion.h"
#include "run/FilePreparation.h"
#include "run/OutputPlacement.h"
#include "run/RowShift.h"
#include "run/RowStatusWrite.h"
#include "run/RunPacing.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>

TConversionJob::TConversionJob(TFileListModel& Model, TEncoderControls& Controls, TAppParams& Params,
                               TErrorLog& Log, QObject* Parent)
    : QObject(Parent)
    , m_Model(Model)
    , m_Controls(Controls)
    , m_Params(Params)
    , m_Log(Log)
    , m_Abort(new TAbortControl(this))
{
    connect(&m_Model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int First, int Last) { OnRowsInserted(First, Last); });
    connect(&m_Model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int First, int Last) { OnRowsRemoved(First, Last); });
    connect(&m_Model, &TFileListModel::analysisProgress, this, &TConversionJob::OnAnalysisArrived);
    connect(&m_Model, &TFileListModel::analysisFinished, this, &TConversionJob::OnAnalysisArrived);
}

TConversionJob::~TConversionJob()
{
    for (TFileConversion* c : m_Running)
        c->Kill();
}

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

TRunSummary TConversionJob::WriteScript(const QString& BatFileName, TRunReporter* Reporter, int ParallelJobs)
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
    m_ScriptJobs = qMax(0, ParallelJobs);
    if (BeginRun(Reporter, true) && m_State != jsIdle)
        Walk();  // runs to its end: nothing waits on a process in batch mode
    TRunSummary s = m_Summary;
    return s;
}

bool TConversionJob::Pause()
{
    if (m_bBatchMode || !IsRunning() || m_bPaused)
        return false;
    m_bPaused = true;
    m_RunClock.Pause();
    for (TFileConversion* c : m_Running)
        c->SetPaused(true);
    return true;
}

bool TConversionJob::Resume()
{
    if (!m_bPaused)
        return false;
    m_bPaused = false;
    m_RunClock.Resume();
    for (TFileConversion* c : m_Running)
        c->SetPaused(false);
    if (IsRunning())
        QTimer::singleShot(0, this, &TConversionJob::Walk);
    return true;
}

bool TConversionJob::Abort()
{
    if (m_bBatchMode || !IsRunning())
        return false;
    // A stopped ffmpeg cannot read its "q".
    Resume();
    if (!m_Abort->RequestAbort())
        return false;
    if (m_bWaitingAnalysis && m_Running.empty()) {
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
    m_Ctx.Row = RowAfterInsert(m_Ctx.Row, First, n);
    for (TFileConversion* c : m_Running)
        c->SetRow(RowAfterInsert(c->Context().Row, First, n));
    m_NextRow = PlaceAfterInsert(m_NextRow, First, n);
    QueueChanged();
}

void TConversionJob::OnRowsRemoved(int First, int Last)
{
    if (m_State == jsIdle || First >= m_RowCount)
        return;
    m_RowCount -= qMin(Last, m_RowCount - 1) - First + 1;
    m_Ctx.Row = FileRowAfterRemove(m_Ctx.Row, First, Last);
    for (TFileConversion* c : m_Running)
        c->SetRow(FileRowAfterRemove(c->Context().Row, First, Last));
    m_NextRow = PlaceAfterRemove(m_NextRow, First, Last);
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
        BeginScript();
    if (m_Ctx.EP.ffmpeg.isEmpty() || !QFileInfo(m_Ctx.EP.ffmpeg).isFile()) {
        EndEarly(FFmpegNotFoundText(), true);
        return true;
    }
    if (m_Script)
        m_Script->SetFFmpeg(ToOemText(m_Ctx.EP.ffmpeg));
    m_LogDir = GetLogDirName();
    m_Ctx.LogDir = m_LogDir;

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
    m_MaxRunning = m_bBatchMode ? 1 : m_Simultaneous > 0 ? m_Simultaneous : AutoSimultaneousForRun();
    m_Prep = std::make_unique<TFilePreparation>(TFilePreparationEnv{
        &m_Controls, &m_Params, &m_Encoders, &m_Folders, &m_Claims, m_FFprobe, m_bCheckOutputs, m_bBatchMode});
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
    m_bPaused = false;
    m_PendingWarnings.clear();
    m_Claims.Clear();
    m_Ctx.ResetFile();
    m_FileNo = 0;
    m_Records.Clear();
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
    while (m_State != jsIdle && !m_bWaitingAnalysis && !m_bPaused && RunningCount() < m_MaxRunning) {
        if (m_Abort->AnyAbort()) {
            if (m_Running.empty())
                CleanUp(true);
            return;
        }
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
            m_Model.HurryAnalysis(row);
            if (m_Reporter)
                m_Reporter->StatusText(TextOr(Lang().Main.PleaseWait, "Please wait..."), TRunStatusKind::Normal);
            return;
        }
        if (row >= rows) {
            if (m_Running.empty())
                CleanUp(true);
            return;
        }
        m_NextRow = row + 1;
        if (PrepareFile(row) == prEnded)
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
    m_Model.AnalysisCache().FFmpegInfo(m_Ctx.Input, m_Ctx.EP.ffmpeg, m_Params.MediaInfoDll, m_Ctx.VFI,
                                       DefaultAnalysisTimeoutMs, !m_bBatchMode);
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
    m_Ctx.FileNo = m_FileNo;
    m_Ctx.LogDir = m_LogDir;
    m_Records.Open(m_FileNo);
    m_Ctx.Input = m_Model.RowFilePath(Row);
    RememberRowStatus(m_Model, m_Ctx);

    AnalyseInput();
    const TRowChapter chapter = GetRowChapter(m_Model, Row);

    if (m_Reporter) {
        m_Reporter->FileStarted(FileInfo());
        m_Reporter->StatusText(QString(), TRunStatusKind::Normal);
    }
    if (!m_bBatchMode)
        SetRowStatus(Row, TextOr(Lang().Main.Converting, "Converting"), TRunStatusKind::Normal, TRowStatus::Converting);

    TPrepareResult r = Act(m_Prep->ClaimOutputName(m_Ctx, chapter));
    if (r == prRunning)
        r = Act(m_Prep->MakeOutputFolder(m_Ctx));
    if (r != prRunning)
        return r;
    if (m_Reporter)
        m_Reporter->StatusText(TextOr(Lang().Main.PleaseWait, "Please wait..."), TRunStatusKind::Normal);
    r = Act(m_Prep->BuildCommands(m_Ctx, chapter));
    if (r != prRunning)
        return r;
    if (m_bBatchMode) {
        m_Script->AddFileHeader(m_FileNo);
        m_Script->AddCommands(m_Ctx.EP, m_Ctx.bTwoPassRun);
        return prNextFile;
    }
    m_Eta.FileStarted(m_FileNo - 1, m_Ctx.DurationSec * 1000, m_Ctx.bTwoPassRun ? 2 : 1, m_RunClock.elapsed());
    NoteStreamPlan();
    return StartConversion();
}

// What a preparation step led to: its notes go to the log; a skipped file
// is counted; a run that ends while preparing a file leaves its Status as
// it was.
TConversionJob::TPrepareResult TConversionJob::Act(const TPrepareStep& Step)
{
    for (const QString& note : m_Prep->TakeNotes())
        AddNote(note);
    if (Step.Kind == TPrepareStep::Skip) {
        SkipFile();
        return prNextFile;
    }
    if (Step.Kind == TPrepareStep::End) {
        RestoreRowStatusOf(m_Ctx);
        CloseFile(m_Ctx.FileNo);
        EndEarly(Step.Message, true);
        return prEnded;
    }
    return prRunning;
}

void TConversionJob::RestoreRowStatusOf(const TRunContext& Ctx)
{
    if (!m_bBatchMode)
        RestoreRowStatus(m_Model, m_Reporter, Ctx);
}

void TConversionJob::SkipFile()
{
    ++m_Summary.Skipped;
    CloseFile(m_Ctx.FileNo);
    m_Eta.FileFinished(m_FileNo - 1, true, m_RunClock.elapsed());
    if (m_bBatchMode)
        return;
    ReportQueueEta();
    const QString skipped = TextOr(Lang().Main.Skipped, "Skipped");
    SetRowStatus(m_Ctx.Row, skipped, TRunStatusKind::Normal, TRowStatus::Skipped);
    if (m_Reporter) {
        m_Reporter->StatusText(skipped, TRunStatusKind::Normal);
        m_Reporter->FileEnded(FileInfo(), skipped, TRunStatusKind::Normal);
    }
}

// Hands the prepared file to a conversion of its own and starts it.
TConversionJob::TPrepareResult TConversionJob::StartConversion()
{
    if (m_Ctx.bTwoPassRun) {
        m_bAnyTwoPass = true;
        // Side by side, each two-pass file keeps its statistics apart.
        if (m_MaxRunning > 1)
            m_Ctx.LogDir = m_LogDir + QLatin1Char('/') + QString::number(m_Ctx.FileNo);
    }
    TFileRunSettings settings;
    settings.Controls = &m_Controls;
    settings.Params = &m_Params;
    settings.Abort = m_Abort;
    settings.Claims = &m_Claims;
    settings.RunClock = &m_RunClock;
    settings.FFprobe = m_FFprobe;
    settings.bCheckOutputs = m_bCheckOutputs;
    settings.StallLimitMs = m_StallLimitMs;
    auto* conversion = new TFileConversion(*this, settings, this);
    connect(conversion, &TFileConversion::PassStarted, this,
            [this](int PassNo) { SetState(PassNo == 2 ? jsPass2 : jsPass1); });
    connect(conversion, &TFileConversion::Finished, this, &TConversionJob::OnConversionFinished);
    m_Running.push_back(conversion);
    emit ConversionStarted(conversion);
    if (conversion->Start(m_Ctx))
        return prRunning;
    const QString msg = conversion->StartError();
    ForgetConversion(conversion);
    EndEarly(msg, true);
    return prEnded;
}

void TConversionJob::ForgetConversion(TFileConversion* Conversion)
{
    std::erase(m_Running, Conversion);
    Conversion->disconnect(this);
    Conversion->deleteLater();
}

// A file's conversion is over: its row gets its Status, the run counts it
// and goes on (or ends, after an abort, once nothing runs any more).
void TConversionJob::OnConversionFinished(TFileConversion* Conversion)
{
    const TRunContext c = Conversion->Context();
    const QString startError = Conversion->StartError();
    KeepLastOutput(*Conversion);
    ForgetConversion(Conversion);
    if (m_State == jsIdle)
        return;
    if (!startError.isEmpty()) {
        CloseFile(c.FileNo);
        EndEarly(startError, true);
        return;
    }
    SetState(jsFinishFile);
    if (c.bAborted)
        m_Summary.bAborted = true;
    else if (!c.bFileFailed)
        ++m_Summary.Converted;
    if (c.bFileFailed)
        ++m_Summary.Failed;
    if (c.bCheckFailed)
        ++m_Summary.CheckFailed;
    m_Eta.FileFinished(c.FileNo - 1, false, m_RunClock.elapsed());
    ReportQueueEta();
    if (m_Reporter)
        m_Reporter->StatusText(c.Status, c.Kind);
    SetRowStatus(c.Row, c.Status, c.Kind, c.StatusCode, c.Reason);
    if (m_Reporter)
        m_Reporter->FileEnded(FileInfo(c), c.Status, c.Kind);
    CloseFile(c.FileNo);
    if (m_Abort->AnyAbort()) {
        if (m_Running.empty())
            CleanUp(true);
        return;
    }
    SetState(m_Running.empty() ? jsPrepareFile : jsPass1);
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
    RemovePassLogFolder(m_LogDir);
}

void TConversionJob::CleanUp(bool bCompleted)
{
    if (m_State == jsIdle)
        return;
    SetState(jsCleanUp);
    m_bWaitingAnalysis = false;
    m_bPaused = false;
    // An early end stops what still runs; those rows keep their Status.
    for (TFileConversion* c : std::vector<TFileConversion*>(m_Running)) {
        c->Kill();
        KeepLastOutput(*c);
        RestoreRowStatusOf(c->Context());
        if (m_Reporter)
            m_Reporter->FileEnded(FileInfo(c->Context()), c->Context().StatusBefore, TRunStatusKind::Normal);
        ForgetConversion(c);
    }
    EmitRecords(m_Records.TakeAll());
    if (!m_bBatchMode && m_Reporter)
        m_Reporter->OutputArea(m_LastOutput);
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

    m_Summary.SetExitCode(m_bEarlyError, m_bBatchMode && bCompleted);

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

void TConversionJob::SetRowStatus(
    int Row, const QString& Text, TRunStatusKind Kind, TRowStatus Code, const QString& Reason)
{
    if (!m_bBatchMode)
        WriteRowStatus(m_Model, m_Reporter, Row, Text, Kind, Code, Reason);
}

TRunFileInfo TConversionJob::FileInfo(const TRunContext& Ctx) const
{
    return Ctx.FileInfo(m_Summary.CheckedCount);
}

void TConversionJob::PassProgress(const TRunContext& Ctx, int PassNo, qint64 DoneMs)
{
    m_Eta.FileProgress(Ctx.FileNo - 1, PassNo, DoneMs, m_RunClock.elapsed());
    ReportQueueEta();
}

// The last output of ffmpeg a run shows when it ends.
void TConversionJob::KeepLastOutput(TFileConversion& Conversion)
{
    TConsoleLines& lines = Conversion.Runner().ConsoleLines();
    FilterConsoleNoise(lines);
    m_LastOutput = lines.Lines();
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

// A note on the current file that is no error: in the error log (without a
// number) and to the reporter.
void TConversionJob::AddNote(const QString& Note)
{
    AddRecord(m_Ctx, Note, false);
}

void TConversionJob::AddRecord(const TRunContext& Ctx, const QString& Text, bool bError)
{
    EmitRecords(m_Records.Add(Ctx.FileNo, {Text, bError}));
}

// Error records (numbered) and notes (no number) into the log and to the
// reporter.
void TConversionJob::EmitRecords(const QList<TOrderedRecords::TRecord>& Records)
{
    for (const TOrderedRecords::TRecord& r : Records) {
        const int number = r.bError ? ++m_Summary.ErrorCount : 0;
        m_Log.AddErrorRecord(r.Text, number);
        if (m_Reporter && r.bError)
            m_Reporter->ErrorRecord(r.Text, number);
        else if (m_Reporter)
            m_Reporter->RunNote(r.Text);
    }
}

void TConversionJob::CloseFile(int FileNo)
{
    EmitRecords(m_Records.Close(FileNo));
}

void TConversionJob::BeginScript()
{
    // The automatic number needs the run's settings (GetEncodingParams has
    // filled m_Ctx.EP).
    const int jobs = m_ScriptJobs > 0 ? m_ScriptJobs : AutoSimultaneousForRun();
    if (m_Script->Kind() == skShell && jobs > 1)
        m_Script->SetJobList(JobListFileFor(m_Summary.BatFileName), jobs);
    m_Script->Begin();
}

int TConversionJob::AutoSimultaneousForRun() const
{
    // Audio encoders run on one core each: only a video encode shares them.
    const bool encodes = !(m_Ctx.EP.bVideoCopy || m_Ctx.EP.bVideoDontCopy);
    const int cores = QThread::idealThreadCount();
    return AutoSimultaneous(encodes, EncoderThreadsSetting(m_Controls.cbVideoThreads.Text, cores), cores);
}

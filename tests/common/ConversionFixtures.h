#pragma once
// A conversion job on its own file list, controls, parameters and error log,
// with a reporter that records what the job tells, for the run tests.
#include "config/AppParams.h"
#include "encoding/EncoderControls.h"
#include "filelist/FileListModel.h"
#include "run/ConversionJob.h"
#include "run/ErrorLog.h"
#include "run/RunReporter.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace ConversionFixtures {

// Records every call of the job.
class TRecordingReporter : public TRunReporter {
public:
    void RunStarted(int CheckedCount, bool bBatchMode) override;
    void FileStarted(const TRunFileInfo& File) override;
    void PassStarted(const TRunFileInfo& File) override;
    void OutputLine(const QString& Line, bool bReplaced) override;
    void Progress(const TProgressSnapshot& Snapshot, const TRunFileInfo& File) override;
    void RowStatus(int Row, const QString& Text, TRunStatusKind Kind) override;
    void ErrorRecord(const QString& Text, int Count) override;
    void Warning(const QString& Text) override { Warnings << Text; }
    void RunNote(const QString& Text) override { Notes << Text; }
    void RunFinished(const TRunSummary& Summary) override;

    int RunsStarted = 0;
    int Finished = 0;
    QList<TRunFileInfo> Files;       // FileStarted
    QList<TRunFileInfo> Passes;      // PassStarted
    int Lines = 0;
    int ProgressCalls = 0;
    int MaxPercent = 0;
    QList<QPair<int, QString>> Statuses;  // (row, text) in order
    QList<TRunStatusKind> StatusKinds;
    QStringList Errors;
    QStringList Warnings;
    QStringList Notes;               // RunNote
    TRunSummary Summary;
    // Called from FileStarted / Progress (tests hook in here).
    std::function<void(const TRunFileInfo&)> OnFileStarted;
    std::function<void(const TProgressSnapshot&)> OnProgress;
};

// One job with everything it works on; files in a temporary folder.
class TJobRig {
public:
    TJobRig();
    ~TJobRig();

    QString Dir() const { return m_Tmp.path(); }
    QString Path(const QString& Name) const { return m_Tmp.path() + QLatin1Char('/') + Name; }
    // Copies a file into the temporary folder under Name; returns the copy.
    QString CopyIn(const QString& Source, const QString& Name);
    // Appends a plain (unanalysed) file row, checked or not.
    void AddRow(const QString& File, bool bChecked = true);
    // Adds a file the way the list does (analysis with the real tools,
    // chapter rows for files with chapters).
    int AddAnalysed(const QString& File);

    // Video and audio copied (a remux).
    void SetRemux();
    // Output into Folder (the custom output folder mode).
    void SetOutDir(const QString& Folder);
    // 0 rename, 1 overwrite, 2 skip.
    void SetExistingRule(int Index);

    // Starts a run and waits for its end (at most TimeoutMs). False on timeout.
    bool Run(int TimeoutMs = 120000);
    // The row's Status cell.
    QString Status(int Row) const;

    TAppParams Params;
    TEncoderControls Controls;
    TFileListModel Model;
    TErrorLog Log;
    std::unique_ptr<TConversionJob> Job;
    TRecordingReporter Reporter;

private:
    QTemporaryDir m_Tmp;
};

// A 60 s source (320x240 H.264 + AAC) for long conversions.
QString LongSource();

// Duration of a media file in seconds by ffprobe (-1 when unknown).
double ProbeDurationSec(const QString& File);
// Number of streams of a kind ("v" or "a") by ffprobe.
int ProbeStreamCount(const QString& File, const QString& Kind);
// The bitrate of the first video stream in kbit/s by ffprobe (0 when unknown).
double ProbeVideoKbits(const QString& File);
// The codec name of the first stream of a kind by ffprobe.
QString ProbeCodec(const QString& File, const QString& Kind);

}  // namespace ConversionFixtures

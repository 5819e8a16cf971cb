#pragma once
// The progress window of a conversion run: input and output file, status
// line, time, size, bitrate and speed, the stacked progress bar, FFmpeg's
// output, and the abort command. It is the run's reporter: the job calls it
// after every output line, so it only updates widgets (the output area is
// refreshed at most every few tens of milliseconds).
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include "config/AppParams.h"
#include "run/RunReporter.h"
#include "run/RunningFiles.h"
#include "style/StyleLook.h"
#include "ui/controls/AuxDialog.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QAction;
class QFrame;
class QProgressBar;
class TConversionJob;
class TStackedProgressBar;
struct TProgressSettings;

class TFormProgress : public TAuxDialog, public TRunReporter {
    Q_OBJECT
public:
    // params: see SetParams.
    explicit TFormProgress(TAppParams* params = nullptr, QWidget* parent = nullptr);
    ~TFormProgress() override;

    // The job whose Abort the abort command calls (not owned; may be null).
    void SetJob(TConversionJob* job) { m_job = job; }
    // A reporter every call is passed on to after this window handled it
    // (for example the error window); not owned.
    void SetNextReporter(TRunReporter* next) { m_next = next; }
    // Show the window when a conversion run starts (default on).
    void SetShowOnRun(bool on) { m_showOnRun = on; }
    // The application parameters read for the colours and the scroll option
    // (default: a record of the window's own); they must outlive the window.
    void SetParams(TAppParams* params) { m_params = params; }

    // ---- Settings ([PROGRESS], read and written by the core) -------------------
    void ApplySettings(const TProgressSettings& settings);
    // The window's current options, size and position.
    void CollectSettings(TProgressSettings& settings) const;

    bool HideEncoderOutput() const;
    void SetHideEncoderOutput(bool hide);
    bool IsCloseAfterConversion() const;
    void SetCloseAfterConversion(bool close);
    // Keep the output area scrolled to its end (the application parameter
    // ScrollProgressToBottom, kept in the settings file).
    bool ScrollToBottom() const;
    void SetScrollToBottom(bool on);

    // ---- Texts and colours -------------------------------------------------------
    void SetLang() override;
    void SetStyleColors(const QString& styleName) override;
    // Its command shows it (Esc hides it only while nothing runs).
    void Summon() override;

    // ---- Widgets (read by the owner and the tests) ------------------------------
    QLabel* StatusLabel() const { return lblStatus; }
    QLabel* InputFileLabel() const { return lblInputFile; }
    QLabel* OutputFileLabel() const { return lblOutputFile; }
    QLabel* TimeLabel() const { return lblTime; }
    QLabel* SizeLabel() const { return lblSize; }
    QLabel* BitrateLabel() const { return lblBitrate; }
    QLabel* SpeedLabel() const { return lblSpeed; }
    QLabel* FileCountLabel() const { return lblFileCount; }
    // The whole queue: elapsed time and estimated time left.
    QLabel* QueueLabel() const { return lblQueue; }
    // One line per conversion running side by side (hidden with one).
    QLabel* RunningLabel() const { return lblRunning; }
    // The whole batch's progress.
    QProgressBar* BatchBar() const { return pbBatch; }
    QPushButton* PauseButton() const { return btnPause; }
    TStackedProgressBar* ProgressBar() const { return pbFile; }
    QPlainTextEdit* OutputArea() const { return me; }
    QPushButton* AbortButton() const { return btnAbort; }
    QAction* AbortAction() const { return actAbort; }
    // Pause / Resume of the run (the button's command; a tray menu shows it too).
    QAction* PauseAction() const { return actPause; }
    // The running batch in a few lines (percentage, running files, times).
    QString BatchSummary() const;
    QCheckBox* HideOutputCheck() const { return chHideEncoderOutput; }
    QCheckBox* CloseAfterCheck() const { return chCloseAfterConversion; }
    // The output text as shown after all pending updates are applied.
    QString OutputText();
    // Applies pending output updates now.
    void FlushOutput();
    bool IsRunning() const { return m_running; }

    // Scrolls the output area to its end.
    void ScrollMemoToBottom();

    // ---- TRunReporter --------------------------------------------------------------
    void RunStarted(int CheckedCount, bool bBatchMode) override;
    void FileStarted(const TRunFileInfo& File) override;
    void FileEnded(const TRunFileInfo& File, const QString& Status, TRunStatusKind Kind) override;
    void PassStarted(const TRunFileInfo& File) override;
    void OutputRenamed(const TRunFileInfo& File) override;
    void OutputLine(const QString& Line, bool bReplaced) override;
    void Progress(const TProgressSnapshot& Snapshot, const TRunFileInfo& File) override;
    void QueueProgress(const TQueueEtaFigures& Figures) override;
    void StatusText(const QString& Text, TRunStatusKind Kind) override;
    void RowStatus(int Row, const QString& Text, TRunStatusKind Kind) override;
    void OutputArea(const QStringList& Lines) override;
    void ErrorRecord(const QString& Text, int Count) override;
    void Warning(const QString& Text) override;
    void RunNote(const QString& Text) override;
    void RunFinished(const TRunSummary& Summary) override;
    bool CloseAfterConversion() const override;

signals:
    // The application title to show while a run makes progress
    // ("1 / 3  ::::  12% Vexlor 1.2  [64-bit]"); empty when the run ended.
    void AppTitleChanged(const QString& title);
    void RunEnded(const TRunSummary& summary);
    // BatchSummary() after new figures of the queue; empty when the run ended.
    void BatchSummaryChanged(const QString& summary);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void CreateTopStrip();
    void CreateOutputArea();
    void CreateBottomStrip();
    void CreateCommands();
    void LayOutBottomStrip();
    void actAbortExecute();
    void PauseClicked();
    void SetPauseCaption();
    void ShowRunningFiles();
    void OnHideOutputToggled(bool hide);
    void ScheduleOutput();
    void ResetValues();
    void SetAbortCaption();
    void ShowAllLines();
    void MarkDirty(int from);
    void SetValueLabel(QLabel* label, const QString& text);
    void ShowQueueEta();
    QColor StatusColor(TRunStatusKind kind) const;
    QColor ReadableOnWindow(quint32 color) const;
    static void SetLabelColor(QLabel* label, const QColor& color);
    TAppParams& Params() const;

    QFrame* pnTop = nullptr;
    QFrame* pnBottom = nullptr;
    QLabel* lblEncoderOutput = nullptr;
    QCheckBox* chHideEncoderOutput = nullptr;
    QCheckBox* chCloseAfterConversion = nullptr;
    QPlainTextEdit* me = nullptr;
    QLabel* lblStatusDesc = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblInputFileDesc = nullptr;
    QLabel* lblInputFile = nullptr;
    QLabel* lblOutputFileDesc = nullptr;
    QLabel* lblOutputFile = nullptr;
    QLabel* lblTimeDesc = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblSpeedDesc = nullptr;
    QLabel* lblSpeed = nullptr;
    QLabel* lblBitrateDesc = nullptr;
    QLabel* lblBitrate = nullptr;
    QLabel* lblSizeDesc = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblProgress = nullptr;
    QLabel* lblFileCount = nullptr;
    QLabel* lblQueueDesc = nullptr;
    QLabel* lblQueue = nullptr;
    QLabel* lblRunning = nullptr;
    QLabel* lblBatchDesc = nullptr;
    QProgressBar* pbBatch = nullptr;
    QPushButton* btnPause = nullptr;
    QAction* actPause = nullptr;
    TRunningFiles m_runningFiles;
    TStackedProgressBar* pbFile = nullptr;
    QPushButton* btnAbort = nullptr;
    QAction* actAbort = nullptr;

    TConversionJob* m_job = nullptr;
    TStyleLook m_look;                                     // the colours of the current style
    TRunStatusKind m_statusKind = TRunStatusKind::Normal;  // the colour of the status line
    TRunReporter* m_next = nullptr;
    TAppParams* m_params = nullptr;
    mutable TAppParams m_ownParams;  // used when no parameters were given
    bool m_showOnRun = true;
    bool m_running = false;
    bool m_finalSummary = false;
    int m_percent = 0;
    // The output lines shown (noise lines are left out); the output area
    // holds them up to m_dirtyFrom, the rest is written at the next refresh.
    QStringList m_shown;
    int m_dirtyFrom = 0;
    int m_docLines = 0;            // lines of m_shown the output area holds
    bool m_anyLine = false;        // a line arrived in this pass
    bool m_lastLineShown = false;  // the last line that arrived is shown
    bool m_showingWait = false;
    QTimer m_outputTimer;
    // The queue figures last reported and the time since: between reports
    // (ffmpeg can be silent for long) the clock ticks on once a second.
    TQueueEtaFigures m_queueEta;
    bool m_hasQueueEta = false;
    QElapsedTimer m_queueEtaAge;
    QTimer m_queueTimer;
};

#pragma once
// The error log window: the text of the core error log (one record per
// failed file), editable, with clear, save and close. The caption becomes
// "Errors (n)" after a run with failures. Its main-window command (F11)
// toggles it, also while the log itself is the active window.
#include <functional>

#include "run/RunReporter.h"
#include "ui/controls/AuxDialog.h"

class QPlainTextEdit;
class TErrorLog;

class TFormErrors : public TAuxDialog, public TRunReporter {
    Q_OBJECT
public:
    // log must outlive the window (params too, when given: the save dialog
    // starts in its program folder).
    explicit TFormErrors(TErrorLog& log, const TAppParams* params = nullptr, QWidget* parent = nullptr);

    TErrorLog& Log() const { return m_log; }
    QPlainTextEdit* Memo() const { return me; }
    QPushButton* ClearButton() const { return btnClearLog; }
    QPushButton* SaveButton() const { return btnSaveLog; }
    QAction* ClearAction() const { return actClearLog; }
    QAction* SaveAction() const { return actSaveLog; }

    // The caption after a run with Count failures: "Errors (Count)".
    static QString CountCaption(int count);
    // Shows the log with caption. Modal: waits for the user; under the
    // offscreen platform nobody could, so the text goes to standard error.
    void ShowLog(const QString& caption, bool modal);
    // Shows or hides the window (the main window's F11 command).
    void ToggleVisible();

    // The user's edits are written back into the log (also before saving).
    void CommitText();
    // Writes the text to fileName through the core; a failure is shown as a
    // message. Returns true when written.
    bool SaveLogTo(const QString& fileName);
    // Replaces the save dialog (tests): returns the chosen file, empty to cancel.
    void SetSaveFileChooser(std::function<QString()> chooser) { m_chooser = std::move(chooser); }

    void SetLang() override;
    void Summon() override { ToggleVisible(); }
    void TakeCommand(QAction* command) override { addAction(command); }

    // ---- TRunReporter --------------------------------------------------------------
    void RunStarted(int CheckedCount, bool bBatchMode) override;
    void RunFinished(const TRunSummary& Summary) override;

private:
    void actSaveLogExecute();
    void ReloadText();

    TErrorLog& m_log;
    QPlainTextEdit* me = nullptr;
    QPushButton* btnClearLog = nullptr;
    QPushButton* btnSaveLog = nullptr;
    QAction* actClearLog = nullptr;
    QAction* actSaveLog = nullptr;
    std::function<QString()> m_chooser;
};

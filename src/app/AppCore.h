#pragma once
// The process-wide state of the program, without any window: the file list,
// the encoder controls record the settings panels read and write, the
// conversion job, the error log, the settings file records and the profile
// list. It runs the steps of the start and close sequences that need no
// window; the main window is built on top of it (TFormMain(TAppCore&)) and
// applies these records to its widgets.
//
// Start sequence (Start): application defaults and the tool search; the
// string table and the language; the output folder list; the value lists
// and defaults of the encoder controls; the previous-run profile
// "__Last.ini"; the settings file (its output, keep-dates, HTML, after-run
// and extension choices are copied into Controls(); its progress window part
// into Settings().Progress, which the window applies); the profile list;
// last the command line (its files added to the list, checked).
//
// Close sequence (Close): the settings file and the previous-run profile are
// saved unless the run was started with automatic closing; the list files
// always.
#include "config/AppParams.h"
#include "app/CommandLine.h"
#include "app/SettingsFile.h"
#include "encoding/EncoderControls.h"
#include "encoding/ProfileInfo.h"
#include "lang/LangIniList.h"
#include "run/RunReporter.h"
#include "style/VisualStyles.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class TConversionJob;
class TPreviewRunner;
class TSessionList;
enum class TPreviewKind;
class TErrorLog;
class TFileListModel;

// What Start needs to know of the system (the window layer fills what it
// knows; the defaults suit a run without a display).
struct TAppStartOptions {
    // Program folder; empty: the folder of the running executable.
    QString AppDir;
    // Screen size for the window position checks of the settings file.
    QSize Screen = QSize(1920, 1080);
    // Font families of the system and its fixed-pitch family (monospace font choice).
    QStringList FontFamilies;
    QString SystemFixedFamily;
    // Language of the system (first-run language choice).
    QLocale::Language SystemLanguage = QLocale::system().language();
    // Ask ffmpeg for its encoder list at start-up (else at the first run).
    bool bProbeEncoders = false;
    // Analyse added files on worker threads (the files of the command line
    // included), so that Start returns at once; RunAutomatic then waits for
    // the analyses before it runs.
    bool bPooledAnalysis = false;
};

// What happens after a conversion run (decided by AfterRunAction).
struct TAfterRunAction {
    bool bShowErrorWindow = false;   // show the error window (caption ErrorCaption)
    bool bErrorWindowModal = false;  // ... modally, before an automatic close
    QString ErrorCaption;            // "Errors (n)"
    bool bCloseProgram = false;      // close the main window (the program ends)
    bool bPowerOff = false;          // switch the computer off (then close)
};

// The after-run steps for a run that ended with summary: automatic closing
// (RunParams.bAutoClose), else the after-conversion box
// (TAfterConversionIndex) when the run had no error and no abort. Early ends
// have no after-run steps, except that an automatic run with automatic
// closing still closes (it must never stay open without a user).
TAfterRunAction AfterRunAction(const TRunSummary& Summary, const TRunParams& Run, int AfterConversionIndex);

class TAppCore : public QObject {
    Q_OBJECT
public:
    explicit TAppCore(QObject* Parent = nullptr);
    ~TAppCore() override;

    // The start sequence (args as the process received them, program first).
    void Start(const QStringList& Args, const TAppStartOptions& Options = {});

    TAppParams& Params();
    TFileListModel& Model() { return *m_Model; }
    TEncoderControls& Controls() { return m_Controls; }
    TSettingsFile& Settings() { return m_Settings; }
    TConversionJob& Job() { return *m_Job; }
    TErrorLog& ErrorLog() { return *m_ErrorLog; }
    // The previews; closed before a conversion starts and at the close.
    TPreviewRunner& Preview() { return *m_Preview; }
    // The list kept from one session to the next (Params().LastListFile);
    // it follows the list once the window asks it to (an interactive start).
    TSessionList& SessionList() { return *m_SessionList; }
    // Closes a running preview and starts one of Row with the current
    // Controls(): from the settings' start offset (Percent < 0) or from
    // Percent of the file. False without a message while a conversion runs
    // or when Row is not a row of the list; false with Error set (the text to
    // show) when the row's file is missing, holds no stream or the preview
    // tools cannot start. A preview that ends badly later says so through
    // Preview()'s Finished signal.
    bool StartPreview(int Row, TPreviewKind Kind, int Percent, QString* Error = nullptr);
    const QList<TProfileInfo>& Profiles() const { return m_Profiles; }
    // Lists the profiles folder again (after a profile was saved or deleted).
    void RefreshProfiles();
    // The settings file was found and read at start.
    bool SettingsLoaded() const { return m_bSettingsLoaded; }
    // First run (no settings file, or its "Left" reads as 0).
    bool FirstRun() const { return m_bFirstRun; }

    // The command line asked for an automatic conversion or a script.
    bool IsAutomaticRun() const;
    // An automatic run that closes by itself without ever showing a window:
    // -autoconvert -autoclose -silent=2, or -savebat=FILE.
    bool RunsWithoutWindow() const;
    // Carries out what the command line asked after the windows exist:
    // -savebat writes the script and closes; -autoconvert starts the run
    // (which may close the program when it ends). Neither starts after a
    // profile named on the command line was not loaded, nor when inputs were
    // named and none reached the list: ExitCode() is then 1 and the program
    // is asked to close when the run would have closed it. While added files
    // are still analysed, the run starts once their analyses are done (or
    // stopped). Returns false when nothing was asked.
    bool RunAutomatic(TRunReporter* Reporter);

    // Starts a conversion of the checked rows (false when one runs already).
    bool StartConversion(TRunReporter* Reporter);
    // Writes the script of the checked rows (form by extension); with -jobs
    // on the command line a shell script gets its job list beside it.
    TRunSummary SaveBatchScript(const QString& FileName, TRunReporter* Reporter);
    bool AbortConversion();
    bool IsConverting() const;

    // The close sequence's saves. Does nothing (false) while a conversion runs.
    bool Close();
    // The program's exit code: 0, or 1 when a run that closed the program
    // (automatic closing, -savebat) failed, was aborted or ended for an error,
    // and in an automatic run also when an input named on the command line
    // was not taken (each said so on standard error; the rest still ran).
    int ExitCode() const { return m_ExitCode != 0 ? m_ExitCode : (m_bInputNotTaken && IsAutomaticRun() ? 1 : 0); }

    // The change path for options: Params and Main are edited copies of
    // Params() and Settings().Main (the Options window). They replace the
    // current records, everything start-up derived from them is derived
    // again (the file list's add parameters and analyser, the encoder
    // probe's tool), then OptionsChanged is emitted; a changed language or
    // style also goes through SetLanguage / SetStyle.
    void ApplyOptions(const TAppParams& Params, const TMainWindowSettings& Main);
    // Switches the string table to the language file LangFile (a name in the
    // language folder; empty: English) and emits LanguageChanged.
    void SetLanguage(const QString& LangFile);
    // Makes StyleName the active visual style and emits StyleChanged. A name
    // that is not in the style list leaves the platform look ("Windows"
    // active; the windows still take the colours of the name's first word)
    // and says so on standard error.
    void SetStyle(const QString& StyleName);
    // The language files of the language folder and the visual styles of the
    // styles folder, both listed at start.
    const TLangIniList& LangList() const { return m_LangList; }
    const TVisualStyles& Styles() const { return m_Styles; }

    // Copies the choices kept in the settings file into the controls record
    // and back (the main window calls them around its own apply/collect).
    void ApplySettingsToControls();
    void CollectSettingsFromControls();

signals:
    void ConversionStarted();
    void ConversionFinished(const TRunSummary& Summary);
    // After a run: show the error window (modal before an automatic close).
    void ErrorWindowRequested(const QString& Caption, bool bModal);
    // The program is to end (after-run step, automatic run, -savebat); the
    // receiver closes the main window (or quits the event loop) with ExitCode().
    void CloseRequested(int ExitCode);
    // The change path: options were applied, the string table was switched,
    // the visual style changed. Every window connects in its constructor.
    void OptionsChanged();
    void LanguageChanged();
    void StyleChanged(const QString& StyleName);
    // A file written at close (settings, lists, last profile) could not be
    // written; Text names it and says why. Without a receiver the text goes
    // to standard error.
    void WriteFailed(const QString& Text);

private:
    void OnJobFinished(const TRunSummary& Summary);
    // Makes the style of that name active in the style list (Windows when
    // there is none, with a line on standard error).
    void ActivateStyle(const QString& StyleName);
    // Derives the file list's add parameters and analyser from Params().
    void DeriveFromParams();

    std::unique_ptr<TFileListModel> m_Model;
    std::unique_ptr<TErrorLog> m_ErrorLog;
    std::unique_ptr<TConversionJob> m_Job;
    std::unique_ptr<TPreviewRunner> m_Preview;
    std::unique_ptr<TSessionList> m_SessionList;
    TEncoderControls m_Controls;
    TSettingsFile m_Settings;
    QList<TProfileInfo> m_Profiles;
    TAppStartOptions m_Options;
    TLangIniList m_LangList;
    TVisualStyles m_Styles;
    bool m_bSettingsLoaded = false;
    bool m_bFirstRun = true;
    bool m_bStarted = false;
    int m_ExitCode = 0;
    // The command line named a profile that was not loaded / named inputs
    // (files, folders, lists): an automatic run then needs a row to start.
    bool m_bProfileFailed = false;
    bool m_bInputsNamed = false;
    // A named input (or an entry of a named list) gave no row.
    bool m_bInputNotTaken = false;
};

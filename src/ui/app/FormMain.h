#pragma once
// The main window: the file list, the settings panels on the right, the menu
// bar, the toolbar, the tray icon and every command of the program. It is a
// thin layer over TAppCore: the panels copy the core's encoder controls
// record onto their widgets and back, the enabled states come from the
// core's InitControls, and the commands call the core.
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "encoding/ControlLists.h"
#include "ui/app/MainActions.h"

class QAction;
class QMenu;
class QScrollArea;
class QSplitter;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class QToolButton;
class TAdditionalPanel;
class TAppCore;
class TAudioPanel;
class TCollapsiblePanel;
class TEncoderPanel;
class TFileGrid;
class TFormErrors;
class TFormProgress;
class TOutputPanel;
class TProfilePanel;
class TRunNotifier;
class TRunReporter;
class TSecondaryWindows;
class TStyleApplier;
class TVideoPanel;
struct TControlStates;
struct TEncoderControls;
struct TListState;
struct TRunSummary;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // The five settings panels, in their order on the screen.
    enum TPanelIndex { piOutput = 0, piProfile, piVideo, piAudio, piAdditional, PanelCount };

    explicit TFormMain(TAppCore& core, QWidget* parent = nullptr);
    ~TFormMain() override;

    TAppCore& Core() { return m_Core; }

    // The encoder controls record onto the widgets, and back.
    void ApplyControlsToWidgets(const TEncoderControls& c);
    void CollectControlsFromWidgets(TEncoderControls& c) const;
    // Collects the widgets into the core's record, computes the states of
    // every dependent control and command and applies them.
    void InitControls();

    // Every caption, hint and list entry from the string table.
    void SetLang();
    // The colours of the current visual style (the platform look has no sheet).
    void SetStyleColors(const QString& styleName);

    // Profiles through the panels (the file dialogs end here).
    bool LoadProfileFile(const QString& fileName);
    bool SaveProfileFile(const QString& fileName);
    // Lists the profiles folder again and selects the last session entry.
    void RefreshProfiles();
    // File lists through the window (the file dialogs end here): a list that
    // cannot be read or written is reported in a message box.
    bool LoadFileListFile(const QString& fileName);
    bool SaveFileListFile(const QString& fileName);
    // Writes the script of the checked rows (".sh" or ".bat" by the name).
    bool SaveBatFile(const QString& fileName);

    // A command of the window.
    QAction* Action(TMainAction action) const;
    TCollapsiblePanel* Panel(int index) const { return m_Panels.at(index); }
    bool IsSettingsPanelHidden() const { return m_bSettingsPanelHidden; }
    bool IsStayOnTop() const { return m_bStayOnTop; }
    bool IsClosing() const { return m_bClosing; }
    // The widget in the list area (the file grid).
    QWidget* FileListWidget() const { return m_ListWidget; }
    TFileGrid* Grid() const { return m_Grid; }
    // The secondary windows, and the progress and error log windows among them.
    TSecondaryWindows& Windows() const { return *m_Windows; }
    TFormProgress* ProgressWindow() const;
    TFormErrors* ErrorWindow() const;
    // What a conversion run reports to (the progress and error windows).
    TRunReporter* RunReporter() const;

    // Disables the toolbar, the list, the settings panels and the commands for
    // a conversion run, and enables them again.
    void DisableAll();
    void EnableAll();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Building.
    void CreateActions();
    void ConnectCommands();
    // The commands that show or drive the secondary windows, one block per window.
    void ConnectWindowCommands();
    // The previews: "Start from N%" menus on the two toolbar buttons, and
    // one preview of the current row (Percent < 0: from the settings' start).
    void CreatePreviewMenus();
    void RunPreview(bool bEncoding, int Percent);
    QString CommandLineText();
    void CreateMenus();
    void CreateToolBar();
    QWidget* CreateSettingsPanel();
    void CreateListArea();
    void CreateSecondaryWindows();
    void CreateTray();
    void ConnectPanels();
    void ApplyWindowSettings();
    void CollectWindowSettings();

    // A command by its object name (the core's control states name them), nullptr when none.
    QAction* ActionByName(const QString& name) const;
    static TMainAction PanelAction(int index);
    // Options were applied through the core: the grid and the states follow.
    void OnOptionsChanged();

    // States.
    TListState ListState() const;
    QList<int> SelectedRows() const;
    int CurrentRow() const;
    void ApplyControlStates(const TControlStates& states);
    void OnControlsChanged();
    void RefreshControlLists();
    void RefreshProfileBox(int selectIndex = 0);
    void FixControlPos();

    // Panels.
    void ShowOnePanel(int index);
    void SetAllPanels(bool expanded);
    void SetSettingsPanelHidden(bool hidden);

    // Commands.
    void actConvertExecute();
    void actAddFilesExecute();
    void actAddFolderExecute();
    void actSaveBATExecute();
    void actStayOnTopExecute();
    void actMinimizeToTrayExecute();
    void actShowHideMainWindowExecute();
    void actLoadFileListExecute();
    void actSaveFileListExecute();
    void actExploreDirectoryExecute();
    void actShowProgressWindowExecute();
    void actShowHideFormErrorsExecute();
    void actLoadProfileExecute();
    void actSaveProfileExecute();
    void actSetDefaultEncoderSettingsExecute();
    void actLoadSelectedProfileExecute();
    void actBrowseOutDirExecute();
    void actExploreOutDirExecute();
    void actEditOutputDirListExecute();
    void actEscExecute();
    void actHelpExecute();
    void OpenAudioBitratesPage();
    void OpenFFmpegHelp();
    void OnConversionStarted();
    void OnConversionFinished(const TRunSummary& summary);
    void UpdateAudioTrackList();
    void OnErrorWindowRequested(const QString& caption, bool bModal);
    void AfterListChange();
    // Files and folders dropped on the window or the list.
    void AddDroppedPaths(const QStringList& paths);

    TAppCore& m_Core;
    std::array<QAction*, kMainActionCount> m_Actions {};
    QMenu* mnuFile = nullptr;
    QMenu* mnuFileList = nullptr;
    QMenu* mnuEncoder = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuLinks = nullptr;
    QMenu* mnuColumns = nullptr;
    QMenu* m_TrayMenu = nullptr;
    QToolBar* tbMain = nullptr;
    QSplitter* spMain = nullptr;
    QWidget* pnNav = nullptr;
    QWidget* pnExpander = nullptr;
    QToolButton* btnExpander = nullptr;
    std::array<QToolButton*, PanelCount> m_PanelButtons {};
    QToolButton* btnPanelsCollapse = nullptr;
    QToolButton* btnPanelsExpand = nullptr;
    QScrollArea* m_PanelScroll = nullptr;
    std::array<TCollapsiblePanel*, PanelCount> m_Panels {};
    TOutputPanel* m_OutputPanel = nullptr;
    TProfilePanel* m_ProfilePanel = nullptr;
    TVideoPanel* m_VideoPanel = nullptr;
    TAudioPanel* m_AudioPanel = nullptr;
    TAdditionalPanel* m_AdditionalPanel = nullptr;
    QList<TEncoderPanel*> m_EncoderPanels;
    QWidget* m_ListWidget = nullptr;
    TFileGrid* m_Grid = nullptr;
    TSecondaryWindows* m_Windows = nullptr;
    std::unique_ptr<TStyleApplier> m_StyleApplier;  // the style on the screen
    QString m_Caption;
    TControlLists m_Lists;
    QSystemTrayIcon* m_TrayIcon = nullptr;
    TRunNotifier* m_Notifier = nullptr;  // the desktop notice at the end of a run
    QTimer* tmFixControlPos = nullptr;
    QStringList m_ResolutionItems;

    bool m_bUpdatingControls = false;
    bool m_bSettingsPanelHidden = false;
    bool m_bStayOnTop = false;
    bool m_bClosing = false;
    // The reading behind the audio-track list of the current row, when it
    // was not kept yet (created on first use).
    QFutureWatcher<void>* m_AudioTrackReading = nullptr;
    bool m_bConverting = false;
    // Closing during a conversion asks whether to abort; a yes aborts the run
    // and closes the window when it has ended.
    bool m_bAskingToAbort = false;
    bool m_bCloseAfterRun = false;
    QString m_StyleName = QStringLiteral("Windows");
    QString m_LastDir;
    QString m_ProfilesDir;
};

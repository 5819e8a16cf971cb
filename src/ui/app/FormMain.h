#pragma once
// The main window: the file list, the settings pane on the right, the menu
// bar, the toolbar and the tray icon. It is a thin layer over TAppCore: the
// commands are built from the MainActions table, the pane copies the core's
// encoder controls record onto its widgets and back, the enabled states come
// from the core's InitControls, and the commands call the core. The file
// dialog commands live in TFileCommands, the settings pane in TSettingsPane,
// the secondary windows in TSecondaryWindows.
#include <QMainWindow>
#include <QString>

#include <array>
#include <memory>

#include "ui/app/MainActions.h"

class QMenu;
class QMenuBar;
class QSplitter;
class QToolBar;
class TAppCore;
class TAppStrings;
class TFileCommands;
class TFileGrid;
class TFormErrors;
class TFormProgress;
class TMainTray;
class TRunNotifier;
class TRunReporter;
class TSecondaryWindows;
class TSettingsPane;
class TStyleApplier;
class TThrottledCall;
struct TControlStates;
struct TListState;
struct TRunSummary;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(TAppCore& core, QWidget* parent = nullptr);
    ~TFormMain() override;

    TAppCore& Core() { return m_Core; }

    // Collects the pane into the core's record, computes the states of
    // every dependent control and command and applies them.
    void InitControls();
    // The list changed (rows added, removed, loaded): footer and states follow.
    void AfterListChange();
    // A passing note in the status bar (a few seconds), such as files that
    // were on the list already.
    void ShowStatus(const QString& text);

    // Every caption, hint and list entry from the string table.
    void SetLang();
    // The colours of the current visual style (the platform look has no sheet).
    void SetStyleColors(const QString& styleName);

    // A command of the window.
    QAction* Action(TMainAction action) const;
    bool IsStayOnTop() const { return m_bStayOnTop; }
    bool IsClosing() const { return m_bClosing; }
    // The widget in the list area (the file grid).
    QWidget* FileListWidget() const;
    TFileGrid* Grid() const { return m_Grid; }
    TSettingsPane& Pane() const { return *m_Pane; }
    TFileCommands& Files() const { return *m_Files; }
    // The secondary windows, and the progress and error log windows among them.
    TSecondaryWindows& Windows() const { return *m_Windows; }
    TFormProgress* ProgressWindow() const;
    TFormErrors* ErrorWindow() const;
    // What a conversion run reports to (the progress and error windows).
    TRunReporter* RunReporter() const;

    // Disables the toolbar, the list, the settings pane and the commands for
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
    void CreateMenus();
    void CreateToolBar();
    void CreateListArea();
    void CreatePane();
    // The control of the main window (not of a window it owns) of that name.
    QWidget* ControlWidget(const QString& name) const;
    void CreateTray();
    void ConnectCore();
    void ConnectCommands();
    // The file information and command-line windows follow the current row
    // and the settings.
    void ConnectWindowSources();
    // One preview of the current row (Percent < 0: from the settings' start).
    void RunPreview(bool bEncoding, int Percent);
    void ApplyWindowSettings();
    void CollectWindowSettings();

    // A command by its object name (the core's control states name them), nullptr when none.
    QAction* ActionByName(const QString& name) const;
    // Options were applied through the core: the grid and the states follow.
    void OnOptionsChanged();

    // States.
    TListState ListState() const;
    int CurrentRow() const;
    void ApplyControlStates(const TControlStates& states);
    void OnControlsChanged();

    // Commands.
    void actConvertExecute();
    void actStayOnTopExecute();
    void actMinimizeToTrayExecute();
    void actShowHideMainWindowExecute();
    void actExploreDirectoryExecute();
    void actEscExecute();
    void actHelpExecute();
    void OnConversionStarted();
    void OnConversionFinished(const TRunSummary& summary);
    void OnErrorWindowRequested(const QString& caption, bool bModal);

    TAppCore& m_Core;
    std::array<QAction*, kMainActionCount> m_Actions {};
    QList<QMenu*> m_Menus;  // in the order of MainMenus()
    QMenu* mnuColumns = nullptr;
    QMenuBar* m_LinksBar = nullptr;  // the Links menu, in the menu bar's right corner
    QToolBar* tbMain = nullptr;
    QSplitter* spMain = nullptr;
    TSettingsPane* m_Pane = nullptr;
    TFileGrid* m_Grid = nullptr;
    TThrottledCall* m_ListRefresh = nullptr;  // the control states after rows came or went
    static constexpr int kListRefreshIntervalMs = 250;
    static constexpr int kListRefreshBurst = 4;
    TFileCommands* m_Files = nullptr;
    TSecondaryWindows* m_Windows = nullptr;
    std::unique_ptr<TStyleApplier> m_StyleApplier;  // the style on the screen
    QString m_Caption;
    TMainTray* m_Tray = nullptr;
    TRunNotifier* m_Notifier = nullptr;  // the desktop notice at the end of a run

    bool m_bUpdatingControls = false;
    bool m_bStayOnTop = false;
    bool m_bClosing = false;
    bool m_bConverting = false;
    // Closing during a conversion asks whether to abort; a yes aborts the run
    // and closes the window when it has ended.
    bool m_bAskingToAbort = false;
    bool m_bCloseAfterRun = false;
    QString m_StyleName = QStringLiteral("Windows");
    // The language the list's row texts are in (they follow a switch).
    std::unique_ptr<TAppStrings> m_RowStrings;
};

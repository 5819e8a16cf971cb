#pragma once
// The commands of the main window, addressed by an enum instead of by name.
// One table row per command holds what the window needs to build it: the
// object name (the control-state table of the core names commands by it),
// the shortcut, the toolbar icon, the caption from the string table and
// whether the command stays usable during a conversion.
#include <QList>
#include <QString>
#include <QStyle>

struct TMainModuleStrings;

enum class TMainAction {
    Convert,
    AddFiles,
    AddFolder,
    SaveBAT,
    ShowOptions,
    StayOnTop,
    MinimizeToTray,
    Exit,
    RemoveChecked,
    ClearFileList,
    CheckAll,
    UncheckAll,
    InvertSelection,
    CheckSelected,
    UncheckSelected,
    LoadFileList,
    SaveFileList,
    ShowHideFileInfo,
    ExploreDirectory,
    ShowProgressWindow,
    LoadProfile,
    SaveProfile,
    SetDefaultEncoderSettings,
    LoadSelectedProfile,
    Preview_Filters,
    Preview_Encoding,
    ShowCmdLine,
    ShowHideFormErrors,
    ToolsInfo,
    Help,
    GoToHomePage,
    GoToDonation,
    GoToFacebook,
    GoToTwitter,
    CheckUpdate,
    About,
    ShowHideSettingsPanel,
    Panels_ShowOutput,
    Panels_ShowProfile,
    Panels_ShowVideo,
    Panels_ShowAudio,
    Panels_ShowAdditional,
    PanelsExpand,
    PanelsCollapse,
    Esc,
    ShowHideMainWindow,
    BrowseOutDir,
    ExploreOutDir,
    EditOutputDirList,
    Count
};

inline constexpr int kMainActionCount = int(TMainAction::Count);

struct TMainActionInfo {
    TMainAction Action;
    const char* Name;                            // object name ("actConvert")
    const char* Shortcut;                        // portable key text ("Ctrl+E"), empty for none
    int Icon;                                    // QStyle::StandardPixmap of the toolbar icon, -1 for none
    int GridCommand;                             // TFileGrid::TListCommand when the grid owns it, else -1
    QString TMainModuleStrings::*Caption;        // menu caption, nullptr when set by hand
    QString TMainModuleStrings::*ButtonCaption;  // short toolbar caption, nullptr for none
    bool bCheckable;
    bool bRunTime;  // stays usable while a conversion runs
};

// The row of a command; every command has one.
const TMainActionInfo& MainActionInfo(TMainAction Action);
// The command of an object name, Count when there is none.
TMainAction MainActionByName(const QString& Name);
// Commands whose windows or targets are not available: they keep their
// captions and shortcuts but stay disabled.
const QList<TMainAction>& DisabledCommands();

#pragma once
// The commands of the main window, addressed by an enum instead of by name.
// One table row per command holds what the window needs to build it: the
// object name (the control-state table of the core names commands by it),
// the shortcut, the toolbar icon, the caption from the string table,
// whether the command stays usable during a conversion, and where it sits
// in the menus and on the tool bar (the window builds both from the table).
// A secondary window's command is a row here; TSecondaryWindows ties it to
// its window.
#include <QList>
#include <QString>
#include <QStyle>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
struct TMainModuleStrings;

// In the order of the menus (a menu lists its commands in this order).
enum class TMainAction {
    AddFiles,
    AddFolder,
    Convert,
    SaveBAT,
    ShowOptions,
    StayOnTop,
    MinimizeToTray,
    Exit,
    RemoveSelected,
    RemoveChecked,
    ClearFileList,
    UndoRemove,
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

// The menus of the main window (bits of TMainActionInfo::Menus); Links sits
// at the right end of the menu bar.
enum class TMainMenu : unsigned { File = 1, FileList = 2, Encoder = 4, Help = 8, Links = 16 };

struct TMainMenuInfo {
    TMainMenu Menu;
    const char* Name;                      // object name ("mnuFile")
    QString TMainModuleStrings::*Caption;  // title from the string table
};

// The menus in their order on the menu bar.
const QList<TMainMenuInfo>& MainMenus();

struct TMainActionInfo {
    TMainAction Action;
    const char* Name;                            // object name ("actConvert")
    const char* Shortcut;                        // portable key text ("Ctrl+E"), empty for none
    int Icon;                                    // QStyle::StandardPixmap of the toolbar icon, -1 for none
    int GridCommand;                             // TFileGrid::TListCommand when the grid owns it, else -1
    QString TMainModuleStrings::*Caption;        // menu caption, nullptr when set by hand
    QString TMainModuleStrings::*ButtonCaption;  // short toolbar caption, nullptr for none
    bool bCheckable;
    bool bRunTime;    // stays usable while a conversion runs
    unsigned Menus;   // TMainMenu bits of the menus that list it, 0 for none
    int MenuGroup;    // a separator parts neighbours of different groups in a menu
    int ToolBarSlot;  // 0: not on the tool bar; else ascending from the left, the tens digit
                      // the group (a separator between groups), 90 and above at the right end
};

// The row of a command; every command has one.
const TMainActionInfo& MainActionInfo(TMainAction Action);
// The command of an object name, Count when there is none.
TMainAction MainActionByName(const QString& Name);

// The main window's action of a command.
using TActionLookup = std::function<QAction*(TMainAction)>;
// Adds the commands of Menu to menu, and those with a tool bar slot to bar,
// as the table places them.
void AddMenuCommands(QMenu* menu, TMainMenu Menu, const TActionLookup& Action);
void AddToolBarCommands(QToolBar* bar, const TActionLookup& Action);

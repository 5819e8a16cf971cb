/*
 * Holds the one table of main-window commands, kept in TMainAction order, and reads it four ways:
 * a row by enum, an enum by object name, the menu list in menu-bar order, and the menu and toolbar
 * builders. The builders walk the same table. AddMenuCommands keeps the table's order and filters
 * rows by menu bit. AddToolBarCommands picks the rows with a slot and sorts them by slot. Both get
 * the window's QAction for each row through the lookup callback, so the window must create its
 * actions before it calls them. The table and menu list are function-local statics, built on first
 * use and shared by every call.
 */
#include "ui/app/MainActions.h"

#include "lang/AppStrings.h"
#include "ui/filelist/FileGrid.h"

#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace {

using S = TMainModuleStrings;
// Marks a row with no toolbar icon. It goes in the int Icon field next to real
// QStyle::StandardPixmap values.
constexpr int kNoIcon = -1;
// Marks a command the window handles itself rather than one forwarded to a TFileGrid list command.
constexpr int kNoGrid = -1;
// The menu bits are unsigned so that a row can OR several together. GoToHomePage uses mbHelp |
// mbLinks, that is 8 | 16 = 24, so it is listed in both the Help and the Links menu. mbNone keeps
// a command out of every menu, though it still has its action and shortcut.
constexpr unsigned mbNone = 0;
constexpr unsigned mbFile = unsigned(TMainMenu::File);
constexpr unsigned mbFileList = unsigned(TMainMenu::FileList);
constexpr unsigned mbEncoder = unsigned(TMainMenu::Encoder);
constexpr unsigned mbHelp = unsigned(TMainMenu::Help);
constexpr unsigned mbLinks = unsigned(TMainMenu::Links);

// In the order of TMainAction.
const std::array<TMainActionInfo, kMainActionCount>& Table()
{
    // MainActionInfo indexes this array by the enum's value, so row N must describe enum value N.
    // If a row is missing, the last elements are value-initialized with Action 0 and the assert
    // fails. If there is an extra row, the build fails. A misplaced row trips the assert in debug
    // builds.
    static const std::array<TMainActionInfo, kMainActionCount> table {{
        {TMainAction::AddFiles, "actAddFiles", "Ctrl+O", QStyle::SP_FileIcon, kNoGrid, &S::actAddFiles, &S::btnAdd,
            false, false, mbFile, 1, 11},
        {TMainAction::AddFolder, "actAddFolder", "Ctrl+F", QStyle::SP_DirOpenIcon, kNoGrid, &S::actAddFolder,
            &S::btnAddFolder, false, false, mbFile, 1, 12},
        {TMainAction::Convert, "actConvert", "Ctrl+E", QStyle::SP_MediaPlay, kNoGrid, &S::actConvert, &S::btnConvert,
            false, false, mbFile, 2, 21},
        {TMainAction::SaveBAT, "actSaveBAT", "", kNoIcon, kNoGrid, &S::actSaveBAT, nullptr, false, false, mbFile, 2, 0},
        {TMainAction::ShowOptions, "actShowOptions", "F12", QStyle::SP_FileDialogDetailedView, kNoGrid,
            &S::actShowOptions, &S::btnOptions, false, false, mbFile, 3, 42},
        {TMainAction::StayOnTop, "actStayOnTop", "", QStyle::SP_TitleBarShadeButton, kNoGrid, &S::actStayOnTop, nullptr,
            true, false, mbFile, 3, 91},
        {TMainAction::MinimizeToTray, "actMinimizeToTray", "Shift+Ctrl+M", kNoIcon, kNoGrid, &S::actMinimizeToTray,
            nullptr, false, false, mbFile, 3, 0},
        {TMainAction::Exit, "actExit", "", kNoIcon, kNoGrid, &S::actExit, nullptr, false, false, mbFile, 4, 0},
        {TMainAction::RemoveSelected, "actRemoveSelected", "", kNoIcon, TFileGrid::lcRemoveSelected,
            &S::actRemoveSelected, nullptr, false, false, mbFileList, 1, 0},
        {TMainAction::RemoveChecked, "actRemoveChecked", "", QStyle::SP_TrashIcon, TFileGrid::lcRemoveChecked,
            &S::actRemoveChecked, &S::btnRemove, false, false, mbFileList, 1, 13},
        {TMainAction::ClearFileList, "actClearFileList", "", kNoIcon, TFileGrid::lcClearFileList, &S::actClearFileList,
            nullptr, false, false, mbFileList, 1, 0},
        {TMainAction::UndoRemove, "actUndoRemove", "", kNoIcon, TFileGrid::lcUndoRemove, &S::actUndoRemove, nullptr,
            false, false, mbFileList, 1, 0},
        {TMainAction::CheckAll, "actCheckAll", "", kNoIcon, TFileGrid::lcCheckAll, &S::actCheckAll, nullptr, false,
            false, mbFileList, 2, 0},
        {TMainAction::UncheckAll, "actUncheckAll", "", kNoIcon, TFileGrid::lcUncheckAll, &S::actUncheckAll, nullptr,
            false, false, mbFileList, 2, 0},
        {TMainAction::InvertSelection, "actInvertSelection", "", kNoIcon, TFileGrid::lcInvertSelection,
            &S::actInvertSelection, nullptr, false, false, mbFileList, 2, 0},
        {TMainAction::CheckSelected, "actCheckSelected", "", kNoIcon, TFileGrid::lcCheckSelected, &S::actCheckSelected,
            nullptr, false, false, mbFileList, 2, 0},
        {TMainAction::UncheckSelected, "actUncheckSelected", "", kNoIcon, TFileGrid::lcUncheckSelected,
            &S::actUncheckSelected, nullptr, false, false, mbFileList, 2, 0},
        {TMainAction::LoadFileList, "actLoadFileList", "Shift+Ctrl+O", kNoIcon, kNoGrid, &S::actLoadFileList, nullptr,
            false, false, mbFileList, 3, 0},
        {TMainAction::SaveFileList, "actSaveFileList", "Shift+Ctrl+S", kNoIcon, kNoGrid, &S::actSaveFileList, nullptr,
            false, false, mbFileList, 3, 0},
        {TMainAction::ShowHideFileInfo, "actShowHideFileInfo", "F10", QStyle::SP_MessageBoxInformation, kNoGrid,
            &S::actShowHideFileInfo, &S::btnFileInfo, false, false, mbFileList, 4, 41},
        {TMainAction::ExploreDirectory, "actExploreDirectory", "", kNoIcon, kNoGrid, nullptr, nullptr, false, false,
            mbFileList, 4, 0},
        {TMainAction::ShowProgressWindow, "actShowProgressWindow", "F8", kNoIcon, kNoGrid, &S::actShowProgressWindow,
            nullptr, false, true, mbEncoder, 1, 0},
        {TMainAction::LoadProfile, "actLoadProfile", "Ctrl+P", kNoIcon, kNoGrid, &S::actLoadProfile, nullptr, false,
            false, mbEncoder, 2, 0},
        {TMainAction::SaveProfile, "actSaveProfile", "Ctrl+S", kNoIcon, kNoGrid, &S::actSaveProfile, nullptr, false,
            false, mbEncoder, 2, 0},
        {TMainAction::SetDefaultEncoderSettings, "actSetDefaultEncoderSettings", "", kNoIcon, kNoGrid,
            &S::actSetDefaultEncoderSettings, nullptr, false, false, mbEncoder, 2, 0},
        {TMainAction::LoadSelectedProfile, "actLoadSelectedProfile", "", kNoIcon, kNoGrid, &S::actLoadSelectedProfile,
            nullptr, false, false, mbNone, 0, 0},
        {TMainAction::Preview_Filters, "actPreview_Filters", "F5", QStyle::SP_FileDialogContentsView, kNoGrid,
            &S::Preview_Filters, nullptr, false, false, mbEncoder, 3, 31},
        {TMainAction::Preview_Encoding, "actPreview_Encoding", "F6", QStyle::SP_FileDialogInfoView, kNoGrid,
            &S::Preview_Encoding, nullptr, false, false, mbEncoder, 3, 32},
        {TMainAction::ShowCmdLine, "actShowCmdLine", "F2", kNoIcon, kNoGrid, &S::actShowCmdLine, nullptr, false, false,
            mbEncoder, 4, 0},
        {TMainAction::ShowHideFormErrors, "actShowHideFormErrors", "F11", kNoIcon, kNoGrid, &S::actShowHideFormErrors,
            nullptr, false, false, mbEncoder, 4, 0},
        {TMainAction::ToolsInfo, "actToolsInfo", "Shift+Ctrl+I", kNoIcon, kNoGrid, &S::actToolsInfo, nullptr, false,
            false, mbEncoder, 4, 0},
        {TMainAction::Help, "actHelp", "F1", QStyle::SP_DialogHelpButton, kNoGrid, &S::mnuHelp, nullptr, false, false,
            mbHelp, 1, 52},
        {TMainAction::GoToHomePage, "actGoToHomePage", "", kNoIcon, kNoGrid, &S::actGoToHomePage, &S::btnHomePage,
            false, false, mbHelp | mbLinks, 2, 51},
        {TMainAction::GoToDonation, "actGoToDonation", "", kNoIcon, kNoGrid, &S::actGoToDonation, nullptr, false, false,
            mbHelp | mbLinks, 2, 0},
        {TMainAction::GoToFacebook, "actGoToFacebook", "", kNoIcon, kNoGrid, &S::actGoToFacebook, nullptr, false, false,
            mbLinks, 2, 0},
        {TMainAction::GoToTwitter, "actGoToTwitter", "", kNoIcon, kNoGrid, &S::actGoToTwitter, nullptr, false, false,
            mbLinks, 2, 0},
        {TMainAction::CheckUpdate, "actCheckUpdate", "Shift+Ctrl+U", kNoIcon, kNoGrid, &S::actCheckUpdate, nullptr,
            false, false, mbHelp, 3, 0},
        {TMainAction::About, "actAbout", "Shift+Ctrl+F1", kNoIcon, kNoGrid, &S::actAbout, nullptr, false, false, mbHelp,
            3, 0},
        {TMainAction::ShowHideSettingsPanel, "actShowHideSettingsPanel", "Shift+Ctrl+P", kNoIcon, kNoGrid, nullptr,
            nullptr, false, false, mbNone, 0, 0},
        {TMainAction::Panels_ShowOutput, "actPanels_ShowOutput", "Shift+Ctrl+1", kNoIcon, kNoGrid, &S::cpOutput,
            nullptr, false, false, mbNone, 0, 0},
        {TMainAction::Panels_ShowProfile, "actPanels_ShowProfile", "Shift+Ctrl+2", kNoIcon, kNoGrid, &S::cpProfile,
            nullptr, false, false, mbNone, 0, 0},
        {TMainAction::Panels_ShowVideo, "actPanels_ShowVideo", "Shift+Ctrl+3", kNoIcon, kNoGrid, &S::cpVideo, nullptr,
            false, false, mbNone, 0, 0},
        {TMainAction::Panels_ShowAudio, "actPanels_ShowAudio", "Shift+Ctrl+4", kNoIcon, kNoGrid, &S::cpAudio, nullptr,
            false, false, mbNone, 0, 0},
        {TMainAction::Panels_ShowAdditional, "actPanels_ShowAdditional", "Shift+Ctrl+5", kNoIcon, kNoGrid,
            &S::cpAdditional, nullptr, false, false, mbNone, 0, 0},
        {TMainAction::PanelsExpand, "actPanelsExpand", "", kNoIcon, kNoGrid, &S::actPanelsExpand, nullptr, false, false,
            mbNone, 0, 0},
        {TMainAction::PanelsCollapse, "actPanelsCollapse", "", kNoIcon, kNoGrid, &S::actPanelsCollapse, nullptr, false,
            false, mbNone, 0, 0},
        {TMainAction::Esc, "actEsc", "Esc", kNoIcon, kNoGrid, &S::actExit, nullptr, false, false, mbNone, 0, 0},
        {TMainAction::ShowHideMainWindow, "actShowHideMainWindow", "", kNoIcon, kNoGrid, nullptr, nullptr, false, true,
            mbNone, 0, 0},
        {TMainAction::BrowseOutDir, "actBrowseOutDir", "", kNoIcon, kNoGrid, &S::actBrowseOutDir, nullptr, false, false,
            mbNone, 0, 0},
        {TMainAction::ExploreOutDir, "actExploreOutDir", "", kNoIcon, kNoGrid, &S::actExploreOutDir, nullptr, false,
            false, mbNone, 0, 0},
        {TMainAction::EditOutputDirList, "actEditOutputDirList", "", kNoIcon, kNoGrid, &S::EditOutputDirList, nullptr,
            false, false, mbNone, 0, 0},
    }};
    return table;
}

}  // namespace

const TMainActionInfo& MainActionInfo(TMainAction Action)
{
    // at() throws std::out_of_range for TMainAction::Count or any value past the table. The assert
    // then catches a table row that sits at the wrong index.
    const TMainActionInfo& info = Table().at(size_t(Action));
    Q_ASSERT(info.Action == Action);
    return info;
}

TMainAction MainActionByName(const QString& Name)
{
    // A linear scan over about fifty rows. The object names in the table are distinct, so the
    // first match is the only one. An unknown or empty name falls through to Count, which callers
    // must check before passing it to MainActionInfo.
    for (const TMainActionInfo& info : Table())
        if (Name == QLatin1String(info.Name))
            return info.Action;
    return TMainAction::Count;
}

const QList<TMainMenuInfo>& MainMenus()
{
    // The order of these entries is the left-to-right order on the menu bar.
    static const QList<TMainMenuInfo> menus {
        {TMainMenu::File, "mnuFile", &S::mnuFile},
        {TMainMenu::FileList, "mnuFileList", &S::mnuFileList},
        {TMainMenu::Encoder, "mnuEncoder", &S::mnuEncoder},
        {TMainMenu::Help, "mnuHelp", &S::mnuHelp},
        {TMainMenu::Links, "mnuLinks", &S::mnuLinks},
    };
    return menus;
}

void AddMenuCommands(QMenu* menu, TMainMenu Menu, const TActionLookup& Action)
{
    // last is the previous row added to this menu, not the previous table row. Groups are
    // therefore compared only among the menu's own commands, and no separator comes before the
    // first entry. For example, in the File menu Convert (group 2) follows AddFolder (group 1) and
    // gets a separator above it. In the Links menu every row is group 2, so no separators appear.
    const TMainActionInfo* last = nullptr;
    for (const TMainActionInfo& info : Table()) {
        // A row is listed when any of its menu bits matches this menu's bit. Rows with Menus set
        // to 0 are never listed.
        if (!(info.Menus & unsigned(Menu)))
            continue;
        if (last && last->MenuGroup != info.MenuGroup)
            menu->addSeparator();
        menu->addAction(Action(info.Action));
        last = &info;
    }
}

void AddToolBarCommands(QToolBar* bar, const TActionLookup& Action)
{
    // Slots of 90 and up are pushed to the right end of the bar. StayOnTop's slot 91 is the only
    // such slot in the table.
    constexpr int kRightEnd = 90;
    QList<const TMainActionInfo*> placed;
    for (const TMainActionInfo& info : Table())
        if (info.ToolBarSlot > 0)
            placed.append(&info);
    // Every slot in the table is distinct (11, 12, 13, 21, 31, 32, 41, 42, 51, 52, 91). The
    // unstable std::sort therefore still gives a fixed order, and rows sharing a slot would come
    // out in no set order.
    std::sort(placed.begin(), placed.end(),
        [](const TMainActionInfo* a, const TMainActionInfo* b) { return a->ToolBarSlot < b->ToolBarSlot; });
    // -1 means nothing is placed yet, so the first button gets no leading separator.
    int group = -1;
    for (const TMainActionInfo* info : placed) {
        // The spacer goes in only before the first slot of 90 or more. After that, group becomes 9
        // and the test fails for any later 9x slot, and those later slots share its group, so no
        // separator is added either. Traced: Help at 52 leaves group 5, then StayOnTop at 91 gets
        // a spacer instead of a separator.
        if (info->ToolBarSlot >= kRightEnd && group < kRightEnd / 10) {
            auto* spacer = new QWidget(bar);
            // An Expanding horizontal policy makes the spacer take up the bar's spare width, which
            // pushes the actions after it to the right edge.
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            bar->addWidget(spacer);
        } else if (group >= 0 && info->ToolBarSlot / 10 != group) {
            // The tens digit is the group, so the sorted slots 13 then 21 get a separator between
            // them, while 11, 12 and 13 stay together.
            bar->addSeparator();
        }
        // group is updated only after the separator decision, so the decision always compares
        // against the button placed just before.
        group = info->ToolBarSlot / 10;
        bar->addAction(Action(info->Action));
    }
}

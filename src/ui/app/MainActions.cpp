#include "ui/app/MainActions.h"

#include "lang/AppStrings.h"
#include "ui/filelist/FileGrid.h"

#include <array>

namespace {

using S = TMainModuleStrings;
constexpr int kNoIcon = -1;
constexpr int kNoGrid = -1;

// In the order of TMainAction.
const std::array<TMainActionInfo, kMainActionCount>& Table()
{
    static const std::array<TMainActionInfo, kMainActionCount> table {{
        {TMainAction::Convert, "actConvert", "Ctrl+E", QStyle::SP_MediaPlay, kNoGrid, &S::actConvert, &S::btnConvert,
            false, false},
        {TMainAction::AddFiles, "actAddFiles", "Ctrl+O", QStyle::SP_FileIcon, kNoGrid, &S::actAddFiles, &S::btnAdd,
            false, false},
        {TMainAction::AddFolder, "actAddFolder", "Ctrl+F", QStyle::SP_DirOpenIcon, kNoGrid, &S::actAddFolder,
            &S::btnAddFolder, false, false},
        {TMainAction::SaveBAT, "actSaveBAT", "", kNoIcon, kNoGrid, &S::actSaveBAT, nullptr, false, false},
        {TMainAction::ShowOptions, "actShowOptions", "F12", QStyle::SP_FileDialogDetailedView, kNoGrid,
            &S::actShowOptions, &S::btnOptions, false, false},
        {TMainAction::StayOnTop, "actStayOnTop", "", QStyle::SP_TitleBarShadeButton, kNoGrid, &S::actStayOnTop, nullptr,
            true, false},
        {TMainAction::MinimizeToTray, "actMinimizeToTray", "Shift+Ctrl+M", kNoIcon, kNoGrid, &S::actMinimizeToTray,
            nullptr, false, false},
        {TMainAction::Exit, "actExit", "", kNoIcon, kNoGrid, &S::actExit, nullptr, false, false},
        {TMainAction::RemoveChecked, "actRemoveChecked", "", QStyle::SP_TrashIcon, TFileGrid::lcRemoveChecked,
            &S::actRemoveChecked, &S::btnRemove, false, false},
        {TMainAction::ClearFileList, "actClearFileList", "", kNoIcon, TFileGrid::lcClearFileList, &S::actClearFileList,
            nullptr, false, false},
        {TMainAction::CheckAll, "actCheckAll", "", kNoIcon, TFileGrid::lcCheckAll, &S::actCheckAll, nullptr, false,
            false},
        {TMainAction::UncheckAll, "actUncheckAll", "", kNoIcon, TFileGrid::lcUncheckAll, &S::actUncheckAll, nullptr,
            false, false},
        {TMainAction::InvertSelection, "actInvertSelection", "", kNoIcon, TFileGrid::lcInvertSelection,
            &S::actInvertSelection, nullptr, false, false},
        {TMainAction::CheckSelected, "actCheckSelected", "", kNoIcon, TFileGrid::lcCheckSelected, &S::actCheckSelected,
            nullptr, false, false},
        {TMainAction::UncheckSelected, "actUncheckSelected", "", kNoIcon, TFileGrid::lcUncheckSelected,
            &S::actUncheckSelected, nullptr, false, false},
        {TMainAction::LoadFileList, "actLoadFileList", "Shift+Ctrl+O", kNoIcon, kNoGrid, &S::actLoadFileList, nullptr,
            false, false},
        {TMainAction::SaveFileList, "actSaveFileList", "Shift+Ctrl+S", kNoIcon, kNoGrid, &S::actSaveFileList, nullptr,
            false, false},
        {TMainAction::ShowHideFileInfo, "actShowHideFileInfo", "F10", QStyle::SP_MessageBoxInformation, kNoGrid,
            &S::actShowHideFileInfo, &S::btnFileInfo, false, false},
        {TMainAction::ExploreDirectory, "actExploreDirectory", "", kNoIcon, kNoGrid, nullptr, nullptr, false, false},
        {TMainAction::ShowProgressWindow, "actShowProgressWindow", "F8", kNoIcon, kNoGrid, &S::actShowProgressWindow,
            nullptr, false, true},
        {TMainAction::LoadProfile, "actLoadProfile", "Ctrl+P", kNoIcon, kNoGrid, &S::actLoadProfile, nullptr, false,
            false},
        {TMainAction::SaveProfile, "actSaveProfile", "Ctrl+S", kNoIcon, kNoGrid, &S::actSaveProfile, nullptr, false,
            false},
        {TMainAction::SetDefaultEncoderSettings, "actSetDefaultEncoderSettings", "", kNoIcon, kNoGrid,
            &S::actSetDefaultEncoderSettings, nullptr, false, false},
        {TMainAction::LoadSelectedProfile, "actLoadSelectedProfile", "", kNoIcon, kNoGrid, &S::actLoadSelectedProfile,
            nullptr, false, false},
        {TMainAction::Preview_Filters, "actPreview_Filters", "F5", QStyle::SP_FileDialogContentsView, kNoGrid,
            &S::Preview_Filters, nullptr, false, false},
        {TMainAction::Preview_Encoding, "actPreview_Encoding", "F6", QStyle::SP_FileDialogInfoView, kNoGrid,
            &S::Preview_Encoding, nullptr, false, false},
        {TMainAction::ShowCmdLine, "actShowCmdLine", "F2", kNoIcon, kNoGrid, &S::actShowCmdLine, nullptr, false, false},
        {TMainAction::ShowHideFormErrors, "actShowHideFormErrors", "F11", kNoIcon, kNoGrid, &S::actShowHideFormErrors,
            nullptr, false, false},
        {TMainAction::ToolsInfo, "actToolsInfo", "Shift+Ctrl+I", kNoIcon, kNoGrid, &S::actToolsInfo, nullptr, false,
            false},
        {TMainAction::Help, "actHelp", "F1", kNoIcon, kNoGrid, &S::mnuHelp, nullptr, false, false},
        {TMainAction::GoToHomePage, "actGoToHomePage", "", QStyle::SP_DirHomeIcon, kNoGrid, &S::actGoToHomePage,
            &S::btnHomePage, false, false},
        {TMainAction::GoToDonation, "actGoToDonation", "", kNoIcon, kNoGrid, nullptr, nullptr, false, false},
        {TMainAction::GoToFacebook, "actGoToFacebook", "", QStyle::SP_DialogHelpButton, kNoGrid, nullptr, nullptr,
            false, false},
        {TMainAction::GoToTwitter, "actGoToTwitter", "", kNoIcon, kNoGrid, nullptr, nullptr, false, false},
        {TMainAction::CheckUpdate, "actCheckUpdate", "Shift+Ctrl+U", kNoIcon, kNoGrid, &S::actCheckUpdate, nullptr,
            false, false},
        {TMainAction::About, "actAbout", "Shift+Ctrl+F1", kNoIcon, kNoGrid, &S::actAbout, nullptr, false, false},
        {TMainAction::ShowHideSettingsPanel, "actShowHideSettingsPanel", "Shift+Ctrl+P", kNoIcon, kNoGrid, nullptr,
            nullptr, false, false},
        {TMainAction::Panels_ShowOutput, "actPanels_ShowOutput", "Shift+Ctrl+1", kNoIcon, kNoGrid, &S::cpOutput,
            nullptr, false, false},
        {TMainAction::Panels_ShowProfile, "actPanels_ShowProfile", "Shift+Ctrl+2", kNoIcon, kNoGrid, &S::cpProfile,
            nullptr, false, false},
        {TMainAction::Panels_ShowVideo, "actPanels_ShowVideo", "Shift+Ctrl+3", kNoIcon, kNoGrid, &S::cpVideo, nullptr,
            false, false},
        {TMainAction::Panels_ShowAudio, "actPanels_ShowAudio", "Shift+Ctrl+4", kNoIcon, kNoGrid, &S::cpAudio, nullptr,
            false, false},
        {TMainAction::Panels_ShowAdditional, "actPanels_ShowAdditional", "Shift+Ctrl+5", kNoIcon, kNoGrid,
            &S::cpAdditional, nullptr, false, false},
        {TMainAction::PanelsExpand, "actPanelsExpand", "", kNoIcon, kNoGrid, &S::actPanelsExpand, nullptr, false,
            false},
        {TMainAction::PanelsCollapse, "actPanelsCollapse", "", kNoIcon, kNoGrid, &S::actPanelsCollapse, nullptr, false,
            false},
        {TMainAction::Esc, "actEsc", "Esc", kNoIcon, kNoGrid, &S::actExit, nullptr, false, false},
        {TMainAction::ShowHideMainWindow, "actShowHideMainWindow", "", kNoIcon, kNoGrid, nullptr, nullptr, false, true},
        {TMainAction::BrowseOutDir, "actBrowseOutDir", "", kNoIcon, kNoGrid, &S::actBrowseOutDir, nullptr, false,
            false},
        {TMainAction::ExploreOutDir, "actExploreOutDir", "", kNoIcon, kNoGrid, &S::actExploreOutDir, nullptr, false,
            false},
        {TMainAction::EditOutputDirList, "actEditOutputDirList", "", kNoIcon, kNoGrid, &S::EditOutputDirList, nullptr,
            false, false},
    }};
    return table;
}

}  // namespace

const TMainActionInfo& MainActionInfo(TMainAction Action)
{
    const TMainActionInfo& info = Table().at(size_t(Action));
    Q_ASSERT(info.Action == Action);
    return info;
}

TMainAction MainActionByName(const QString& Name)
{
    for (const TMainActionInfo& info : Table())
        if (Name == QLatin1String(info.Name))
            return info.Action;
    return TMainAction::Count;
}

const QList<TMainAction>& DisabledCommands()
{
    static const QList<TMainAction> commands {
    };
    return commands;
}

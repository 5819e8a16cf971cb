/*
 * Builds every secondary window once, parented to the main window, and keeps them in two lists:
 * entries that pair each window with its command, and plain widgets for lookups and for hiding or
 * raising them all. The constructor runs Create, then Wire for each entry, then
 * ConnectRunReporters, which needs the progress and error windows to exist already. FollowList is
 * called later, once the grid and the settings pane exist, and feeds the file information and
 * command-line windows from the grid's current row.
 */
#include "ui/app/SecondaryWindows.h"

#include "app/AppCore.h"
#include "filelist/FileListModel.h"
#include "run/CommandLineText.h"
#include "ui/dialogs/FormAbout.h"
#include "ui/dialogs/FormCheckUpdate.h"
#include "ui/dialogs/FormDirectoryList.h"
#include "ui/dialogs/FormOptions.h"
#include "ui/dialogs/FormToolsInfo.h"
#include "ui/encoding/SettingsPane.h"
#include "ui/filelist/FileGrid.h"
#include "ui/media/FormFileInfo.h"
#include "ui/run/FormCmdLine.h"
#include "ui/run/FormErrors.h"
#include "ui/run/FormProgress.h"

#include <QAction>
#include <QWidget>

TSecondaryWindows::TSecondaryWindows(TAppCore& Core, QWidget* Owner, TActionLookup Action)
    : QObject(Owner)
    , m_Core(Core)
    , m_Owner(Owner)
    , m_Action(std::move(Action))
{
    Create();
    for (const TEntry& e : std::as_const(m_Entries))
        Wire(e);
    ConnectRunReporters();
}

TSecondaryWindows::~TSecondaryWindows() = default;

void TSecondaryWindows::Create()
{
    // In the order of the start sequence.
    TAppParams& params = m_Core.Params();
    const TWebAddresses& web = m_Core.Settings().Main.Web;
    Add(new TFormOptions(m_Core, m_Owner), TMainAction::ShowOptions);
    Add(new TFormProgress(&params, m_Owner), TMainAction::ShowProgressWindow);
    Add(new TFormFileInfo(params, m_Owner), TMainAction::ShowHideFileInfo);
    Add(new TFormErrors(m_Core.ErrorLog(), &params, m_Owner), TMainAction::ShowHideFormErrors);
    Add(new TFormCmdLine(&params, m_Owner), TMainAction::ShowCmdLine);
    Add(new TFormAbout(web, &params, m_Owner), TMainAction::About);
    Add(new TFormToolsInfo(&params, m_Owner), TMainAction::ToolsInfo);
    // Count marks a window without a command of its own; Wire then connects it only to the
    // language and style signals.
    Add(new TFormDirectoryList(m_Owner), TMainAction::Count);  // run by the output folder commands
    Add(new TFormCheckUpdate(web, &params, m_Owner), TMainAction::CheckUpdate);
}

// Both lists grow together, so m_All keeps the same creation order as m_Entries.
void TSecondaryWindows::Add(TAuxDialog* Window, TMainAction Command)
{
    m_Entries.append({Window, Command});
    m_All.append(Window);
}

void TSecondaryWindows::Wire(const TEntry& Entry)
{
    TAuxDialog* w = Entry.Window;
    connect(&m_Core, &TAppCore::LanguageChanged, w, &TAuxDialog::SetLang);
    connect(&m_Core, &TAppCore::StyleChanged, w, &TAuxDialog::SetStyleColors);
    if (Entry.Command == TMainAction::Count)
        return;
    QAction* command = m_Action(Entry.Command);
    // The command shows the window through the virtual Summon. TakeCommand lets the window adapt
    // to the command; by default the window takes the command's shortcut as a second close key.
    connect(command, &QAction::triggered, w, &TAuxDialog::Summon);
    w->TakeCommand(command);
}

void TSecondaryWindows::ConnectRunReporters()
{
    // The progress window is the run's reporter; it passes every report on
    // to the error log window. Its settings come from the core, which saves
    // them again at the close.
    auto* progress = Window<TFormProgress>();
    // Window<T>() returns null for a type that is not present; these calls rely on Create having
    // added both windows.
    progress->SetJob(&m_Core.Job());
    progress->ApplySettings(m_Core.Settings().Progress);
    progress->SetNextReporter(Window<TFormErrors>());
}

void TSecondaryWindows::FollowList(TFileGrid& Grid, TSettingsPane& Pane)
{
    // An invalid current row is reported as -1 (for example, an empty grid), so the sources below
    // test a single value.
    auto currentRow = [this, &Grid]() {
        const int row = Grid.CurrentRow();
        return m_Core.Model().IsValidRowIndex(row) ? row : -1;
    };
    auto* info = Window<TFormFileInfo>();
    // The file information window pulls the path on demand and gets an empty string for row -1.
    info->SetFileSource([this, currentRow]() {
        const int row = currentRow();
        return row >= 0 ? m_Core.Model().RowFilePath(row) : QString();
    });
    auto* cmd = Window<TFormCmdLine>();
    // Before the text is built, the pane's current values are copied into the core's controls, so
    // the command line reflects edits made in the pane. Grid and Pane are captured by reference
    // and must outlive these windows.
    cmd->SetTextSource([this, &Pane, currentRow]() {
        Pane.CollectControls(m_Core.Controls());
        return CommandLineText(m_Core.Controls(), m_Core.Model(), currentRow(), m_Core.Params());
    });
    connect(&Grid, &TFileGrid::CurrentRowChanged, this, [info, cmd]() {
        cmd->Refresh();
        info->FollowSelection();
    });
    connect(&Pane, &TSettingsPane::ValuesChanged, cmd, &TFormCmdLine::Refresh);
}

void TSecondaryWindows::HideAll()
{
    for (QWidget* w : std::as_const(m_All))
        if (w->isVisible())
            w->hide();
}

void TSecondaryWindows::RaiseAboveOwner()
{
    for (QWidget* w : std::as_const(m_All)) {
        const bool visible = w->isVisible();
        // Clearing and then setting the flag makes Qt apply it again. Changing window flags hides
        // a widget, so windows that were visible are shown again.
        w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visible)
            w->show();
    }
}

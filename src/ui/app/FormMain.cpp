/*
 * Builds and runs the main window: the constructor creates the grid, actions, menus, tool bar,
 * secondary windows, settings pane, file commands and tray in an order each step relies on,
 * connects them to the core, and then applies the saved window settings and the language. Control
 * states come from InitControls, which collects the pane's values with the list's counts and hands
 * the result to ApplyControlStates, where each entry is matched by name to an action or a widget.
 * m_bUpdatingControls stops signals raised during that work from starting it again, and
 * m_bConverting keeps actions as DisableAll left them while a run goes on. closeEvent either asks
 * whether to abort a running conversion or gathers every setting before closing the core.
 */
#include "ui/app/FormMain.h"

#include "app/AppCore.h"
#include "encoding/ControlStates.h"
#include "encoding/EncoderControls.h"
#include "filelist/FileListModel.h"
#include "filelist/RowTranslation.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "run/PreviewRunner.h"
#include "style/StyleLook.h"
#include "style/StyleName.h"
#include "support/Desktop.h"
#include "ui/app/FileCommands.h"
#include "ui/app/MainTray.h"
#include "ui/app/MessageBoxPresenter.h"
#include "ui/app/PreviewMenus.h"
#include "ui/app/RunNotifier.h"
#include "ui/app/SecondaryWindows.h"
#include "ui/app/ToolBarIcons.h"
#include "ui/app/WindowGeometry.h"
#include "ui/controls/MnemonicText.h"
#include "ui/controls/ThrottledCall.h"
#include "ui/controls/WheelGuard.h"
#include "ui/dialogs/FormDirectoryList.h"
#include "ui/encoding/SettingsPane.h"
#include "ui/filelist/FileGrid.h"
#include "ui/run/FormErrors.h"
#include "ui/run/FormProgress.h"
#include "ui/style/StyleApplier.h"
#include "ui/style/StyleColors.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

bool IsOffscreen()
{
    // True under Qt's offscreen platform, where no window reaches a screen.
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// The tool bar button of action, nullptr when it has none.
QToolButton* ToolButton(QToolBar* bar, QAction* action)
{
    // widgetForAction gives null for an action that is not on the bar, and the cast keeps it null.
    return qobject_cast<QToolButton*>(bar->widgetForAction(action));
}

}  // namespace

TFormMain::TFormMain(TAppCore& core, QWidget* parent)
    : QMainWindow(parent)
    , m_Core(core)
{
    setObjectName(QStringLiteral("FormMain"));
    TMessageBoxPresenter::InstallIfInteractive();
    // The visual style first, so that every window starts in it; a style
    // change puts the new one on the screen before the windows re-colour.
    m_StyleApplier = std::make_unique<TStyleApplier>();
    // Applied before any window is built, so each one starts in the current style.
    m_StyleApplier->Apply(m_Core.Styles());
    connect(&m_Core, &TAppCore::StyleChanged, this, [this] { m_StyleApplier->Apply(m_Core.Styles()); });
    // Boxes take the wheel only with the focus: the settings panel scrolls
    // under it instead (in every window of the program).
    QCoreApplication::instance()->installEventFilter(new TWheelGuard(this));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vexlor.png")));
    setMinimumSize(600, 400);
    // The built-in size; ApplyWindowSettings replaces it with the saved geometry or a fitted size.
    resize(1045, 676);
    // Drops are accepted here; dragEnterEvent decides case by case.
    setAcceptDrops(true);
    m_Caption = AppTitleText();
    setWindowTitle(m_Caption);

    // The order matters: actions reuse the grid's commands, menus take the grid's column menu, and
    // ConnectCommands adds preview menus to the tool bar.
    CreateListArea();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    // Built before the pane, which needs the directory list window, and before the tray, which
    // needs the progress window's pause action.
    m_Windows = new TSecondaryWindows(m_Core, this, [this](TMainAction a) { return Action(a); });
    CreatePane();
    // Created after the actions it connects and before ApplyWindowSettings, which sets its last
    // folder.
    m_Files = new TFileCommands(*this);
    CreateTray();
    statusBar()->setObjectName(QStringLiteral("sbMain"));
    statusBar()->setSizeGripEnabled(false);
    ConnectCommands();
    ConnectWindowSources();
    ConnectCore();

    // The window part of the start sequence: the core has read the
    // previous-run profile and the settings file already.
    ApplyWindowSettings();
    // The pane shows the controls the core read from the previous run's profile.
    m_Pane->ApplyControls(m_Core.Controls());
    SetLang();
    m_Pane->RefreshProfileBox(0);
    // The first state pass, once the language texts are in place.
    InitControls();
    SetStyleColors(m_Core.Params().StyleName);
    // Called last, when the list and every control are ready.
    m_Files->OfferLastList();
}

TFormMain::~TFormMain()
{
    // The message presenter is cleared only when one is set and the platform is not offscreen.
    if (CurrentMessagePresenter() && !IsOffscreen())
        SetMessagePresenter(nullptr);
}

// ---------------------------------------------------------------------------
// Building

void TFormMain::CreateActions()
{
    // One QAction per command, built from the command table; the grid's list
    // commands are the grid's own actions.
    for (int i = 0; i < kMainActionCount; ++i) {
        const TMainActionInfo& info = MainActionInfo(TMainAction(i));
        QAction* a = nullptr;
        // Grid commands reuse the grid's own action, so menu, tool bar and grid share one enabled
        // and checked state.
        if (info.GridCommand >= 0) {
            a = m_Grid->Action(TFileGrid::TListCommand(info.GridCommand));
        } else {
            a = new QAction(this);
            a->setObjectName(QLatin1String(info.Name));
            // A table entry with no shortcut text parses to an empty sequence and gets no
            // shortcut.
            const QKeySequence keys(QLatin1String(info.Shortcut), QKeySequence::PortableText);
            if (!keys.isEmpty()) {
                a->setShortcut(keys);
                // Shortcuts act only while this window is active, not from the secondary windows.
                a->setShortcutContext(Qt::WindowShortcut);
            }
            a->setCheckable(info.bCheckable);
            addAction(a);  // shortcuts work while the menus are closed
        }
        if (info.Icon >= 0)
            a->setIcon(style()->standardIcon(QStyle::StandardPixmap(info.Icon)));
        // m_Actions is indexed by the enum's value; Action() relies on that.
        m_Actions[size_t(i)] = a;
    }
    // Disabled until ApplyControlStates enables it from the EscExit setting.
    Action(TMainAction::Esc)->setEnabled(false);
}

void TFormMain::CreateMenus()
{
    // "Links" sits on the right of the menu bar; the file list menu ends
    // with the grid's columns, whose context menu offers two more commands.
    m_LinksBar = new QMenuBar(menuBar());
    m_LinksBar->setObjectName(QStringLiteral("mbLinks"));
    menuBar()->setCornerWidget(m_LinksBar, Qt::TopRightCorner);
    const TActionLookup action = [this](TMainAction a) { return Action(a); };
    for (const TMainMenuInfo& m : MainMenus()) {
        // Titles start empty; SetLang sets them by position, so m_Menus must keep the order of
        // MainMenus().
        QMenu* menu = (m.Menu == TMainMenu::Links ? m_LinksBar : menuBar())->addMenu(QString());
        menu->setObjectName(QLatin1String(m.Name));
        AddMenuCommands(menu, m.Menu, action);
        m_Menus.append(menu);
        if (m.Menu != TMainMenu::FileList)
            continue;
        menu->addSeparator();
        // Kept so SetLang can retitle the columns menu.
        mnuColumns = m_Grid->ColumnsMenu();
        menu->addMenu(mnuColumns);
    }
    m_Grid->ContextMenu()->addSeparator();
    m_Grid->ContextMenu()->addAction(Action(TMainAction::ExploreDirectory));
    m_Grid->ContextMenu()->addAction(Action(TMainAction::ShowHideFileInfo));
}

void TFormMain::CreateToolBar()
{
    tbMain = addToolBar(QString());
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbMain->setIconSize(QSize(20, 20));
    AddToolBarCommands(tbMain, [this](TMainAction a) { return Action(a); });
    // The home page and help buttons show icons only.
    for (TMainAction a : {TMainAction::GoToHomePage, TMainAction::Help})
        if (QToolButton* b = ToolButton(tbMain, Action(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TFormMain::CreatePane()
{
    TSettingsPaneActions actions;
    actions.ShowHide = Action(TMainAction::ShowHideSettingsPanel);
    for (int i = 0; i < TSettingsPane::PanelCount; ++i)
        actions.ShowPanel[size_t(i)] = Action(TMainAction(int(TMainAction::Panels_ShowOutput) + i));
    actions.Expand = Action(TMainAction::PanelsExpand);
    actions.Collapse = Action(TMainAction::PanelsCollapse);
    actions.EditOutputDirList = Action(TMainAction::EditOutputDirList);
    actions.BrowseOutDir = Action(TMainAction::BrowseOutDir);
    actions.ExploreOutDir = Action(TMainAction::ExploreOutDir);
    actions.LoadSelectedProfile = Action(TMainAction::LoadSelectedProfile);
    actions.LoadProfile = Action(TMainAction::LoadProfile);
    actions.SaveProfile = Action(TMainAction::SaveProfile);
    actions.SetDefaultEncoderSettings = Action(TMainAction::SetDefaultEncoderSettings);
    m_Pane = new TSettingsPane(m_Core, actions, *m_Windows->Window<TFormDirectoryList>(), this);
    // The pane asks for the current row when it needs it rather than holding a copy.
    m_Pane->SetRowSource([this] { return CurrentRow(); });
    connect(m_Pane, &TSettingsPane::ValuesChanged, this, &TFormMain::OnControlsChanged);
    // The pane can ask for a fresh state pass itself.
    connect(m_Pane, &TSettingsPane::StatesOutdated, this, &TFormMain::InitControls);

    spMain = new QSplitter(Qt::Horizontal, this);
    spMain->setObjectName(QStringLiteral("spMain"));
    // Neither the grid nor the pane can be dragged to zero width.
    spMain->setChildrenCollapsible(false);
    spMain->addWidget(m_Grid);
    spMain->addWidget(m_Pane);
    // On a resize the grid takes the change and the pane keeps its width.
    spMain->setStretchFactor(0, 1);
    spMain->setStretchFactor(1, 0);
    setCentralWidget(spMain);
    // At the built width of 1045 px the grid gets 1045 minus the pane's built width.
    spMain->setSizes({width() - TSettingsPane::BuiltWidth, TSettingsPane::BuiltWidth});
}

void TFormMain::CreateListArea()
{
    m_Grid = new TFileGrid(m_Core.Model(), this);
    m_Grid->setObjectName(QStringLiteral("ng"));
    connect(m_Grid, &TFileGrid::ListChanged, this, &TFormMain::AfterListChange);
    connect(m_Grid, &TFileGrid::SelectionChanged, this, [this]() {
        // Selection changes caused by applying states are ignored, which prevents a recursive
        // pass.
        if (!m_bUpdatingControls)
            InitControls();
    });
    connect(m_Grid, &TFileGrid::CurrentRowChanged, this, [this]() {
        if (!m_bUpdatingControls)
            m_Pane->UpdateAudioTracks();
    });
    connect(
        m_Grid, &TFileGrid::FilesDropped, this, [this](const QStringList& paths) { m_Files->AddDroppedPaths(paths); });
    // Adding or analysing thousands of files must not redo the control
    // states once per row: at once while rows come rarely, a few times a
    // second in a burst.
    m_ListRefresh = new TThrottledCall(
        [this]() {
            // The flags are checked again because they can change between the request and the
            // delayed call.
            if (!m_bUpdatingControls && !m_bConverting)
                InitControls();
        },
        kListRefreshIntervalMs, kListRefreshBurst, this);
    auto refresh = [this]() {
        if (!m_bUpdatingControls && !m_bConverting)
            m_ListRefresh->Request();
    };
    // Inserts, removals and resets all ask for the same throttled refresh.
    connect(&m_Core.Model(), &QAbstractItemModel::rowsInserted, this, refresh);
    connect(&m_Core.Model(), &QAbstractItemModel::rowsRemoved, this, refresh);
    connect(&m_Core.Model(), &QAbstractItemModel::modelReset, this, refresh);
}

void TFormMain::CreateTray()
{
    m_Notifier = new TRunNotifier(this);
    // The tray menu offers show/hide, the progress window's pause and exit.
    m_Tray = new TMainTray(this, {Action(TMainAction::ShowHideMainWindow), ProgressWindow()->PauseAction(),
                                  Action(TMainAction::Exit)});
    connect(m_Tray, &TMainTray::ShowRequested, this, &TFormMain::actShowHideMainWindowExecute);
    // The tray shows the progress window's batch summary.
    connect(ProgressWindow(), &TFormProgress::BatchSummaryChanged, m_Tray, &TMainTray::SetSummary);
    m_Notifier->SetTrayIcon(m_Tray->Icon());
}

void TFormMain::ConnectCore()
{
    connect(&m_Core, &TAppCore::ConversionStarted, this, &TFormMain::OnConversionStarted);
    connect(&m_Core, &TAppCore::ConversionFinished, this, &TFormMain::OnConversionFinished);
    connect(&m_Core, &TAppCore::ErrorWindowRequested, this, &TFormMain::OnErrorWindowRequested);
    // The requested exit code is not used; the close goes through closeEvent.
    connect(&m_Core, &TAppCore::CloseRequested, this, [this](int) { close(); });
    connect(&m_Core, &TAppCore::LanguageChanged, this, &TFormMain::SetLang);
    // A settings, list or profile file that could not be written is said in a box.
    connect(&m_Core, &TAppCore::WriteFailed, this,
        [this](const QString& text) { ShowWarning(text, AppCaption(), m_bClosing ? nullptr : this); });
    connect(&m_Core, &TAppCore::StyleChanged, this, &TFormMain::SetStyleColors);
    connect(&m_Core, &TAppCore::OptionsChanged, this, &TFormMain::OnOptionsChanged);
    // A preview that fails says why.
    connect(&m_Core.Preview(), &TPreviewRunner::Finished, this, [this](bool bFailed, const QString& message) {
        // Failures are silent while the window is closing.
        if (bFailed && !m_bClosing)
            ShowWarning(message, AppCaption(), this);
    });
}

void TFormMain::ConnectCommands()
{
    auto on = [this](TMainAction action, void (TFormMain::*handler)()) {
        connect(Action(action), &QAction::triggered, this, handler);
    };
    on(TMainAction::Convert, &TFormMain::actConvertExecute);
    on(TMainAction::StayOnTop, &TFormMain::actStayOnTopExecute);
    on(TMainAction::MinimizeToTray, &TFormMain::actMinimizeToTrayExecute);
    // Exit closes the window, so it takes closeEvent's ask-and-save path.
    connect(Action(TMainAction::Exit), &QAction::triggered, this, &QWidget::close);
    on(TMainAction::ExploreDirectory, &TFormMain::actExploreDirectoryExecute);
    on(TMainAction::Help, &TFormMain::actHelpExecute);
    on(TMainAction::Esc, &TFormMain::actEscExecute);
    on(TMainAction::ShowHideMainWindow, &TFormMain::actShowHideMainWindowExecute);
    connect(Action(TMainAction::Preview_Filters), &QAction::triggered, this, [this]() { RunPreview(false, -1); });
    connect(Action(TMainAction::Preview_Encoding), &QAction::triggered, this, [this]() { RunPreview(true, -1); });
    // The preview buttons get start-point menus whose choice reaches RunPreview as a percentage.
    AddPreviewStartMenus(tbMain, Action(TMainAction::Preview_Filters), Action(TMainAction::Preview_Encoding), m_Core,
        [this](bool encoding, int percent) { RunPreview(encoding, percent); });
    // The web pages: addresses from the settings file (defaults: the home page).
    const auto openWeb = [this](TMainAction action, QString TWebAddresses::*field) {
        connect(Action(action), &QAction::triggered, this,
            [this, field]() { QDesktopServices::openUrl(QUrl(m_Core.Settings().Main.Web.*field)); });
    };
    openWeb(TMainAction::GoToHomePage, &TWebAddresses::HomePageUrl);
    openWeb(TMainAction::GoToDonation, &TWebAddresses::DonationUrl);
    openWeb(TMainAction::GoToFacebook, &TWebAddresses::FacebookUrl);
    openWeb(TMainAction::GoToTwitter, &TWebAddresses::TwitterUrl);
}

void TFormMain::ConnectWindowSources()
{
    connect(ProgressWindow(), &TFormProgress::AppTitleChanged, this,
        [this](const QString& title) { setWindowTitle(title.isEmpty() ? m_Caption : title); });
    m_Windows->FollowList(*m_Grid, *m_Pane);
    // File information (F10) shows the current row, the first when none is.
    connect(Action(TMainAction::ShowHideFileInfo), &QAction::triggered, this, [this]() {
        // Selects the first row only when no row is current and the list has rows.
        if (CurrentRow() < 0 && m_Core.Model().RowCount() > 0)
            m_Grid->SelectRows({0});
    });
}

void TFormMain::RunPreview(bool bEncoding, int Percent)
{
    // Outside a conversion, the first row is used when none is current.
    if (!m_Core.IsConverting() && m_Core.Model().RowCount() > 0 && CurrentRow() < 0)
        m_Grid->SelectRows({0});
    // The preview uses the values now in the pane.
    m_Pane->CollectControls(m_Core.Controls());
    QString error;
    const TPreviewKind kind = bEncoding ? TPreviewKind::Encoding : TPreviewKind::Filters;
    // A refusal with no error text is silent.
    if (!m_Core.StartPreview(CurrentRow(), kind, Percent, &error) && !error.isEmpty())
        ShowWarning(error, AppCaption(), this);
}

void TFormMain::ApplyWindowSettings()
{
    const TMainWindowSettings& m = m_Core.Settings().Main;
    // Saved geometry is used only when a settings file was read; otherwise the built size is
    // fitted to the screen.
    if (m_Core.SettingsLoaded()) {
        RestoreWindowGeometry(this, QRect(m.Left, m.Top, m.Width, m.Height), m.Maximized);
        // An empty saved folder keeps the constructor's default (video folder or home).
        if (!m.LastDir.isEmpty())
            m_Files->SetLastDir(m.LastDir);
    } else {
        FitWindowSize(this, QSize(1045, 676));
    }
    m_Pane->ApplySettings(m);
    m_Grid->ApplySettings(m);
    m_Grid->SetOpenFileAfterIconClick(m_Core.Params().OpenFileAfterIconClick);
}

void TFormMain::OnOptionsChanged()
{
    m_Grid->ApplyListOptions(m_Core.Settings().Main);
    m_Grid->SetOpenFileAfterIconClick(m_Core.Params().OpenFileAfterIconClick);
    InitControls();
}

void TFormMain::CollectWindowSettings()
{
    TMainWindowSettings& m = m_Core.Settings().Main;
    // An invalid normal geometry leaves the stored position and size as they were.
    if (const QRect r = NormalWindowGeometry(this); r.isValid()) {
        m.Left = r.left();
        m.Top = r.top();
        m.Width = r.width();
        m.Height = r.height();
    }
    m.Maximized = isMaximized();
    m_Pane->CollectSettings(m);
    m.LastDir = m_Files->LastDir();
    m_Grid->CollectSettings(m);
}

// ---------------------------------------------------------------------------
// States

int TFormMain::CurrentRow() const
{
    const int row = m_Grid->CurrentRow();
    // A grid row the model does not know gives -1.
    return m_Core.Model().IsValidRowIndex(row) ? row : -1;
}

TListState TFormMain::ListState() const
{
    const TGridInfo info = m_Core.Model().GridInfo(m_Grid->SelectedRows());
    TListState list;
    list.RowCount = info.RowCount;
    list.CheckedCount = info.CheckedCount;
    list.UncheckedCount = info.UncheckedCount;
    list.SelectedCount = info.SelectedCount;
    list.SelectedCheckedCount = info.SelectedCheckedCount;
    list.SelectedUncheckedCount = info.SelectedUncheckedCount;
    const int row = CurrentRow();
    // RowSelected and SelectedFolder describe the current row, not the whole selection.
    list.RowSelected = row >= 0;
    if (row >= 0)
        list.SelectedFolder = EscapedForMnemonic(QDir::toNativeSeparators(m_Core.Model().RowDirectory(row)));
    // The show/hide command's state depends on this.
    list.MainWindowVisible = isVisible();
    return list;
}

void TFormMain::InitControls()
{
    // Saving and restoring the flag lets nested calls leave it as they found it.
    const bool wasUpdating = m_bUpdatingControls;
    m_bUpdatingControls = true;
    TEncoderControls& c = m_Core.Controls();
    m_Pane->CollectControls(c);
    // The global ::InitControls computes the states from the controls and the list; this member
    // only applies them.
    ApplyControlStates(::InitControls(c, ListState()));
    m_bUpdatingControls = wasUpdating;
}

QWidget* TFormMain::ControlWidget(const QString& name) const
{
    // The settings panels first: the file information window (a child
    // window) has labels of the same names.
    if (QWidget* w = m_Pane->findChild<QWidget*>(name))
        return w;
    // Searches only widgets whose top-level window is this one, skipping child windows.
    for (QWidget* w : findChildren<QWidget*>(name))
        if (w->window() == this)
            return w;
    return nullptr;
}

void TFormMain::ApplyControlStates(const TControlStates& states)
{
    for (auto it = states.Items.cbegin(); it != states.Items.cend(); ++it) {
        const TControlState& s = it.value();
        // A name is tried as an action first, then as a widget.
        if (QAction* a = ActionByName(it.key())) {
            // During a run, action enabling stays as DisableAll set it; visibility and captions
            // are still applied.
            if (!m_bConverting)
                a->setEnabled(s.Enabled);
            a->setVisible(s.Visible);
            if (s.HasCaption)
                a->setText(s.Caption);
        } else if (QWidget* w = ControlWidget(it.key())) {
            w->setEnabled(s.Enabled);
            w->setVisible(s.Visible);
            // Captions are applied only to widgets that are labels.
            if (auto* label = qobject_cast<QLabel*>(w); label && s.HasCaption)
                label->setText(s.Caption);
        }
    }
    // Labels without a state of their own follow their control.
    auto follow = [this](const QString& label, const QString& control) {
        QWidget* l = ControlWidget(label);
        QWidget* c = ControlWidget(control);
        if (l && c)
            l->setEnabled(c->isEnabled());
    };
    follow(QStringLiteral("lblAudioVolumeCaption"), QStringLiteral("tbAudioVolume"));
    // Eight pairs, e.g. "lblTimeStartH" follows "udTimeStartH".
    for (const char* unit : {"H", "M", "S", "Ms"})
        for (const char* range : {"Start", "End"})
            follow(QStringLiteral("lblTime%1%2").arg(QLatin1String(range), QLatin1String(unit)),
                QStringLiteral("udTime%1%2").arg(QLatin1String(range), QLatin1String(unit)));
    // Esc follows the settings.
    if (!m_bConverting) {
        Action(TMainAction::Esc)->setEnabled(m_Core.Settings().Main.EscExit);
        Action(TMainAction::ShowProgressWindow)->setEnabled(true);
        Action(TMainAction::ShowHideFormErrors)->setEnabled(true);
        // The removals of the list follow the selection and the model's last removal.
        Action(TMainAction::RemoveSelected)->setEnabled(!m_Grid->SelectedRows().isEmpty());
        Action(TMainAction::UndoRemove)->setEnabled(m_Core.Model().CanUndoRemove());
    }
}

void TFormMain::OnControlsChanged()
{
    // Changes made while the pane applies values, or during a state pass, cause no extra pass.
    if (m_bUpdatingControls || m_Pane->IsApplying())
        return;
    InitControls();
}

// ---------------------------------------------------------------------------
// Texts and colours

void TFormMain::SetLang()
{
    const bool wasUpdating = m_bUpdatingControls;
    // Retitling raises signals; the guard holds them back until the single InitControls at the
    // end.
    m_bUpdatingControls = true;
    const TMainModuleStrings& s = Lang().Main;
    auto text = [this](TMainAction action, const QString& caption) {
        QAction* a = Action(action);
        a->setText(caption);
        a->setToolTip(WithoutMnemonic(caption));
    };
    for (int i = 0; i < m_Menus.size(); ++i)
        m_Menus.at(i)->setTitle(s.*(MainMenus().at(i).Caption));
    mnuColumns->setTitle(s.mnuColumns);
    // The corner's width follows its new title only when it is placed again.
    m_LinksBar->adjustSize();
    menuBar()->setCornerWidget(m_LinksBar, Qt::TopRightCorner);

    // Captions from the command table, then the toolbar's short captions.
    for (int i = 0; i < kMainActionCount; ++i) {
        const TMainActionInfo& info = MainActionInfo(TMainAction(i));
        // Table entries without a caption or a button caption are skipped.
        if (info.Caption)
            text(info.Action, s.*info.Caption);
        if (info.ButtonCaption)
            Action(info.Action)->setIconText(s.*info.ButtonCaption);
    }
    // Captions that depend on the state or have no text of their own.
    text(TMainAction::ExploreDirectory, ExpandLangText(s.actExploreDirectory, QString()));
    // The caption names what the command will do given the window's current visibility.
    text(TMainAction::ShowHideMainWindow, isVisible() ? s.actMinimizeToTray : s.actShowMainWindow);
    Action(TMainAction::StayOnTop)
        ->setIconText(WithoutMnemonic(s.btnStayOnTop.isEmpty() ? s.actStayOnTop : s.btnStayOnTop));
    if (QToolButton* b = ToolButton(tbMain, Action(TMainAction::StayOnTop)))
        b->setToolButtonStyle(s.btnStayOnTop.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);

    m_Pane->SetLang();
    m_Grid->SetLang();
    // The first time, the previous strings are a copy of the current ones.
    if (!m_RowStrings)
        m_RowStrings = std::make_unique<TAppStrings>(Lang());
    // Row texts are translated from the previous language before the copy is overwritten, so the
    // next change starts from this language.
    TranslateRowTexts(m_Core.Model(), *m_RowStrings, Lang());
    *m_RowStrings = Lang();
    m_Core.Model().SetStrings(&Lang());
    m_bUpdatingControls = wasUpdating;
    InitControls();
}

void TFormMain::SetStyleColors(const QString& styleName)
{
    // An empty style name counts as "Windows".
    m_StyleName = styleName.isEmpty() ? QStringLiteral("Windows") : styleName;
    m_Pane->SetStyleColors(m_StyleName);
    m_Grid->SetStyleColors(m_StyleName);
    // Platform-look styles take the palette's button text colour; the others take their menu text
    // colour.
    const QColor text = IsPlatformLookStyle(m_StyleName) ? palette().color(QPalette::ButtonText)
                                                         : ToQColor(GetStyleLook(m_StyleName).MenuText);
    ApplyToolBarGlyphIcons([this](TMainAction a) { return Action(a); }, *style(), text);
}

// ---------------------------------------------------------------------------
// Accessors

QAction* TFormMain::Action(TMainAction action) const
{
    return m_Actions.at(size_t(action));
}

QAction* TFormMain::ActionByName(const QString& name) const
{
    const TMainAction action = MainActionByName(name);
    // Count means no action has that name, and the result is null so widgets are tried next.
    return action == TMainAction::Count ? nullptr : Action(action);
}

QWidget* TFormMain::FileListWidget() const
{
    return m_Grid;
}

TFormProgress* TFormMain::ProgressWindow() const
{
    return m_Windows->Window<TFormProgress>();
}

TFormErrors* TFormMain::ErrorWindow() const
{
    return m_Windows->Window<TFormErrors>();
}

TRunReporter* TFormMain::RunReporter() const
{
    // The progress window reports runs.
    return ProgressWindow();
}

// ---------------------------------------------------------------------------
// Conversion runs

void TFormMain::DisableAll()
{
    tbMain->setEnabled(false);
    m_Grid->setEnabled(false);
    m_Pane->setEnabled(false);
    // Actions marked bRunTime keep their state so they can still be used during a run.
    for (int i = 0; i < kMainActionCount; ++i)
        if (!MainActionInfo(TMainAction(i)).bRunTime)
            m_Actions.at(size_t(i))->setEnabled(false);
    // The grid's move commands are not in the main table and are handled here.
    m_Grid->Action(TFileGrid::lcMoveUp)->setEnabled(false);
    m_Grid->Action(TFileGrid::lcMoveDown)->setEnabled(false);
}

void TFormMain::EnableAll()
{
    tbMain->setEnabled(true);
    m_Grid->setEnabled(true);
    m_Pane->setEnabled(true);
    // Everything is enabled first, then InitControls narrows it to the proper states.
    for (QAction* a : m_Actions)
        a->setEnabled(true);
    m_Grid->Action(TFileGrid::lcMoveUp)->setEnabled(true);
    m_Grid->Action(TFileGrid::lcMoveDown)->setEnabled(true);
    InitControls();
}

void TFormMain::OnConversionStarted()
{
    // Set before InitControls so that pass leaves action enabling alone; DisableAll then turns off
    // the rest.
    m_bConverting = true;
    InitControls();
    DisableAll();
}

void TFormMain::OnConversionFinished(const TRunSummary& summary)
{
    m_bConverting = false;
    // The flag is already clear, so EnableAll's InitControls applies states in full.
    EnableAll();
    if (m_bCloseAfterRun) {
        m_bCloseAfterRun = false;
        // Deferred to the event loop so the close runs after this handler, when the run is over.
        QTimer::singleShot(0, this, &QWidget::close);
    }
    // Told on the desktop when nobody watches the program (never offscreen).
    m_Notifier->Notify(RunEndNotice(summary, TRunNotifier::CurrentContext(m_Core.Params()), Lang().Progress));
}

void TFormMain::OnErrorWindowRequested(const QString& caption, bool bModal)
{
    ErrorWindow()->ShowLog(caption, bModal);
}

void TFormMain::actConvertExecute()
{
    if (m_Core.IsConverting())
        return;
    // Copies the pane's values into the core's controls before the run starts.
    InitControls();
    m_Core.StartConversion(RunReporter());
    // A run that ended before it began (no ffmpeg, invalid settings) has
    // already given the window back.
    if (!m_Core.IsConverting() && m_bConverting) {
        // The run set the flag in OnConversionStarted but the core is no longer converting, so the
        // window is given back here.
        m_bConverting = false;
        EnableAll();
    }
}

void TFormMain::ShowStatus(const QString& text)
{
    // Messages stay for 10 seconds.
    constexpr int kStatusMs = 10000;
    statusBar()->showMessage(text, kStatusMs);
}

void TFormMain::AfterListChange()
{
    // Skipped during state passes and runs; EnableAll's pass covers the list after a run.
    if (m_bUpdatingControls || m_bConverting)
        return;
    m_Grid->RecalcFooter();
    InitControls();
}

// ---------------------------------------------------------------------------
// Commands of the window

void TFormMain::actStayOnTopExecute()
{
    m_bStayOnTop = !m_bStayOnTop;
    const bool wasVisible = isVisible();
    // Changing a window flag hides a visible window in Qt, so it is shown again.
    setWindowFlag(Qt::WindowStaysOnTopHint, m_bStayOnTop);
    if (wasVisible)
        show();
    // Keeps the secondary windows above the main one after its level changed.
    m_Windows->RaiseAboveOwner();
    Action(TMainAction::StayOnTop)->setChecked(m_bStayOnTop);
}

void TFormMain::actMinimizeToTrayExecute()
{
    // Hides to the tray when a tray icon exists, otherwise minimises.
    if (m_Tray->Icon()) {
        m_Tray->Show();
        hide();
    } else {
        showMinimized();
    }
    InitControls();
}

void TFormMain::actShowHideMainWindowExecute()
{
    if (isVisible()) {
        hide();
        // Hiding the main window hides the progress window too; showing brings it back only during
        // a run.
        ProgressWindow()->hide();
    } else {
        show();
        // show() alone leaves a minimised window minimised.
        if (isMinimized())
            showNormal();
        activateWindow();
        if (m_Core.IsConverting())
            ProgressWindow()->show();
    }
    Action(TMainAction::ShowHideMainWindow)
        ->setText(isVisible() ? Lang().Main.actMinimizeToTray : Lang().Main.actShowMainWindow);
    InitControls();
}

void TFormMain::actExploreDirectoryExecute()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    const QString dir = m_Core.Model().RowDirectory(row);
    // A folder that no longer exists gets a warning and nothing opens.
    if (!QFileInfo(dir).isDir()) {
        ShowWarning(
            QStringLiteral("Directory \"") + QDir::toNativeSeparators(dir) + QStringLiteral("\" does not exists!"),
            QStringLiteral("Warning"), this);
        return;
    }
    // The desktop has no portable way to select the file: the folder opens.
    QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

void TFormMain::actEscExecute()
{
    // Esc closes only when the setting allows it and no run is going on.
    if (m_Core.IsConverting() || !m_Core.Settings().Main.EscExit)
        return;
    close();
}

void TFormMain::actHelpExecute()
{
    // Any language file whose name contains "polish" in any case, e.g. "polish.ini", selects the
    // Polish help page.
    const bool polish = m_Core.Params().LanguageIni.toUpper().contains(QStringLiteral("POLISH"));
    QDesktopServices::openUrl(QUrl(m_Core.Settings().Main.Web.HelpPageUrl(polish)));
}

// ---------------------------------------------------------------------------
// Window events

void TFormMain::closeEvent(QCloseEvent* event)
{
    if (m_Core.IsConverting()) {
        // Ask whether to abort; yes aborts as the Abort button does and the
        // window closes once the run has ended, no lets the run go on.
        event->ignore();
        // A second close while the question is open, or while waiting for the abort, is ignored.
        if (m_bAskingToAbort || m_bCloseAfterRun)
            return;
        // The box runs its own event loop; the flag keeps a close arriving meanwhile from opening
        // another.
        m_bAskingToAbort = true;
        const TMessageResult answer = ShowMessageBox(
            Lang().Main.AbortAndCloseQuestion, AppCaption(), this, TMessageIcon::Question, TMessageButtons::YesNo);
        m_bAskingToAbort = false;
        if (answer != TMessageResult::Yes)
            return;
        // Checked again because the run may have ended while the question was open; then the close
        // is simply deferred.
        if (m_Core.IsConverting()) {
            m_bCloseAfterRun = true;
            // Aborts as the Abort button does; OnConversionFinished closes the window because
            // m_bCloseAfterRun is set.
            ProgressWindow()->AbortAction()->trigger();
        } else {
            QTimer::singleShot(0, this, &QWidget::close);
        }
        return;
    }
    // Set first: warnings then get no parent, and hideEvent skips its state pass.
    m_bClosing = true;
    // A running add stops at its next Stopped check.
    m_Files->StopAdding();
    m_Pane->CollectControls(m_Core.Controls());
    m_Core.CollectSettingsFromControls();
    CollectWindowSettings();
    // The progress window's state goes into the settings before they are written.
    ProgressWindow()->CollectSettings(m_Core.Settings().Progress);
    // The core is closed after every setting has been gathered.
    m_Core.Close();
    m_Windows->HideAll();
    m_Tray->Hide();
    event->accept();
}

void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The show/hide command names what it will do now.
    if (!m_bUpdatingControls)
        InitControls();
}

void TFormMain::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // No state pass while closing.
    if (!m_bUpdatingControls && !m_bClosing)
        InitControls();
}

void TFormMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Texts are redone when Qt reports a language change.
    if (event->type() == QEvent::LanguageChange)
        SetLang();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs, and none during a run.
    if (!m_Core.IsConverting() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // Only local files are kept; other URLs are dropped.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    // AddDroppedPaths ignores the drop itself if a run started meanwhile or no local path is left.
    m_Files->AddDroppedPaths(paths);
}

#include "ui/app/FormMain.h"

#include "app/AppCore.h"
#include "config/AppParams.h"
#include "config/ToolSearch.h"
#include "encoding/AudioParams.h"
#include "encoding/ControlStates.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/EncodingParams.h"
#include "encoding/Profiles.h"
#include "encoding/ResolutionList.h"
#include "filelist/FileListModel.h"
#include "filelist/ListFiles.h"
#include "filelist/MediaFiles.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "media/EncoderProbe.h"
#include "media/FFmpegHelp.h"
#include "media/AnalysisCache.h"
#include "media/FFmpegInfo.h"
#include "media/FileInfoReport.h"
#include "run/CommandLineText.h"
#include "run/HtmlReport.h"
#include "style/StyleLook.h"
#include "style/StyleName.h"
#include "run/PreviewRunner.h"
#include "support/Desktop.h"
#include "support/FileUtils.h"
#include "ui/app/MainActions.h"
#include "ui/app/MessageBoxPresenter.h"
#include "ui/app/RunNotifier.h"
#include "ui/app/SecondaryWindows.h"
#include "ui/dialogs/FormAbout.h"
#include "ui/dialogs/FormCheckUpdate.h"
#include "ui/dialogs/FormDirectoryList.h"
#include "ui/dialogs/FormToolsInfo.h"
#include "filelist/ListFiles.h"
#include "ui/controls/CollapsiblePanel.h"
#include "ui/encoding/AdditionalPanel.h"
#include "ui/encoding/AudioPanel.h"
#include "ui/encoding/OutputPanel.h"
#include "ui/encoding/ProfilePanel.h"
#include "ui/encoding/VideoPanel.h"
#include "ui/filelist/FileGrid.h"
#include "ui/media/FormFileInfo.h"
#include "ui/run/FormCmdLine.h"
#include "ui/run/FormErrors.h"
#include "ui/run/FormProgress.h"
#include "ui/style/StyleApplier.h"
#include "ui/style/StyleColors.h"
#include "ui/style/TintedIcon.h"
#include "ui/dialogs/FormOptions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Widths of the settings panel: as built, when shown again, when hidden.
constexpr int kNavWidth = 370;
constexpr int kNavWidthShown = 382;
constexpr int kNavWidthHidden = 24;

// The program's web pages.
const QString& HomePage()
{
    return HtmlReportHomePage;
}
QString HelpPage(bool polish)
{
    return HomePage() + (polish ? QStringLiteral("pl/quick-start/") : QStringLiteral("quick-start/"));
}

// A file dialog filter from a description ("Ini files (*.INI)") and its
// patterns ("*.ini"): the description's own pattern part is replaced.
QString DialogFilter(const QString& description, const QString& patterns)
{
    QString d = description.trimmed();
    const int p = d.lastIndexOf(QLatin1Char('('));
    if (p > 0 && d.endsWith(QLatin1Char(')')))
        d = d.left(p).trimmed();
    return d + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

// "Description|*.a;*.b" (the string table's dialog form) as a Qt filter.
QString DialogFilterFromPipe(const QString& pipeFilter)
{
    const int p = pipeFilter.indexOf(QLatin1Char('|'));
    if (p < 0)
        return pipeFilter;
    QString patterns = pipeFilter.mid(p + 1);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return DialogFilter(pipeFilter.left(p), patterns);
}

bool SameFolder(const QString& a, const QString& b)
{
    return QDir::cleanPath(QDir(a).absolutePath()).compare(QDir::cleanPath(QDir(b).absolutePath()), Qt::CaseInsensitive)
        == 0;
}

bool IsOffscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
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
    m_StyleApplier->Apply(m_Core.Styles());
    connect(&m_Core, &TAppCore::StyleChanged, this, [this] { m_StyleApplier->Apply(m_Core.Styles()); });
    setWindowIcon(QIcon(QStringLiteral(":/icons/vexlor.png")));
    setMinimumSize(600, 400);
    resize(1045, 676);
    setAcceptDrops(true);

    m_Caption = AppTitleText();
    setWindowTitle(m_Caption);

    const TAppParams& params = m_Core.Params();
    m_ProfilesDir = params.ProfilesDir;
    // The file dialogs start in the user's video folder unless the settings
    // name another (an installed program's folder is no place for lists).
    m_LastDir = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (m_LastDir.isEmpty() || !QFileInfo(m_LastDir).isDir())
        m_LastDir = QDir::homePath();
    m_ResolutionItems = LoadResolutionItems(params.ResolutionTxt);
    m_Lists = GetControlLists(m_ResolutionItems);

    tmFixControlPos = new QTimer(this);
    tmFixControlPos->setSingleShot(true);
    tmFixControlPos->setInterval(100);
    connect(tmFixControlPos, &QTimer::timeout, this, &TFormMain::FixControlPos);

    CreateListArea();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    spMain = new QSplitter(Qt::Horizontal, this);
    spMain->setObjectName(QStringLiteral("spMain"));
    spMain->setChildrenCollapsible(false);
    spMain->addWidget(m_ListWidget);
    spMain->addWidget(CreateSettingsPanel());
    spMain->setStretchFactor(0, 1);
    spMain->setStretchFactor(1, 0);
    setCentralWidget(spMain);
    spMain->setSizes({width() - kNavWidth, kNavWidth});
    CreateSecondaryWindows();
    CreateTray();
    ConnectPanels();
    ConnectCommands();
    ConnectWindowCommands();

    connect(&m_Core, &TAppCore::ConversionStarted, this, &TFormMain::OnConversionStarted);
    connect(&m_Core, &TAppCore::ConversionFinished, this, &TFormMain::OnConversionFinished);
    connect(&m_Core, &TAppCore::ErrorWindowRequested, this, &TFormMain::OnErrorWindowRequested);
    connect(&m_Core, &TAppCore::CloseRequested, this, [this](int) { close(); });
    connect(&m_Core, &TAppCore::LanguageChanged, this, &TFormMain::SetLang);
    // A settings, list or profile file that could not be written is said in a box.
    connect(&m_Core, &TAppCore::WriteFailed, this,
        [this](const QString& text) { ShowWarning(text, AppCaption(), m_bClosing ? nullptr : this); });
    connect(&m_Core, &TAppCore::StyleChanged, this, &TFormMain::SetStyleColors);
    connect(&m_Core, &TAppCore::OptionsChanged, this, &TFormMain::OnOptionsChanged);

    // The window part of the start sequence: the core has read the
    // previous-run profile and the settings file already.
    ApplyWindowSettings();
    m_bUpdatingControls = true;
    ApplyControlsToWidgets(m_Core.Controls());
    m_bUpdatingControls = false;
    SetLang();
    RefreshProfileBox(0);
    InitControls();
    SetStyleColors(params.StyleName);
    tmFixControlPos->start();
}

TFormMain::~TFormMain()
{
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
        if (info.GridCommand >= 0) {
            a = m_Grid->Action(TFileGrid::TListCommand(info.GridCommand));
        } else {
            a = new QAction(this);
            a->setObjectName(QLatin1String(info.Name));
            const QKeySequence keys(QLatin1String(info.Shortcut), QKeySequence::PortableText);
            if (!keys.isEmpty()) {
                a->setShortcut(keys);
                a->setShortcutContext(Qt::WindowShortcut);
            }
            a->setCheckable(info.bCheckable);
            addAction(a);  // shortcuts work while the menus are closed
        }
        if (info.Icon >= 0)
            a->setIcon(style()->standardIcon(QStyle::StandardPixmap(info.Icon)));
        m_Actions[size_t(i)] = a;
    }
    Action(TMainAction::Esc)->setEnabled(false);
}

void TFormMain::ConnectCommands()
{
    auto on = [this](TMainAction action, void (TFormMain::*handler)()) {
        connect(Action(action), &QAction::triggered, this, handler);
    };
    on(TMainAction::Convert, &TFormMain::actConvertExecute);
    on(TMainAction::AddFiles, &TFormMain::actAddFilesExecute);
    on(TMainAction::AddFolder, &TFormMain::actAddFolderExecute);
    on(TMainAction::SaveBAT, &TFormMain::actSaveBATExecute);
    on(TMainAction::StayOnTop, &TFormMain::actStayOnTopExecute);
    on(TMainAction::MinimizeToTray, &TFormMain::actMinimizeToTrayExecute);
    connect(Action(TMainAction::Exit), &QAction::triggered, this, &QWidget::close);
    on(TMainAction::LoadFileList, &TFormMain::actLoadFileListExecute);
    on(TMainAction::SaveFileList, &TFormMain::actSaveFileListExecute);
    on(TMainAction::ExploreDirectory, &TFormMain::actExploreDirectoryExecute);
    on(TMainAction::ShowProgressWindow, &TFormMain::actShowProgressWindowExecute);
    on(TMainAction::LoadProfile, &TFormMain::actLoadProfileExecute);
    on(TMainAction::SaveProfile, &TFormMain::actSaveProfileExecute);
    on(TMainAction::SetDefaultEncoderSettings, &TFormMain::actSetDefaultEncoderSettingsExecute);
    on(TMainAction::LoadSelectedProfile, &TFormMain::actLoadSelectedProfileExecute);
    on(TMainAction::ShowHideFormErrors, &TFormMain::actShowHideFormErrorsExecute);
    on(TMainAction::Help, &TFormMain::actHelpExecute);
    connect(Action(TMainAction::ShowHideSettingsPanel), &QAction::triggered, this,
        [this]() { SetSettingsPanelHidden(!m_bSettingsPanelHidden); });
    for (int i = 0; i < PanelCount; ++i)
        connect(Action(PanelAction(i)), &QAction::triggered, this, [this, i]() { ShowOnePanel(i); });
    connect(Action(TMainAction::PanelsExpand), &QAction::triggered, this, [this]() { SetAllPanels(true); });
    connect(Action(TMainAction::PanelsCollapse), &QAction::triggered, this, [this]() { SetAllPanels(false); });
    on(TMainAction::Esc, &TFormMain::actEscExecute);
    on(TMainAction::ShowHideMainWindow, &TFormMain::actShowHideMainWindowExecute);
    on(TMainAction::BrowseOutDir, &TFormMain::actBrowseOutDirExecute);
    on(TMainAction::ExploreOutDir, &TFormMain::actExploreOutDirExecute);
}

void TFormMain::ConnectWindowCommands()
{
    // One block per secondary window: the commands that show it or act on it.
    // F11 also hides the error log while the log itself is the active window.
    m_Windows->Errors()->addAction(Action(TMainAction::ShowHideFormErrors));
    connect(m_Windows->Progress(), &TFormProgress::AppTitleChanged, this,
        [this](const QString& title) { setWindowTitle(title.isEmpty() ? m_Caption : title); });
    // Options: its command shows it; the same shortcut closes it again.
    m_Windows->Options()->SetCloseShortcut(Action(TMainAction::ShowOptions)->shortcut());
    connect(Action(TMainAction::ShowOptions), &QAction::triggered, this, [this] {
        TFormOptions* options = m_Windows->Options();
        options->show();
        options->raise();
        options->activateWindow();
    });

    // File information (F10): toggled by the command, follows the current row.
    TFormFileInfo* info = m_Windows->FileInfo();
    info->SetFileSource([this]() {
        const int row = CurrentRow();
        return row >= 0 ? m_Core.Model().RowFilePath(row) : QString();
    });
    connect(Action(TMainAction::ShowHideFileInfo), &QAction::triggered, this, [this, info]() {
        if (CurrentRow() < 0 && m_Core.Model().RowCount() > 0)
            m_Grid->SelectRows({0});
        info->ToggleVisible();
    });
    info->addAction(Action(TMainAction::ShowHideFileInfo));

    // Command line (F2): refreshed when the row or a setting changes.
    TFormCmdLine* cmd = m_Windows->CmdLine();
    cmd->SetTextSource([this]() { return CommandLineText(); });
    connect(Action(TMainAction::ShowCmdLine), &QAction::triggered, cmd, &TFormCmdLine::ToggleVisible);
    cmd->addAction(Action(TMainAction::ShowCmdLine));
    connect(m_Grid, &TFileGrid::CurrentRowChanged, this, [info, cmd]() {
        cmd->Refresh();
        info->FollowSelection();
    });
    for (TEncoderPanel* p : std::as_const(m_EncoderPanels))
        connect(p, &TEncoderPanel::Changed, cmd, &TFormCmdLine::Refresh);

    // Previews (F5, F6) with their "Start from" menus; a preview that fails
    // says why.
    connect(Action(TMainAction::Preview_Filters), &QAction::triggered, this, [this]() { RunPreview(false, -1); });
    connect(Action(TMainAction::Preview_Encoding), &QAction::triggered, this, [this]() { RunPreview(true, -1); });
    CreatePreviewMenus();
    connect(&m_Core.Preview(), &TPreviewRunner::Finished, this, [this](bool bFailed, const QString& message) {
        if (bFailed && !m_bClosing)
            ShowWarning(message, AppCaption(), this);
    });

    // The web pages: addresses from the settings file (defaults: the home page).
    const auto openWeb = [this](TMainAction action, QString TWebAddresses::*field) {
        connect(Action(action), &QAction::triggered, this,
            [this, field]() { QDesktopServices::openUrl(QUrl(m_Core.Settings().Main.Web.*field)); });
    };
    openWeb(TMainAction::GoToHomePage, &TWebAddresses::HomePageUrl);
    openWeb(TMainAction::GoToDonation, &TWebAddresses::DonationUrl);
    openWeb(TMainAction::GoToFacebook, &TWebAddresses::FacebookUrl);
    openWeb(TMainAction::GoToTwitter, &TWebAddresses::TwitterUrl);

    TFormAbout* about = m_Windows->About();
    about->SetCloseShortcut(Action(TMainAction::About)->shortcut());
    connect(Action(TMainAction::About), &QAction::triggered, this, [this, about]() {
        about->SetAddresses(m_Core.Settings().Main.Web);
        about->SetStyleColors(m_Core.Params().StyleName);
        about->show();
        about->raise();
    });

    connect(Action(TMainAction::ToolsInfo), &QAction::triggered, this, [this]() {
        const TAppParams& p = m_Core.Params();
        m_Windows->ToolsInfo()->ShowReport({p.ffmpeg, p.ffplay, p.ffprobe, p.MediaInfoDll});
    });

    connect(Action(TMainAction::CheckUpdate), &QAction::triggered, this, [this]() {
        const TWebAddresses& web = m_Core.Settings().Main.Web;
        m_Windows->CheckUpdate()->SetAddresses(QUrl(web.UpdateUrl), QUrl(web.DownloadUrl));
        m_Windows->CheckUpdate()->Open();
    });

    connect(Action(TMainAction::EditOutputDirList), &QAction::triggered, this,
        &TFormMain::actEditOutputDirListExecute);
}

void TFormMain::CreatePreviewMenus()
{
    for (bool encoding : {false, true}) {
        QAction* action = Action(encoding ? TMainAction::Preview_Encoding : TMainAction::Preview_Filters);
        auto* button = qobject_cast<QToolButton*>(tbMain->widgetForAction(action));
        if (!button)
            continue;
        auto* menu = new QMenu(button);
        menu->setObjectName(encoding ? QStringLiteral("popStartFromE") : QStringLiteral("popStartFromF"));
        for (int percent = 0; percent <= 90; percent += 10) {
            QAction* item = menu->addAction(QString());
            item->setObjectName((encoding ? QStringLiteral("miStartE") : QStringLiteral("miStartF"))
                                + QString::number(percent));
            item->setData(percent);
            connect(item, &QAction::triggered, this, [this, encoding, percent]() { RunPreview(encoding, percent); });
        }
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        const auto captions = [menu]() {
            for (QAction* item : menu->actions())
                item->setText(ExpandLangText(Lang().Main.StartFrom_Percent, QString::number(item->data().toInt()) + QLatin1Char('%')));
        };
        captions();
        connect(&m_Core, &TAppCore::LanguageChanged, menu, captions);
    }
}

void TFormMain::RunPreview(bool bEncoding, int Percent)
{
    TPreviewRunner& preview = m_Core.Preview();
    preview.ClosePreview();
    if (m_Core.IsConverting() || m_Core.Model().RowCount() == 0)
        return;
    if (CurrentRow() < 0)
        m_Grid->SelectRows({0});
    const int row = CurrentRow();
    if (row < 0)
        return;
    const QString file = m_Core.Model().RowFilePath(row);
    if (!QFileInfo(file).isFile()) {
        ShowWarning(ExpandLangText(Lang().Main.FileNotFound, QDir::toNativeSeparators(file)), AppCaption(), this);
        return;
    }
    CollectControlsFromWidgets(m_Core.Controls());
    TAppParams& params = m_Core.Params();
    const TEncoderList encoders = TEncoderProbe::Instance().Encoders(FindFFmpeg(params));
    TPreviewStart start;
    start.bFromPercent = Percent >= 0;
    start.Percent = qMax(0, Percent);
    TVideoFileInfo analysis;
    const TEncodingParams ep = PreviewParams(bEncoding ? TPreviewKind::Encoding : TPreviewKind::Filters,
                                             m_Core.Controls(), m_Core.Model(), row, params, encoders, start, &analysis);
    if (!ep.ffmpeg.isEmpty() && FileInfoHasNoStreams(analysis)) {
        ShowWarning(ExpandLangText(Lang().Main.PreviewNotMedia, QDir::toNativeSeparators(file)), AppCaption(), this);
        return;
    }
    const bool started = bEncoding ? preview.StartEncoding(ep, params.BatPreview) : preview.StartFilters(ep);
    if (!started)
        ShowWarning(preview.LastError(), AppCaption(), this);
}

QString TFormMain::CommandLineText()
{
    CollectControlsFromWidgets(m_Core.Controls());
    TAppParams& params = m_Core.Params();
    const TEncoderList encoders = TEncoderProbe::Instance().Encoders(FindFFmpeg(params));
    return BuildCommandLineText(m_Core.Controls(), m_Core.Model(), CurrentRow(), params, encoders);
}

void TFormMain::actEditOutputDirListExecute()
{
    TEncoderControls& c = m_Core.Controls();
    CollectControlsFromWidgets(c);
    TAppParams& params = m_Core.Params();
    TFormDirectoryList* editor = m_Windows->DirectoryList();
    editor->SetOutputDir(c.cbOutDir.Text.trimmed());
    editor->SetDataDir(params.DataDir);
    if (!EditOutputDirList(*editor, params.ArrListOutputDirectories, c.cbOutDir.Text))
        return;
    const TComboListData box = LoadComboList(params.ArrListOutputDirectories, c.cbOutDir.Text);
    c.cbOutDir.Items = box.Items;
    if (!box.Text.isEmpty())
        c.cbOutDir.Text = box.Text;
    c.cbOutDir.ItemIndex = c.cbOutDir.Items.indexOf(c.cbOutDir.Text);
    ApplyControlsToWidgets(c);
    InitControls();
}

void TFormMain::CreateMenus()
{
    auto add = [this](QMenu* menu, TMainAction action) { menu->addAction(Action(action)); };
    mnuFile = menuBar()->addMenu(QString());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    add(mnuFile, TMainAction::AddFiles);
    add(mnuFile, TMainAction::AddFolder);
    mnuFile->addSeparator();
    add(mnuFile, TMainAction::Convert);
    add(mnuFile, TMainAction::SaveBAT);
    mnuFile->addSeparator();
    add(mnuFile, TMainAction::ShowOptions);
    add(mnuFile, TMainAction::StayOnTop);
    add(mnuFile, TMainAction::MinimizeToTray);
    mnuFile->addSeparator();
    add(mnuFile, TMainAction::Exit);

    mnuFileList = menuBar()->addMenu(QString());
    mnuFileList->setObjectName(QStringLiteral("mnuFileList"));
    add(mnuFileList, TMainAction::RemoveChecked);
    add(mnuFileList, TMainAction::ClearFileList);
    mnuFileList->addSeparator();
    add(mnuFileList, TMainAction::CheckAll);
    add(mnuFileList, TMainAction::UncheckAll);
    add(mnuFileList, TMainAction::InvertSelection);
    add(mnuFileList, TMainAction::CheckSelected);
    add(mnuFileList, TMainAction::UncheckSelected);
    mnuFileList->addSeparator();
    add(mnuFileList, TMainAction::LoadFileList);
    add(mnuFileList, TMainAction::SaveFileList);
    mnuFileList->addSeparator();
    add(mnuFileList, TMainAction::ShowHideFileInfo);
    add(mnuFileList, TMainAction::ExploreDirectory);
    mnuFileList->addSeparator();
    mnuColumns = m_Grid->ColumnsMenu();
    mnuFileList->addMenu(mnuColumns);
    m_Grid->ContextMenu()->addSeparator();
    m_Grid->ContextMenu()->addAction(Action(TMainAction::ExploreDirectory));
    m_Grid->ContextMenu()->addAction(Action(TMainAction::ShowHideFileInfo));

    mnuEncoder = menuBar()->addMenu(QString());
    mnuEncoder->setObjectName(QStringLiteral("mnuEncoder"));
    add(mnuEncoder, TMainAction::ShowProgressWindow);
    mnuEncoder->addSeparator();
    add(mnuEncoder, TMainAction::LoadProfile);
    add(mnuEncoder, TMainAction::SaveProfile);
    add(mnuEncoder, TMainAction::SetDefaultEncoderSettings);
    mnuEncoder->addSeparator();
    add(mnuEncoder, TMainAction::Preview_Filters);
    add(mnuEncoder, TMainAction::Preview_Encoding);
    mnuEncoder->addSeparator();
    add(mnuEncoder, TMainAction::ShowCmdLine);
    add(mnuEncoder, TMainAction::ShowHideFormErrors);
    add(mnuEncoder, TMainAction::ToolsInfo);

    mnuHelp = menuBar()->addMenu(QString());
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    add(mnuHelp, TMainAction::Help);
    mnuHelp->addSeparator();
    add(mnuHelp, TMainAction::GoToHomePage);
    add(mnuHelp, TMainAction::GoToDonation);
    add(mnuHelp, TMainAction::GoToFacebook);
    add(mnuHelp, TMainAction::GoToTwitter);
    mnuHelp->addSeparator();
    add(mnuHelp, TMainAction::CheckUpdate);
    add(mnuHelp, TMainAction::About);

    // "Links" sits on the right of the menu bar.
    auto* linksBar = new QMenuBar(menuBar());
    mnuLinks = linksBar->addMenu(QString());
    mnuLinks->setObjectName(QStringLiteral("mnuLinks"));
    add(mnuLinks, TMainAction::GoToHomePage);
    menuBar()->setCornerWidget(linksBar, Qt::TopRightCorner);
}

void TFormMain::CreateToolBar()
{
    tbMain = addToolBar(QString());
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbMain->setIconSize(QSize(20, 20));
    auto add = [this](TMainAction action) { tbMain->addAction(Action(action)); };
    add(TMainAction::AddFiles);
    add(TMainAction::AddFolder);
    add(TMainAction::RemoveChecked);
    tbMain->addSeparator();
    add(TMainAction::Convert);
    tbMain->addSeparator();
    add(TMainAction::Preview_Filters);
    add(TMainAction::Preview_Encoding);
    tbMain->addSeparator();
    add(TMainAction::ShowHideFileInfo);
    add(TMainAction::ShowOptions);
    tbMain->addSeparator();
    add(TMainAction::GoToHomePage);
    add(TMainAction::GoToFacebook);
    auto* spacer = new QWidget(tbMain);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbMain->addWidget(spacer);
    add(TMainAction::StayOnTop);
}

QWidget* TFormMain::CreateSettingsPanel()
{
    pnNav = new QWidget(this);
    pnNav->setObjectName(QStringLiteral("pnNav"));
    pnNav->setMinimumWidth(300);

    pnExpander = new QWidget(pnNav);
    pnExpander->setObjectName(QStringLiteral("pnExpander"));
    pnExpander->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* strip = new QHBoxLayout(pnExpander);
    strip->setContentsMargins(1, 1, 1, 1);
    strip->setSpacing(1);
    btnExpander = new QToolButton(pnExpander);
    btnExpander->setObjectName(QStringLiteral("btnExpander"));
    btnExpander->setMinimumWidth(kNavWidthHidden - 2);
    connect(btnExpander, &QToolButton::clicked, Action(TMainAction::ShowHideSettingsPanel), &QAction::trigger);
    strip->addWidget(btnExpander);
    const char* const buttonNames[PanelCount] = {"btnPanels_ShowOutput", "btnPanels_ShowProfile", "btnPanels_ShowVideo",
        "btnPanels_ShowAudio", "btnPanels_ShowAdditional"};
    for (int i = 0; i < PanelCount; ++i) {
        auto* b = new QToolButton(pnExpander);
        b->setObjectName(QLatin1String(buttonNames[i]));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, Action(PanelAction(i)), &QAction::trigger);
        m_PanelButtons[i] = b;
        strip->addWidget(b);
    }
    strip->addStretch(1);
    btnPanelsCollapse = new QToolButton(pnExpander);
    btnPanelsCollapse->setObjectName(QStringLiteral("btnPanelsCollapse"));
    btnPanelsCollapse->setText(QStringLiteral("\u25B2"));
    btnPanelsCollapse->setAutoRaise(true);
    connect(btnPanelsCollapse, &QToolButton::clicked, Action(TMainAction::PanelsCollapse), &QAction::trigger);
    btnPanelsExpand = new QToolButton(pnExpander);
    btnPanelsExpand->setObjectName(QStringLiteral("btnPanelsExpand"));
    btnPanelsExpand->setText(QStringLiteral("\u25BC"));
    btnPanelsExpand->setAutoRaise(true);
    connect(btnPanelsExpand, &QToolButton::clicked, Action(TMainAction::PanelsExpand), &QAction::trigger);
    strip->addWidget(btnPanelsCollapse);
    strip->addWidget(btnPanelsExpand);

    m_OutputPanel = new TOutputPanel;
    m_OutputPanel->SetFolderActions(
        Action(TMainAction::EditOutputDirList), Action(TMainAction::BrowseOutDir), Action(TMainAction::ExploreOutDir));
    m_ProfilePanel = new TProfilePanel;
    m_ProfilePanel->SetActions(Action(TMainAction::LoadSelectedProfile), Action(TMainAction::LoadProfile),
        Action(TMainAction::SaveProfile), Action(TMainAction::SetDefaultEncoderSettings));
    m_VideoPanel = new TVideoPanel;
    m_AudioPanel = new TAudioPanel;
    m_AdditionalPanel = new TAdditionalPanel;
    m_EncoderPanels = {m_OutputPanel, m_VideoPanel, m_AudioPanel, m_AdditionalPanel};

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pnPanels"));
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(2, 2, 2, 2);
    cl->setSpacing(3);
    const char* const panelNames[PanelCount] = {"fpOutput", "fpProfile", "fpVideo", "fpAudio", "fpAdditional"};
    QWidget* const bodies[PanelCount] = {m_OutputPanel, m_ProfilePanel, m_VideoPanel, m_AudioPanel, m_AdditionalPanel};
    for (int i = 0; i < PanelCount; ++i) {
        auto* fp = new TCollapsiblePanel(QString(), content);
        fp->setObjectName(QLatin1String(panelNames[i]));
        auto* bl = new QVBoxLayout(fp->Body());
        bl->setContentsMargins(0, 0, 0, 0);
        bl->addWidget(bodies[i]);
        connect(fp, &TCollapsiblePanel::ExpandedChanged, this, [this]() { tmFixControlPos->start(); });
        m_Panels[i] = fp;
        cl->addWidget(fp);
    }
    cl->addStretch(1);

    m_PanelScroll = new QScrollArea(pnNav);
    m_PanelScroll->setObjectName(QStringLiteral("sbPanels"));
    m_PanelScroll->setWidgetResizable(true);
    m_PanelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_PanelScroll->setFrameShape(QFrame::NoFrame);
    m_PanelScroll->setWidget(content);

    auto* layout = new QVBoxLayout(pnNav);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnExpander);
    layout->addWidget(m_PanelScroll, 1);
    layout->addStretch(0);  // keeps the strip at the top while the panels are hidden
    return pnNav;
}

void TFormMain::CreateListArea()
{
    m_Grid = new TFileGrid(m_Core.Model(), this);
    m_Grid->setObjectName(QStringLiteral("ng"));
    m_ListWidget = m_Grid;
    connect(m_Grid, &TFileGrid::ListChanged, this, &TFormMain::AfterListChange);
    connect(m_Grid, &TFileGrid::SelectionChanged, this, [this]() {
        if (!m_bUpdatingControls)
            InitControls();
    });
    connect(m_Grid, &TFileGrid::CurrentRowChanged, this, [this]() { UpdateAudioTrackList(); });
    connect(m_Grid, &TFileGrid::FilesDropped, this, &TFormMain::AddDroppedPaths);
    auto refresh = [this]() {
        if (!m_bUpdatingControls && !m_bConverting)
            InitControls();
    };
    connect(&m_Core.Model(), &QAbstractItemModel::rowsInserted, this, refresh);
    connect(&m_Core.Model(), &QAbstractItemModel::rowsRemoved, this, refresh);
    connect(&m_Core.Model(), &QAbstractItemModel::modelReset, this, refresh);
}

void TFormMain::CreateSecondaryWindows()
{
    m_Windows = new TSecondaryWindows(m_Core, this);
}

void TFormMain::CreateTray()
{
    m_Notifier = new TRunNotifier(this);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_TrayIcon = new QSystemTrayIcon(windowIcon(), this);
    m_TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    m_TrayIcon->setToolTip(QStringLiteral("Vexlor"));
    m_TrayMenu = new QMenu(this);
    m_TrayMenu->addAction(Action(TMainAction::ShowHideMainWindow));
    m_TrayMenu->addAction(Action(TMainAction::Exit));
    m_TrayIcon->setContextMenu(m_TrayMenu);
    connect(m_TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) && !isVisible())
            actShowHideMainWindowExecute();
    });
    m_Notifier->SetTrayIcon(m_TrayIcon);
}

void TFormMain::ConnectPanels()
{
    for (TEncoderPanel* p : m_EncoderPanels)
        connect(p, &TEncoderPanel::Changed, this, &TFormMain::OnControlsChanged);
    connect(m_ProfilePanel, &TProfilePanel::ProfileSelected, this,
        [this]() { Action(TMainAction::LoadSelectedProfile)->trigger(); });
    connect(m_AudioPanel->BitrateInfoButton(), &QToolButton::clicked, this, &TFormMain::OpenAudioBitratesPage);
    connect(m_AdditionalPanel->ParamsInfoButton(), &QToolButton::clicked, this, &TFormMain::OpenFFmpegHelp);
}

void TFormMain::ApplyWindowSettings()
{
    const TMainWindowSettings& m = m_Core.Settings().Main;
    if (m_Core.SettingsLoaded()) {
        QRect r(m.Left, m.Top, qMax(m.Width, minimumWidth()), qMax(m.Height, minimumHeight()));
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            r.setWidth(qMin(r.width(), avail.width()));
            r.setHeight(qMin(r.height(), avail.height()));
        }
        resize(r.size());
        move(r.topLeft());
        if (m.Maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
        if (!m.LastDir.isEmpty())
            m_LastDir = m.LastDir;
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        resize(qMin(1045, avail.width()), qMin(676, avail.height()));
    }
    const bool expanded[PanelCount]
        = {m.fpOutputExpanded, m.fpProfileExpanded, m.fpVideoExpanded, m.fpAudioExpanded, m.fpAdditionalExpanded};
    for (int i = 0; i < PanelCount; ++i)
        m_Panels[i]->SetExpanded(expanded[i]);
    SetSettingsPanelHidden(m.RightPanelCollapsed);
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
    const QRect r = isMaximized() ? normalGeometry() : geometry();
    if (r.isValid()) {
        m.Left = r.left();
        m.Top = r.top();
        m.Width = r.width();
        m.Height = r.height();
    }
    m.Maximized = isMaximized();
    m.fpOutputExpanded = m_Panels[piOutput]->IsExpanded();
    m.fpProfileExpanded = m_Panels[piProfile]->IsExpanded();
    m.fpVideoExpanded = m_Panels[piVideo]->IsExpanded();
    m.fpAudioExpanded = m_Panels[piAudio]->IsExpanded();
    m.fpAdditionalExpanded = m_Panels[piAdditional]->IsExpanded();
    m.RightPanelCollapsed = m_bSettingsPanelHidden;
    m.LastDir = m_LastDir;
    m_Grid->CollectSettings(m);
}

// ---------------------------------------------------------------------------
// Controls record and states

void TFormMain::ApplyControlsToWidgets(const TEncoderControls& c)
{
    const bool wasUpdating = m_bUpdatingControls;
    m_bUpdatingControls = true;
    for (TEncoderPanel* p : m_EncoderPanels)
        p->ApplyControls(c);
    m_bUpdatingControls = wasUpdating;
}

void TFormMain::CollectControlsFromWidgets(TEncoderControls& c) const
{
    for (const TEncoderPanel* p : m_EncoderPanels)
        p->CollectControls(c);
}

QList<int> TFormMain::SelectedRows() const
{
    return m_Grid->SelectedRows();
}

int TFormMain::CurrentRow() const
{
    const int row = m_Grid->CurrentRow();
    return m_Core.Model().IsValidRowIndex(row) ? row : -1;
}

TListState TFormMain::ListState() const
{
    const TGridInfo info = m_Core.Model().GridInfo(SelectedRows());
    TListState list;
    list.RowCount = info.RowCount;
    list.CheckedCount = info.CheckedCount;
    list.UncheckedCount = info.UncheckedCount;
    list.SelectedCount = info.SelectedCount;
    list.SelectedCheckedCount = info.SelectedCheckedCount;
    list.SelectedUncheckedCount = info.SelectedUncheckedCount;
    const int row = CurrentRow();
    list.RowSelected = row >= 0;
    if (row >= 0)
        list.SelectedFolder = QDir::toNativeSeparators(m_Core.Model().RowDirectory(row));
    list.MainWindowVisible = isVisible();
    return list;
}

void TFormMain::InitControls()
{
    const bool wasUpdating = m_bUpdatingControls;
    m_bUpdatingControls = true;
    TEncoderControls& c = m_Core.Controls();
    CollectControlsFromWidgets(c);
    ApplyControlStates(::InitControls(c, ListState()));
    m_bUpdatingControls = wasUpdating;
}

void TFormMain::ApplyControlStates(const TControlStates& states)
{
    for (auto it = states.Items.cbegin(); it != states.Items.cend(); ++it) {
        const QString& name = it.key();
        const TControlState& s = it.value();
        if (QAction* a = ActionByName(name)) {
            if (!m_bConverting)
                a->setEnabled(s.Enabled);
            a->setVisible(s.Visible);
            if (s.HasCaption)
                a->setText(s.Caption);
            continue;
        }
        QWidget* w = findChild<QWidget*>(name);
        if (!w)
            continue;
        w->setEnabled(s.Enabled);
        w->setVisible(s.Visible);
        if (s.HasCaption)
            if (auto* label = qobject_cast<QLabel*>(w))
                label->setText(s.Caption);
    }
    // Labels without a state of their own follow their control.
    auto follow = [this](const QString& label, const QString& control) {
        QWidget* l = findChild<QWidget*>(label);
        QWidget* c = findChild<QWidget*>(control);
        if (l && c)
            l->setEnabled(c->isEnabled());
    };
    follow(QStringLiteral("lblAudioVolumeCaption"), QStringLiteral("tbAudioVolume"));
    for (const char* unit : {"H", "M", "S", "Ms"}) {
        follow(
            QStringLiteral("lblTimeStart") + QLatin1String(unit), QStringLiteral("udTimeStart") + QLatin1String(unit));
        follow(QStringLiteral("lblTimeEnd") + QLatin1String(unit), QStringLiteral("udTimeEnd") + QLatin1String(unit));
    }
    // Commands whose windows this build lacks stay off; Esc follows the settings.
    for (TMainAction action : DisabledCommands())
        Action(action)->setEnabled(false);
    if (!m_bConverting) {
        Action(TMainAction::Esc)->setEnabled(m_Core.Settings().Main.EscExit);
        Action(TMainAction::ShowProgressWindow)->setEnabled(true);
        Action(TMainAction::ShowHideFormErrors)->setEnabled(true);
    }
}

void TFormMain::OnControlsChanged()
{
    if (m_bUpdatingControls)
        return;
    InitControls();
}

void TFormMain::RefreshControlLists()
{
    // The entries that come from the string table follow the language; the
    // selections and any inserted or typed values stay.
    const TControlLists fresh = GetControlLists(m_ResolutionItems);
    struct TBoxLists {
        TComboState TEncoderControls::*Box;
        QStringList TControlLists::*List;
    };
    static const TBoxLists boxes[] = {
        {&TEncoderControls::cbVideoCodec, &TControlLists::cbVideoCodec},
        {&TEncoderControls::cbVideoBitrate, &TControlLists::cbVideoBitrate},
        {&TEncoderControls::cbVideoFPS, &TControlLists::cbVideoFPS},
        {&TEncoderControls::cbVideoAspect, &TControlLists::cbVideoAspect},
        {&TEncoderControls::cbVideoThreads, &TControlLists::cbVideoThreads},
        {&TEncoderControls::cbVideoPreset, &TControlLists::cbVideoPreset},
        {&TEncoderControls::cbx264Profile, &TControlLists::cbx264Profile},
        {&TEncoderControls::cbx265Profile, &TControlLists::cbx265Profile},
        {&TEncoderControls::cbx264Level, &TControlLists::cbx264Level},
        {&TEncoderControls::cbx265Level, &TControlLists::cbx265Level},
        {&TEncoderControls::cbx264Tune, &TControlLists::cbx264Tune},
        {&TEncoderControls::cbx265Tune, &TControlLists::cbx265Tune},
        {&TEncoderControls::cbAudioCodec, &TControlLists::cbAudioCodec},
        {&TEncoderControls::cbAudioBitrate, &TControlLists::cbAudioBitrate},
        {&TEncoderControls::cbAudioSampling, &TControlLists::cbAudioSampling},
        {&TEncoderControls::cbAudioChannels, &TControlLists::cbAudioChannels},
        {&TEncoderControls::cbAudioTrackNo, &TControlLists::cbAudioTrackNo},
        {&TEncoderControls::cbSubtitles, &TControlLists::cbSubtitles},
        {&TEncoderControls::cbInterlacing, &TControlLists::cbInterlacing},
        {&TEncoderControls::cbConvertColors, &TControlLists::cbConvertColors},
        {&TEncoderControls::cbResolution, &TControlLists::cbResolution},
        {&TEncoderControls::cbOutDirMode, &TControlLists::cbOutDirMode},
        {&TEncoderControls::cbOutputExists, &TControlLists::cbOutputExists},
        {&TEncoderControls::cbAfterConversion, &TControlLists::cbAfterConversion},
    };
    TEncoderControls& c = m_Core.Controls();
    for (const TBoxLists& b : boxes) {
        const QStringList& before = m_Lists.*(b.List);
        const QStringList& after = fresh.*(b.List);
        TComboState& box = c.*(b.Box);
        for (int i = 0; i < qMin(before.size(), after.size()); ++i) {
            if (before.at(i) == after.at(i))
                continue;
            // Fixed entries sit at their list position (inserted values only
            // ever come after item 0).
            const int pos = box.Items.indexOf(before.at(i));
            if (pos >= 0)
                box.Items[pos] = after.at(i);
            if (box.Text == before.at(i))
                box.Text = after.at(i);
        }
        // A box whose list grew (the after-conversion box) takes the new entries.
        for (int i = before.size(); i < after.size(); ++i)
            if (!box.Items.contains(after.at(i)))
                box.Items.insert(qMin<int>(i, box.Items.size()), after.at(i));
    }
    m_Lists = fresh;
}

void TFormMain::RefreshProfiles()
{
    m_Core.RefreshProfiles();
    RefreshProfileBox(0);
}

void TFormMain::RefreshProfileBox(int selectIndex)
{
    m_ProfilePanel->SetProfiles(m_Core.Profiles());
    m_ProfilePanel->SelectSilently(selectIndex);
}

void TFormMain::FixControlPos()
{
    // Layouts place the controls; only the folder text loses its selection.
    if (QLineEdit* edit = m_OutputPanel->OutDirBox()->lineEdit())
        edit->deselect();
}

void TFormMain::UpdateAudioTrackList()
{
    if (m_bUpdatingControls || m_Core.IsConverting())
        return;
    const int row = CurrentRow();
    if (row < 0)
        return;
    TEncoderControls& c = m_Core.Controls();
    CollectControlsFromWidgets(c);
    const int before = c.cbAudioTrackNo.ItemIndex;
    // The row's analysis when it is kept; otherwise it is read on a worker
    // thread and the list is refreshed when it is in (the window never waits
    // for ffmpeg).
    const QString path = m_Core.Model().RowFilePath(row);
    const TAppParams& params = m_Core.Params();
    TAnalysisCache& cache = m_Core.Model().AnalysisCache();
    auto info = std::make_unique<TVideoFileInfo>();
    if (!cache.TryFFmpegInfo(path, params.ffmpeg, params.MediaInfoDll, *info)) {
        if (!m_AudioTrackReading)
            m_AudioTrackReading = new QFutureWatcher<void>(this);
        m_AudioTrackReading->disconnect(this);
        connect(m_AudioTrackReading, &QFutureWatcher<void>::finished, this, [this, path]() {
            if (CurrentRow() >= 0 && m_Core.Model().RowFilePath(CurrentRow()) == path)
                UpdateAudioTrackList();
        });
        m_AudioTrackReading->setFuture(cache.Prefetch(path, params.ffmpeg, params.MediaInfoDll));
        return;
    }
    c.cbAudioTrackNo.Items = AudioTrackItems(*info);
    c.cbAudioTrackNo.ItemIndex = (before >= 0 && before < c.cbAudioTrackNo.Items.size()) ? before : 0;
    c.cbAudioTrackNo.Text = c.cbAudioTrackNo.Items.value(c.cbAudioTrackNo.ItemIndex);
    ApplyControlsToWidgets(c);
    InitControls();
}

// ---------------------------------------------------------------------------
// Texts and colours

void TFormMain::SetLang()
{
    const bool wasUpdating = m_bUpdatingControls;
    m_bUpdatingControls = true;
    const TMainModuleStrings& s = Lang().Main;
    auto text = [this](TMainAction action, const QString& caption) {
        QAction* a = Action(action);
        a->setText(caption);
        a->setToolTip(caption);
    };
    mnuFile->setTitle(s.mnuFile);
    mnuFileList->setTitle(s.mnuFileList);
    mnuEncoder->setTitle(s.mnuEncoder);
    mnuHelp->setTitle(s.mnuHelp);
    mnuLinks->setTitle(s.mnuLinks);
    mnuColumns->setTitle(s.mnuColumns);

    // Captions from the command table, then the toolbar's short captions.
    for (int i = 0; i < kMainActionCount; ++i) {
        const TMainActionInfo& info = MainActionInfo(TMainAction(i));
        if (info.Caption)
            text(info.Action, s.*info.Caption);
        if (info.ButtonCaption)
            Action(info.Action)->setIconText(s.*info.ButtonCaption);
    }
    // Captions that depend on the state or have no text of their own.
    text(TMainAction::ExploreDirectory, ExpandLangText(s.actExploreDirectory, QString()));
    text(TMainAction::ShowHideMainWindow, isVisible() ? s.actMinimizeToTray : s.actShowMainWindow);
    text(TMainAction::GoToDonation, QStringLiteral("Donation"));
    text(TMainAction::GoToFacebook, QStringLiteral("Facebook"));
    text(TMainAction::GoToTwitter, QStringLiteral("Twitter"));
    Action(TMainAction::StayOnTop)->setIconText(s.btnStayOnTop.isEmpty() ? s.actStayOnTop : s.btnStayOnTop);

    const QString captions[PanelCount] = {s.cpOutput, s.cpProfile, s.cpVideo, s.cpAudio, s.cpAdditional};
    for (int i = 0; i < PanelCount; ++i) {
        m_Panels[i]->SetCaption(captions[i]);
        m_PanelButtons[i]->setText(QString::number(i + 1));
        m_PanelButtons[i]->setToolTip(
            captions[i] + QStringLiteral(" (Shift+Ctrl+") + QString::number(i + 1) + QLatin1Char(')'));
    }
    btnPanelsCollapse->setToolTip(s.actPanelsCollapse);
    btnPanelsExpand->setToolTip(s.actPanelsExpand);
    btnExpander->setToolTip(m_bSettingsPanelHidden ? s.actShowSettingsPanel : s.actHideSettingsPanel);
    text(TMainAction::ShowHideSettingsPanel, m_bSettingsPanelHidden ? s.actShowSettingsPanel : s.actHideSettingsPanel);
    // The two web-page buttons show icons only.
    if (QWidget* w = tbMain->widgetForAction(Action(TMainAction::GoToHomePage)))
        if (auto* b = qobject_cast<QToolButton*>(w))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (QWidget* w = tbMain->widgetForAction(Action(TMainAction::GoToFacebook)))
        if (auto* b = qobject_cast<QToolButton*>(w))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (QWidget* w = tbMain->widgetForAction(Action(TMainAction::StayOnTop)))
        if (auto* b = qobject_cast<QToolButton*>(w))
            b->setToolButtonStyle(s.btnStayOnTop.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);

    for (TEncoderPanel* p : m_EncoderPanels)
        p->SetLang();
    m_Grid->SetLang();
    RefreshControlLists();
    ApplyControlsToWidgets(m_Core.Controls());
    m_ProfilePanel->SetLang();
    m_Core.Model().SetStrings(&Lang());
    if (m_TrayIcon)
        m_TrayIcon->setToolTip(QStringLiteral("Vexlor"));
    m_bUpdatingControls = wasUpdating;
    InitControls();
}

void TFormMain::SetStyleColors(const QString& styleName)
{
    m_StyleName = styleName.isEmpty() ? QStringLiteral("Windows") : styleName;
    m_ProfilePanel->SetStyleName(m_StyleName);
    m_Grid->SetStyleColors(m_StyleName);
    // The settings panel headers: the platform look on Windows, else the set's.
    const TStyleLook look = GetStyleLook(m_StyleName);
    for (TCollapsiblePanel* p : m_Panels)
        if (IsPlatformLookStyle(m_StyleName))
            p->SetHeaderColors(QColor(), QColor());
        else
            p->SetHeaderColors(ToQColor(look.PanelHeaderTop), ToQColor(look.PanelHeaderText));
    // The stay-on-top glyph is drawn black by the platform style: in a
    // named style it takes the tool bar's text colour.
    const QIcon shade = style()->standardIcon(QStyle::SP_TitleBarShadeButton);
    Action(TMainAction::StayOnTop)
        ->setIcon(IsPlatformLookStyle(m_StyleName) ? shade : TintedIcon(shade, ToQColor(look.MenuText)));
}

// ---------------------------------------------------------------------------
// Panels

void TFormMain::ShowOnePanel(int index)
{
    if (m_bSettingsPanelHidden)
        SetSettingsPanelHidden(false);
    for (int i = 0; i < PanelCount; ++i)
        m_Panels[i]->SetExpanded(i == index);
    InitControls();
    m_PanelScroll->ensureWidgetVisible(m_Panels[index], 0, 0);
}

void TFormMain::SetAllPanels(bool expanded)
{
    if (m_bSettingsPanelHidden)
        SetSettingsPanelHidden(false);
    for (TCollapsiblePanel* p : m_Panels)
        p->SetExpanded(expanded);
    InitControls();
}

void TFormMain::SetSettingsPanelHidden(bool hidden)
{
    m_bSettingsPanelHidden = hidden;
    const TMainModuleStrings& s = Lang().Main;
    m_PanelScroll->setVisible(!hidden);
    for (QToolButton* b : m_PanelButtons)
        b->setVisible(!hidden);
    btnPanelsCollapse->setVisible(!hidden);
    btnPanelsExpand->setVisible(!hidden);
    btnExpander->setText(hidden ? QStringLiteral("<<") : QStringLiteral(">>>"));
    btnExpander->setToolTip(hidden ? s.actShowSettingsPanel : s.actHideSettingsPanel);
    Action(TMainAction::ShowHideSettingsPanel)->setText(hidden ? s.actShowSettingsPanel : s.actHideSettingsPanel);
    if (spMain->count() > 1)
        spMain->handle(1)->setEnabled(!hidden);
    if (hidden) {
        btnExpander->setFixedWidth(kNavWidthHidden - 2);
        pnNav->setMinimumWidth(kNavWidthHidden);
        pnNav->setMaximumWidth(kNavWidthHidden);
        const int total = spMain->width();
        if (total > kNavWidthHidden)
            spMain->setSizes({total - kNavWidthHidden, kNavWidthHidden});
    } else {
        btnExpander->setMinimumWidth(kNavWidthHidden - 2);
        btnExpander->setMaximumWidth(QWIDGETSIZE_MAX);
        pnNav->setMinimumWidth(300);
        pnNav->setMaximumWidth(QWIDGETSIZE_MAX);
        const int total = spMain->width();
        if (total > kNavWidthShown)
            spMain->setSizes({total - kNavWidthShown, kNavWidthShown});
        tmFixControlPos->start();
    }
    FixControlPos();
}

// ---------------------------------------------------------------------------
// Commands

QAction* TFormMain::Action(TMainAction action) const
{
    return m_Actions.at(size_t(action));
}

QAction* TFormMain::ActionByName(const QString& name) const
{
    const TMainAction action = MainActionByName(name);
    return action == TMainAction::Count ? nullptr : Action(action);
}

TMainAction TFormMain::PanelAction(int index)
{
    return TMainAction(int(TMainAction::Panels_ShowOutput) + index);
}

TFormProgress* TFormMain::ProgressWindow() const
{
    return m_Windows->Progress();
}

TFormErrors* TFormMain::ErrorWindow() const
{
    return m_Windows->Errors();
}

TRunReporter* TFormMain::RunReporter() const
{
    return m_Windows->Progress();
}

void TFormMain::DisableAll()
{
    tbMain->setEnabled(false);
    m_ListWidget->setEnabled(false);
    pnNav->setEnabled(false);
    for (int i = 0; i < kMainActionCount; ++i)
        if (!MainActionInfo(TMainAction(i)).bRunTime)
            m_Actions.at(size_t(i))->setEnabled(false);
    m_Grid->Action(TFileGrid::lcMoveUp)->setEnabled(false);
    m_Grid->Action(TFileGrid::lcMoveDown)->setEnabled(false);
}

void TFormMain::EnableAll()
{
    tbMain->setEnabled(true);
    m_ListWidget->setEnabled(true);
    pnNav->setEnabled(true);
    for (QAction* a : m_Actions)
        a->setEnabled(true);
    m_Grid->Action(TFileGrid::lcMoveUp)->setEnabled(true);
    m_Grid->Action(TFileGrid::lcMoveDown)->setEnabled(true);
    InitControls();
}

void TFormMain::OnConversionStarted()
{
    m_bConverting = true;
    InitControls();
    DisableAll();
}

void TFormMain::OnConversionFinished(const TRunSummary& summary)
{
    m_bConverting = false;
    EnableAll();
    if (m_bCloseAfterRun) {
        m_bCloseAfterRun = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
    // Told on the desktop when nobody watches the program (never offscreen).
    m_Notifier->Notify(
        RunEndNotice(summary, TRunNotifier::CurrentContext(m_Core.Params()), Lang().Progress));
}

void TFormMain::OnErrorWindowRequested(const QString& caption, bool bModal)
{
    m_Windows->Errors()->ShowLog(caption, bModal);
}

void TFormMain::actConvertExecute()
{
    if (m_Core.IsConverting())
        return;
    InitControls();
    m_Core.StartConversion(RunReporter());
    // A run that ended before it began (no ffmpeg, invalid settings) has
    // already given the window back.
    if (!m_Core.IsConverting() && m_bConverting) {
        m_bConverting = false;
        EnableAll();
    }
}

void TFormMain::AfterListChange()
{
    if (m_bUpdatingControls || m_bConverting)
        return;
    m_Grid->RecalcFooter();
    InitControls();
}

void TFormMain::actAddFilesExecute()
{
    const TAppParams& params = m_Core.Params();
    const QString filter
        = DialogFilterFromPipe(OpenFilesDialogFilter(Lang().Main.dlgOpen_Filter1, params.AcceptAllMediaFiles));
    const QStringList files = QFileDialog::getOpenFileNames(this, Lang().Main.actAddFiles, m_LastDir, filter);
    if (files.isEmpty())
        return;
    m_LastDir = QFileInfo(files.first()).absolutePath();
    m_bClosing = false;
    TFileListAddHooks hooks;
    hooks.Stopped = [this]() { return m_bClosing; };
    hooks.BeforeFileBatch = [](int) { QCoreApplication::processEvents(); };
    m_Core.Model().AddFiles(files, hooks);
    AfterListChange();
}

void TFormMain::AddDroppedPaths(const QStringList& paths)
{
    if (m_Core.IsConverting() || paths.isEmpty())
        return;
    m_bClosing = false;
    TFileListAddHooks hooks;
    hooks.Stopped = [this]() { return m_bClosing; };
    hooks.ScanProgress = [](int) { QCoreApplication::processEvents(); };
    hooks.BeforeFileBatch = [this](int) {
        m_Grid->ScrollToLastRow();
        QCoreApplication::processEvents();
    };
    // A dropped file list that cannot be read says so (the list adds nothing of it).
    for (const QString& p : paths) {
        QStringList lines;
        QString error;
        if (p.endsWith(QLatin1String(".lst"), Qt::CaseInsensitive) && !ReadListFileLines(p, lines, &error))
            ShowWarning(error, AppCaption(), this);
    }
    m_Core.Model().AddDroppedPaths(paths, hooks);
    m_Grid->ScrollToLastRow();
    AfterListChange();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_Core.IsConverting() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    AddDroppedPaths(paths);
}

void TFormMain::actAddFolderExecute()
{
    const QString dir = QFileDialog::getExistingDirectory(this, Lang().Main.actAddFolder, m_LastDir);
    if (dir.isEmpty())
        return;
    m_LastDir = dir;
    m_bClosing = false;
    TFileListAddHooks hooks;
    hooks.Stopped = [this]() { return m_bClosing; };
    hooks.ScanProgress = [](int) { QCoreApplication::processEvents(); };
    hooks.BeforeFileBatch = [](int) { QCoreApplication::processEvents(); };
    m_Core.Model().AddFolder(dir, hooks);
    m_Grid->ScrollToLastRow();
    AfterListChange();
}

bool TFormMain::SaveBatFile(const QString& fileName)
{
    if (m_Core.IsConverting() || fileName.isEmpty())
        return false;
    InitControls();
    const TRunSummary summary = m_Core.SaveBatchScript(fileName, RunReporter());
    InitControls();
    return summary.bScriptWritten;
}

void TFormMain::actSaveBATExecute()
{
    const QString shFilter = DialogFilter(QStringLiteral("Shell scripts"), QStringLiteral("*.sh"));
    const QString batFilter = DialogFilter(Lang().Main.dlgSaveBAT_Filter, QStringLiteral("*.bat"));
    // A job list: one complete command per line, for GNU parallel or xargs -P.
    const QString jobFilter = DialogFilter(QStringLiteral("Job lists"), QStringLiteral("*.txt"));
#ifdef Q_OS_WIN
    const QString filters = batFilter + QStringLiteral(";;") + shFilter + QStringLiteral(";;") + jobFilter;
    QString selected = batFilter;
#else
    const QString filters = shFilter + QStringLiteral(";;") + batFilter + QStringLiteral(";;") + jobFilter;
    QString selected = shFilter;
#endif
    QString file = QFileDialog::getSaveFileName(this, Lang().Main.actSaveBAT, m_LastDir, filters, &selected);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += selected == batFilter ? QStringLiteral(".bat")
                : selected == jobFilter ? QStringLiteral(".txt")
                                        : QStringLiteral(".sh");
    SaveBatFile(file);
}

void TFormMain::actStayOnTopExecute()
{
    m_bStayOnTop = !m_bStayOnTop;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_bStayOnTop);
    if (wasVisible)
        show();
    m_Windows->RaiseAboveOwner();
    Action(TMainAction::StayOnTop)->setChecked(m_bStayOnTop);
}

void TFormMain::actMinimizeToTrayExecute()
{
    if (m_TrayIcon) {
        m_TrayIcon->show();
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
        m_Windows->Progress()->hide();
    } else {
        show();
        if (isMinimized())
            showNormal();
        activateWindow();
        if (m_Core.IsConverting())
            m_Windows->Progress()->show();
    }
    Action(TMainAction::ShowHideMainWindow)
        ->setText(isVisible() ? Lang().Main.actMinimizeToTray : Lang().Main.actShowMainWindow);
    InitControls();
}

void TFormMain::actLoadFileListExecute()
{
    const QString filter = DialogFilter(Lang().Main.dlgOpenFileList_Filter, QStringLiteral("*.lst"));
    const QString file = QFileDialog::getOpenFileName(this, Lang().Main.actLoadFileList, m_LastDir, filter);
    if (file.isEmpty())
        return;
    m_LastDir = QFileInfo(file).absolutePath();
    LoadFileListFile(file);
}

bool TFormMain::LoadFileListFile(const QString& fileName)
{
    QString error;
    TFileListAddHooks hooks;
    hooks.Stopped = [this]() { return m_bClosing; };
    const bool ok = m_Core.Model().LoadFileList(fileName, hooks, &error);
    if (!ok)
        ShowWarning(error.isEmpty() ? Lang().Main.Error + QStringLiteral(": ") + QDir::toNativeSeparators(fileName)
                                    : error,
            AppCaption(), this);
    AfterListChange();
    return ok;
}

void TFormMain::actSaveFileListExecute()
{
    const QString filter = DialogFilter(Lang().Main.dlgSaveFileList_Filter, QStringLiteral("*.lst"));
    QString file = QFileDialog::getSaveFileName(this, Lang().Main.actSaveFileList, m_LastDir, filter);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".lst");
    SaveFileListFile(file);
}

bool TFormMain::SaveFileListFile(const QString& fileName)
{
    if (m_Core.Model().SaveFileList(fileName))
        return true;
    ShowWarning(Lang().Main.Error + QStringLiteral(": ") + QDir::toNativeSeparators(fileName), AppCaption(), this);
    return false;
}

void TFormMain::actExploreDirectoryExecute()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    const QString dir = m_Core.Model().RowDirectory(row);
    if (!QFileInfo(dir).isDir()) {
        ShowWarning(
            QStringLiteral("Directory \"") + QDir::toNativeSeparators(dir) + QStringLiteral("\" does not exists!"),
            QStringLiteral("Warning"), this);
        return;
    }
    // The desktop has no portable way to select the file: the folder opens.
    QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

void TFormMain::actShowProgressWindowExecute()
{
    m_Windows->Progress()->show();
    m_Windows->Progress()->raise();
}

void TFormMain::actShowHideFormErrorsExecute()
{
    m_Windows->Errors()->ToggleVisible();
}

bool TFormMain::LoadProfileFile(const QString& fileName)
{
    TEncoderControls& c = m_Core.Controls();
    CollectControlsFromWidgets(c);
    const bool ok = LoadProfile(fileName, c);
    ApplyControlsToWidgets(c);
    InitControls();
    return ok;
}

bool TFormMain::SaveProfileFile(const QString& fileName)
{
    TEncoderControls& c = m_Core.Controls();
    CollectControlsFromWidgets(c);
    const QString sortIndex = UserProfileSortIndex(int(m_Core.Profiles().size()));
    if (!SaveProfile(c, fileName, ProfileTypeUser, sortIndex)) {
        ShowWarning(Lang().Main.Error + QStringLiteral(": ") + QDir::toNativeSeparators(fileName), AppCaption(), this);
        return false;
    }
    if (SameFolder(QFileInfo(fileName).absolutePath(), m_ProfilesDir)) {
        m_Core.RefreshProfiles();
        RefreshProfileBox(ProfileBoxIndexOf(QFileInfo(fileName).fileName(), m_Core.Profiles()));
    }
    return true;
}

void TFormMain::actLoadProfileExecute()
{
    const QString filter = DialogFilter(Lang().Main.dlgOpenProfile_Filter, QStringLiteral("*.ini"));
    const QString file = QFileDialog::getOpenFileName(this, Lang().Main.actLoadProfile, m_ProfilesDir, filter);
    if (!file.isEmpty())
        LoadProfileFile(file);
}

void TFormMain::actSaveProfileExecute()
{
    const QString filter = DialogFilter(Lang().Main.dlgSaveProfile_Filter, QStringLiteral("*.ini"));
    QString file = QFileDialog::getSaveFileName(this, Lang().Main.actSaveProfile, m_ProfilesDir, filter);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".ini");
    SaveProfileFile(file);
}

void TFormMain::actSetDefaultEncoderSettingsExecute()
{
    TEncoderControls& c = m_Core.Controls();
    CollectControlsFromWidgets(c);
    SetDefaultParams(c);
    ApplyControlsToWidgets(c);
    m_ProfilePanel->SelectSilently(1);
    InitControls();
}

void TFormMain::actLoadSelectedProfileExecute()
{
    const int index = m_ProfilePanel->CurrentIndex();
    if (index == 1) {
        actSetDefaultEncoderSettingsExecute();
        return;
    }
    const TAppParams& params = m_Core.Params();
    const QString file = ProfileFileForBoxIndex(index, m_Core.Profiles(), params.ProfilesDir, params.LastProfileFile);
    if (!file.isEmpty())
        LoadProfileFile(file);
}

void TFormMain::actBrowseOutDirExecute()
{
    TEncoderControls& c = m_Core.Controls();
    CollectControlsFromWidgets(c);
    const QString typed = c.cbOutDir.Text.trimmed();
    const QString start = QFileInfo(typed).isDir() ? typed : m_Core.Params().AppDir;
    const QString dir = QFileDialog::getExistingDirectory(this, Lang().Main.actBrowseOutDir, start);
    if (dir.isEmpty())
        return;
    c.cbOutDir.Text = QDir::toNativeSeparators(dir);
    c.cbOutDir.ItemIndex = c.cbOutDir.Items.indexOf(c.cbOutDir.Text);
    ApplyControlsToWidgets(c);
    InitControls();
    FixControlPos();
}

void TFormMain::actExploreOutDirExecute()
{
    const QString dir = m_Core.Controls().cbOutDir.Text.trimmed();
    if (QFileInfo(dir).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

void TFormMain::actEscExecute()
{
    if (m_Core.IsConverting() || !m_Core.Settings().Main.EscExit)
        return;
    close();
}

void TFormMain::actHelpExecute()
{
    const bool polish = m_Core.Params().LanguageIni.toUpper().contains(QStringLiteral("POLISH"));
    QDesktopServices::openUrl(QUrl(HelpPage(polish)));
}

void TFormMain::OpenAudioBitratesPage()
{
    const QString page = m_Core.Params().AudioBitratesHtml;
    if (QFileInfo(page).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void TFormMain::OpenFFmpegHelp()
{
    QString error;
    const QString help = FFmpegHelpFile(FindFFmpeg(m_Core.Params()), FFmpegHelpDir(), &error);
    if (!help.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
    else
        ShowWarning(ExpandLangText(Lang().Main.FFmpegHelpNotAvailable, error), AppCaption(), this);
}

// ---------------------------------------------------------------------------
// Window events

void TFormMain::closeEvent(QCloseEvent* event)
{
    if (m_Core.IsConverting()) {
        // Ask whether to abort; yes aborts as the Abort button does and the
        // window closes once the run has ended, no lets the run go on.
        event->ignore();
        if (m_bAskingToAbort || m_bCloseAfterRun)
            return;
        m_bAskingToAbort = true;
        const TMessageResult answer = ShowMessageBox(Lang().Main.AbortAndCloseQuestion, AppCaption(), this,
            TMessageIcon::Question, TMessageButtons::YesNo);
        m_bAskingToAbort = false;
        if (answer != TMessageResult::Yes)
            return;
        if (m_Core.IsConverting()) {
            m_bCloseAfterRun = true;
            m_Windows->Progress()->AbortAction()->trigger();
        } else {
            QTimer::singleShot(0, this, &QWidget::close);
        }
        return;
    }
    m_bClosing = true;
    CollectControlsFromWidgets(m_Core.Controls());
    m_Core.CollectSettingsFromControls();
    CollectWindowSettings();
    // The progress window's state goes into the settings before they are written.
    m_Windows->Progress()->CollectSettings(m_Core.Settings().Progress);
    m_Core.Close();
    m_Windows->HideAll();
    if (m_TrayIcon)
        m_TrayIcon->hide();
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
    if (!m_bUpdatingControls && !m_bClosing)
        InitControls();
}

void TFormMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        SetLang();
}

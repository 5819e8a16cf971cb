#include "ui/app/FormMain.h"

#include "app/AppCore.h"
#include "app/AppParams.h"
#include "encoding/ControlStates.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/Profiles.h"
#include "encoding/ResolutionList.h"
#include "filelist/FileListModel.h"
#include "filelist/MediaFiles.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "media/FFmpegInfo.h"
#include "encoding/AudioParams.h"
#include "run/HtmlReport.h"
#include "support/Desktop.h"
#include "support/FileUtils.h"
#include "ui/app/MessageBoxPresenter.h"
#include "ui/controls/CollapsiblePanel.h"
#include "ui/encoding/AdditionalPanel.h"
#include "ui/encoding/AudioPanel.h"
#include "ui/encoding/OutputPanel.h"
#include "ui/encoding/ProfilePanel.h"
#include "ui/encoding/VideoPanel.h"
#include "ui/filelist/FileGrid.h"
#include "ui/run/FormErrors.h"
#include "ui/run/FormProgress.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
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

// Commands whose windows or targets this build does not have: they keep
// their captions and shortcuts but stay disabled.
const QStringList& UnavailableActions()
{
    static const QStringList names{
        QStringLiteral("actShowHideFileInfo"), QStringLiteral("actShowCmdLine"),
        QStringLiteral("actPreview_Filters"),  QStringLiteral("actPreview_Encoding"),
        QStringLiteral("actShowOptions"),      QStringLiteral("actToolsInfo"),
        QStringLiteral("actCheckUpdate"),      QStringLiteral("actAbout"),
        QStringLiteral("actEditOutputDirList"), QStringLiteral("actGoToDonation"),
        QStringLiteral("actGoToFacebook"),     QStringLiteral("actGoToTwitter"),
    };
    return names;
}

// Commands that stay usable while a conversion runs (the progress window and
// the tray must be reachable).
const QStringList& RunTimeActions()
{
    static const QStringList names{QStringLiteral("actShowProgressWindow"),
                                   QStringLiteral("actShowHideMainWindow")};
    return names;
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
    return QDir::cleanPath(QDir(a).absolutePath()).compare(QDir::cleanPath(QDir(b).absolutePath()),
                                                           Qt::CaseInsensitive)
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
    setWindowIcon(QIcon(QStringLiteral(":/icons/vexlor.png")));
    setMinimumSize(600, 400);
    resize(1045, 676);
    setAcceptDrops(true);

    m_Caption = AppTitleText();
    setWindowTitle(m_Caption);

    const TAppParams& params = m_Core.Params();
    m_ProfilesDir = params.ProfilesDir;
    m_LastDir = params.AppDir;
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

    connect(&m_Core, &TAppCore::ConversionStarted, this, &TFormMain::OnConversionStarted);
    connect(&m_Core, &TAppCore::ConversionFinished, this, &TFormMain::OnConversionFinished);
    connect(&m_Core, &TAppCore::ErrorWindowRequested, this, &TFormMain::OnErrorWindowRequested);
    connect(&m_Core, &TAppCore::CloseRequested, this, [this](int) { close(); });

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

QAction* TFormMain::NewAction(const QString& name, const QKeySequence& shortcut)
{
    auto* a = new QAction(this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a);  // shortcuts work while the menus are closed
    m_Actions.insert(name, a);
    return a;
}

void TFormMain::CreateActions()
{
    QStyle* st = style();
    connect(NewAction(QStringLiteral("actConvert"), QKeySequence(Qt::CTRL | Qt::Key_E)), &QAction::triggered, this,
            &TFormMain::actConvertExecute);
    connect(NewAction(QStringLiteral("actAddFiles"), QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered, this,
            &TFormMain::actAddFilesExecute);
    connect(NewAction(QStringLiteral("actAddFolder"), QKeySequence(Qt::CTRL | Qt::Key_F)), &QAction::triggered,
            this, &TFormMain::actAddFolderExecute);
    connect(NewAction(QStringLiteral("actSaveBAT")), &QAction::triggered, this, &TFormMain::actSaveBATExecute);
    NewAction(QStringLiteral("actShowOptions"), QKeySequence(Qt::Key_F12));
    QAction* stay = NewAction(QStringLiteral("actStayOnTop"));
    stay->setCheckable(true);
    connect(stay, &QAction::triggered, this, &TFormMain::actStayOnTopExecute);
    connect(NewAction(QStringLiteral("actMinimizeToTray"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_M)),
            &QAction::triggered, this, &TFormMain::actMinimizeToTrayExecute);
    connect(NewAction(QStringLiteral("actExit")), &QAction::triggered, this, &QWidget::close);

    connect(NewAction(QStringLiteral("actLoadFileList"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &TFormMain::actLoadFileListExecute);
    connect(NewAction(QStringLiteral("actSaveFileList"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &TFormMain::actSaveFileListExecute);
    NewAction(QStringLiteral("actShowHideFileInfo"), QKeySequence(Qt::Key_F10));
    connect(NewAction(QStringLiteral("actExploreDirectory")), &QAction::triggered, this,
            &TFormMain::actExploreDirectoryExecute);

    connect(NewAction(QStringLiteral("actShowProgressWindow"), QKeySequence(Qt::Key_F8)), &QAction::triggered,
            this, &TFormMain::actShowProgressWindowExecute);
    connect(NewAction(QStringLiteral("actLoadProfile"), QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered,
            this, &TFormMain::actLoadProfileExecute);
    connect(NewAction(QStringLiteral("actSaveProfile"), QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered,
            this, &TFormMain::actSaveProfileExecute);
    connect(NewAction(QStringLiteral("actSetDefaultEncoderSettings")), &QAction::triggered, this,
            &TFormMain::actSetDefaultEncoderSettingsExecute);
    connect(NewAction(QStringLiteral("actLoadSelectedProfile")), &QAction::triggered, this,
            &TFormMain::actLoadSelectedProfileExecute);
    NewAction(QStringLiteral("actPreview_Filters"), QKeySequence(Qt::Key_F5));
    NewAction(QStringLiteral("actPreview_Encoding"), QKeySequence(Qt::Key_F6));
    NewAction(QStringLiteral("actShowCmdLine"), QKeySequence(Qt::Key_F2));
    connect(NewAction(QStringLiteral("actShowHideFormErrors"), QKeySequence(Qt::Key_F11)), &QAction::triggered,
            this, &TFormMain::actShowHideFormErrorsExecute);
    NewAction(QStringLiteral("actToolsInfo"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_I));

    connect(NewAction(QStringLiteral("actHelp"), QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            &TFormMain::actHelpExecute);
    connect(NewAction(QStringLiteral("actGoToHomePage")), &QAction::triggered, this,
            []() { QDesktopServices::openUrl(QUrl(HomePage())); });
    NewAction(QStringLiteral("actGoToDonation"));
    NewAction(QStringLiteral("actGoToFacebook"));
    NewAction(QStringLiteral("actGoToTwitter"));
    NewAction(QStringLiteral("actCheckUpdate"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_U));
    NewAction(QStringLiteral("actAbout"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F1));

    connect(NewAction(QStringLiteral("actShowHideSettingsPanel"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this]() { SetSettingsPanelHidden(!m_bSettingsPanelHidden); });
    const char* const panelActions[PanelCount] = {"actPanels_ShowOutput", "actPanels_ShowProfile",
                                                  "actPanels_ShowVideo", "actPanels_ShowAudio",
                                                  "actPanels_ShowAdditional"};
    for (int i = 0; i < PanelCount; ++i) {
        QAction* a = NewAction(QLatin1String(panelActions[i]),
                               QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        connect(a, &QAction::triggered, this, [this, i]() { ShowOnePanel(i); });
    }
    connect(NewAction(QStringLiteral("actPanelsExpand")), &QAction::triggered, this, [this]() { SetAllPanels(true); });
    connect(NewAction(QStringLiteral("actPanelsCollapse")), &QAction::triggered, this,
            [this]() { SetAllPanels(false); });
    QAction* esc = NewAction(QStringLiteral("actEsc"), QKeySequence(Qt::Key_Escape));
    esc->setEnabled(false);
    connect(esc, &QAction::triggered, this, &TFormMain::actEscExecute);
    connect(NewAction(QStringLiteral("actShowHideMainWindow")), &QAction::triggered, this,
            &TFormMain::actShowHideMainWindowExecute);

    connect(NewAction(QStringLiteral("actBrowseOutDir")), &QAction::triggered, this,
            &TFormMain::actBrowseOutDirExecute);
    connect(NewAction(QStringLiteral("actExploreOutDir")), &QAction::triggered, this,
            &TFormMain::actExploreOutDirExecute);
    NewAction(QStringLiteral("actEditOutputDirList"));

    // Icons of the toolbar commands.
    Action(QStringLiteral("actAddFiles"))->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    Action(QStringLiteral("actAddFolder"))->setIcon(st->standardIcon(QStyle::SP_DirOpenIcon));
    m_Grid->Action(TFileGrid::lcRemoveChecked)->setIcon(st->standardIcon(QStyle::SP_TrashIcon));
    Action(QStringLiteral("actConvert"))->setIcon(st->standardIcon(QStyle::SP_MediaPlay));
    Action(QStringLiteral("actPreview_Filters"))->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    Action(QStringLiteral("actPreview_Encoding"))->setIcon(st->standardIcon(QStyle::SP_FileDialogInfoView));
    Action(QStringLiteral("actShowHideFileInfo"))->setIcon(st->standardIcon(QStyle::SP_MessageBoxInformation));
    Action(QStringLiteral("actShowOptions"))->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    Action(QStringLiteral("actGoToHomePage"))->setIcon(st->standardIcon(QStyle::SP_DirHomeIcon));
    Action(QStringLiteral("actGoToFacebook"))->setIcon(st->standardIcon(QStyle::SP_DialogHelpButton));
    Action(QStringLiteral("actStayOnTop"))->setIcon(st->standardIcon(QStyle::SP_TitleBarShadeButton));
}

void TFormMain::CreateMenus()
{
    auto add = [this](QMenu* menu, const char* name) { menu->addAction(Action(QLatin1String(name))); };
    mnuFile = menuBar()->addMenu(QString());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    add(mnuFile, "actAddFiles");
    add(mnuFile, "actAddFolder");
    mnuFile->addSeparator();
    add(mnuFile, "actConvert");
    add(mnuFile, "actSaveBAT");
    mnuFile->addSeparator();
    add(mnuFile, "actShowOptions");
    add(mnuFile, "actStayOnTop");
    add(mnuFile, "actMinimizeToTray");
    mnuFile->addSeparator();
    add(mnuFile, "actExit");

    mnuFileList = menuBar()->addMenu(QString());
    mnuFileList->setObjectName(QStringLiteral("mnuFileList"));
    add(mnuFileList, "actRemoveChecked");
    add(mnuFileList, "actClearFileList");
    mnuFileList->addSeparator();
    add(mnuFileList, "actCheckAll");
    add(mnuFileList, "actUncheckAll");
    add(mnuFileList, "actInvertSelection");
    add(mnuFileList, "actCheckSelected");
    add(mnuFileList, "actUncheckSelected");
    mnuFileList->addSeparator();
    add(mnuFileList, "actLoadFileList");
    add(mnuFileList, "actSaveFileList");
    mnuFileList->addSeparator();
    add(mnuFileList, "actShowHideFileInfo");
    add(mnuFileList, "actExploreDirectory");
    mnuFileList->addSeparator();
    mnuColumns = m_Grid->ColumnsMenu();
    mnuFileList->addMenu(mnuColumns);
    m_Grid->ContextMenu()->addSeparator();
    m_Grid->ContextMenu()->addAction(Action(QStringLiteral("actExploreDirectory")));
    m_Grid->ContextMenu()->addAction(Action(QStringLiteral("actShowHideFileInfo")));

    mnuEncoder = menuBar()->addMenu(QString());
    mnuEncoder->setObjectName(QStringLiteral("mnuEncoder"));
    add(mnuEncoder, "actShowProgressWindow");
    mnuEncoder->addSeparator();
    add(mnuEncoder, "actLoadProfile");
    add(mnuEncoder, "actSaveProfile");
    add(mnuEncoder, "actSetDefaultEncoderSettings");
    mnuEncoder->addSeparator();
    add(mnuEncoder, "actPreview_Filters");
    add(mnuEncoder, "actPreview_Encoding");
    mnuEncoder->addSeparator();
    add(mnuEncoder, "actShowCmdLine");
    add(mnuEncoder, "actShowHideFormErrors");
    add(mnuEncoder, "actToolsInfo");

    mnuHelp = menuBar()->addMenu(QString());
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    add(mnuHelp, "actHelp");
    mnuHelp->addSeparator();
    add(mnuHelp, "actGoToHomePage");
    add(mnuHelp, "actGoToDonation");
    add(mnuHelp, "actGoToFacebook");
    add(mnuHelp, "actGoToTwitter");
    mnuHelp->addSeparator();
    add(mnuHelp, "actCheckUpdate");
    add(mnuHelp, "actAbout");

    // "Links" sits on the right of the menu bar.
    auto* linksBar = new QMenuBar(menuBar());
    mnuLinks = linksBar->addMenu(QString());
    mnuLinks->setObjectName(QStringLiteral("mnuLinks"));
    add(mnuLinks, "actGoToHomePage");
    menuBar()->setCornerWidget(linksBar, Qt::TopRightCorner);
}

void TFormMain::CreateToolBar()
{
    tbMain = addToolBar(QString());
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbMain->setIconSize(QSize(20, 20));
    auto add = [this](const char* name) { tbMain->addAction(Action(QLatin1String(name))); };
    add("actAddFiles");
    add("actAddFolder");
    add("actRemoveChecked");
    tbMain->addSeparator();
    add("actConvert");
    tbMain->addSeparator();
    add("actPreview_Filters");
    add("actPreview_Encoding");
    tbMain->addSeparator();
    add("actShowHideFileInfo");
    add("actShowOptions");
    tbMain->addSeparator();
    add("actGoToHomePage");
    add("actGoToFacebook");
    auto* spacer = new QWidget(tbMain);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbMain->addWidget(spacer);
    add("actStayOnTop");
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
    connect(btnExpander, &QToolButton::clicked, Action(QStringLiteral("actShowHideSettingsPanel")),
            &QAction::trigger);
    strip->addWidget(btnExpander);
    const char* const buttonNames[PanelCount] = {"btnPanels_ShowOutput", "btnPanels_ShowProfile",
                                                 "btnPanels_ShowVideo", "btnPanels_ShowAudio",
                                                 "btnPanels_ShowAdditional"};
    const char* const actionNames[PanelCount] = {"actPanels_ShowOutput", "actPanels_ShowProfile",
                                                 "actPanels_ShowVideo", "actPanels_ShowAudio",
                                                 "actPanels_ShowAdditional"};
    for (int i = 0; i < PanelCount; ++i) {
        auto* b = new QToolButton(pnExpander);
        b->setObjectName(QLatin1String(buttonNames[i]));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, Action(QLatin1String(actionNames[i])), &QAction::trigger);
        m_PanelButtons[i] = b;
        strip->addWidget(b);
    }
    strip->addStretch(1);
    btnPanelsCollapse = new QToolButton(pnExpander);
    btnPanelsCollapse->setObjectName(QStringLiteral("btnPanelsCollapse"));
    btnPanelsCollapse->setText(QStringLiteral("\u25B2"));
    btnPanelsCollapse->setAutoRaise(true);
    connect(btnPanelsCollapse, &QToolButton::clicked, Action(QStringLiteral("actPanelsCollapse")),
            &QAction::trigger);
    btnPanelsExpand = new QToolButton(pnExpander);
    btnPanelsExpand->setObjectName(QStringLiteral("btnPanelsExpand"));
    btnPanelsExpand->setText(QStringLiteral("\u25BC"));
    btnPanelsExpand->setAutoRaise(true);
    connect(btnPanelsExpand, &QToolButton::clicked, Action(QStringLiteral("actPanelsExpand")), &QAction::trigger);
    strip->addWidget(btnPanelsCollapse);
    strip->addWidget(btnPanelsExpand);

    m_OutputPanel = new TOutputPanel;
    m_OutputPanel->SetFolderActions(Action(QStringLiteral("actEditOutputDirList")),
                                    Action(QStringLiteral("actBrowseOutDir")),
                                    Action(QStringLiteral("actExploreOutDir")));
    m_ProfilePanel = new TProfilePanel;
    m_ProfilePanel->SetActions(Action(QStringLiteral("actLoadSelectedProfile")),
                               Action(QStringLiteral("actLoadProfile")), Action(QStringLiteral("actSaveProfile")),
                               Action(QStringLiteral("actSetDefaultEncoderSettings")));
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
    QWidget* const bodies[PanelCount] = {m_OutputPanel, m_ProfilePanel, m_VideoPanel, m_AudioPanel,
                                         m_AdditionalPanel};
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
    // The grid's list commands are the window's commands.
    const struct {
        TFileGrid::TListCommand Command;
        const char* Name;
    } commands[] = {
        {TFileGrid::lcCheckAll, "actCheckAll"},
        {TFileGrid::lcUncheckAll, "actUncheckAll"},
        {TFileGrid::lcInvertSelection, "actInvertSelection"},
        {TFileGrid::lcCheckSelected, "actCheckSelected"},
        {TFileGrid::lcUncheckSelected, "actUncheckSelected"},
        {TFileGrid::lcRemoveChecked, "actRemoveChecked"},
        {TFileGrid::lcClearFileList, "actClearFileList"},
    };
    for (const auto& c : commands)
        m_Actions.insert(QLatin1String(c.Name), m_Grid->Action(c.Command));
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
    // Created in their order of the start sequence: progress, error log.
    m_ProgressWindow = new TFormProgress(this);
    m_ProgressWindow->setObjectName(QStringLiteral("FormProgress"));
    m_ProgressWindow->SetJob(&m_Core.Job());
    m_ProgressWindow->LoadSettings(m_Core.Params().IniName);
    m_ErrorWindow = new TFormErrors(m_Core.ErrorLog(), this);
    m_ErrorWindow->setObjectName(QStringLiteral("FormErrors"));
    // F11 also hides the error log while the log itself is the active window.
    m_ErrorWindow->addAction(Action(QStringLiteral("actShowHideFormErrors")));
    m_ProgressWindow->SetNextReporter(m_ErrorWindow);
    connect(m_ProgressWindow, &TFormProgress::AppTitleChanged, this,
            [this](const QString& title) { setWindowTitle(title.isEmpty() ? m_Caption : title); });
}

void TFormMain::CreateTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_TrayIcon = new QSystemTrayIcon(windowIcon(), this);
    m_TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    m_TrayIcon->setToolTip(QStringLiteral("Vexlor"));
    m_TrayMenu = new QMenu(this);
    m_TrayMenu->addAction(Action(QStringLiteral("actShowHideMainWindow")));
    m_TrayMenu->addAction(Action(QStringLiteral("actExit")));
    m_TrayIcon->setContextMenu(m_TrayMenu);
    connect(m_TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) && !isVisible())
            actShowHideMainWindowExecute();
    });
}

void TFormMain::ConnectPanels()
{
    for (TEncoderPanel* p : m_EncoderPanels)
        connect(p, &TEncoderPanel::Changed, this, &TFormMain::OnControlsChanged);
    connect(m_ProfilePanel, &TProfilePanel::ProfileSelected, this,
            [this]() { Action(QStringLiteral("actLoadSelectedProfile"))->trigger(); });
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
    const bool expanded[PanelCount] = {m.fpOutputExpanded, m.fpProfileExpanded, m.fpVideoExpanded,
                                       m.fpAudioExpanded, m.fpAdditionalExpanded};
    for (int i = 0; i < PanelCount; ++i)
        m_Panels[i]->SetExpanded(expanded[i]);
    SetSettingsPanelHidden(m.RightPanelCollapsed);
    m_Grid->ApplySettings(m);
    m_Grid->SetOpenFileAfterIconClick(m_Core.Params().OpenFileAfterIconClick);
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
        list.SelectedFolder = QDir::toNativeSeparators(m_Core.Model().GetNgDirectory(row));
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
        if (QAction* a = m_Actions.value(name)) {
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
        follow(QStringLiteral("lblTimeStart") + QLatin1String(unit), QStringLiteral("udTimeStart") + QLatin1String(unit));
        follow(QStringLiteral("lblTimeEnd") + QLatin1String(unit), QStringLiteral("udTimeEnd") + QLatin1String(unit));
    }
    // Commands whose windows this build lacks stay off; Esc follows the settings.
    for (const QString& name : UnavailableActions())
        if (QAction* a = m_Actions.value(name))
            a->setEnabled(false);
    if (!m_bConverting) {
        Action(QStringLiteral("actEsc"))->setEnabled(m_Core.Settings().Main.EscExit);
        Action(QStringLiteral("actShowProgressWindow"))->setEnabled(true);
        Action(QStringLiteral("actShowHideFormErrors"))->setEnabled(true);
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
    TVideoFileInfo info;
    GetFileInfo_FFmpeg(m_Core.Model().GetNgFullFileName(row), m_Core.Params().ffmpeg, info);
    c.cbAudioTrackNo.Items = AudioTrackItems(info);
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
    auto text = [this](const char* name, const QString& caption) {
        if (QAction* a = Action(QLatin1String(name))) {
            a->setText(caption);
            a->setToolTip(caption);
        }
    };
    mnuFile->setTitle(s.mnuFile);
    mnuFileList->setTitle(s.mnuFileList);
    mnuEncoder->setTitle(s.mnuEncoder);
    mnuHelp->setTitle(s.mnuHelp);
    mnuLinks->setTitle(s.mnuLinks);
    mnuColumns->setTitle(s.mnuColumns);

    text("actConvert", s.actConvert);
    text("actAddFiles", s.actAddFiles);
    text("actAddFolder", s.actAddFolder);
    text("actSaveBAT", s.actSaveBAT);
    text("actShowOptions", s.actShowOptions);
    text("actStayOnTop", s.actStayOnTop);
    text("actMinimizeToTray", s.actMinimizeToTray);
    text("actExit", s.actExit);
    text("actRemoveChecked", s.actRemoveChecked);
    text("actClearFileList", s.actClearFileList);
    text("actCheckAll", s.actCheckAll);
    text("actUncheckAll", s.actUncheckAll);
    text("actInvertSelection", s.actInvertSelection);
    text("actCheckSelected", s.actCheckSelected);
    text("actUncheckSelected", s.actUncheckSelected);
    text("actLoadFileList", s.actLoadFileList);
    text("actSaveFileList", s.actSaveFileList);
    text("actShowHideFileInfo", s.actShowHideFileInfo);
    text("actExploreDirectory", ExpandLangText(s.actExploreDirectory, QString()));
    text("actShowProgressWindow", s.actShowProgressWindow);
    text("actLoadProfile", s.actLoadProfile);
    text("actSaveProfile", s.actSaveProfile);
    text("actSetDefaultEncoderSettings", s.actSetDefaultEncoderSettings);
    text("actLoadSelectedProfile", s.actLoadSelectedProfile);
    text("actPreview_Filters", s.Preview_Filters);
    text("actPreview_Encoding", s.Preview_Encoding);
    text("actShowCmdLine", s.actShowCmdLine);
    text("actShowHideFormErrors", s.actShowHideFormErrors);
    text("actToolsInfo", s.actToolsInfo);
    text("actGoToHomePage", s.actGoToHomePage);
    text("actCheckUpdate", s.actCheckUpdate);
    text("actAbout", s.actAbout);
    text("actPanelsExpand", s.actPanelsExpand);
    text("actPanelsCollapse", s.actPanelsCollapse);
    text("actBrowseOutDir", s.actBrowseOutDir);
    text("actExploreOutDir", s.actExploreOutDir);
    text("actEditOutputDirList", s.EditOutputDirList);
    text("actShowHideMainWindow", isVisible() ? s.actMinimizeToTray : s.actShowMainWindow);
    // Commands the string table has no text for keep their English names.
    text("actHelp", s.mnuHelp);
    text("actGoToDonation", QStringLiteral("Donation"));
    text("actGoToFacebook", QStringLiteral("Facebook"));
    text("actGoToTwitter", QStringLiteral("Twitter"));
    text("actEsc", s.actExit);
    // The toolbar shows the short button captions.
    auto buttonText = [this](const char* name, const QString& caption) {
        if (QAction* a = Action(QLatin1String(name)))
            a->setIconText(caption);
    };
    buttonText("actAddFiles", s.btnAdd);
    buttonText("actAddFolder", s.btnAddFolder);
    buttonText("actRemoveChecked", s.btnRemove);
    buttonText("actConvert", s.btnConvert);
    buttonText("actShowHideFileInfo", s.btnFileInfo);
    buttonText("actShowOptions", s.btnOptions);
    buttonText("actGoToHomePage", s.btnHomePage);
    buttonText("actStayOnTop", s.btnStayOnTop.isEmpty() ? s.actStayOnTop : s.btnStayOnTop);

    const QString captions[PanelCount] = {s.cpOutput, s.cpProfile, s.cpVideo, s.cpAudio, s.cpAdditional};
    const char* const panelActions[PanelCount] = {"actPanels_ShowOutput", "actPanels_ShowProfile",
                                                  "actPanels_ShowVideo", "actPanels_ShowAudio",
                                                  "actPanels_ShowAdditional"};
    for (int i = 0; i < PanelCount; ++i) {
        m_Panels[i]->SetCaption(captions[i]);
        text(panelActions[i], captions[i]);
        m_PanelButtons[i]->setText(QString::number(i + 1));
        m_PanelButtons[i]->setToolTip(captions[i] + QStringLiteral(" (Shift+Ctrl+") + QString::number(i + 1)
                                      + QLatin1Char(')'));
    }
    btnPanelsCollapse->setToolTip(s.actPanelsCollapse);
    btnPanelsExpand->setToolTip(s.actPanelsExpand);
    btnExpander->setToolTip(m_bSettingsPanelHidden ? s.actShowSettingsPanel : s.actHideSettingsPanel);
    text("actShowHideSettingsPanel", m_bSettingsPanelHidden ? s.actShowSettingsPanel : s.actHideSettingsPanel);
    // The two web-page buttons show icons only.
    if (QWidget* w = tbMain->widgetForAction(Action(QStringLiteral("actGoToHomePage"))))
        if (auto* b = qobject_cast<QToolButton*>(w))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (QWidget* w = tbMain->widgetForAction(Action(QStringLiteral("actGoToFacebook"))))
        if (auto* b = qobject_cast<QToolButton*>(w))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    if (QWidget* w = tbMain->widgetForAction(Action(QStringLiteral("actStayOnTop"))))
        if (auto* b = qobject_cast<QToolButton*>(w))
            b->setToolButtonStyle(s.btnStayOnTop.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);

    for (TEncoderPanel* p : m_EncoderPanels)
        p->SetLang();
    m_Grid->SetLang();
    m_ProgressWindow->SetLang();
    m_ErrorWindow->SetLang();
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
    m_ProgressWindow->SetStyleColors(m_StyleName);
    m_ErrorWindow->SetStyleColors(m_StyleName);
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
    Action(QStringLiteral("actShowHideSettingsPanel"))
        ->setText(hidden ? s.actShowSettingsPanel : s.actHideSettingsPanel);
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

QAction* TFormMain::Action(const QString& name) const
{
    return m_Actions.value(name);
}

TRunReporter* TFormMain::RunReporter() const
{
    return m_ProgressWindow;
}

void TFormMain::DisableAll()
{
    tbMain->setEnabled(false);
    m_ListWidget->setEnabled(false);
    pnNav->setEnabled(false);
    for (QAction* a : std::as_const(m_Actions))
        if (!RunTimeActions().contains(a->objectName()))
            a->setEnabled(false);
    m_Grid->Action(TFileGrid::lcMoveUp)->setEnabled(false);
    m_Grid->Action(TFileGrid::lcMoveDown)->setEnabled(false);
}

void TFormMain::EnableAll()
{
    tbMain->setEnabled(true);
    m_ListWidget->setEnabled(true);
    pnNav->setEnabled(true);
    for (QAction* a : std::as_const(m_Actions))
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
    (void)summary;
    m_bConverting = false;
    EnableAll();
}

void TFormMain::OnErrorWindowRequested(const QString& caption, bool bModal)
{
    m_ErrorWindow->ShowLog(caption, bModal);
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
    const QString filter =
        DialogFilterFromPipe(OpenFilesDialogFilter(Lang().Main.dlgOpen_Filter1, params.AcceptAllMediaFiles));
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
    m_Core.Model().AddDroppedPaths(paths, hooks);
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
#ifdef Q_OS_WIN
    const QString filters = batFilter + QStringLiteral(";;") + shFilter;
    QString selected = batFilter;
#else
    const QString filters = shFilter + QStringLiteral(";;") + batFilter;
    QString selected = shFilter;
#endif
    QString file = QFileDialog::getSaveFileName(this, Lang().Main.actSaveBAT, m_LastDir, filters, &selected);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += selected == batFilter ? QStringLiteral(".bat") : QStringLiteral(".sh");
    SaveBatFile(file);
}

void TFormMain::actStayOnTopExecute()
{
    m_bStayOnTop = !m_bStayOnTop;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_bStayOnTop);
    if (wasVisible)
        show();
    // The secondary windows stay above the main window.
    for (QWidget* w : {static_cast<QWidget*>(m_ProgressWindow), static_cast<QWidget*>(m_ErrorWindow)}) {
        if (!w)
            continue;
        const bool visible = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visible)
            w->show();
    }
    Action(QStringLiteral("actStayOnTop"))->setChecked(m_bStayOnTop);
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
        if (m_ProgressWindow)
            m_ProgressWindow->hide();
    } else {
        show();
        if (isMinimized())
            showNormal();
        activateWindow();
        if (m_Core.IsConverting() && m_ProgressWindow)
            m_ProgressWindow->show();
    }
    Action(QStringLiteral("actShowHideMainWindow"))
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
    QString error;
    TFileListAddHooks hooks;
    hooks.Stopped = [this]() { return m_bClosing; };
    if (!m_Core.Model().LoadFileList(file, hooks, &error) && !error.isEmpty())
        ShowWarning(error, AppCaption(), this);
    AfterListChange();
}

void TFormMain::actSaveFileListExecute()
{
    const QString filter = DialogFilter(Lang().Main.dlgSaveFileList_Filter, QStringLiteral("*.lst"));
    QString file = QFileDialog::getSaveFileName(this, Lang().Main.actSaveFileList, m_LastDir, filter);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".lst");
    m_Core.Model().SaveFileList(file);
}

void TFormMain::actExploreDirectoryExecute()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    const QString dir = m_Core.Model().GetNgDirectory(row);
    if (!QFileInfo(dir).isDir()) {
        ShowWarning(QStringLiteral("Directory \"") + QDir::toNativeSeparators(dir) + QStringLiteral("\" does not exists!"),
                    QStringLiteral("Warning"), this);
        return;
    }
    // The desktop has no portable way to select the file: the folder opens.
    QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

void TFormMain::actShowProgressWindowExecute()
{
    m_ProgressWindow->show();
    m_ProgressWindow->raise();
}

void TFormMain::actShowHideFormErrorsExecute()
{
    m_ErrorWindow->ToggleVisible();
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
    const QString ffmpeg = m_Core.Params().ffmpeg;
    if (ffmpeg.isEmpty())
        return;
    const QString help = QFileInfo(ffmpeg).absolutePath() + QStringLiteral("/ffmpeg_HELP_long.txt");
    if (QFileInfo(help).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

// ---------------------------------------------------------------------------
// Window events

void TFormMain::closeEvent(QCloseEvent* event)
{
    if (m_Core.IsConverting()) {
        event->ignore();
        return;
    }
    m_bClosing = true;
    CollectControlsFromWidgets(m_Core.Controls());
    m_Core.CollectSettingsFromControls();
    CollectWindowSettings();
    // The progress window's state goes into the settings before they are written.
    m_ProgressWindow->CollectSettings(m_Core.Settings().Progress);
    m_Core.Close();
    for (QWidget* w : {static_cast<QWidget*>(m_ErrorWindow), static_cast<QWidget*>(m_ProgressWindow)})
        if (w->isVisible())
            w->hide();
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

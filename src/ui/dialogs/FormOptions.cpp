/*
 * Builds the options window: file-list appearance on the left, then language, style, simultaneous
 * jobs and a desktop launcher button on the right, and Close at the bottom. Every control writes
 * through at once. Handlers copy the core's current params or main-window settings, change one
 * field and pass both to ApplyOptions, or call SetLanguage or SetStyle. Values flow back through
 * InitControls on show, on activation and on the core's OptionsChanged while visible, and the
 * language and style lists are rebuilt on LanguageChanged and StyleChanged. Each fill runs under
 * TUpdatingControls, and the handlers return early while m_bUpdatingControls is set, so filled-in
 * values are not sent back to the core.
 */
#include "ui/dialogs/FormOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "app/AppCore.h"
#include "app/SettingsFile.h"
#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "lang/LangIniList.h"
#include "style/ColorContrast.h"
#include "style/StyleColorSet.h"
#include "style/StyleLook.h"
#include "style/StyleName.h"
#include "style/VisualStyles.h"
#include "support/DesktopLauncher.h"
#include "ui/style/StyleColors.h"

namespace {

// A style's caption in the list: the platform's own look ("Windows" in the
// settings) is called "System"; the others by their names.
QString StyleCaption(const QString& name)
{
    return IsPlatformLookStyle(name) ? Lang().Options.StyleSystem : name;
}

// Raises the updating-controls flag for a scope and restores it after, also
// when the scope is left early.
class TUpdatingControls {
public:
    // Keeping the previous value makes guards nest. An inner guard inside an outer one restores
    // true, not false, so the outer scope stays protected until it ends.
    explicit TUpdatingControls(bool& flag)
        : m_flag(flag)
        , m_previous(flag)
    {
        m_flag = true;
    }
    ~TUpdatingControls() { m_flag = m_previous; }

private:
    bool& m_flag;
    bool m_previous;
};

QCheckBox* MakeCheck(QWidget* parent, const char* name)
{
    auto* c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Index of the analysis box for a mode and back (0 Full, 1 Quick, 2 None).
int AnalysisIndex(TFileAnalysis analysis)
{
    // Any mode other than faNone and faQuick maps to index 0. In the other direction, any index
    // other than 1 or 2, including -1 for an empty box, maps back to faFull.
    return analysis == faNone ? 2 : analysis == faQuick ? 1 : 0;
}

TFileAnalysis AnalysisFromIndex(int index)
{
    return index == 2 ? faNone : index == 1 ? faQuick : faFull;
}

}  // namespace

TFormOptions::TFormOptions(TAppCore& core, QWidget* parent)
    : TAuxDialog("FormOptions", &core.Params(), parent, TCloseBy::Hide)
    , m_Core(core)
{
    // The title bar gets no system menu.
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    CreateControls();
    SetLang();
    resize(kDesignedWidth, kDesignedHeight);
    // Never larger than designed (unless the texts of a language need more).
    const QSize least = minimumSizeHint();
    // The window can grow only up to the designed size, or to the size its content needs. Example:
    // if the texts need 700 px and the designed width is smaller, the maximum width is 700.
    setMaximumSize(qMax(kDesignedWidth, least.width()), qMax(kDesignedHeight, least.height()));
    // The lists and values are filled before ConnectHandlers, so filling them cannot reach the
    // core.
    InitCbLanguage();
    InitCbVisualStyles();
    InitControls();
    ConnectHandlers();
    SetStyleColors(m_Core.Params().StyleName);

    // The texts and colours follow through SetLang and SetStyleColors (the
    // owner connects them); the lists follow here.
    connect(&m_Core, &TAppCore::LanguageChanged, this, &TFormOptions::InitCbLanguage);
    connect(&m_Core, &TAppCore::StyleChanged, this, &TFormOptions::InitCbVisualStyles);
    // A hidden window is not refreshed here; showEvent reloads it before it appears.
    connect(&m_Core, &TAppCore::OptionsChanged, this, [this] {
        if (isVisible())
            InitControls();
    });
}

void TFormOptions::CreateControls()
{
    // Left: the "File list" header panel.
    pnFileList = new QFrame(this);
    pnFileList->setObjectName(QStringLiteral("pnFileList"));
    pnFileList->setFrameShape(QFrame::StyledPanel);
    pnFileListHeader = MakeLabel(pnFileList, "pnFileListHeader");
    pnFileListHeader->setContentsMargins(6, 3, 6, 3);
    QFont bold = pnFileListHeader->font();
    bold.setBold(true);
    pnFileListHeader->setFont(bold);

    lblFileListFontName = MakeLabel(pnFileList, "lblFileListFontName");
    cbFileListFont = new QFontComboBox(pnFileList);
    cbFileListFont->setObjectName(QStringLiteral("cbFileListFont"));
    cbFileListFont->setEditable(false);
    lblFileListFontSize = MakeLabel(pnFileList, "lblFileListFontSize");
    edFileListFontSize = new QSpinBox(pnFileList);
    edFileListFontSize->setObjectName(QStringLiteral("edFileListFontSize"));
    // A QSpinBox clamps values outside its range. A stored font size of 30 therefore shows as 20,
    // and because InitControls runs under the guard, the 20 is not written back.
    edFileListFontSize->setRange(6, 20);
    lblFileListRowHeight = MakeLabel(pnFileList, "lblFileListRowHeight");
    edFileListRowHeight = new QSpinBox(pnFileList);
    edFileListRowHeight->setObjectName(QStringLiteral("edFileListRowHeight"));
    edFileListRowHeight->setRange(12, 50);
    chFileListAllowRowMoving = MakeCheck(pnFileList, "chFileListAllowRowMoving");
    chFileListAllowColumnMoving = MakeCheck(pnFileList, "chFileListAllowColumnMoving");
    chFileListGridLines = MakeCheck(pnFileList, "chFileListGridLines");
    chFileListFooter = MakeCheck(pnFileList, "chFileListFooter");
    chFileListRowIndicator = MakeCheck(pnFileList, "chFileListRowIndicator");
    chFileListIconClickOpen = MakeCheck(pnFileList, "chFileListIconClickOpen");
    lblFileAnalysis = MakeLabel(pnFileList, "lblFileAnalysis");
    cbFileListFileAnalysis = new QComboBox(pnFileList);
    cbFileListFileAnalysis->setObjectName(QStringLiteral("cbFileListFileAnalysis"));
    // Three empty entries whose texts are set in SetLang, in the order Full, Quick, None that
    // AnalysisIndex expects.
    cbFileListFileAnalysis->addItems({QString(), QString(), QString()});
    chSplitChapters = MakeCheck(pnFileList, "chSplitChapters");
    chAcceptAllMediaFiles = MakeCheck(pnFileList, "chAcceptAllMediaFiles");

    auto* sizes = new QGridLayout;
    sizes->addWidget(lblFileListFontSize, 0, 0);
    sizes->addWidget(edFileListFontSize, 0, 1);
    sizes->addWidget(lblFileListRowHeight, 1, 0);
    sizes->addWidget(edFileListRowHeight, 1, 1);
    sizes->setColumnStretch(2, 1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 8);
    body->setSpacing(4);
    body->addWidget(lblFileListFontName);
    body->addWidget(cbFileListFont);
    body->addLayout(sizes);
    for (QCheckBox* c : {chFileListAllowRowMoving, chFileListAllowColumnMoving, chFileListGridLines, chFileListFooter,
             chFileListRowIndicator, chFileListIconClickOpen})
        body->addWidget(c);
    body->addSpacing(4);
    body->addWidget(lblFileAnalysis);
    body->addWidget(cbFileListFileAnalysis);
    body->addWidget(chSplitChapters);
    body->addWidget(chAcceptAllMediaFiles);
    body->addStretch(1);
    auto* panel = new QVBoxLayout(pnFileList);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addWidget(pnFileListHeader);
    panel->addLayout(body);

    // Right: language, style, launcher.
    gbLanguage = new QGroupBox(this);
    gbLanguage->setObjectName(QStringLiteral("gbLanguage"));
    cbLanguage = new QComboBox(gbLanguage);
    cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    auto* langLayout = new QVBoxLayout(gbLanguage);
    langLayout->addWidget(cbLanguage);
    lblVisualStyle = MakeLabel(this, "lblVisualStyle");
    cbVisualStyles = new QComboBox(this);
    cbVisualStyles->setObjectName(QStringLiteral("cbVisualStyles"));
    lblSimultaneous = MakeLabel(this, "lblSimultaneous");
    cbSimultaneous = new QComboBox(this);
    cbSimultaneous->setObjectName(QStringLiteral("cbSimultaneous"));
    // Entry 0 is Auto and entries 1..MaxJobs are the numbers, so an entry's index equals the job
    // count it stands for.
    cbSimultaneous->addItem(QString());  // Auto
    for (int n = 1; n <= MaxJobs; ++n)
        cbSimultaneous->addItem(QString::number(n));
    btnCreateShortcutOnDesktop = new QPushButton(this);
    btnCreateShortcutOnDesktop->setObjectName(QStringLiteral("btnCreateShortcutOnDesktop"));
    btnCreateShortcutOnDesktop->setAutoDefault(false);
    auto* right = new QVBoxLayout;
    right->addWidget(gbLanguage);
    right->addSpacing(8);
    right->addWidget(lblVisualStyle);
    right->addWidget(cbVisualStyles);
    right->addSpacing(8);
    right->addWidget(lblSimultaneous);
    right->addWidget(cbSimultaneous);
    right->addSpacing(16);
    right->addWidget(btnCreateShortcutOnDesktop);
    right->addStretch(1);

    // Bottom: Close.
    pnBottom = new QFrame(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    btnOK = new QPushButton(pnBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, Close answers the Enter key.
    btnOK->setDefault(true);
    auto* bottom = new QHBoxLayout(pnBottom);
    bottom->setContentsMargins(8, 6, 8, 6);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);

    auto* columns = new QHBoxLayout;
    // The file-list panel and the right column share the width 3:2.
    columns->addWidget(pnFileList, 3);
    columns->addLayout(right, 2);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 0);
    root->addLayout(columns, 1);
    root->addWidget(pnBottom);
}

void TFormOptions::ConnectHandlers()
{
    // activated is raised only by the user, not by setCurrentIndex, so rebuilding these two lists
    // cannot switch the language or style. The other boxes use change signals and rely on the
    // guard.
    connect(cbLanguage, &QComboBox::activated, this, &TFormOptions::cbLanguageChange);
    connect(cbVisualStyles, &QComboBox::activated, this, &TFormOptions::cbVisualStylesChange);
    connect(cbFileListFont, &QFontComboBox::currentFontChanged, this, &TFormOptions::cbFileListFontSelect);
    connect(edFileListFontSize, &QSpinBox::valueChanged, this, &TFormOptions::udFileListFontSizeClick);
    connect(edFileListRowHeight, &QSpinBox::valueChanged, this, &TFormOptions::udFileListRowHeightClick);
    // The five layout check boxes share one handler, which writes all five at once. The icon-click
    // option lives in the params and has its own handler.
    for (QCheckBox* c : {chFileListAllowRowMoving, chFileListAllowColumnMoving, chFileListGridLines, chFileListFooter,
             chFileListRowIndicator})
        connect(c, &QCheckBox::toggled, this, &TFormOptions::chFileListOptionClick);
    connect(chFileListIconClickOpen, &QCheckBox::toggled, this, &TFormOptions::chFileListIconClickOpenClick);
    connect(cbFileListFileAnalysis, &QComboBox::currentIndexChanged, this, &TFormOptions::cbFileListFileAnalysisChange);
    connect(chSplitChapters, &QCheckBox::toggled, this, &TFormOptions::chSplitChaptersClick);
    connect(cbSimultaneous, &QComboBox::currentIndexChanged, this, &TFormOptions::cbSimultaneousChange);
    connect(chAcceptAllMediaFiles, &QCheckBox::toggled, this, &TFormOptions::chAcceptAllMediaFilesClick);
    connect(btnCreateShortcutOnDesktop, &QPushButton::clicked, this, &TFormOptions::btnCreateShortcutOnDesktopClick);
    connect(btnOK, &QPushButton::clicked, this, &QWidget::hide);
}

// ---- Texts and colours ---------------------------------------------------------------

void TFormOptions::SetLang()
{
    TUpdatingControls guard(m_bUpdatingControls);
    const TOptionsModuleStrings& o = Lang().Options;
    setWindowTitle(o.Caption);
    pnFileListHeader->setText(o.pnFileList);
    lblFileListFontName->setText(o.lblFileListFontName);
    lblFileListFontSize->setText(o.lblFileListFontSize);
    lblFileListRowHeight->setText(o.lblFileListRowHeight);
    chFileListAllowRowMoving->setText(o.chFileListAllowRowMoving);
    chFileListAllowColumnMoving->setText(o.chFileListAllowColumnMoving);
    chFileListGridLines->setText(o.chFileListGridLines);
    chFileListFooter->setText(o.chFileListFooter);
    chFileListRowIndicator->setText(o.chFileListRowIndicator);
    chFileListIconClickOpen->setText(o.chFileListIconClickOpen);
    lblFileAnalysis->setText(o.lblFileAnalysis);
    const QString analysis[] = {o.FileAnalysis_Full, o.FileAnalysis_Quick, o.FileAnalysis_None};
    for (int i = 0; i < 3; ++i)
        cbFileListFileAnalysis->setItemText(i, analysis[i]);
    chSplitChapters->setText(o.chSplitChapters);
    chAcceptAllMediaFiles->setText(o.chAcceptAllMediaFiles);
    gbLanguage->setTitle(o.gbLanguage);
    lblVisualStyle->setText(o.lblVisualStyle);
    lblSimultaneous->setText(o.lblSimultaneous);
    cbSimultaneous->setItemText(0, Lang().Main.Auto);
    // Style entries keep their stored names as item data, so only the captions are translated;
    // only the system look's caption depends on the language.
    for (int i = 0; i < cbVisualStyles->count(); ++i)
        cbVisualStyles->setItemText(i, StyleCaption(cbVisualStyles->itemData(i).toString()));
    btnCreateShortcutOnDesktop->setText(o.btnCreateShortcutOnDesktop);
    btnOK->setText(Lang().Main.Close);
    SetCloseText(Lang().Main.Close);
}

void TFormOptions::SetStyleColors(const QString& styleName)
{
    // The header's text colour is chosen to be readable on the header's background colour. The
    // "#name" selectors apply each sheet only to the panel itself and not to the widgets inside
    // it.
    const TStyleColorSet set = GetStyleColorSet(styleName);
    const TStyleLook look = GetStyleLook(styleName);
    const QString header = ColorToHexText(set[slHeaderPanelHeader]);
    const QString text = ColorToHexText(ReadableTextColor(look.WindowText, set[slHeaderPanelHeader]));
    const QString border = ColorToHexText(set[slHeaderPanelBorder]);
    pnFileList->setStyleSheet(QStringLiteral("#pnFileList { background-color: %1; border: 1px solid %2; }")
                                  .arg(ColorToHexText(set[slHeaderPanelBackground]), border));
    pnFileListHeader->setStyleSheet(
        QStringLiteral("#pnFileListHeader { background-color: %1; color: %2; border-bottom: 1px solid %3; }")
            .arg(header, text, border));
}

// ---- Control values --------------------------------------------------------------------

void TFormOptions::InitControls()
{
    TUpdatingControls guard(m_bUpdatingControls);
    const TMainWindowSettings& s = m_Core.Settings().Main;
    const TAppParams& p = m_Core.Params();
    // A blank font name leaves the box's current font as it is.
    if (!s.ListFontName.trimmed().isEmpty())
        cbFileListFont->setCurrentFont(QFont(s.ListFontName.trimmed()));
    edFileListFontSize->setValue(s.ListFontSize);
    edFileListRowHeight->setValue(s.RowHeight);
    chFileListAllowRowMoving->setChecked(s.AllowRowMoving);
    chFileListAllowColumnMoving->setChecked(s.AllowColumnMoving);
    chFileListGridLines->setChecked(s.GridLines);
    chFileListFooter->setChecked(s.GridFooter);
    chFileListRowIndicator->setChecked(s.RowIndicator);
    chFileListIconClickOpen->setChecked(p.OpenFileAfterIconClick);
    cbFileListFileAnalysis->setCurrentIndex(AnalysisIndex(p.FileAnalysis));
    chSplitChapters->setChecked(p.SplitChapters);
    // Out-of-range job counts are clamped to a valid entry. Example: -1 selects Auto and 99
    // selects MaxJobs.
    cbSimultaneous->setCurrentIndex(qBound(0, p.Jobs, MaxJobs));
    chAcceptAllMediaFiles->setChecked(p.AcceptAllMediaFiles);
}

void TFormOptions::InitCbLanguage()
{
    TUpdatingControls guard(m_bUpdatingControls);
    const TLangIniList& list = m_Core.LangList();
    cbLanguage->clear();
    // Without a language folder or any language files there is one "English" entry. If the
    // language list has no item with that name, choosing it does nothing.
    if (!QDir(m_Core.Params().LangDir).exists() || list.Count() == 0) {
        cbLanguage->addItem(QStringLiteral("English"));
        cbLanguage->setCurrentIndex(0);
        return;
    }
    for (const TLangIniListItem& item : list.AllItems())
        cbLanguage->addItem(item.LangName_Native);
    int index = 0;
    if (const TLangIniListItem* current = list.GetItemByShortFileName(m_Core.Params().LanguageIni))
        index = static_cast<int>(current - &list.AllItems().front());
    cbLanguage->setCurrentIndex(index);
}

void TFormOptions::InitCbVisualStyles()
{
    TUpdatingControls guard(m_bUpdatingControls);
    cbVisualStyles->clear();
    const TVisualStyles& styles = m_Core.Styles();
    // Without a style folder the box stays empty, and cbVisualStylesChange ignores the resulting
    // index -1.
    if (!QDir(styles.Directory()).exists())
        return;
    QStringList names = styles.Names();
    // The platform's look first, then the named styles in alphabetical order;
    // the entries show their captions and keep the stored names.
    std::sort(names.begin(), names.end(), [](const QString& x, const QString& y) {
        if (IsPlatformLookStyle(x) != IsPlatformLookStyle(y))
            return IsPlatformLookStyle(x);
        return x.compare(y, Qt::CaseInsensitive) < 0;
    });
    for (const QString& name : std::as_const(names))
        cbVisualStyles->addItem(StyleCaption(name), name);
    // The active style is matched ignoring case. If nothing matches, the box keeps its first
    // entry, which the sort has made the platform look when one is present.
    const QString active = styles.ActiveStyle().Name;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(active, Qt::CaseInsensitive) == 0) {
            cbVisualStyles->setCurrentIndex(i);
            break;
        }
    }
}

// ---- Change handlers -------------------------------------------------------------------

void TFormOptions::ChangeListOptions(const std::function<void(TMainWindowSettings&)>& change)
{
    // Copying the whole settings means every handler changes only its own fields and hands the
    // core the rest unchanged, together with the current params.
    TMainWindowSettings main = m_Core.Settings().Main;
    change(main);
    m_Core.ApplyOptions(m_Core.Params(), main);
}

void TFormOptions::ChangeParams(const std::function<void(TAppParams&)>& change)
{
    TAppParams params = m_Core.Params();
    change(params);
    m_Core.ApplyOptions(params, m_Core.Settings().Main);
}

void TFormOptions::cbLanguageChange()
{
    if (m_bUpdatingControls)
        return;
    const TLangIniListItem* item = m_Core.LangList().GetItemByNativeName(cbLanguage->currentText());
    if (!item)
        return;
    // The core receives the language file's name without its folder.
    m_Core.SetLanguage(QFileInfo(item->FileName).fileName());
}

void TFormOptions::cbVisualStylesChange()
{
    if (m_bUpdatingControls || cbVisualStyles->currentIndex() < 0)
        return;
    m_Core.SetStyle(cbVisualStyles->currentData().toString());
}

void TFormOptions::cbFileListFontSelect()
{
    if (m_bUpdatingControls)
        return;
    const QString family = cbFileListFont->currentFont().family();
    ChangeListOptions([&family](TMainWindowSettings& s) { s.ListFontName = family; });
}

void TFormOptions::udFileListFontSizeClick()
{
    if (m_bUpdatingControls)
        return;
    const int size = edFileListFontSize->value();
    ChangeListOptions([size](TMainWindowSettings& s) {
        s.ListFontSize = size;
        // The header height follows the font size: sizes below 14 give 22 and sizes from 14 up
        // give 34. Example: 13 gives 22 and 14 gives 34.
        s.HeaderHeight = size < 14 ? 22 : 34;
    });
}

void TFormOptions::udFileListRowHeightClick()
{
    if (m_bUpdatingControls)
        return;
    const int height = edFileListRowHeight->value();
    ChangeListOptions([height](TMainWindowSettings& s) { s.RowHeight = height; });
}

void TFormOptions::chFileListOptionClick()
{
    if (m_bUpdatingControls)
        return;
    ChangeListOptions([this](TMainWindowSettings& s) {
        s.AllowRowMoving = chFileListAllowRowMoving->isChecked();
        s.AllowColumnMoving = chFileListAllowColumnMoving->isChecked();
        s.GridLines = chFileListGridLines->isChecked();
        s.GridFooter = chFileListFooter->isChecked();
        s.RowIndicator = chFileListRowIndicator->isChecked();
    });
}

void TFormOptions::chFileListIconClickOpenClick()
{
    if (m_bUpdatingControls)
        return;
    const bool on = chFileListIconClickOpen->isChecked();
    ChangeParams([on](TAppParams& p) { p.OpenFileAfterIconClick = on; });
}

void TFormOptions::cbFileListFileAnalysisChange()
{
    if (m_bUpdatingControls)
        return;
    const TFileAnalysis analysis = AnalysisFromIndex(cbFileListFileAnalysis->currentIndex());
    ChangeParams([analysis](TAppParams& p) { p.FileAnalysis = analysis; });
}

void TFormOptions::cbSimultaneousChange()
{
    if (m_bUpdatingControls)
        return;
    const int jobs = cbSimultaneous->currentIndex();
    // The entry's index is the job count, clamped again to 0..MaxJobs.
    ChangeParams([jobs](TAppParams& p) { p.Jobs = qBound(0, jobs, MaxJobs); });
}

void TFormOptions::chSplitChaptersClick()
{
    if (m_bUpdatingControls)
        return;
    const bool on = chSplitChapters->isChecked();
    ChangeParams([on](TAppParams& p) { p.SplitChapters = on; });
}

void TFormOptions::chAcceptAllMediaFilesClick()
{
    if (m_bUpdatingControls)
        return;
    const bool on = chAcceptAllMediaFiles->isChecked();
    ChangeParams([on](TAppParams& p) { p.AcceptAllMediaFiles = on; });
}

void TFormOptions::btnCreateShortcutOnDesktopClick()
{
    // The program's entry in the applications folder and the desktop
    // shortcut; an existing shortcut is left alone and nothing is reported,
    // neither success nor failure.
    const TLauncherEntry entry
        = ProgramLauncherEntry(QCoreApplication::applicationFilePath(), m_Core.Params().ShareDir);
    CreateProgramLaunchers(entry, true);
}

// ---- Window events -------------------------------------------------------------------------

void TFormOptions::showEvent(QShowEvent* event)
{
    // The values are reloaded on every show. Only the first show with an owner centres the window
    // over the owner's frame; later shows keep the position the user left it in.
    InitControls();
    if (!m_bPlacedOnce && parentWidget()) {
        m_bPlacedOnce = true;
        const QRect owner = parentWidget()->window()->frameGeometry();
        move(owner.center() - rect().center());
    }
    TAuxDialog::showEvent(event);
}

void TFormOptions::changeEvent(QEvent* event)
{
    // The values are reloaded whenever the window becomes active, so changes made in other windows
    // while this one stayed open are shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        InitControls();
    TAuxDialog::changeEvent(event);
}

/*
 * Builds the settings pane: a strip of buttons over a scrolling column of five collapsible panels,
 * and links the window's actions to the pane's commands. The four encoder panels share the core's
 * controls record. Commands collect the widgets into m_Core.Controls(), change the record, apply
 * it back and emit StatesOutdated. m_bApplying tells OnPanelChanged that widget signals come from
 * an apply. The pane also sizes itself and its splitter to fit its content, deferring that work
 * with a short timer and zero-delay calls until layouts and style sheets have settled.
 */
#include "ui/encoding/SettingsPane.h"

#include "app/AppCore.h"
#include "config/ToolSearch.h"
#include "encoding/AudioParams.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/Profiles.h"
#include "encoding/ResolutionList.h"
#include "filelist/FileListModel.h"
#include "filelist/ListFiles.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "media/AnalysisCache.h"
#include "media/EncoderProbe.h"
#include "media/FFmpegHelp.h"
#include "style/StyleLook.h"
#include "style/StyleName.h"
#include "support/Desktop.h"
#include "ui/controls/CollapsiblePanel.h"
#include "ui/dialogs/FormDirectoryList.h"
#include "ui/encoding/AdditionalPanel.h"
#include "ui/encoding/AudioPanel.h"
#include "ui/encoding/OutputPanel.h"
#include "ui/encoding/ProfilePanel.h"
#include "ui/encoding/VideoPanel.h"
#include "ui/style/StyleColors.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Widths of the pane when hidden and, at the least, when shown.
constexpr int kWidthHidden = 24;
// ContentWidth never returns less than this.
constexpr int kMinWidthShown = 300;
// A label longer than this wraps; a shorter one keeps its line.
constexpr int kLabelWrapWidth = 170;

// Compares absolute, cleaned paths and ignores letter case, so "Profiles/" and "x/../Profiles"
// under the same current folder match.
bool SameFolder(const QString& a, const QString& b)
{
    return QDir::cleanPath(QDir(a).absolutePath()).compare(QDir::cleanPath(QDir(b).absolutePath()), Qt::CaseInsensitive)
        == 0;
}

// An auto-raised strip button that triggers action on click. Unlike a default action, it does not
// take the action's text; SetLang or the caller sets it.
QToolButton* StripButton(QWidget* parent, const char* name, QAction* action)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    QObject::connect(b, &QToolButton::clicked, action, &QAction::trigger);
    return b;
}

}  // namespace

TSettingsPane::TSettingsPane(
    TAppCore& core, const TSettingsPaneActions& actions, TFormDirectoryList& dirEditor, QWidget* parent)
    : QWidget(parent)
    , m_Core(core)
    , m_Actions(actions)
    , m_DirEditor(dirEditor)
{
    setObjectName(QStringLiteral("pnNav"));
    setMinimumWidth(kMinWidthShown);
    // The resolution list is read once. m_Lists remembers the lists built from it, so SetLang can
    // tell string-table entries in the record from the user's own.
    m_ResolutionItems = LoadResolutionItems(m_Core.Params().ResolutionTxt);
    m_Lists = GetControlLists(m_ResolutionItems);
    // Single-shot, so several panel expansions within 100 ms lead to one FixControlPos call.
    tmFixControlPos = new QTimer(this);
    tmFixControlPos->setSingleShot(true);
    tmFixControlPos->setInterval(100);
    connect(tmFixControlPos, &QTimer::timeout, this, &TSettingsPane::FixControlPos);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateStrip());
    layout->addWidget(CreatePanels(), 1);
    layout->addStretch(0);  // keeps the strip at the top while the panels are hidden
    ConnectCommands();
    // Runs FixControlPos once after the first layout.
    tmFixControlPos->start();
}

QWidget* TSettingsPane::CreateStrip()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnExpander"));
    strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    btnExpander = new QToolButton(strip);
    btnExpander->setObjectName(QStringLiteral("btnExpander"));
    // 22 px: the hidden pane's 24 minus the strip's 1 px margins.
    btnExpander->setMinimumWidth(kWidthHidden - 2);
    connect(btnExpander, &QToolButton::clicked, m_Actions.ShowHide, &QAction::trigger);
    row->addWidget(btnExpander);
    // Button i triggers ShowPanel[i], so this order must match m_Panels and the panel index
    // constants.
    const char* const names[PanelCount] = {"btnPanels_ShowOutput", "btnPanels_ShowProfile", "btnPanels_ShowVideo",
        "btnPanels_ShowAudio", "btnPanels_ShowAdditional"};
    for (int i = 0; i < PanelCount; ++i) {
        m_PanelButtons[i] = StripButton(strip, names[i], m_Actions.ShowPanel[i]);
        row->addWidget(m_PanelButtons[i]);
    }
    row->addStretch(1);
    btnPanelsCollapse = StripButton(strip, "btnPanelsCollapse", m_Actions.Collapse);
    btnPanelsCollapse->setText(QStringLiteral("\u25B2"));
    btnPanelsExpand = StripButton(strip, "btnPanelsExpand", m_Actions.Expand);
    btnPanelsExpand->setText(QStringLiteral("\u25BC"));
    row->addWidget(btnPanelsCollapse);
    row->addWidget(btnPanelsExpand);
    return strip;
}

QWidget* TSettingsPane::CreatePanels()
{
    // The panels are created without a parent and are reparented when added to their collapsible
    // panel's body. The profile panel is not an encoder panel, so it is left out of
    // m_EncoderPanels and out of apply and collect.
    m_OutputPanel = new TOutputPanel;
    m_OutputPanel->SetFolderActions(m_Actions.EditOutputDirList, m_Actions.BrowseOutDir, m_Actions.ExploreOutDir);
    m_ProfilePanel = new TProfilePanel;
    m_ProfilePanel->SetActions(m_Actions.LoadSelectedProfile, m_Actions.LoadProfile, m_Actions.SaveProfile,
        m_Actions.SetDefaultEncoderSettings);
    auto* video = new TVideoPanel;
    m_AudioPanel = new TAudioPanel;
    m_AdditionalPanel = new TAdditionalPanel(m_Core.Params().MonospaceFont);
    m_EncoderPanels = {m_OutputPanel, video, m_AudioPanel, m_AdditionalPanel};

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pnPanels"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(3);
    const char* const names[PanelCount] = {"fpOutput", "fpProfile", "fpVideo", "fpAudio", "fpAdditional"};
    // Display order; index i matches names[i], the strip buttons and the captions in SetLang.
    QWidget* const bodies[PanelCount] = {m_OutputPanel, m_ProfilePanel, video, m_AudioPanel, m_AdditionalPanel};
    for (int i = 0; i < PanelCount; ++i) {
        auto* fp = new TCollapsiblePanel(QString(), content);
        fp->setObjectName(QLatin1String(names[i]));
        auto* body = new QVBoxLayout(fp->Body());
        body->setContentsMargins(0, 0, 0, 0);
        body->addWidget(bodies[i]);
        // Every expand or collapse restarts the timer.
        connect(fp, &TCollapsiblePanel::ExpandedChanged, tmFixControlPos, qOverload<>(&QTimer::start));
        m_Panels[i] = fp;
        column->addWidget(fp);
    }
    column->addStretch(1);
    // Long labels (other languages) wrap instead of widening the pane.
    for (QLabel* label : content->findChildren<QLabel*>())
        label->setWordWrap(true);

    m_PanelScroll = new QScrollArea(this);
    m_PanelScroll->setObjectName(QStringLiteral("sbPanels"));
    // The content follows the viewport's width and never scrolls sideways, so the pane's width has
    // to come from ContentWidth.
    m_PanelScroll->setWidgetResizable(true);
    m_PanelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_PanelScroll->setFrameShape(QFrame::NoFrame);
    m_PanelScroll->setWidget(content);
    return m_PanelScroll;
}

void TSettingsPane::ConnectCommands()
{
    for (TEncoderPanel* p : std::as_const(m_EncoderPanels))
        connect(p, &TEncoderPanel::Changed, this, &TSettingsPane::OnPanelChanged);
    // A pick in the profile box triggers the window's load-selected action, which reaches
    // LoadSelectedProfile below just as the button does.
    connect(m_ProfilePanel, &TProfilePanel::ProfileSelected, m_Actions.LoadSelectedProfile, &QAction::trigger);
    connect(m_AudioPanel->BitrateInfoButton(), &QToolButton::clicked, this, &TSettingsPane::OpenAudioBitratesPage);
    connect(m_AdditionalPanel->ParamsInfoButton(), &QToolButton::clicked, this, &TSettingsPane::OpenFFmpegHelp);
    const auto on = [this](QAction* action, void (TSettingsPane::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    on(m_Actions.SetDefaultEncoderSettings, &TSettingsPane::SetDefaultEncoderSettings);
    on(m_Actions.LoadSelectedProfile, &TSettingsPane::LoadSelectedProfile);
    on(m_Actions.BrowseOutDir, &TSettingsPane::BrowseOutDir);
    on(m_Actions.ExploreOutDir, &TSettingsPane::ExploreOutDir);
    on(m_Actions.EditOutputDirList, &TSettingsPane::EditOutputDirList);
    // The show/hide action toggles the pane. The panel actions show one panel, and expand and
    // collapse act on all panels.
    connect(m_Actions.ShowHide, &QAction::triggered, this, [this] { SetHidden(!m_bHidden); });
    for (int i = 0; i < PanelCount; ++i)
        connect(m_Actions.ShowPanel[i], &QAction::triggered, this, [this, i] { ShowOnePanel(i); });
    connect(m_Actions.Expand, &QAction::triggered, this, [this] { SetAllPanels(true); });
    connect(m_Actions.Collapse, &QAction::triggered, this, [this] { SetAllPanels(false); });
}

// ---------------------------------------------------------------------------
// Controls record

void TSettingsPane::ApplyControls(const TEncoderControls& c)
{
    // The previous flag is restored rather than cleared, so an apply nested inside another keeps
    // the outer one marked.
    const bool wasApplying = m_bApplying;
    m_bApplying = true;
    for (TEncoderPanel* p : std::as_const(m_EncoderPanels))
        p->ApplyControls(c);
    m_bApplying = wasApplying;
    ShowPlansFor(c);
}

void TSettingsPane::CollectControls(TEncoderControls& c) const
{
    for (const TEncoderPanel* p : m_EncoderPanels)
        p->CollectControls(c);
}

void TSettingsPane::OnPanelChanged()
{
    // Signals caused by an apply are not collected. A user change is collected into a copy,
    // leaving m_Core.Controls() as it was, and only the plan summaries see it. ValuesChanged is
    // sent in both cases.
    if (!m_bApplying) {
        TEncoderControls c = m_Core.Controls();
        CollectControls(c);
        ShowPlansFor(c);
    }
    emit ValuesChanged();
}

void TSettingsPane::ShowPlansFor(const TEncoderControls& c)
{
    // The summaries name AAC the same whichever AAC encoder the ffmpeg has,
    // so the encoder probe (a child process) is not asked on this thread.
    m_Core.Model().SetPlanSettings(c, TEncoderList());
}

void TSettingsPane::UpdateAudioTracks()
{
    // Without a row source the row is -1 and nothing happens.
    const int row = m_RowSource ? m_RowSource() : -1;
    if (m_bApplying || m_Core.IsConverting() || row < 0)
        return;
    // From here on, the core's own record is changed.
    TEncoderControls& c = m_Core.Controls();
    CollectControls(c);
    // The row's analysis when it is kept; otherwise it is read on a worker
    // thread and the list is refreshed when it is in (the window never waits
    // for ffmpeg).
    const QString path = m_Core.Model().RowFilePath(row);
    const TAppParams& params = m_Core.Params();
    TAnalysisCache& cache = m_Core.Model().AnalysisCache();
    TVideoFileInfo info;
    // If the file has not been analysed yet, the analysis is started in the background and this
    // method returns without touching the list.
    if (!cache.TryFFmpegInfo(path, params.ffmpeg, params.MediaInfoDll, info)) {
        // One watcher, made on first need and then reused.
        if (!m_AudioTrackReading)
            m_AudioTrackReading = new QFutureWatcher<void>(this);
        // Drops the handler of an earlier read, so only the latest path's read can refresh the
        // list.
        m_AudioTrackReading->disconnect(this);
        connect(m_AudioTrackReading, &QFutureWatcher<void>::finished, this, [this, path]() {
            // The list is refreshed only if the current row still holds the file that was read.
            // The second call then finds the analysis in the cache.
            const int current = m_RowSource();
            if (current >= 0 && m_Core.Model().RowFilePath(current) == path)
                UpdateAudioTracks();
        });
        m_AudioTrackReading->setFuture(cache.Prefetch(path, params.ffmpeg, params.MediaInfoDll));
        return;
    }
    // The file's tracks go into the record, which is then applied back to the widgets.
    SetAudioTrackItems(c, AudioTrackItems(info));
    ApplyControls(c);
    emit StatesOutdated();
}

// ---------------------------------------------------------------------------
// Profiles

bool TSettingsPane::LoadProfileFile(const QString& fileName)
{
    TEncoderControls& c = m_Core.Controls();
    // Collects first so LoadProfile starts from the values on screen, not an older copy of the
    // record.
    CollectControls(c);
    const bool ok = LoadProfile(fileName, c);
    // The record is applied even if loading failed; the result only goes to the caller.
    ApplyControls(c);
    emit StatesOutdated();
    return ok;
}

bool TSettingsPane::SaveProfileFile(const QString& fileName)
{
    TEncoderControls& c = m_Core.Controls();
    CollectControls(c);
    // The new profile's sort index is derived from how many profiles are loaded.
    const QString sortIndex = UserProfileSortIndex(int(m_Core.Profiles().size()));
    if (!SaveProfile(c, fileName, ProfileTypeUser, sortIndex)) {
        ShowWarning(Lang().Main.Error + QStringLiteral(": ") + QDir::toNativeSeparators(fileName), AppCaption(), this);
        return false;
    }
    // Only a file saved into the profiles folder appears in the box. The box is then rebuilt and
    // selects the new file's entry.
    if (SameFolder(QFileInfo(fileName).absolutePath(), m_Core.Params().ProfilesDir)) {
        m_Core.RefreshProfiles();
        RefreshProfileBox(ProfileBoxIndexOf(QFileInfo(fileName).fileName(), m_Core.Profiles()));
    }
    return true;
}

void TSettingsPane::RefreshProfiles()
{
    m_Core.RefreshProfiles();
    RefreshProfileBox(0);
}

void TSettingsPane::RefreshProfileBox(int selectIndex)
{
    m_ProfilePanel->SetProfiles(m_Core.Profiles());
    // SetProfiles leaves item 0 selected; the wanted item is then chosen without triggering a
    // load.
    m_ProfilePanel->SelectSilently(selectIndex);
}

void TSettingsPane::SetDefaultEncoderSettings()
{
    TEncoderControls& c = m_Core.Controls();
    CollectControls(c);
    SetDefaultParams(c);
    ReadAudioTrackMode(c);  // the defaults select item 0: one track
    ApplyControls(c);
    // Item 1 is the defaults entry; selecting it silently keeps it from loading again.
    m_ProfilePanel->SelectSilently(1);
    emit StatesOutdated();
}

void TSettingsPane::LoadSelectedProfile()
{
    const int index = m_ProfilePanel->CurrentIndex();
    // Item 1 has no file and stands for the encoder defaults. For any other item the file name
    // comes from the profile list, and an empty name loads nothing.
    if (index == 1) {
        SetDefaultEncoderSettings();
        return;
    }
    const TAppParams& params = m_Core.Params();
    const QString file = ProfileFileForBoxIndex(index, m_Core.Profiles(), params.ProfilesDir, params.LastProfileFile);
    if (!file.isEmpty())
        LoadProfileFile(file);
}

// ---------------------------------------------------------------------------
// Output folder and help pages

void TSettingsPane::BrowseOutDir()
{
    TEncoderControls& c = m_Core.Controls();
    CollectControls(c);
    const QString typed = c.cbOutDir.Text.trimmed();
    // The dialog opens at the typed folder if it exists, and otherwise at the program folder.
    const QString start = QFileInfo(typed).isDir() ? typed : m_Core.Params().AppDir;
    const QString dir = QFileDialog::getExistingDirectory(this, Lang().Main.actBrowseOutDir, start);
    // Empty when the dialog is cancelled; the record then stays as collected.
    if (dir.isEmpty())
        return;
    c.cbOutDir.Text = QDir::toNativeSeparators(dir);
    // -1 unless the chosen folder is already one of the list's entries.
    c.cbOutDir.ItemIndex = c.cbOutDir.Items.indexOf(c.cbOutDir.Text);
    ApplyControls(c);
    emit StatesOutdated();
    // Clears the selection in the folder text at once, without waiting for the timer.
    FixControlPos();
}

void TSettingsPane::ExploreOutDir()
{
    // Reads the stored record without collecting, and opens the folder only if it exists.
    const QString dir = m_Core.Controls().cbOutDir.Text.trimmed();
    if (QFileInfo(dir).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(dir));
}

void TSettingsPane::EditOutputDirList()
{
    TEncoderControls& c = m_Core.Controls();
    CollectControls(c);
    TAppParams& params = m_Core.Params();
    m_DirEditor.SetOutputDir(c.cbOutDir.Text.trimmed());
    m_DirEditor.SetDataDir(params.DataDir);
    // On false the record is left as collected.
    if (!::EditOutputDirList(m_DirEditor, params.ArrListOutputDirectories, c.cbOutDir.Text))
        return;
    const TComboListData box = LoadComboList(params.ArrListOutputDirectories, c.cbOutDir.Text);
    c.cbOutDir.Items = box.Items;
    // The list is rebuilt from the edited folders; the text is replaced only when LoadComboList
    // returns one.
    if (!box.Text.isEmpty())
        c.cbOutDir.Text = box.Text;
    c.cbOutDir.ItemIndex = c.cbOutDir.Items.indexOf(c.cbOutDir.Text);
    ApplyControls(c);
    emit StatesOutdated();
}

void TSettingsPane::OpenAudioBitratesPage()
{
    const QString page = m_Core.Params().AudioBitratesHtml;
    // Nothing happens if the page file does not exist.
    if (QFileInfo(page).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void TSettingsPane::OpenFFmpegHelp()
{
    QString error;
    const QString help = FFmpegHelpFile(FindFFmpeg(m_Core.Params()), FFmpegHelpDir(), &error);
    // An empty help file name means failure, and error then fills the warning's text.
    if (!help.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
    else
        ShowWarning(ExpandLangText(Lang().Main.FFmpegHelpNotAvailable, error), AppCaption(), this);
}

void TSettingsPane::FixControlPos()
{
    // Layouts place the controls; only the folder text loses its selection.
    if (QLineEdit* edit = m_OutputPanel->OutDirBox()->lineEdit())
        edit->deselect();
}

// ---------------------------------------------------------------------------
// Panels

void TSettingsPane::ShowOnePanel(int index)
{
    // A hidden pane is shown first, so the chosen panel is visible.
    if (m_bHidden)
        SetHidden(false);
    for (int i = 0; i < PanelCount; ++i)
        m_Panels[i]->SetExpanded(i == index);
    emit StatesOutdated();
    // Scrolls so the chosen panel is in view, with no extra margin.
    m_PanelScroll->ensureWidgetVisible(m_Panels[index], 0, 0);
}

void TSettingsPane::SetAllPanels(bool expanded)
{
    if (m_bHidden)
        SetHidden(false);
    for (TCollapsiblePanel* p : m_Panels)
        p->SetExpanded(expanded);
    emit StatesOutdated();
}

void TSettingsPane::SetHidden(bool hidden)
{
    m_bHidden = hidden;
    const TMainModuleStrings& s = Lang().Main;
    m_PanelScroll->setVisible(!hidden);
    for (QToolButton* b : m_PanelButtons)
        b->setVisible(!hidden);
    btnPanelsCollapse->setVisible(!hidden);
    btnPanelsExpand->setVisible(!hidden);
    btnExpander->setText(hidden ? QStringLiteral("<<") : QStringLiteral(">>>"));
    btnExpander->setToolTip(hidden ? s.actShowSettingsPanel : s.actHideSettingsPanel);
    m_Actions.ShowHide->setText(hidden ? s.actShowSettingsPanel : s.actHideSettingsPanel);
    // When hidden, the pane is fixed at 24 px and only the expander button remains. When shown,
    // the fixed widths are lifted and the width fits the content.
    if (hidden) {
        btnExpander->setFixedWidth(kWidthHidden - 2);
        setMinimumWidth(kWidthHidden);
        setMaximumWidth(kWidthHidden);
        FitSplitter(kWidthHidden);
    } else {
        btnExpander->setMinimumWidth(kWidthHidden - 2);
        btnExpander->setMaximumWidth(QWIDGETSIZE_MAX);
        setMinimumWidth(ContentWidth());
        setMaximumWidth(QWIDGETSIZE_MAX);
        FitSplitter(ContentWidth());
        // Restarts the timer so FixControlPos runs again once the pane has been laid out.
        tmFixControlPos->start();
    }
    FixControlPos();
}

void TSettingsPane::FitSplitter(int paneWidth)
{
    // Only a splitter parent is resized; in any other parent, only the pane's own width limits
    // apply.
    auto* split = qobject_cast<QSplitter*>(parentWidget());
    if (!split)
        return;
    // The pane is taken as the splitter's second widget. Its handle is disabled while the pane is
    // hidden, so the pane can't be dragged open.
    if (split->count() > 1)
        split->handle(1)->setEnabled(paneWidth != kWidthHidden);
    const int total = split->width();
    // Example: a 1000 px splitter and a 320 px pane give sizes 680 and 320. A splitter no wider
    // than the pane is left as it is.
    if (total > paneWidth)
        split->setSizes({total - paneWidth, paneWidth});
}

int TSettingsPane::ContentWidth() const
{
    int panels = 0;
    // The widest minimum hint of any panel or of its body.
    for (const TCollapsiblePanel* p : m_Panels)
        panels = qMax(panels, qMax(p->minimumSizeHint().width(), p->Body()->minimumSizeHint().width()));
    const QMargins around = m_PanelScroll->widget()->layout()->contentsMargins();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_PanelScroll);
    const int frame = 2 * m_PanelScroll->frameWidth();
    // Adds the content margins, a scroll bar's width whether it is shown or not, and the frame.
    // For example, panels 310, margins 2 + 2, bar 16 and no frame give 330.
    return qMax(kMinWidthShown, panels + around.left() + around.right() + bar + frame);
}

void TSettingsPane::FitToContent()
{
    // A hidden pane keeps its fixed 24 px.
    if (m_bHidden)
        return;
    // Wrapping labels get a minimum width of their text's advance plus 4, capped at 170. A 120 px
    // text gets 124; a 400 px text gets 170 and wraps.
    for (QLabel* label : m_PanelScroll->widget()->findChildren<QLabel*>())
        if (label->wordWrap())
            // A few pixels over the text's advance: the wrapping measures
            // glyph by glyph and would break a line that just fits.
            label->setMinimumWidth(qMin(label->fontMetrics().horizontalAdvance(label->text()) + 4, kLabelWrapWidth));
    const int needed = ContentWidth();
    setMinimumWidth(needed);
    // The splitter is widened only when the pane is too narrow; it is never narrowed here.
    if (width() < needed)
        FitSplitter(needed);
}

void TSettingsPane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A style sheet or font changes the panels' sizes once they are polished.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        QTimer::singleShot(0, this, &TSettingsPane::FitToContent);
}

void TSettingsPane::ApplySettings(const TMainWindowSettings& m)
{
    // Panels are expanded or collapsed first, so SetHidden measures the content in its final
    // layout.
    const bool expanded[PanelCount]
        = {m.fpOutputExpanded, m.fpProfileExpanded, m.fpVideoExpanded, m.fpAudioExpanded, m.fpAdditionalExpanded};
    for (int i = 0; i < PanelCount; ++i)
        m_Panels[i]->SetExpanded(expanded[i]);
    SetHidden(m.RightPanelCollapsed);
}

void TSettingsPane::CollectSettings(TMainWindowSettings& m) const
{
    // Mirrors ApplySettings, using the panel index constants.
    m.fpOutputExpanded = m_Panels[piOutput]->IsExpanded();
    m.fpProfileExpanded = m_Panels[piProfile]->IsExpanded();
    m.fpVideoExpanded = m_Panels[piVideo]->IsExpanded();
    m.fpAudioExpanded = m_Panels[piAudio]->IsExpanded();
    m.fpAdditionalExpanded = m_Panels[piAdditional]->IsExpanded();
    m.RightPanelCollapsed = m_bHidden;
}

// ---------------------------------------------------------------------------
// Texts and colours

void TSettingsPane::SetLang()
{
    const TMainModuleStrings& s = Lang().Main;
    const QString captions[PanelCount] = {s.cpOutput, s.cpProfile, s.cpVideo, s.cpAudio, s.cpAdditional};
    for (int i = 0; i < PanelCount; ++i) {
        m_Panels[i]->SetCaption(captions[i]);
        // Strip buttons show the numbers 1 to 5, and each tooltip adds a Shift+Ctrl+number
        // shortcut text to the panel's caption.
        m_PanelButtons[i]->setText(QString::number(i + 1));
        m_PanelButtons[i]->setToolTip(
            captions[i] + QStringLiteral(" (Shift+Ctrl+") + QString::number(i + 1) + QLatin1Char(')'));
    }
    btnPanelsCollapse->setToolTip(s.actPanelsCollapse);
    btnPanelsExpand->setToolTip(s.actPanelsExpand);
    const QString showHide = m_bHidden ? s.actShowSettingsPanel : s.actHideSettingsPanel;
    btnExpander->setToolTip(showHide);
    m_Actions.ShowHide->setText(showHide);
    m_Actions.ShowHide->setToolTip(showHide);

    for (TEncoderPanel* p : std::as_const(m_EncoderPanels))
        p->SetLang();
    // The entries that come from the string table follow the language; the
    // selections and any inserted or typed values stay.
    const TControlLists fresh = GetControlLists(m_ResolutionItems);
    // RefreshControlLists uses the old lists to find string-table entries in the record and
    // replaces them with the fresh ones. m_Lists must be replaced afterwards, or the next switch
    // would look for the wrong texts.
    RefreshControlLists(m_Core.Controls(), m_Lists, fresh);
    m_Lists = fresh;
    // The refreshed record goes back onto the widgets. The profile box then rebuilds its two
    // leading entries, and the width is fitted to the new texts.
    ApplyControls(m_Core.Controls());
    m_ProfilePanel->SetLang();
    FitToContent();
}

void TSettingsPane::SetStyleColors(const QString& styleName)
{
    // The profile box's entries are drawn in colours chosen by the style name.
    m_ProfilePanel->SetStyleName(styleName);
    // The panel headers: the platform look on Windows, else the set's.
    const TStyleLook look = GetStyleLook(styleName);
    for (TCollapsiblePanel* p : m_Panels)
        if (IsPlatformLookStyle(styleName))
            p->SetHeaderColors(QColor(), QColor());
        else
            p->SetHeaderColors(ToQColor(look.PanelHeaderTop), ToQColor(look.PanelHeaderText));
    // The new sheet applies when the event loop runs again.
    QTimer::singleShot(0, this, &TSettingsPane::FitToContent);
}

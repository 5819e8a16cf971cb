/*
 * Shows a dialog with media details of one file: a basic page with general, video and audio panels
 * and a data-stream table, the raw MediaInfo text and an ffprobe tree. ToggleVisible and
 * FollowSelection start a single-shot timer; when it fires, OnFollowTimer takes the file name from
 * m_Source, checks ffmpeg, and ShowFile analyses the file and fills the pages through UpdateList
 * and FillDetailList. Choosing another stream number re-reads the file and refills the panels
 * while the ffprobe tree stays. m_FilePath is the file being reported on; while it is empty, save,
 * copy and stream choice do nothing. The report for saving and copying is built by GetInfoAsText
 * from what the pages show.
 */
#include "ui/media/FormFileInfo.h"
#include "ui/controls/MonospaceFont.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "config/AppParams.h"
#include "config/ToolSearch.h"
#include "media/FFmpegInfo.h"
#include "support/Desktop.h"
#include "support/FileUtils.h"

namespace {

// The dialog opens at the design size; the maximum width allows 300 pixels more than the design
// width, so 1020 pixels.
constexpr int kDesignWidth = 720;
constexpr int kDesignHeight = 660;
constexpr int kMinWidth = 560;
constexpr int kMinHeight = 620;

using S = TFileInfoModuleStrings;

// On the offscreen platform no one can answer a modal dialog, so actSaveExecute skips its file
// dialog there.
bool IsOffscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// The low byte is red, the next green and the third blue; the top byte is ignored. For 0x00FF8000
// this gives red 0, green 128 and blue 255.
QColor ToColor(quint32 rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// A link in the given colour (rich text takes its link colour when the text
// is set, so the colour is written into it).
QString LinkText(const QString& text, const QString& target, const QColor& color)
{
    // The target becomes a fully encoded file URL; both it and the shown text are HTML-escaped, so
    // names with characters such as & or < show as written.
    return QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
        .arg(QUrl::fromLocalFile(target).toString(QUrl::FullyEncoded).toHtmlEscaped(), color.name(),
             text.toHtmlEscaped());
}

// Setting WindowText on the label's own palette changes only that label's text colour.
void SetColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

}  // namespace

// The widgets are built first, since ClearAll, SetLang and SetStyleColors at the end reach every
// label, table and tree.
TFormFileInfo::TFormFileInfo(const TAppParams& params, QWidget* parent)
    : TAuxDialog("FormFileInfo", &params, parent, TCloseBy::Hide)
    , m_Params(params)
{
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumWidth(kDesignWidth + 300);
    resize(kDesignWidth, kDesignHeight);

    // Top: the file and its folder, each a link.
    lblFileNameDesc = new QLabel(this);
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblDirectoryDesc = new QLabel(this);
    lblDirectory = new QLabel(this);
    lblDirectory->setObjectName(QStringLiteral("lblDirectory"));
    // Links are not opened by the label itself; the handler below opens each activated link with
    // the desktop's default handler.
    for (QLabel* l : {lblFileName, lblDirectory}) {
        l->setTextFormat(Qt::RichText);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        l->setOpenExternalLinks(false);
        connect(l, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    }
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->hide();
    auto* top = new QGridLayout;
    top->addWidget(lblFileNameDesc, 0, 0);
    top->addWidget(lblFileName, 0, 1);
    top->addWidget(lblDirectoryDesc, 1, 0);
    top->addWidget(lblDirectory, 1, 1);
    // The message spans both columns under the two links and stays hidden until SetMessage gets a
    // text.
    top->addWidget(lblMessage, 2, 0, 1, 2);
    top->setColumnStretch(1, 1);

    // Basic page.
    m_GeneralRows = {{QStringLiteral("lblFileSize"), &S::lblFileSize},
                     {QStringLiteral("lblDuration"), &S::lblDuration},
                     {QStringLiteral("lblOverallBitrate"), &S::lblOverallBitrate},
                     {QStringLiteral("lblFormat"), &S::lblFormat},
                     {QStringLiteral("lblEncodedApplication"), &S::lblEncodedApplication},
                     {QStringLiteral("lblNumberOfDataStreams"), &S::lblNumberOfDataStreams},
                     {QStringLiteral("lblNumberOfVideoStreams"), &S::lblNumberOfVideoStreams},
                     {QStringLiteral("lblNumberOfAudioStreams"), &S::lblNumberOfAudioStreams}};
    m_VideoRows = {{QStringLiteral("lblVideoCodec"), &S::lblVideoCodec},
                   {QStringLiteral("lblProfile"), &S::lblVideoProfile},
                   {QStringLiteral("lblVideoBitrate"), &S::lblVideoBitrate},
                   {QStringLiteral("lblResolution"), &S::lblResolution},
                   {QStringLiteral("lblDisplayAspectRatio"), &S::lblDisplayAspectRatio},
                   {QStringLiteral("lblFPS"), &S::lblFPS},
                   {QStringLiteral("lblScanType"), &S::lblScanType},
                   {QStringLiteral("lblPixelFormat"), &S::lblPixelFormat},
                   {QStringLiteral("lblBitsPerPixel"), &S::lblBitsPerPixel},
                   {QStringLiteral("lblVideoFrames"), &S::lblVideoFrames},
                   {QStringLiteral("lblVideoStreamSize"), &S::lblVideoStreamSize},
                   {QStringLiteral("lblVideoEncodedLibrary"), &S::lblVideoEncodedLibrary},
                   {QStringLiteral("lblVideoStreamIndex"), &S::lblVideoStreamIndex}};
    m_AudioRows = {{QStringLiteral("lblAudioCodec"), &S::lblAudioCodec},
                   {QStringLiteral("lblAudioProfile"), &S::lblAudioProfile},
                   {QStringLiteral("lblAudioBitrate"), &S::lblAudioBitrate},
                   {QStringLiteral("lblChannels"), &S::lblChannels},
                   {QStringLiteral("lblSamplingRate"), &S::lblSamplingRate},
                   {QStringLiteral("lblBitsPerSample"), &S::lblBitsPerSample},
                   {QStringLiteral("lblAudioFrames"), &S::lblAudioFrames},
                   {QStringLiteral("lblVideoDelay"), &S::lblVideoDelay},
                   {QStringLiteral("lblAudioLanguage"), &S::lblAudioLanguage},
                   {QStringLiteral("lblAudioStreamSize"), &S::lblAudioStreamSize},
                   {QStringLiteral("lblAudioEncodedLibrary"), &S::lblAudioEncodedLibrary},
                   {QStringLiteral("lblAudioStreamIndex"), &S::lblAudioStreamIndex}};

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    tsBasic = new QWidget;
    tsBasic->setObjectName(QStringLiteral("tsBasic"));
    cbVideoStreamNo = new QComboBox;
    cbVideoStreamNo->setObjectName(QStringLiteral("cbVideoStreamNo"));
    cbAudioStreamNo = new QComboBox;
    cbAudioStreamNo->setObjectName(QStringLiteral("cbAudioStreamNo"));
    // Only the video and audio panels get a stream-number selector, placed above their rows.
    pnGeneralInfo = MakeGroup("pnGeneralInfo", m_GeneralRows, nullptr);
    pnVideoStream = MakeGroup("pnVideoStream", m_VideoRows, cbVideoStreamNo);
    pnAudioStream = MakeGroup("pnAudioStream", m_AudioRows, cbAudioStreamNo);
    lblDataStreams = new QLabel;
    // The data-stream table has two columns, stream number and details; it is read-only, selects
    // whole rows and wraps long details.
    ng = new QTableWidget(0, 2);
    ng->setObjectName(QStringLiteral("ng"));
    ng->verticalHeader()->hide();
    ng->horizontalHeader()->setStretchLastSection(true);
    ng->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ng->setSelectionBehavior(QAbstractItemView::SelectRows);
    ng->setColumnWidth(0, 112);
    ng->setMinimumHeight(90);
    ng->setWordWrap(true);
    auto* left = new QVBoxLayout;
    left->addWidget(pnGeneralInfo);
    left->addWidget(pnVideoStream);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(pnAudioStream);
    right->addWidget(lblDataStreams);
    right->addWidget(ng, 1);
    auto* basic = new QHBoxLayout(tsBasic);
    basic->addLayout(left, 1);
    basic->addLayout(right, 1);

    tsMediaInfo = new QWidget;
    tsMediaInfo->setObjectName(QStringLiteral("tsMediaInfo"));
    meMediaInfo = new QPlainTextEdit;
    meMediaInfo->setObjectName(QStringLiteral("meMediaInfo"));
    meMediaInfo->setReadOnly(true);
    meMediaInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The MediaInfo text keeps its line layout: no wrapping, in the configured monospace font.
    meMediaInfo->setFont(MonospaceFont(m_Params.MonospaceFont));
    (new QVBoxLayout(tsMediaInfo))->addWidget(meMediaInfo);

    tsFFprobe = new QWidget;
    tsFFprobe->setObjectName(QStringLiteral("tsFFprobe"));
    ngDetails = new QTreeWidget;
    ngDetails->setObjectName(QStringLiteral("ngDetails"));
    ngDetails->setColumnCount(1);
    ngDetails->setHeaderHidden(true);
    (new QVBoxLayout(tsFFprobe))->addWidget(ngDetails);

    // The first tab gets its translated title in SetLang; the other two keep their fixed names.
    pc->addTab(tsBasic, QString());
    pc->addTab(tsMediaInfo, QStringLiteral("MediaInfo"));
    pc->addTab(tsFFprobe, QStringLiteral("FFprobe"));

    // Commands and buttons.
    actSave = new QAction(this);
    actSave->setObjectName(QStringLiteral("actSave"));
    connect(actSave, &QAction::triggered, this, &TFormFileInfo::actSaveExecute);
    actCopyToClipboard = new QAction(this);
    actCopyToClipboard->setObjectName(QStringLiteral("actCopyToClipboard"));
    connect(actCopyToClipboard, &QAction::triggered, this, &TFormFileInfo::CopyReport);

    // Each button only triggers its action, so button and action run the same handler; with
    // auto-default off, Enter does not press them.
    const auto button = [this](const char* name, QAction* action) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        return b;
    };
    btnSave = button("btnSave", actSave);
    btnCopy = button("btnCopy", actCopyToClipboard);
    btnClose = button("btnClose", CloseAction());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnSave);
    bottom->addWidget(btnCopy);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pc, 1);
    layout->addLayout(bottom);

    // Both selectors lead to the same handler, which reads both current indexes.
    connect(cbVideoStreamNo, &QComboBox::currentIndexChanged, this, &TFormFileInfo::OnStreamChosen);
    connect(cbAudioStreamNo, &QComboBox::currentIndexChanged, this, &TFormFileInfo::OnStreamChosen);

    // Being single-shot, the timer restarts on each FollowSelection, so a quick run of selection
    // changes leads to one analysis FollowDelayMs after the last.
    tmFollow = new QTimer(this);
    tmFollow->setSingleShot(true);
    tmFollow->setInterval(FollowDelayMs);
    connect(tmFollow, &QTimer::timeout, this, &TFormFileInfo::OnFollowTimer);

    ClearAll();
    SetLang();
    SetStyleColors(m_Params.StyleName);
}

// Fills the rows in place: each caption label is named after its row with "Desc" added, and each
// value label takes the row's name and can be selected with the mouse for copying. The selector,
// when given, takes the first grid row across both columns.
QGroupBox* TFormFileInfo::MakeGroup(const char* name, QList<TRow>& rows, QComboBox* selector)
{
    auto* box = new QGroupBox;
    box->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    int r = 0;
    if (selector)
        grid->addWidget(selector, r++, 0, 1, 2, Qt::AlignLeft);
    for (TRow& row : rows) {
        row.Caption = new QLabel(box);
        row.Caption->setObjectName(row.Name + QStringLiteral("Desc"));
        row.Value = new QLabel(box);
        row.Value->setObjectName(row.Name);
        row.Value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(row.Caption, r, 0, Qt::AlignRight);
        grid->addWidget(row.Value, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    return box;
}

// Searches the general, video and audio rows in that order by object name; nullptr when no row has
// the name.
QLabel* TFormFileInfo::ValueLabel(const QString& name) const
{
    for (const QList<TRow>* rows : {&m_GeneralRows, &m_VideoRows, &m_AudioRows})
        for (const TRow& row : *rows)
            if (row.Name == name)
                return row.Value;
    return nullptr;
}

QString TFormFileInfo::ShownFile() const
{
    return m_FilePath;
}

QString TFormFileInfo::MessageText() const
{
    // A hidden message reads as empty, even if the label still holds an old text.
    return lblMessage->isHidden() ? QString() : lblMessage->text();
}

void TFormFileInfo::SetMessage(const QString& text)
{
    lblMessage->setText(text);
    // An empty text hides the message line, so no empty row remains under the links.
    lblMessage->setVisible(!text.isEmpty());
}

// Hiding also stops a pending follow, so nothing is analysed for a hidden dialog. Showing sets the
// report flag, so a missing ffmpeg is reported in a message box only on the first follow after the
// dialog opens.
void TFormFileInfo::ToggleVisible()
{
    if (isVisible()) {
        tmFollow->stop();
        hide();
        return;
    }
    show();
    raise();
    m_bReportMissingFFmpeg = true;
    tmFollow->start();
}

void TFormFileInfo::FollowSelection()
{
    if (isVisible())
        tmFollow->start();
}

void TFormFileInfo::OnFollowTimer()
{
    // The flag is cleared before any early return, so only the first timer run after opening can
    // show the message box; later runs only set the message line.
    const bool report = m_bReportMissingFFmpeg;
    m_bReportMissingFFmpeg = false;
    if (!isVisible() || !m_Source)
        return;
    const QString file = m_Source();
    if (file.isEmpty())
        return;
    // Without an ffmpeg program file, the pages are cleared and the message line explains why.
    if (m_Params.ffmpeg.isEmpty() || !QFileInfo(m_Params.ffmpeg).isFile()) {
        ClearAll();
        SetMessage(FFmpegNotFoundText());
        if (report)
            ShowFFmpegNotFound(this);
        return;
    }
    ShowFile(file);
}

// A file that does not exist keeps its name and folder visible as links, but m_FilePath is cleared
// after SetLinks so the report commands and the stream selectors do nothing for it.
void TFormFileInfo::ShowFile(const QString& FileName)
{
    ClearAll();
    if (!QFileInfo(FileName).isFile()) {
        // The name stays readable; there is nothing to report on.
        SetLinks(FileName);
        m_FilePath.clear();
        SetMessage(ExpandLangText(Lang().Main.FileNotFound, QDir::toNativeSeparators(FileName)));
        return;
    }
    const TFileInfoAnalysis a = AnalyseFileForInfo(FileName, m_Params.ffmpeg, m_Params.ffprobe, m_Params.MediaInfoDll);
    // Streams 1 and 1 are shown first. The not-media message comes after UpdateList, because
    // UpdateList starts with ClearAll, which would hide a message set earlier.
    UpdateList(a.Info, 1, 1);
    FillDetailList(a.Tree, a.FFprobeText);
    if (FileInfoHasNoStreams(a.Info))
        SetMessage(ExpandLangText(Lang().FileInfo.InfoNotMedia, QDir::toNativeSeparators(FileName)));
}

// Sets both the file being reported on and the path behind the links; an empty path clears both
// labels. The links take the audio-language colour of the current style.
void TFormFileInfo::SetLinks(const QString& fullPath)
{
    const QFileInfo fi(fullPath);
    m_FilePath = fullPath;
    m_LinkPath = fullPath;
    const QColor color = ToColor(FileInfoHighlightColors(m_StyleName).AudioLanguage);
    lblFileName->setText(fullPath.isEmpty() ? QString() : LinkText(fi.fileName(), fi.absoluteFilePath(), color));
    const QString dir = QDir::toNativeSeparators(fi.absolutePath());
    lblDirectory->setText(fullPath.isEmpty() ? QString() : LinkText(dir, fi.absolutePath(), color));
}

// The ffprobe tree and its text survive only while m_bKeepDetails is set, which OnStreamChosen
// uses while it refills the panels.
void TFormFileInfo::ClearAll()
{
    m_FilePath.clear();
    m_LinkPath.clear();
    m_General = TFileInfoGeneral();
    lblFileName->clear();
    lblDirectory->clear();
    SetMessage(QString());
    for (const QList<TRow>* rows : {&m_GeneralRows, &m_VideoRows, &m_AudioRows})
        for (const TRow& row : *rows)
            row.Value->clear();
    meMediaInfo->clear();
    ng->setRowCount(0);
    if (!m_bKeepDetails) {
        ngDetails->clear();
        m_DetailsText.clear();
    }
}

// Stream numbers are 1-based; values below 1 become 1, so an empty selector read as 0 still asks
// for the first stream.
void TFormFileInfo::UpdateList(const TVideoFileInfo& vfi, int AudioStreamNo, int VideoStreamNo)
{
    ClearAll();
    const int audioNo = AudioStreamNo < 1 ? 1 : AudioStreamNo;
    const int videoNo = VideoStreamNo < 1 ? 1 : VideoStreamNo;
    meMediaInfo->setPlainText(QString(vfi.MediaInfoFull).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Refilling the selectors fires currentIndexChanged; the flag makes OnStreamChosen ignore
    // those calls, which would otherwise analyse the file again in the middle of this one.
    m_bUpdatingSelectors = true;
    // Three streams with stream 2 chosen give items 1 to 3 with index 1 and an enabled box; with
    // no stream, or stream 5 of 3, no item is chosen. A single stream leaves the box disabled.
    const auto fill = [](QComboBox* cb, int count, int chosen) {
        cb->clear();
        for (int i = 1; i <= count; ++i)
            cb->addItem(QString::number(i));
        cb->setCurrentIndex(chosen - 1 < count ? chosen - 1 : -1);
        cb->setEnabled(count >= 2);
    };
    fill(cbAudioStreamNo, StoredAudioStreams(vfi), audioNo);
    fill(cbVideoStreamNo, StoredVideoStreams(vfi), videoNo);
    m_bUpdatingSelectors = false;

    SetLinks(vfi.FileName);
    m_General = FileInfoGeneral(vfi);
    const QStringList general{m_General.FileSize,           m_General.Duration,
                              m_General.OverallBitrate,     m_General.Format,
                              m_General.EncodedApplication, m_General.NumberOfDataStreams,
                              m_General.NumberOfVideoStreams, m_General.NumberOfAudioStreams};
    // The values are set by position, so general[i] belongs to the i-th row of m_GeneralRows; the
    // video and audio panels below work the same way.
    for (int i = 0; i < m_GeneralRows.size(); ++i)
        m_GeneralRows[i].Value->setText(general[i]);

    const TFileInfoVideo v = FileInfoVideo(vfi, videoNo);
    const QStringList video{v.Codec,     v.Profile,     v.Bitrate,      v.Resolution, v.DisplayAspect,
                            v.FPS,       v.ScanType,    v.PixelFormat,  v.BitsPerPixel, v.Frames,
                            v.StreamSize, v.EncodedLibrary, v.StreamIndex};
    // A panel is filled only when the chosen stream exists; otherwise its values stay empty from
    // ClearAll.
    if (videoNo - 1 < StoredVideoStreams(vfi))
        for (int i = 0; i < m_VideoRows.size(); ++i)
            m_VideoRows[i].Value->setText(video[i]);

    const TFileInfoAudio a = FileInfoAudio(vfi, audioNo);
    const QStringList audio{a.Codec,      a.Profile,  a.Bitrate,    a.Channels,   a.SamplingRate, a.BitsPerSample,
                            a.Frames,     a.VideoDelay, a.Language, a.StreamSize, a.EncodedLibrary, a.StreamIndex};
    if (audioNo - 1 < StoredAudioStreams(vfi))
        for (int i = 0; i < m_AudioRows.size(); ++i)
            m_AudioRows[i].Value->setText(audio[i]);

    // Each data stream gets one table row; the full details also go into the tooltip, for text
    // that the column cuts off.
    const QList<TStreamLineParts> rows = DataStreamRows(vfi);
    ng->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        ng->setItem(r, 0, new QTableWidgetItem(rows[r].StreamNo));
        ng->setItem(r, 1, new QTableWidgetItem(rows[r].Details));
        ng->item(r, 1)->setToolTip(rows[r].Details);
    }
    ng->resizeRowsToContents();
}

void TFormFileInfo::FillDetailList(const QList<TInfoTreeNode>& tree, const QString& text)
{
    ngDetails->clear();
    m_DetailsText = text;
    // A std::function lets the lambda call itself for each child; a node without a parent goes to
    // the top level of the tree.
    std::function<void(QTreeWidgetItem*, const TInfoTreeNode&)> add = [&](QTreeWidgetItem* parent,
                                                                          const TInfoTreeNode& node) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ngDetails);
        item->setText(0, node.Text);
        for (const TInfoTreeNode& child : node.Children)
            add(item, child);
    };
    for (const TInfoTreeNode& node : tree)
        add(nullptr, node);
    // expandToDepth(1) opens the top level and the level below it; deeper nodes stay closed.
    ngDetails->expandToDepth(1);
}

// Runs after the user picks another stream number. An empty m_FilePath, as after a missing file,
// does nothing.
void TFormFileInfo::OnStreamChosen()
{
    if (m_bUpdatingSelectors || m_FilePath.isEmpty())
        return;
    const int audioNo = cbAudioStreamNo->currentIndex() + 1;
    const int videoNo = cbVideoStreamNo->currentIndex() + 1;
    const QString path = m_FilePath;
    TVideoFileInfo vfi;
    // The file is read again through ffmpeg and MediaInfo; ffprobe is not run, so the tree and its
    // text are those of the last ShowFile.
    GetFileInfo_FFmpeg(path, m_Params.ffmpeg, m_Params.MediaInfoDll, vfi);
    // The ffprobe page stays as it is (with what the user opened in it):
    // only the chosen streams change.
    m_bKeepDetails = true;
    UpdateList(vfi, audioNo, videoNo);
    m_bKeepDetails = false;
    // The file may have gone since it was shown; the panels are refilled from what could be read,
    // and the message says it is missing.
    if (!QFileInfo(path).isFile())
        SetMessage(ExpandLangText(Lang().Main.FileNotFound, QDir::toNativeSeparators(path)));
}

// Returns an empty text when no file is being reported on, and SaveReportTo and CopyReport stop on
// that. If the file has gone, the stream details stay empty while the general values, the
// MediaInfo text and the ffprobe text come from what is shown.
QString TFormFileInfo::GetInfoAsText()
{
    if (m_FilePath.isEmpty())
        return {};
    TVideoFileInfo vfi;
    if (QFileInfo(m_FilePath).isFile())
        GetFileInfo_FFmpeg(m_FilePath, m_Params.ffmpeg, m_Params.MediaInfoDll, vfi);
    TFileInfoReportInput in;
    in.ProgramTitle = AppTitleText();
    in.HomePage = FileInfoHomePage();
    in.FilePath = QDir::toNativeSeparators(m_FilePath);
    in.General = m_General;
    in.MediaInfoText = meMediaInfo->toPlainText();
    in.FFprobeText = m_DetailsText;
    return ::GetInfoAsText(in, vfi);
}

// Returns false with nothing to report or when writing fails; only the write failure shows a
// warning, with the file name in native form.
bool TFormFileInfo::SaveReportTo(const QString& fileName)
{
    const QString text = GetInfoAsText();
    if (text.isEmpty())
        return false;
    if (SaveTextToFile(fileName, text, TTextEncoding::Utf8))
        return true;
    ShowWarning(QDir::toNativeSeparators(fileName), AppCaption(), this);
    return false;
}

void TFormFileInfo::CopyReport()
{
    const QString text = GetInfoAsText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

// m_Chooser, when set, replaces the file dialog; an empty name from it, or a cancelled dialog,
// saves nothing. The dialog proposes a name made from the shown file, adds .txt when no suffix is
// typed and asks before overwriting a file.
void TFormFileInfo::actSaveExecute()
{
    if (m_FilePath.isEmpty())
        return;
    const QString proposed = FileInfoReportFileName(m_FilePath);
    QString fileName;
    if (m_Chooser) {
        fileName = m_Chooser(proposed);
    } else {
        if (IsOffscreen())
            return;  // no dialog can be answered here
        QFileDialog dlg(this);
        dlg.setObjectName(QStringLiteral("dlgSave"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("txt"));
        dlg.setNameFilter(Lang().FileInfo.dlgSaveFilter + QStringLiteral(" (*.txt)"));
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
        dlg.selectFile(proposed);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return;
        fileName = dlg.selectedFiles().first();
    }
    if (!fileName.isEmpty())
        SaveReportTo(fileName);
}

void TFormFileInfo::SetLang()
{
    const TFileInfoModuleStrings& s = Lang().FileInfo;
    setWindowTitle(s.Caption);
    lblFileNameDesc->setText(s.lblFileName);
    lblDirectoryDesc->setText(s.lblDirectory);
    pc->setTabText(0, s.tabBasicInfo);
    pnGeneralInfo->setTitle(s.gbGeneralInfo);
    pnVideoStream->setTitle(s.gbVideoStream);
    pnAudioStream->setTitle(s.gbAudioStream);
    for (QList<TRow>* rows : {&m_GeneralRows, &m_VideoRows, &m_AudioRows})
        for (TRow& row : *rows)
            row.Caption->setText(s.*(row.Text));
    lblDataStreams->setText(s.lblDataStreams);
    ng->setHorizontalHeaderLabels({s.ColumnTitle_Stream, s.ColumnTitle_Details});
    actSave->setText(s.actSave);
    actCopyToClipboard->setText(s.actCopy);
    SetCloseText(s.actClose);
    btnSave->setText(s.actSave);
    btnCopy->setText(s.btnCopy);
    btnCopy->setToolTip(s.actCopy);
    btnClose->setText(s.actClose);
}

// The highlight colours come from the style's table: four value labels, and the message line in
// the video-codec colour.
void TFormFileInfo::SetStyleColors(const QString& styleName)
{
    m_StyleName = styleName;
    const TFileInfoHighlight h = FileInfoHighlightColors(styleName);
    SetColor(ValueLabel(QStringLiteral("lblVideoCodec")), ToColor(h.VideoCodec));
    SetColor(ValueLabel(QStringLiteral("lblAudioCodec")), ToColor(h.AudioCodec));
    SetColor(ValueLabel(QStringLiteral("lblAudioLanguage")), ToColor(h.AudioLanguage));
    SetColor(ValueLabel(QStringLiteral("lblBitsPerPixel")), ToColor(h.BitsPerPixel));
    SetColor(lblMessage, ToColor(h.VideoCodec));
    // The two links in the language colour, readable on light and dark styles.
    if (!m_LinkPath.isEmpty()) {
        const QString shown = m_FilePath;
        SetLinks(m_LinkPath);
        m_FilePath = shown;
    }
}

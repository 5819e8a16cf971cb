/*
 * Builds a fixed-size dialog with a single centred column of labels and links inside a frame, and
 * the button bar below it. SetLang fills in the texts, ApplyLinkTexts writes the link markup and
 * ApplyToolVersions writes the version labels. Summon starts a worker thread that reads the tool
 * versions and hands them back through the thread's finished signal to a handler on the dialog's
 * thread. A palette change rewrites the links and the bar colours.
 */
#include "ui/dialogs/FormAbout.h"

#include "config/AppParams.h"
#include "dialogs/ToolsInfoReport.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kClientWidth = 435;
constexpr int kClientHeight = 390;

// What one reading of the tools found.
struct TToolVersions {
    // Shared through a shared_ptr between the worker lambda, which writes it, and the finished
    // handler, which reads it only after the thread has ended.
    QString FFmpeg;
    QString MediaInfo;
};

// Escapes &, < and > and quotes, so a URL or text cannot break the link markup built in SetLink.
QString HtmlEscaped(const QString& s)
{
    return s.toHtmlEscaped();
}

}  // namespace

TFormAbout::TFormAbout(const TWebAddresses& web, const TAppParams* params, QWidget* parent)
    : TAuxDialog("FormAbout", params, parent)
    , m_web(web)
{
    // The dialog cannot be resized; the labels are laid out for this size.
    setFixedSize(kClientWidth, kClientHeight);

    pnMain = new QFrame(this);
    pnMain->setObjectName(QStringLiteral("pnMain"));
    auto* col = new QVBoxLayout(pnMain);
    col->setContentsMargins(5, 12, 5, 12);
    // Stretches before and after the labels centre the block vertically.
    col->addStretch(1);
    col->setSpacing(4);

    // Each bar is a 2-pixel plain line with 6 pixels of space above and below; it is returned so
    // SetStyleColors can recolour it.
    const auto bar = [this, col](const char* name) {
        auto* b = new QFrame(pnMain);
        b->setObjectName(QLatin1String(name));
        b->setFrameShape(QFrame::HLine);
        b->setFrameShadow(QFrame::Plain);
        b->setFixedHeight(2);
        col->addSpacing(6);
        col->addWidget(b);
        col->addSpacing(6);
        return b;
    };
    // The order of addWidget calls is the top-to-bottom order on screen.
    lblName = AddLabel("lblName", 24, true);
    col->addWidget(lblName);
    lblVersion = AddLabel("lblVersion", 16);
    col->addWidget(lblVersion);
    lblDate = AddLabel("lblDate");
    col->addWidget(lblDate);
    lblProducer = AddLabel("lblProducer");
    col->addWidget(lblProducer);
    lblWWW = AddLink("lblWWW");
    col->addWidget(lblWWW);
    lblDonation = AddLink("lblDonation");
    col->addWidget(lblDonation);
    bar1 = bar("bar1");
    lblFFmpegVersionInfo1 = AddLabel("lblFFmpegVersionInfo1", 15, true);
    col->addWidget(lblFFmpegVersionInfo1);
    lblFFmpegVersionInfo2 = AddLabel("lblFFmpegVersionInfo2");
    col->addWidget(lblFFmpegVersionInfo2);
    lblWwwFFmpeg = AddLink("lblWwwFFmpeg");
    col->addWidget(lblWwwFFmpeg);
    bar2 = bar("bar2");
    lblMediaInfoVersionInfo = AddLabel("lblMediaInfoVersionInfo", 15, true);
    col->addWidget(lblMediaInfoVersionInfo);
    lblWwwMediaInfo = AddLink("lblWwwMediaInfo");
    col->addWidget(lblWwwMediaInfo);
    col->addStretch(1);

    AddCloseButton();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnMain, 1);
    layout->addWidget(ButtonBar());

    // SetLang runs last because it writes into every label created above.
    SetLang();
}

QLabel* TFormAbout::AddLabel(const char* name, int pixelSize, bool bold)
{
    auto* l = new QLabel(pnMain);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont f = l->font();
    // A pixel size of 0 keeps the inherited font size.
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

QLabel* TFormAbout::AddLink(const char* name)
{
    QLabel* l = AddLabel(name);
    QFont f = l->font();
    // Links use 9 points, replacing the inherited size from AddLabel, since AddLink passes no
    // pixel size.
    f.setPointSize(9);
    l->setFont(f);
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Qt's own opening of external links is off, so every click reaches OpenLink through
    // linkActivated and can be redirected by the opener.
    l->setOpenExternalLinks(false);
    connect(l, &QLabel::linkActivated, this, &TFormAbout::OpenLink);
    return l;
}

void TFormAbout::SetLink(QLabel* label, const QString& url, const QString& text)
{
    // The colour is written into the link: a rich-text label does not follow
    // later palette changes by itself.
    const QString color = palette().color(QPalette::Link).name();
    // arg with three strings fills %1 with the URL, %2 with the text and %3 with the colour,
    // whatever their order in the template.
    label->setText(QStringLiteral("<a href=\"%1\" style=\"color:%3\">%2</a>")
                       .arg(HtmlEscaped(url), HtmlEscaped(text), color));
    label->setToolTip(url);
}

void TFormAbout::OpenLink(const QString& url)
{
    // A set opener takes the place of the desktop's default handler.
    if (m_opener)
        m_opener(QUrl(url));
    else
        QDesktopServices::openUrl(QUrl(url));
}

void TFormAbout::SetAddresses(const TWebAddresses& web)
{
    m_web = web;
    ApplyLinkTexts();
}

QLabel* TFormAbout::Label(const QString& objectName) const
{
    // findChild searches all descendants, so labels owned by pnMain are found by object name.
    return findChild<QLabel*>(objectName);
}

void TFormAbout::ApplyLinkTexts()
{
    SetLink(lblWWW, m_web.HomePageUrl, m_web.HomePageUrl);
    // The donation link shows translated text; the other links show their URL.
    SetLink(lblDonation, m_web.DonationUrl, Lang().About.Donation);
    SetLink(lblWwwFFmpeg, m_web.FFmpegUrl, m_web.FFmpegUrl);
    SetLink(lblWwwMediaInfo, m_web.MediaInfoUrl, m_web.MediaInfoUrl);
}

void TFormAbout::SetLang()
{
    const auto& s = Lang().About;
    setWindowTitle(s.Caption);
    lblName->setText(QStringLiteral("Vexlor"));
    lblVersion->setText(ExpandLangText(s.lblVersion, QStringLiteral(VEXLOR_VERSION)));
    lblDate->setText(QStringLiteral("2018.07.17"));
    lblProducer->setText(QStringLiteral("The Vexlor developers"));
    lblFFmpegVersionInfo1->setText(QStringLiteral("FFmpeg"));
    SetCloseText(s.actClose);
    // Versions are rewritten here so the "not found" text follows the new language.
    ApplyToolVersions();
    ApplyLinkTexts();
    SetStyleColors(QString());
}

void TFormAbout::Summon()
{
    // The reading starts before the window shows; until it ends, the labels keep the previous
    // values.
    ReadToolVersions();
    TAuxDialog::Summon();
}

void TFormAbout::ReadToolVersions()
{
    // A second Summon during a reading starts no new thread; the running one fills the labels.
    if (m_bReading)
        return;
    m_bReading = true;
    // The paths are copied into locals so the worker captures plain values and never reaches into
    // Params from its own thread.
    const QString ffmpeg = Params().ffmpeg;
    const QString mediaInfo = Params().MediaInfoDll;
    // The tools run (or load) off the window's thread: a tool that hangs
    // cannot freeze the window. The thread deletes itself when done.
    auto found = std::make_shared<TToolVersions>();
    QThread* reading = QThread::create([found, ffmpeg, mediaInfo] {
        found->FFmpeg = ToolVersionNumber(ToolVersionLine(ffmpeg));
        const QString library = ResolveLibraryFile(mediaInfo);
        // An empty library path leaves MediaInfo empty, which ApplyToolVersions shows as not
        // found.
        if (!library.isEmpty())
            found->MediaInfo = MediaInfoLibraryVersion(library);
    });
    QPointer<TFormAbout> self(this);
    connect(reading, &QThread::finished, this, [self, found] {
        // If the dialog has been destroyed before the thread ends, the handler does nothing.
        if (!self)
            return;
        self->m_FFmpegVersion = found->FFmpeg;
        self->m_MediaInfoVersion = found->MediaInfo;
        self->m_bRead = true;
        self->m_bReading = false;
        self->ApplyToolVersions();
    });
    // The thread object deletes itself after finishing, so nothing keeps a pointer to it.
    connect(reading, &QThread::finished, reading, &QObject::deleteLater);
    reading->start();
}

void TFormAbout::ApplyToolVersions()
{
    const auto& s = Lang().About;
    // Before the first reading ends, an unknown version shows as an ellipsis; after it, as the
    // not-found text.
    const QString unknown = m_bRead ? s.ToolNotFound : QStringLiteral("\u2026");
    lblFFmpegVersionInfo2->setText(m_FFmpegVersion.isEmpty() ? unknown : m_FFmpegVersion);
    // The library names itself ("MediaInfoLib - v23.04").
    lblMediaInfoVersionInfo->setText(
        m_MediaInfoVersion.isEmpty() ? QStringLiteral("MediaInfo: ") + unknown : m_MediaInfoVersion);
}

void TFormAbout::SetStyleColors(const QString& styleName)
{
    // The bars take the window's text colour at low contrast so they show
    // on light and dark palettes alike; links use the palette's link colour.
    (void)styleName;
    const QPalette pal = palette();
    QColor barColor = pal.color(QPalette::WindowText);
    // An alpha of 90 out of 255 gives about 35 per cent opacity.
    barColor.setAlpha(90);
    for (QFrame* b : {bar1, bar2}) {
        QPalette p = b->palette();
        p.setColor(QPalette::WindowText, barColor);
        b->setPalette(p);
    }
    update();
}

void TFormAbout::changeEvent(QEvent* event)
{
    TAuxDialog::changeEvent(event);
    // The base class handles the event first; then the link markup and the bars are rebuilt with
    // the new palette's colours.
    if (event->type() == QEvent::PaletteChange) {
        ApplyLinkTexts();
        SetStyleColors(QString());
    }
}

/*
 * Shows the program's own version, the latest published version and a read-only text area whose
 * colours show the outcome. Open clears the last result and starts a one-second single-shot timer
 * that triggers actCheckNow. CheckNow disables the command and starts the fetch; OnFetched
 * evaluates the reply, sets the message, colours, latest version and download command, re-enables
 * checking and emits CheckFinished. Hiding cancels the timer and a running fetch. The four colour
 * sets are members, and m_current points at the one in use so a palette change can refresh neutral
 * colours.
 */
#include "ui/dialogs/FormCheckUpdate.h"

#include "config/AppParams.h"
#include "dialogs/UpdateCheck.h"
#include "lang/AppStrings.h"
#include "ui/controls/MonospaceFont.h"

#include <QGuiApplication>
#include <QTimer>

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 465;
constexpr int kClientHeight = 190;
constexpr int kCheckDelayMs = 1000;

}  // namespace

TFormCheckUpdate::TFormCheckUpdate(const TWebAddresses& web, const TAppParams* params, QWidget* parent)
    : TAuxDialog("FormCheckUpdate", params, parent)
    , m_updateUrl(web.UpdateUrl)
    , m_downloadUrl(web.DownloadUrl)
{
    // An English title until SetLang below replaces it.
    setWindowTitle(QStringLiteral("Check for updates"));
    resize(kClientWidth, kClientHeight);

    lblUserVersionDesc = new QLabel(this);
    lblUserVersionDesc->setObjectName(QStringLiteral("lblUserVersionDesc"));
    // The same own-version text is compared with the reply in OnFetched.
    lblUserVersion = new QLabel(OwnVersionText(), this);
    lblUserVersion->setObjectName(QStringLiteral("lblUserVersion"));
    lblLatestVersionDesc = new QLabel(this);
    lblLatestVersionDesc->setObjectName(QStringLiteral("lblLatestVersionDesc"));
    lblLatestVersion = new QLabel(this);
    lblLatestVersion->setObjectName(QStringLiteral("lblLatestVersion"));
    for (QLabel* l : {lblUserVersion, lblLatestVersion}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // The version texts can be selected, so they can be copied.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    me = new QPlainTextEdit(this);
    me->setObjectName(QStringLiteral("me"));
    me->setReadOnly(true);
    me->setFrameShape(QFrame::NoFrame);
    me->setFont(MonospaceFont(Params().MonospaceFont));
    // Background filling lets the Base colour set in SetStatusColors show.
    me->setAutoFillBackground(true);
    me->document()->setDocumentMargin(6);

    actCheckNow = NewAction("actCheckNow");
    connect(actCheckNow, &QAction::triggered, this, &TFormCheckUpdate::CheckNow);
    actGoToDownloadPage = NewAction("actGoToDownloadPage");
    connect(actGoToDownloadPage, &QAction::triggered, this, [this] {
        if (m_opener)
            m_opener(m_downloadUrl);
        else
            QDesktopServices::openUrl(m_downloadUrl);
    });

    btnCheckNow = AddBarButton("btnCheckNow", actCheckNow);
    btnDownload = AddBarButton("btnDownload", actGoToDownloadPage);
    AddCloseButton();
    // The buttons follow their commands' enabled and visible states.
    connect(actCheckNow, &QAction::changed, btnCheckNow, [this] { btnCheckNow->setEnabled(actCheckNow->isEnabled()); });
    // The buttons follow their commands through changed: the check button by its enabled state,
    // the download button by its visibility.
    connect(actGoToDownloadPage, &QAction::changed, btnDownload,
            [this] { btnDownload->setVisible(actGoToDownloadPage->isVisible()); });

    auto* top = new QGridLayout;
    top->setContentsMargins(10, 8, 10, 6);
    top->setHorizontalSpacing(8);
    top->addWidget(lblUserVersionDesc, 0, 0);
    top->addWidget(lblUserVersion, 0, 1);
    top->addWidget(lblLatestVersionDesc, 1, 0);
    top->addWidget(lblLatestVersion, 1, 1);
    // Column 1 takes the spare width, so the description column keeps its natural width.
    top->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(me, 1);
    layout->addWidget(ButtonBar());

    tmCheckUpdate.setSingleShot(true);
    tmCheckUpdate.setInterval(kCheckDelayMs);
    // The timer goes through the command, the same path as a click on Check now.
    connect(&tmCheckUpdate, &QTimer::timeout, this, [this] { actCheckNow->trigger(); });
    connect(&m_fetch, &TUrlTextFetch::Finished, this, &TFormCheckUpdate::OnFetched);

    // The download command stays hidden until a reply reports a newer version.
    actGoToDownloadPage->setVisible(false);
    btnDownload->setVisible(false);
    SetLang();
    // InitStatusColors must run before the next line, which reads m_statusNone; SetStyleColors
    // then refreshes the neutral colours once more.
    InitStatusColors();
    SetStatusColors(m_statusNone);
    SetStyleColors(Params().StyleName);
}

void TFormCheckUpdate::SetAddresses(const QUrl& updateUrl, const QUrl& downloadUrl)
{
    m_updateUrl = updateUrl;
    // The new addresses take effect at the next check or download click.
    m_downloadUrl = downloadUrl;
}

void TFormCheckUpdate::InitStatusColors()
{
    // The application's palette: the visual style sets it before this runs.
    const QPalette pal = QGuiApplication::palette();
    // The neutral colours come from the application palette; the failure and update colours are
    // fixed, and "no updates" looks like "none".
    m_statusNone = {pal.color(QPalette::Button), pal.color(QPalette::WindowText)};
    m_statusFailed = {QColor(0xFA, 0xDA, 0xDA), QColor(0x4F, 0x0B, 0x0B)};
    m_statusNoUpdates = m_statusNone;
    m_statusUpdateAvailable = {QColor(0xE6, 0xF0, 0xE3), QColor(0x1D, 0x2F, 0x1A)};
}

void TFormCheckUpdate::SetStatusColors(const TStatusColors& colors)
{
    // m_current changes only when the argument is one of the four members, compared by address, so
    // a copy passed in paints the area but is not tracked.
    if (&colors == &m_statusNone || &colors == &m_statusNoUpdates || &colors == &m_statusFailed ||
        &colors == &m_statusUpdateAvailable)
        m_current = &colors;
    QPalette pal = me->palette();
    // All three colour groups get the colours, so they hold while the window is inactive or
    // disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, colors.Background);
        pal.setColor(g, QPalette::Text, colors.Font);
    }
    // The viewport also receives the palette, per the comment below.
    me->setPalette(pal);
    // A style sheet taken away restores the text area's own palette as it
    // was when the sheet came: the visible part gets the colours as well.
    me->viewport()->setPalette(pal);
}

void TFormCheckUpdate::ClearStatus()
{
    SetStatusColors(m_statusNone);
    me->clear();
    // Only the command is hidden; the button follows it through the changed connection.
    actGoToDownloadPage->setVisible(false);
}

void TFormCheckUpdate::SetMessage(const QString& text)
{
    me->setPlainText(text);
}

void TFormCheckUpdate::Open()
{
    ClearStatus();
    // Clearing hides the previous result during the delay before the check.
    lblLatestVersion->clear();
    show();
    raise();
    // The check starts one second after the window shows.
    tmCheckUpdate.start();
}

void TFormCheckUpdate::CheckNow()
{
    // Stopping the timer prevents a second check when Check now is clicked during the delay.
    tmCheckUpdate.stop();
    SetStatusColors(m_statusNone);
    // Disabled until OnFetched or hiding, so the button cannot start overlapping fetches.
    actCheckNow->setEnabled(false);
    actGoToDownloadPage->setVisible(false);
    lblLatestVersion->clear();
    SetMessage(UpdateCheckWaitingMessage(Lang().CheckUpdate));
    m_fetch.Start(m_updateUrl, m_fetchOptions);
}

void TFormCheckUpdate::OnFetched(const TUrlFetchResult& fetched)
{
    const TUpdateCheckResult r = EvaluateUpdateReply(fetched.Reply, OwnVersionText());
    SetMessage(UpdateCheckMessage(r, Lang().CheckUpdate));
    switch (r.Outcome) {
    case TUpdateOutcome::ConnectionFailed:
    case TUpdateOutcome::CannotCheck: SetStatusColors(m_statusFailed); break;
    case TUpdateOutcome::NoUpdates:
        SetStatusColors(m_statusNoUpdates);
        lblLatestVersion->setText(r.LastVersion);
        break;
    case TUpdateOutcome::UpdateAvailable:
        SetStatusColors(m_statusUpdateAvailable);
        lblLatestVersion->setText(r.LastVersion);
        actGoToDownloadPage->setVisible(true);
        break;
    // An older published version keeps the neutral colours from CheckNow and shows no latest
    // version; only the message changes.
    case TUpdateOutcome::OlderPublished: break;
    }
    // Checking is enabled again for every outcome.
    actCheckNow->setEnabled(true);
    emit CheckFinished();
}

void TFormCheckUpdate::hideEvent(QHideEvent* event)
{
    // Closing stops a pending or running check; the next opening starts afresh.
    tmCheckUpdate.stop();
    // After an abort the command is enabled here, so the next Open can trigger it.
    if (m_fetch.IsRunning()) {
        m_fetch.Abort();
        actCheckNow->setEnabled(true);
    }
    TAuxDialog::hideEvent(event);
}

void TFormCheckUpdate::changeEvent(QEvent* event)
{
    // The neutral colours are refreshed before the base class handles the change.
    if (event->type() == QEvent::PaletteChange)
        RefreshNeutralColors();
    TAuxDialog::changeEvent(event);
}

void TFormCheckUpdate::RefreshNeutralColors()
{
    // Neutral colours follow the palette; a coloured result keeps its colours.
    const bool neutral = m_current == &m_statusNone || m_current == &m_statusNoUpdates;
    // Only neutral sets are repainted; with the dark palette of a new style, "none" takes the new
    // Button and WindowText colours, while failure and update colours stay fixed.
    const bool noUpdates = m_current == &m_statusNoUpdates;
    InitStatusColors();
    if (neutral)
        SetStatusColors(noUpdates ? m_statusNoUpdates : m_statusNone);
}

void TFormCheckUpdate::SetLang()
{
    const auto& s = Lang().CheckUpdate;
    setWindowTitle(s.Caption);
    SetCloseText(s.actClose);
    // The close button's tool tip repeats its text.
    CloseButton()->setToolTip(s.actClose);
    lblUserVersionDesc->setText(s.lblUserVersion);
    lblLatestVersionDesc->setText(s.lblLatestVersion);
    actCheckNow->setText(s.CheckNow);
    btnCheckNow->setText(s.CheckNow);
    actGoToDownloadPage->setText(s.btnDownload);
    actGoToDownloadPage->setToolTip(s.GoToDownloadPage);
    btnDownload->setText(s.btnDownload);
    btnDownload->setToolTip(s.GoToDownloadPage);
}

void TFormCheckUpdate::SetStyleColors(const QString& styleName)
{
    // The base class applies the style first, so the refresh reads the palette that style leaves.
    TAuxDialog::SetStyleColors(styleName);
    RefreshNeutralColors();
}

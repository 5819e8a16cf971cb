#include "ui/dialogs/FormCheckUpdate.h"

#include "style/StyleName.h"

#include <QGuiApplication>
#include <QTimer>

#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "ui/controls/MonospaceFont.h"
#include "dialogs/UpdateCheck.h"
#include "config/WebAddresses.h"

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

QPushButton* MakeButton(QWidget* parent, const char* name, QAction* action)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(100);
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

QAction* MakeAction(QWidget* parent, const char* name)
{
    auto* a = new QAction(parent);
    a->setObjectName(QLatin1String(name));
    return a;
}

}  // namespace

TFormCheckUpdate::TFormCheckUpdate(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormCheckUpdate"));
    setModal(false);
    setWindowTitle(QStringLiteral("Check for updates"));
    resize(kClientWidth, kClientHeight);
    const TWebAddresses defaults;
    m_updateUrl = QUrl(defaults.UpdateUrl);
    m_downloadUrl = QUrl(defaults.DownloadUrl);

    lblUserVersionDesc = new QLabel(this);
    lblUserVersionDesc->setObjectName(QStringLiteral("lblUserVersionDesc"));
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
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    me = new QPlainTextEdit(this);
    me->setObjectName(QStringLiteral("me"));
    me->setReadOnly(true);
    me->setFrameShape(QFrame::NoFrame);
    me->setFont(MonospaceFont(AppParams().MonospaceFont));
    me->setAutoFillBackground(true);
    me->document()->setDocumentMargin(6);

    actCheckNow = MakeAction(this, "actCheckNow");
    connect(actCheckNow, &QAction::triggered, this, &TFormCheckUpdate::CheckNow);
    actGoToDownloadPage = MakeAction(this, "actGoToDownloadPage");
    connect(actGoToDownloadPage, &QAction::triggered, this, [this] {
        if (m_opener)
            m_opener(m_downloadUrl);
        else
            QDesktopServices::openUrl(m_downloadUrl);
    });
    actClose = MakeAction(this, "actClose");
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    actEsc = MakeAction(this, "actEsc");
    actEsc->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(actEsc, &QAction::triggered, this, &QWidget::close);
    addAction(actEsc);

    pnBottom = new QFrame(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    btnCheckNow = MakeButton(pnBottom, "btnCheckNow", actCheckNow);
    btnDownload = MakeButton(pnBottom, "btnDownload", actGoToDownloadPage);
    btnClose = MakeButton(pnBottom, "btnClose", actClose);
    // The buttons follow their commands' enabled and visible states.
    connect(actCheckNow, &QAction::changed, btnCheckNow, [this] { btnCheckNow->setEnabled(actCheckNow->isEnabled()); });
    connect(actGoToDownloadPage, &QAction::changed, btnDownload,
            [this] { btnDownload->setVisible(actGoToDownloadPage->isVisible()); });
    auto* row = new QHBoxLayout(pnBottom);
    row->setContentsMargins(8, 6, 8, 6);
    row->addWidget(btnCheckNow);
    row->addWidget(btnDownload);
    row->addStretch(1);
    row->addWidget(btnClose);

    auto* top = new QGridLayout;
    top->setContentsMargins(10, 8, 10, 6);
    top->setHorizontalSpacing(8);
    top->addWidget(lblUserVersionDesc, 0, 0);
    top->addWidget(lblUserVersion, 0, 1);
    top->addWidget(lblLatestVersionDesc, 1, 0);
    top->addWidget(lblLatestVersion, 1, 1);
    top->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(me, 1);
    layout->addWidget(pnBottom);

    tmCheckUpdate.setSingleShot(true);
    tmCheckUpdate.setInterval(kCheckDelayMs);
    connect(&tmCheckUpdate, &QTimer::timeout, this, [this] { actCheckNow->trigger(); });
    connect(&m_fetch, &TUrlTextFetch::Finished, this, &TFormCheckUpdate::OnFetched);

    actGoToDownloadPage->setVisible(false);
    btnDownload->setVisible(false);
    SetLang();
    InitStatusColors();
    SetStatusColors(m_statusNone);
    SetStyleColors(AppParams().StyleName);
}

void TFormCheckUpdate::SetAddresses(const QUrl& updateUrl, const QUrl& downloadUrl)
{
    m_updateUrl = updateUrl;
    m_downloadUrl = downloadUrl;
}

void TFormCheckUpdate::InitStatusColors()
{
    // The application's palette: the visual style sets it before this runs.
    const QPalette pal = QGuiApplication::palette();
    m_statusNone = {pal.color(QPalette::Button), pal.color(QPalette::WindowText)};
    m_statusFailed = {QColor(0xFA, 0xDA, 0xDA), QColor(0x4F, 0x0B, 0x0B)};
    m_statusNoUpdates = m_statusNone;
    m_statusUpdateAvailable = {QColor(0xE6, 0xF0, 0xE3), QColor(0x1D, 0x2F, 0x1A)};
}

void TFormCheckUpdate::SetStatusColors(const TStatusColors& colors)
{
    if (&colors == &m_statusNone || &colors == &m_statusNoUpdates || &colors == &m_statusFailed ||
        &colors == &m_statusUpdateAvailable)
        m_current = &colors;
    QPalette pal = me->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, colors.Background);
        pal.setColor(g, QPalette::Text, colors.Font);
    }
    me->setPalette(pal);
    // A style sheet taken away restores the text area's own palette as it
    // was when the sheet came: the visible part gets the colours as well.
    me->viewport()->setPalette(pal);
}

void TFormCheckUpdate::ClearStatus()
{
    SetStatusColors(m_statusNone);
    me->clear();
    actGoToDownloadPage->setVisible(false);
}

void TFormCheckUpdate::SetMessage(const QString& text)
{
    me->setPlainText(text);
}

void TFormCheckUpdate::Open()
{
    ClearStatus();
    lblLatestVersion->clear();
    show();
    raise();
    tmCheckUpdate.start();
}

void TFormCheckUpdate::CheckNow()
{
    tmCheckUpdate.stop();
    SetStatusColors(m_statusNone);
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
    case TUpdateOutcome::OlderPublished: break;
    }
    actCheckNow->setEnabled(true);
    emit CheckFinished();
}

void TFormCheckUpdate::hideEvent(QHideEvent* event)
{
    // Closing stops a pending or running check; the next opening starts afresh.
    tmCheckUpdate.stop();
    if (m_fetch.IsRunning()) {
        m_fetch.Abort();
        actCheckNow->setEnabled(true);
    }
    QDialog::hideEvent(event);
}

void TFormCheckUpdate::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        RefreshNeutralColors();
    QDialog::changeEvent(event);
}

void TFormCheckUpdate::RefreshNeutralColors()
{
    // Neutral colours follow the palette; a coloured result keeps its colours.
    const bool neutral = m_current == &m_statusNone || m_current == &m_statusNoUpdates;
    const bool noUpdates = m_current == &m_statusNoUpdates;
    InitStatusColors();
    if (neutral)
        SetStatusColors(noUpdates ? m_statusNoUpdates : m_statusNone);
}

void TFormCheckUpdate::SetLang()
{
    const auto& s = Lang().CheckUpdate;
    setWindowTitle(s.Caption);
    actClose->setText(s.actClose);
    actClose->setToolTip(s.actClose);
    btnClose->setText(s.actClose);
    btnClose->setToolTip(s.actClose);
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
    pnBottom->setFrameShape(IsPlatformLookStyle(styleName) ? QFrame::StyledPanel : QFrame::NoFrame);
    RefreshNeutralColors();

}

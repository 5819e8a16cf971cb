/*
 * Shows a read-only text built by an installed source, on a fixed light paper palette.
 * ToggleVisible either hides the window and drops any pending refresh, or centres it on its owner,
 * shows it and builds the text at once. Refresh only restarts a single-shot timer while shown, so
 * a burst of calls leads to one Rebuild after RefreshDelayMs. Rebuild asks the source only while
 * the window is visible and a source is installed. SetText turns CRLF pairs into LF and sets the
 * title again.
 */
#include "ui/run/FormCmdLine.h"
#include "ui/controls/MonospaceFont.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "config/AppParams.h"
#include "lang/AppStrings.h"

namespace {

constexpr int kClientWidth = 744;
constexpr int kClientHeight = 177;
constexpr int kMinWidth = 500;
constexpr int kMinHeight = 150;

// Light yellow paper with dark text, whatever the style: the text must stay
// readable on it.
const QColor kPaper(253, 250, 225);
const QColor kInk(0, 0, 0);

}  // namespace

TFormCmdLine::TFormCmdLine(const TAppParams* params, QWidget* parent)
    : TAuxDialog("FormCmdLine", params, parent, TCloseBy::Hide)
{
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kClientWidth, kClientHeight);

    me = new QPlainTextEdit(this);
    me->setObjectName(QStringLiteral("me"));
    me->setReadOnly(true);
    me->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    me->setFrameShape(QFrame::NoFrame);
    me->setFont(MonospaceFont(Params().MonospaceFont));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(me);

    tmRefresh = new QTimer(this);
    tmRefresh->setSingleShot(true);
    tmRefresh->setInterval(RefreshDelayMs);
    connect(tmRefresh, &QTimer::timeout, this, &TFormCmdLine::Rebuild);

    SetLang();
    SetStyleColors(QString());
}

void TFormCmdLine::ToggleVisible()
{
    if (isVisible()) {
        // A refresh still waiting on the timer is dropped, so it does not fire after the window is
        // hidden.
        tmRefresh->stop();
        hide();
        return;
    }
    if (parentWidget()) {
        // Centred on its owner.
        const QRect owner = parentWidget()->frameGeometry();
        // The window's centre is put on the owner's centre; for an owner frame at (0,0) sized
        // 1000x600 (centre 499,299) and a 744x177 window, it moves to (127,211).
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // Rebuild comes after show() because it does nothing while the window is hidden.
    Rebuild();
}

void TFormCmdLine::Refresh()
{
    // start() restarts a running timer, so each further change within RefreshDelayMs pushes the
    // single rebuild later.
    if (isVisible())
        tmRefresh->start();
}

void TFormCmdLine::Rebuild()
{
    if (isVisible() && m_Source)
        SetText(m_Source());
}

void TFormCmdLine::SetText(const QString& text)
{
    setWindowTitle(Lang().Main.CommandLineInfo);
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    me->setPlainText(t);
}

QString TFormCmdLine::Text() const
{
    return me->toPlainText();
}

void TFormCmdLine::SetLang()
{
    setWindowTitle(Lang().Main.CommandLineInfo);
}

void TFormCmdLine::SetStyleColors(const QString& styleName)
{
    (void)styleName;  // the paper colour is the same under every style
    QPalette pal = palette();
    // Window and Base both get the paper colour, so the frame and the memo's text area match.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        pal.setColor(role, kPaper);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        pal.setColor(role, kInk);
    // The palette is set on the memo as well as the window, and auto-fill makes the window paint
    // its Window colour.
    setPalette(pal);
    me->setPalette(pal);
    setAutoFillBackground(true);
}

/*
 * Shows the tools report in a read-only, monospace, non-wrapping text box with Close, Esc and a
 * Ctrl+A select-all action. The constructor builds the box, the action and the close button bar,
 * then applies the language and the style colours. ShowReport builds the text from the given tool
 * paths under a wait cursor, hands it to SetReportText and brings the window forward. Summon takes
 * those paths from the current parameters each time it is called, so a path changed since start-up
 * is reported as it now stands.
 */
#include "ui/dialogs/FormToolsInfo.h"

#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "ui/controls/MonospaceFont.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
constexpr int kClientWidth = 732;
constexpr int kClientHeight = 579;
}  // namespace

TFormToolsInfo::TFormToolsInfo(const TAppParams* params, QWidget* parent)
    : TAuxDialog("FormToolsInfo", params, parent, TCloseBy::Close, Qt::WindowMaximizeButtonHint)
{
    // Placeholder caption; SetLang at the end of the constructor replaces it with the string-table
    // text.
    setWindowTitle(QStringLiteral("Tools info"));
    setSizeGripEnabled(true);
    resize(kClientWidth, kClientHeight);

    me = new QPlainTextEdit(this);
    me->setObjectName(QStringLiteral("me"));
    me->setReadOnly(true);
    me->setFrameShape(QFrame::NoFrame);
    // With no wrapping, each report line stays on one row; the always-on scroll bars reach text
    // wider or longer than the window.
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    me->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    me->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    me->setFont(MonospaceFont(Params().MonospaceFont));
    me->document()->setDocumentMargin(6);
    me->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    actSelectAll = NewAction("actSelectAll");
    actSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Window scope makes Ctrl+A select the report even while the Close button has focus.
    actSelectAll->setShortcutContext(Qt::WindowShortcut);
    connect(actSelectAll, &QAction::triggered, me, &QPlainTextEdit::selectAll);
    addAction(actSelectAll);
    AddCloseButton();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(me, 1);
    layout->addWidget(ButtonBar());

    SetLang();
    SetStyleColors(Params().StyleName);
}

void TFormToolsInfo::SetReportText(const QString& text)
{
    QString t = text;
    // Either line end may come in; CR LF is turned into LF before the text is set.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    me->clear();
    me->setPlainText(t);
}

void TFormToolsInfo::ShowReport(const TToolPaths& tools)
{
    // Running the tools for their versions takes a moment.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The label width is handed to the report builder together with the paths.
    const QString text = ToolsInfoText(tools, kToolsInfoLabelWidth);
    QApplication::restoreOverrideCursor();
    SetReportText(text);
    show();
    // raise and activateWindow bring the window forward even when it was already visible behind
    // another.
    raise();
    activateWindow();
}

void TFormToolsInfo::Summon()
{
    const TAppParams& p = Params();
    // Aggregate order: ffmpeg, ffplay, ffprobe, then the MediaInfo library, which must follow the
    // member order of TToolPaths.
    ShowReport({p.ffmpeg, p.ffplay, p.ffprobe, p.MediaInfoDll});
}

void TFormToolsInfo::SetLang()
{
    const auto& s = Lang().ToolsInfo;
    setWindowTitle(s.Caption);
    SetCloseText(s.actClose);
    // The button's hint repeats its caption.
    CloseButton()->setToolTip(s.actClose);
}

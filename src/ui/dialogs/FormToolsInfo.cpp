#include "ui/dialogs/FormToolsInfo.h"

#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "ui/controls/MonospaceFont.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kClientWidth = 732;
constexpr int kClientHeight = 579;
}  // namespace

TFormToolsInfo::TFormToolsInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormToolsInfo"));
    setModal(false);
    setWindowTitle(QStringLiteral("Tools info"));
    setSizeGripEnabled(true);
    resize(kClientWidth, kClientHeight);

    me = new QPlainTextEdit(this);
    me->setObjectName(QStringLiteral("me"));
    me->setReadOnly(true);
    me->setFrameShape(QFrame::NoFrame);
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    me->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    me->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    me->setFont(MonospaceFont(AppParams().MonospaceFont));
    me->document()->setDocumentMargin(6);
    me->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    actEsc = new QAction(this);
    actEsc->setObjectName(QStringLiteral("actEsc"));
    actEsc->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(actEsc, &QAction::triggered, this, &QWidget::close);
    actSelectAll = new QAction(this);
    actSelectAll->setObjectName(QStringLiteral("actSelectAll"));
    actSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actSelectAll->setShortcutContext(Qt::WindowShortcut);
    connect(actSelectAll, &QAction::triggered, me, &QPlainTextEdit::selectAll);
    addAction(actEsc);
    addAction(actSelectAll);

    pnBottom = new QFrame(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    btnClose = new QPushButton(pnBottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnClose->setMinimumWidth(100);
    connect(btnClose, &QPushButton::clicked, actClose, &QAction::trigger);
    auto* row = new QHBoxLayout(pnBottom);
    row->setContentsMargins(8, 6, 8, 6);
    row->addStretch(1);
    row->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(me, 1);
    layout->addWidget(pnBottom);

    SetLang();
    SetStyleColors(AppParams().StyleName);
}

void TFormToolsInfo::SetReportText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    me->clear();
    me->setPlainText(t);
}

void TFormToolsInfo::ShowReport(const TToolPaths& tools)
{
    // Running the tools for their versions takes a moment.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const QString text = ToolsInfoText(tools, kToolsInfoLabelWidth);
    QApplication::restoreOverrideCursor();
    SetReportText(text);
    show();
    raise();
    activateWindow();
}

void TFormToolsInfo::SetLang()
{
    const auto& s = Lang().ToolsInfo;
    setWindowTitle(s.Caption);
    actClose->setText(s.actClose);
    actClose->setToolTip(s.actClose);
    btnClose->setText(s.actClose);
    btnClose->setToolTip(s.actClose);
}

void TFormToolsInfo::SetStyleColors(const QString& styleName)
{
    const QString t = styleName.trimmed().toUpper();
    const bool windows = t.isEmpty() || t.section(QLatin1Char(' '), 0, 0) == QLatin1String("WINDOWS");
    pnBottom->setFrameShape(windows ? QFrame::StyledPanel : QFrame::NoFrame);
}

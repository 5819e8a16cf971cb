/*
 * Base dialog for the secondary windows: a non-modal, stay-on-top dialog that can get close and
 * Esc commands and a bottom button bar built on first use. The bar row holds the added buttons,
 * then a stretch, then the close button; AddBarButton inserts relative to that layout so the order
 * is kept.
 */
#include "ui/controls/AuxDialog.h"

#include "config/AppParams.h"
#include "style/StyleName.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

namespace {

constexpr Qt::WindowFlags kAuxFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint;
constexpr int kButtonWidth = 100;

}  // namespace

TAuxDialog::TAuxDialog(
    const char* objectName, const TAppParams* params, QWidget* parent, TCloseBy closeBy, Qt::WindowFlags extraFlags)
    : QDialog(parent, kAuxFlags | extraFlags)
    , m_Params(params)
{
    setObjectName(QLatin1String(objectName));
    setModal(false);
    // With Own, no close commands are made, so actClose and actEsc stay null and SetCloseText and
    // SetCloseShortcut do nothing.
    if (closeBy == TCloseBy::Own)
        return;
    // Hide keeps the window and its state for the next Summon; otherwise the dialog goes through
    // QDialog's close.
    const auto end = [this, closeBy] {
        if (closeBy == TCloseBy::Hide)
            hide();
        else
            close();
    };
    actClose = NewAction("actClose");
    connect(actClose, &QAction::triggered, this, end);
    actEsc = NewAction("actEsc");
    actEsc->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(actEsc, &QAction::triggered, this, end);
    // The actions are added to the dialog so that their shortcuts work while it is active.
    addAction(actClose);
    addAction(actEsc);
}

const TAppParams& TAuxDialog::Params() const
{
    // A function-local static default, so a window without params still gets a valid reference.
    static const TAppParams defaults;
    return m_Params ? *m_Params : defaults;
}

QAction* TAuxDialog::NewAction(const char* name)
{
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(name));
    return a;
}

QFrame* TAuxDialog::ButtonBar()
{
    // Later calls return the same bar; the caller places the frame in its own layout.
    if (pnBottom)
        return pnBottom;
    pnBottom = new QFrame(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    m_BarRow = new QHBoxLayout(pnBottom);
    m_BarRow->setContentsMargins(8, 6, 8, 6);
    m_BarRow->addStretch(1);
    return pnBottom;
}

QPushButton* TAuxDialog::AddBarButton(const char* name, QAction* action)
{
    auto* b = new QPushButton(ButtonBar());
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(kButtonWidth);
    connect(b, &QPushButton::clicked, action, &QAction::trigger);
    // Left of the stretch, after the buttons added before.
    m_BarRow->insertWidget(m_BarRow->count() - (btnClose ? 2 : 1), b);
    return b;
}

QPushButton* TAuxDialog::AddCloseButton()
{
    // AddBarButton put the button before the stretch, because btnClose is still null at that
    // point; it is then moved to the end, right of the stretch.
    btnClose = AddBarButton("btnClose", actClose);
    m_BarRow->removeWidget(btnClose);
    m_BarRow->addWidget(btnClose);
    return btnClose;
}

void TAuxDialog::SetCloseText(const QString& text)
{
    if (actClose) {
        actClose->setText(text);
        actClose->setToolTip(text);
    }
    if (btnClose)
        btnClose->setText(text);
}

void TAuxDialog::SetCloseShortcut(const QKeySequence& shortcut)
{
    if (actClose)
        actClose->setShortcut(shortcut);
}

void TAuxDialog::SetStyleColors(const QString& styleName)
{
    if (pnBottom)
        pnBottom->setFrameShape(IsPlatformLookStyle(styleName) ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TAuxDialog::Summon()
{
    show();
    raise();
    activateWindow();
}

void TAuxDialog::TakeCommand(QAction* command)
{
    // A command without a shortcut gives an empty sequence, which clears any close shortcut.
    SetCloseShortcut(command->shortcut());
}

#pragma once
// The base of the program's secondary windows: a non-modal dialog that stays
// above its owner, with the chrome every small window repeats:
//   - the commands actClose and actEsc (Esc), which close or hide the window
//     (or none, for a window that handles Esc itself);
//   - an optional bottom button bar pnBottom (buttons on the left, a
//     stretch, btnClose on the right), framed in the platform look only;
//   - SetLang / SetStyleColors, which the owner calls on every language and
//     style change, and Summon / TakeCommand, through which the owner ties
//     the window to the main window's command that shows it.
// params, when given, must outlive the window; without it the window reads
// default parameters (a window built on its own, as in the tests).
#include <QDialog>

class QAction;
class QFrame;
class QHBoxLayout;
class QPushButton;
struct TAppParams;

class TAuxDialog : public QDialog {
    Q_OBJECT
public:
    // What Close and Esc do.
    enum class TCloseBy { Close, Hide, Own };

    TAuxDialog(const char* objectName, const TAppParams* params, QWidget* parent, TCloseBy closeBy = TCloseBy::Close,
        Qt::WindowFlags extraFlags = {});

    // Every caption from the string table.
    virtual void SetLang() = 0;
    // The colours of the visual style styleName. The default frames the
    // button bar in the platform look only.
    virtual void SetStyleColors(const QString& styleName);
    // What the main window's command for this window does: by default the
    // window is shown, raised and activated.
    virtual void Summon();
    // Hands the window that command: by default its shortcut closes the
    // window again; a window the command toggles takes the command itself.
    virtual void TakeCommand(QAction* command);

    // The shortcut that closes the window besides Esc.
    void SetCloseShortcut(const QKeySequence& shortcut);
    QAction* CloseAction() const { return actClose; }
    // The bar's Close button (nullptr until AddCloseButton).
    QPushButton* CloseButton() const { return btnClose; }

protected:
    const TAppParams& Params() const;
    // A command of the window with its object name (not yet on the window).
    QAction* NewAction(const char* name);
    // The bottom bar (made on first use) and a button that triggers action.
    QFrame* ButtonBar();
    QPushButton* AddBarButton(const char* name, QAction* action);
    // btnClose at the right end of the bar.
    QPushButton* AddCloseButton();
    // The caption of Close on its command and its button.
    void SetCloseText(const QString& text);

private:
    const TAppParams* m_Params;
    QAction* actClose = nullptr;
    QAction* actEsc = nullptr;
    QFrame* pnBottom = nullptr;
    QHBoxLayout* m_BarRow = nullptr;
    QPushButton* btnClose = nullptr;
};

#pragma once
// The owner of the secondary windows of the main window. They are created
// once, in the order of the start sequence, live until the main window goes,
// and are only hidden when closed. One loop ties every window to the core's
// LanguageChanged and StyleChanged signals (SetLang, SetStyleColors) and to
// the main-window command that summons it (Summon, TakeCommand); the main
// window reaches a window by its type, Window<TFormAbout>().
//
// Adding a window: its files (a TAuxDialog, with SetLang, SetStyleColors and,
// when showing is not all its command does, Summon), one line in Create()
// naming the window and its command, and that command in MainActions (its
// enum value and its table row, which also places it in a menu).
#include "ui/app/MainActions.h"

#include <QList>
#include <QObject>

class QWidget;
class TAppCore;
class TAuxDialog;
class TFileGrid;
class TSettingsPane;

class TSecondaryWindows : public QObject {
    Q_OBJECT
public:
    // Owner is the main window (the windows' parent, so they stay above it);
    // Action gives its command actions.
    TSecondaryWindows(TAppCore& Core, QWidget* Owner, TActionLookup Action);
    ~TSecondaryWindows() override;

    // The window of that type, nullptr when there is none.
    template <class TWindow> TWindow* Window() const
    {
        for (QWidget* w : m_All)
            if (auto* window = qobject_cast<TWindow*>(w))
                return window;
        return nullptr;
    }

    // Every window, in creation order.
    const QList<QWidget*>& All() const { return m_All; }
    // The file information and command-line windows follow the grid's
    // current row (the first row when none is current); the command line
    // also follows the settings of the pane.
    void FollowList(TFileGrid& Grid, TSettingsPane& Pane);
    // Hides every visible window (the main window closes).
    void HideAll();
    // Sets the stay-on-top flag of the windows again after the main window's
    // flag changed, so that they stay above it.
    void RaiseAboveOwner();

private:
    struct TEntry {
        TAuxDialog* Window;
        TMainAction Command;  // Count: the window has no command of its own
    };
    void Create();
    void Add(TAuxDialog* Window, TMainAction Command);
    void Wire(const TEntry& Entry);
    void ConnectRunReporters();

    TAppCore& m_Core;
    QWidget* m_Owner;
    TActionLookup m_Action;
    QList<TEntry> m_Entries;
    QList<QWidget*> m_All;
};

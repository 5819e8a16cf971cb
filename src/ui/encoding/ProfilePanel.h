#pragma once
// The "Profile" settings panel: the owner-drawn profile box with the
// "<-- Load" button and the load, save and default commands.
#include <QList>
#include <QWidget>

#include "encoding/ProfileInfo.h"

class QAction;
class QComboBox;
class QToolButton;
class TProfileItemDelegate;

class TProfilePanel : public QWidget {
    Q_OBJECT
public:
    explicit TProfilePanel(QWidget* parent = nullptr);

    // The window's commands shown as buttons of the panel.
    void SetActions(QAction* loadSelected, QAction* load, QAction* save, QAction* defaults);

    // Fills the box: the last session settings, the encoder defaults, then
    // the profiles; selects item 0 without reporting a selection.
    void SetProfiles(const QList<TProfileInfo>& profiles);
    int CurrentIndex() const;
    // Selects an item without reporting it.
    void SelectSilently(int index);

    QComboBox* ProfileBox() const { return cbProfileNew; }
    void SetStyleName(const QString& styleName);
    void SetLang();

signals:
    // The user chose another entry of the box.
    void ProfileSelected(int index);

private:
    QComboBox* cbProfileNew = nullptr;
    TProfileItemDelegate* m_Delegate = nullptr;
    QToolButton* btnLoadSelectedProfile = nullptr;
    QToolButton* btnLoadProfile = nullptr;
    QToolButton* btnSaveProfile = nullptr;
    QToolButton* btnDefaultSettings = nullptr;
    QList<TProfileInfo> m_Profiles;
};

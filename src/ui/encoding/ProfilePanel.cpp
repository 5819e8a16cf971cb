/*
 * Holds the profile box with its painting delegate, and the buttons that show the window's profile
 * commands. SetProfiles rebuilds the box from a profile list: two leading entries, then one entry
 * per profile. Each entry stores a one-line text for the closed box, plus its raw text and colours
 * in the roles the delegate paints from. Signals are blocked while the box is refilled or set, so
 * ProfileSelected reports only a user's pick. The last list is kept so SetLang can rebuild the
 * leading entries in the new language.
 */
#include "ui/encoding/ProfilePanel.h"

#include "encoding/Profiles.h"
#include "lang/AppStrings.h"
#include "ui/encoding/ProfileItemDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

TProfilePanel::TProfilePanel(QWidget* parent)
    : QWidget(parent)
{
    cbProfileNew = new QComboBox(this);
    cbProfileNew->setObjectName(QStringLiteral("cbProfileNew"));
    cbProfileNew->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbProfileNew->setMinimumContentsLength(16);
    cbProfileNew->setMaxVisibleItems(24);
    // Parented to the box so it is deleted with it; the pointer is kept to pass later style
    // changes on.
    m_Delegate = new TProfileItemDelegate(cbProfileNew);
    cbProfileNew->setItemDelegate(m_Delegate);
    // activated is sent only on a user's choice, not on setCurrentIndex, so rebuilds and silent
    // selections load nothing.
    connect(cbProfileNew, &QComboBox::activated, this, &TProfilePanel::ProfileSelected);

    auto makeButton = [this](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return b;
    };
    btnLoadSelectedProfile = makeButton("btnLoadSelectedProfile");
    // The load button keeps its size beside the stretching box, while the other buttons expand to
    // fill the grid.
    btnLoadSelectedProfile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    btnLoadProfile = makeButton("btnLoadProfile");
    btnSaveProfile = makeButton("btnSaveProfile");
    btnDefaultSettings = makeButton("btnDefaultSettings");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(cbProfileNew, 1);
    top->addWidget(btnLoadSelectedProfile);
    layout->addLayout(top);
    auto* commands = new QGridLayout;
    commands->addWidget(btnLoadProfile, 0, 0);
    commands->addWidget(btnSaveProfile, 0, 1);
    commands->addWidget(btnDefaultSettings, 1, 0, 1, 2);
    layout->addLayout(commands);
    SetProfiles({});
}

void TProfilePanel::SetActions(QAction* loadSelected, QAction* load, QAction* save, QAction* defaults)
{
    btnLoadSelectedProfile->setDefaultAction(loadSelected);
    btnLoadProfile->setDefaultAction(load);
    btnSaveProfile->setDefaultAction(save);
    btnDefaultSettings->setDefaultAction(defaults);
}

void TProfilePanel::SetProfiles(const QList<TProfileInfo>& profiles)
{
    m_Profiles = profiles;
    const QSignalBlocker blocker(cbProfileNew);
    cbProfileNew->clear();
    const QStringList items = ProfileBoxItems(profiles);
    for (int i = 0; i < items.size(); ++i) {
        const TProfileItemLook look = ParseProfileItemLook(items.at(i));
        // The closed box shows one line; the list draws the entry's lines.
        QString shown = look.Text;
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
        cbProfileNew->addItem(shown);
        cbProfileNew->setItemData(i, items.at(i), ProfileRawTextRole);
        // Entry i shows profile i - 2; for example, entry 3 is profiles[1]. Entries 0 and 1 get no
        // colour roles.
        if (i >= 2) {
            const TProfileInfo& p = profiles.at(i - 2);
            cbProfileNew->setItemData(i, uint(p.BgColor), ProfileBgColorRole);
            cbProfileNew->setItemData(i, uint(p.FontColor), ProfileFontColorRole);
        }
    }
    cbProfileNew->setCurrentIndex(0);
}

int TProfilePanel::CurrentIndex() const
{
    return cbProfileNew->currentIndex();
}

void TProfilePanel::SelectSilently(int index)
{
    const QSignalBlocker blocker(cbProfileNew);
    cbProfileNew->setCurrentIndex(index);
}

void TProfilePanel::SetStyleName(const QString& styleName)
{
    m_Delegate->SetStyleName(styleName);
    // Repaints the open list, since the delegate's colours depend on the style.
    cbProfileNew->view()->viewport()->update();
}

void TProfilePanel::SetLang()
{
    // The first two entries come from the string table.
    const int index = cbProfileNew->currentIndex();
    // SetProfiles selects item 0, so the index read before is put back without being reported.
    SetProfiles(m_Profiles);
    SelectSilently(index);
}

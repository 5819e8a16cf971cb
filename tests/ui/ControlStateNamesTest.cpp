// The control-state table names real parts of the main window: a name that
// no widget or command carries would be skipped without a word, and the
// control it meant would never follow its settings.
#include "common/MainWindowFixtures.h"

#include "encoding/ControlStates.h"
#include "encoding/EncoderControls.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

TEST_F(TMainWindowTest, EveryControlStateNameIsAWidgetOrCommandOfTheMainWindow)
{
    // A current row adds the caption of the folder command: list one file's
    // worth of state so every name the table can produce is there.
    TListState list;
    list.RowCount = 1;
    list.CheckedCount = 1;
    list.RowSelected = true;
    list.SelectedFolder = QStringLiteral("/v");
    const TControlStates states = InitControls(m_Core->Controls(), list);
    ASSERT_GT(states.Items.size(), 50);
    QStringList unknown;
    for (auto it = states.Items.cbegin(); it != states.Items.cend(); ++it) {
        const QString& name = it.key();
        if (!m_Form->findChild<QWidget*>(name) && !m_Form->findChild<QAction*>(name))
            unknown << name;
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QLatin1Char(' ')).toStdString();
}

// The time-range fields and their unit labels follow their check boxes both
// ways, each range on its own.
TEST_F(TMainWindowTest, TimeRangeFieldsFollowTheirCheckBoxes)
{
    auto fieldsEnabled = [this](const char* range) {
        QList<bool> states;
        for (const char* unit : {"H", "M", "S", "Ms"}) {
            const QString spin = QStringLiteral("udTime%1%2").arg(QLatin1String(range), QLatin1String(unit));
            const QString label = QStringLiteral("lblTime%1%2").arg(QLatin1String(range), QLatin1String(unit));
            auto* s = m_Form->findChild<QSpinBox*>(spin);
            auto* l = m_Form->findChild<QLabel*>(label);
            EXPECT_TRUE(s && l) << spin.toStdString();
            states << (s && s->isEnabled()) << (l && l->isEnabled());
        }
        return states;
    };
    const QList<bool> on(8, true), off(8, false);
    auto* start = W<QCheckBox>("chTimeStart");
    auto* end = W<QCheckBox>("chTimeEnd");
    ASSERT_TRUE(start && end);
    start->setChecked(false);
    end->setChecked(false);
    EXPECT_EQ(fieldsEnabled("Start"), off);
    EXPECT_EQ(fieldsEnabled("End"), off);

    start->setChecked(true);
    EXPECT_EQ(fieldsEnabled("Start"), on);
    EXPECT_EQ(fieldsEnabled("End"), off);

    end->setChecked(true);
    start->setChecked(false);
    EXPECT_EQ(fieldsEnabled("Start"), off);
    EXPECT_EQ(fieldsEnabled("End"), on);
}

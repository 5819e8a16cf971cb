// The main window from the keyboard: every menu title and command has an
// accelerator letter, unique within its menu, in English and in Polish
// (walked over the menus as built); Tab leaves the file grid for the
// settings panel and Shift+Tab comes back.
#include "common/MainWindowFixtures.h"

#include "ui/app/MainActions.h"
#include "ui/encoding/SettingsPane.h"
#include "ui/filelist/FileGrid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>

namespace {

// The accelerator of a caption ("&File" -> Alt+F), empty when it has none.
QString Mnemonic(const QString& text)
{
    return QKeySequence::mnemonic(text).toString();
}

// The problems of one menu's entries: no accelerator, or one used twice.
// Separators are skipped; exempt entries need none (they are named after
// the list's columns and too many for the letters).
QStringList MenuProblems(const QString& where, const QList<QAction*>& entries, const QList<QAction*>& exempt = {})
{
    QStringList problems;
    QHash<QString, QString> taken;
    for (QAction* a : entries) {
        if (a->isSeparator() || exempt.contains(a))
            continue;
        const QString key = Mnemonic(a->text());
        if (key.isEmpty())
            problems << QStringLiteral("%1: \"%2\" has no accelerator").arg(where, a->text());
        else if (taken.contains(key))
            problems << QStringLiteral("%1: \"%2\" and \"%3\" share %4").arg(where, taken.value(key), a->text(), key);
        else
            taken.insert(key, a->text());
    }
    return problems;
}

}  // namespace

class TMainWindowKeyboardTest : public TMainWindowTest {
protected:
    // Every menu of the window as built: the menu bar (with the Links menu
    // in its corner), each menu and submenu, the grid's context menu and the
    // start menus of the preview buttons.
    QStringList AllMenuProblems() const
    {
        QList<QAction*> titles = m_Form->menuBar()->actions();
        if (auto* corner = qobject_cast<QMenuBar*>(m_Form->menuBar()->cornerWidget(Qt::TopRightCorner)))
            titles += corner->actions();
        QStringList problems = MenuProblems(QStringLiteral("menu bar"), titles);
        QList<QMenu*> menus;
        for (QAction* t : titles)
            if (t->menu())
                menus << t->menu();
        menus << m_Form->Grid()->ContextMenu();
        for (const char* name : {"popStartFromF", "popStartFromE"})
            if (auto* m = m_Form->findChild<QMenu*>(QLatin1String(name)))
                menus << m;
        QList<QAction*> columns = m_Form->Grid()->ColumnsMenu()->actions();
        int walked = 0;
        for (QMenu* menu : menus) {
            problems += MenuProblems(menu->objectName(), menu->actions(),
                menu == m_Form->Grid()->ColumnsMenu() ? columns : QList<QAction*> {});
            walked += static_cast<int>(menu->actions().size());
            for (QAction* a : menu->actions())
                if (a->menu() && !menus.contains(a->menu()))
                    menus << a->menu();  // submenus (Columns) are walked too
        }
        EXPECT_GT(walked, 60);
        return problems;
    }
};

TEST_F(TMainWindowKeyboardTest, EveryMenuEntryHasItsOwnAcceleratorInEnglishAndPolish)
{
    ShowAndActivate();
    // A folder name with "&" in the directory command stays a plain "&".
    const QDir dir(m_AppDir.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("A&B")));
    QFile clip(dir.filePath(QStringLiteral("A&B/clip.mkv")));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.close();
    TAppParams params = m_Core->Params();
    params.FileAnalysis = faNone;
    m_Core->ApplyOptions(params, m_Core->Settings().Main);
    emit m_Form->Grid()->FilesDropped({clip.fileName()});
    m_Form->Grid()->SelectRows({0});
    m_Form->InitControls();
    const QString explore = m_Form->Action(TMainAction::ExploreDirectory)->text();
    EXPECT_TRUE(explore.contains(QStringLiteral("A&&B"))) << explore.toStdString();

    QStringList problems = AllMenuProblems();
    EXPECT_TRUE(problems.isEmpty()) << "English:\n" << problems.join(u'\n').toStdString();

    ASSERT_TRUE(QDir().mkpath(m_Core->Params().LangDir));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEXLOR_SOURCE_DIR "/lang/Polish.ini"),
        QDir(m_Core->Params().LangDir).filePath(QStringLiteral("Polish.ini"))));
    m_Core->SetLanguage(QStringLiteral("Polish.ini"));
    ASSERT_EQ(Lang().LanguageName, QStringLiteral("Polish"));
    m_Form->InitControls();
    problems = AllMenuProblems();
    EXPECT_TRUE(problems.isEmpty()) << "Polish:\n" << problems.join(u'\n').toStdString();

    // Tool tips and tool bar captions show no marker.
    for (QAction* a : m_Form->findChild<QToolBar*>(QStringLiteral("tbMain"))->actions()) {
        EXPECT_FALSE(a->toolTip().contains(u'&')) << a->toolTip().toStdString();
        EXPECT_FALSE(a->iconText().contains(u'&')) << a->iconText().toStdString();
    }
}

TEST_F(TMainWindowKeyboardTest, TabLeavesTheGridForTheSettingsPanelAndShiftTabComesBack)
{
    // Rows to walk: with cell navigation on, Tab would go from cell to cell.
    TAppParams params = m_Core->Params();
    params.FileAnalysis = faNone;
    m_Core->ApplyOptions(params, m_Core->Settings().Main);
    QStringList files;
    for (const char* name : {"a.mkv", "b.mkv"}) {
        QFile f(QDir(m_AppDir.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        files << f.fileName();
    }
    emit m_Form->Grid()->FilesDropped(files);
    ShowAndActivate();
    QTableView* view = m_Form->Grid()->View();
    m_Form->Grid()->SelectRows({0});
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    PressKey(view, Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(m_Form->Pane().isAncestorOf(focus)) << focus->objectName().toStdString();

    PressKey(focus, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), view);
}

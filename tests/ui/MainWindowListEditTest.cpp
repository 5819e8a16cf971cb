// The main window's list removals: Delete removes the selected rows only
// while the grid has the focus, "Remove checked" the checked ones, and
// Ctrl+Z (or "Undo remove") puts the last removal back as it was.
#include "common/MainWindowFixtures.h"

#include "filelist/FileListModel.h"
#include "ui/app/MainActions.h"
#include "ui/filelist/FileGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace {

QStringList Names(const TFileListModel& model)
{
    QStringList names;
    for (const TFileListRow& r : model.Rows())
        names << r.FileName;
    return names;
}

QList<bool> Checks(const TFileListModel& model)
{
    QList<bool> checks;
    for (const TFileListRow& r : model.Rows())
        checks << r.Active;
    return checks;
}

}  // namespace

class TMainWindowListEditTest : public TMainWindowTest {
protected:
    // Seven files, not analysed, all checked as added.
    void AddSeven()
    {
        TAppParams params = m_Core->Params();
        params.FileAnalysis = faNone;
        m_Core->ApplyOptions(params, m_Core->Settings().Main);
        const QDir dir(m_AppDir.path());
        QStringList files;
        for (int i = 0; i < 7; ++i) {
            QFile f(dir.filePath(QStringLiteral("clip%1.mkv").arg(i)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("not analysed");
            files << f.fileName();
        }
        emit m_Form->Grid()->FilesDropped(files);
        ASSERT_EQ(m_Core->Model().RowCount(), 7);
    }
    QStringList Seven() const
    {
        QStringList names;
        for (int i = 0; i < 7; ++i)
            names << QStringLiteral("clip%1.mkv").arg(i);
        return names;
    }
};

TEST_F(TMainWindowListEditTest, DeleteRemovesTheSelectedRowAndCtrlZBringsItBack)
{
    AddSeven();
    ShowAndActivate();
    TFileListModel& model = m_Core->Model();
    QTableView* view = m_Form->Grid()->View();
    QAction* removeSelected = m_Form->Action(TMainAction::RemoveSelected);
    QAction* undo = m_Form->Action(TMainAction::UndoRemove);
    EXPECT_FALSE(removeSelected->isEnabled());  // nothing selected yet
    EXPECT_FALSE(undo->isEnabled());

    // Offered in the grid's context menu and in the File list menu.
    EXPECT_TRUE(m_Form->Grid()->ContextMenu()->actions().contains(removeSelected));
    EXPECT_TRUE(m_Form->Grid()->ContextMenu()->actions().contains(undo));
    auto* listMenu = W<QMenu>("mnuFileList");
    EXPECT_TRUE(listMenu->actions().contains(removeSelected));
    EXPECT_TRUE(listMenu->actions().contains(undo));
    EXPECT_TRUE(listMenu->actions().contains(m_Form->Action(TMainAction::RemoveChecked)));

    // Delete with the focus in a text field of the settings leaves the list alone.
    m_Form->Grid()->SelectRows({2});
    QLineEdit* ext = W<QComboBox>("cbOutputExt")->lineEdit();
    ASSERT_NE(ext, nullptr);
    ext->setFocus();
    ASSERT_TRUE(ext->hasFocus());
    PressKey(ext, Qt::Key_Delete);
    EXPECT_EQ(model.RowCount(), 7);

    // In the grid it removes the one selected row though all are checked.
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    EXPECT_TRUE(removeSelected->isEnabled());
    PressKey(view, Qt::Key_Delete);
    QStringList expected = Seven();
    expected.removeAt(2);
    EXPECT_EQ(Names(model), expected);
    EXPECT_TRUE(undo->isEnabled());
    // The next row is selected: Delete goes on down the list.
    EXPECT_EQ(m_Form->Grid()->SelectedRows(), QList<int> {2});

    PressKey(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(model), Seven());
    EXPECT_EQ(m_Form->Grid()->SelectedRows(), QList<int> {2});
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(TMainWindowListEditTest, RemoveCheckedIsUndoneWithTheChecksAndPlaces)
{
    AddSeven();
    ShowAndActivate();
    TFileListModel& model = m_Core->Model();
    model.CheckRows({1, 4}, false);
    const QList<bool> checks = Checks(model);
    m_Form->Grid()->SelectRows({0});
    m_Form->Action(TMainAction::RemoveChecked)->trigger();
    EXPECT_EQ(Names(model), (QStringList {"clip1.mkv", "clip4.mkv"}));

    m_Form->Action(TMainAction::UndoRemove)->trigger();
    EXPECT_EQ(Names(model), Seven());
    EXPECT_EQ(Checks(model), checks);
    EXPECT_EQ(model.Value(6, FileList::colNo).toInt(), 7);
    EXPECT_TRUE(m_Form->Action(TMainAction::Convert)->isEnabled());
}

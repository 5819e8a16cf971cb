// The main window's settings panel in every shipped language and in a light
// and a dark style at the window's first size: the panel is as wide as its
// content (nothing cut at the right edge, no sideways scrolling, also not
// by Tab), and the directory list editor shows all of its commands. With
// VEXLOR_GRAB_DIR set the windows are saved as pictures.
#include "common/MainWindowFixtures.h"

#include "filelist/FileListColumns.h"
#include "support/IniFile.h"
#include "ui/app/SecondaryWindows.h"
#include "ui/dialogs/FormDirectoryList.h"
#include "ui/encoding/SettingsPane.h"
#include "ui/filelist/FileGrid.h"
#include "ui/style/StyleApplier.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>

namespace {

struct TLook {
    const char* Language;  // the settings' LanguageIni
    const char* Style;
};

}  // namespace

class TMainWindowLayoutTest : public TMainWindowTest, public ::testing::WithParamInterface<TLook> {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        m_Form.reset();
        m_Core.reset();
        const QDir app(m_AppDir.path());
        ASSERT_TRUE(CopyFolder(QStringLiteral(VEXLOR_SOURCE_DIR "/lang"), app.filePath("lang")));
        ASSERT_TRUE(CopyFolder(QStringLiteral(VEXLOR_SOURCE_DIR "/styles"), app.filePath("styles")));
        // A later run (no first-run defaults) in the language and style asked for.
        TIniFile ini(app.filePath("Vexlor.ini"));
        ini.WriteString("MAIN", "LanguageIni", QString::fromLatin1(GetParam().Language));
        ini.WriteString("MAIN", "StyleName", QString::fromLatin1(GetParam().Style));
        ASSERT_TRUE(ini.Save(app.filePath("Vexlor.ini")));
        StartCore();
        m_Form->resize(1045, 676);  // the first size
        ShowAndActivate();
        m_Form->Action(TMainAction::PanelsExpand)->trigger();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        TMainWindowTest::TearDown();
        TStyleApplier().ApplyPlatformLook();
    }
    QString Name() const
    {
        return QString::fromLatin1(GetParam().Language).section(u'.', 0, 0) + u'-'
            + QString::fromLatin1(GetParam().Style);
    }
    void Grab(QWidget* w, const QString& what) const
    {
        const QString dir = qEnvironmentVariable("VEXLOR_GRAB_DIR");
        if (!dir.isEmpty())
            w->grab().save(QDir(dir).filePath(QStringLiteral("%1-%2.png").arg(what, Name())));
    }
};

TEST_P(TMainWindowLayoutTest, TheSettingsPanelIsAsWideAsItsContent)
{
    auto* scroll = W<QScrollArea>("sbPanels");
    QWidget* viewport = scroll->viewport();
    QWidget* content = scroll->widget();
    EXPECT_LE(content->minimumSizeHint().width(), viewport->width());
    EXPECT_LE(content->width(), viewport->width());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    Grab(m_Form.get(), QStringLiteral("main"));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    Grab(&m_Form->Pane(), QStringLiteral("pane-end"));
    scroll->verticalScrollBar()->setValue(0);

    // Every control lies inside the panel's visible width.
    QStringList cut;
    for (QWidget* w : content->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(content) || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)))
            continue;
        const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
        if (r.right() >= viewport->width() || r.left() < 0)
            cut << QStringLiteral("%1 at %2..%3").arg(w->objectName()).arg(r.left()).arg(r.right());
    }
    EXPECT_TRUE(cut.isEmpty()) << "panel " << viewport->width() << " wide: " << cut.join(", ").toStdString();

    // Tab through the panel: it never scrolls sideways.
    QWidget* first = W<QWidget>("cbOutDirMode");
    first->setFocus();
    int steps = 0;
    for (; steps < 120 && m_Form->Pane().isAncestorOf(QApplication::focusWidget()); ++steps) {
        PressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0)
            << "after Tab to " << QApplication::focusWidget()->objectName().toStdString();
    }
    EXPECT_GT(steps, 10);
}

// Beside the wider panel of a longer language the columns that follow a
// conversion are still in view.
TEST_P(TMainWindowLayoutTest, TheColumnsOfARunAreInViewBesideThePanel)
{
    QTableView* view = m_Form->Grid()->View();
    QHeaderView* header = view->horizontalHeader();
    for (int col :
        {FileList::colFileName, FileList::colStatus, FileList::colDuration, FileList::colVideo, FileList::colAudio}) {
        EXPECT_LE(header->sectionViewportPosition(col) + header->sectionSize(col), view->viewport()->width())
            << FileList::ColumnInfo(col).Name;
        // The header's caption fits its column.
        const QString caption = view->model()->headerData(col, Qt::Horizontal).toString().trimmed();
        EXPECT_LE(header->fontMetrics().horizontalAdvance(caption) + 8, header->sectionSize(col))
            << caption.toStdString();
    }
}

TEST_P(TMainWindowLayoutTest, TheDirectoryListEditorShowsEveryCommand)
{
    auto* editor = m_Form->Windows().Window<TFormDirectoryList>();
    ASSERT_NE(editor, nullptr);
    editor->show();
    QCoreApplication::processEvents();
    for (QToolBar* bar : editor->findChildren<QToolBar*>()) {
        for (QAction* a : bar->actions()) {
            QWidget* button = bar->widgetForAction(a);
            if (a->isSeparator() || !a->isVisible() || !button)
                continue;
            EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString() << " is in the overflow";
            EXPECT_LE(button->mapTo(bar, QPoint(button->width(), 0)).x(), bar->width())
                << a->objectName().toStdString();
        }
    }
    Grab(editor, QStringLiteral("dirlist"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndStyles, TMainWindowLayoutTest,
    ::testing::Values(TLook {"English.ini", "Windows"}, TLook {"Polish.ini", "Windows"},
        TLook {"English.ini", "TabletDark"}, TLook {"Polish.ini", "TabletDark"}, TLook {"English.ini", "Carbon"},
        TLook {"Polish.ini", "Carbon"}, TLook {"Polish.ini", "Luna"}));

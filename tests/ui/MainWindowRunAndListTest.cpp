// The main window around a run and the file list: closing during a
// conversion asks whether to abort, file lists that cannot be written or read
// are reported, and a dropped folder leaves the grid at its last row.
#include "common/ConversionFixtures.h"
#include "common/MainWindowFixtures.h"
#include "common/TestMedia.h"

#include "encoding/EncoderControls.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "support/Desktop.h"
#include "support/MessagePresenter.h"
#include "ui/app/FileCommands.h"
#include "ui/app/MainActions.h"
#include "ui/filelist/FileGrid.h"
#include "ui/run/FormProgress.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTableView>

namespace {

QString StatusOf(const TFileListModel& model, int row)
{
    return model.data(model.index(row, FileList::colStatus), Qt::DisplayRole).toString();
}

// Answers every message box with Answer and keeps the texts shown.
class TRecordingPresenter : public TMessagePresenter {
public:
    explicit TRecordingPresenter(TMessageResult answer)
        : Answer(answer)
        , m_Before(CurrentMessagePresenter())
    {
        SetMessagePresenter(this);
    }
    ~TRecordingPresenter() override { SetMessagePresenter(m_Before); }
    TMessageResult Show(const QString& text, const QString&, QObject*, TMessageIcon icon, TMessageButtons) override
    {
        Texts << text;
        Icons << icon;
        return Answer;
    }
    TMessageResult Answer;
    QStringList Texts;
    QList<TMessageIcon> Icons;

private:
    TMessagePresenter* m_Before;
};

}  // namespace

// No lets the run go on; yes aborts it as the Abort button does and the
// window closes once the run has ended.
TEST_F(TMainWindowTest, ClosingDuringAConversionAsksWhetherToAbort)
{
    if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const QString source = ConversionFixtures::LongSource();
    ASSERT_FALSE(source.isEmpty());
    const QString input = QDir(m_AppDir.path()).filePath(QStringLiteral("long.mkv"));
    ASSERT_TRUE(QFile::copy(source, input));
    ShowAndActivate();
    ASSERT_GE(m_Core->Model().AddToList(input, true), 0);
    W<QComboBox>("cbOutDirMode")->setCurrentIndex(odmTheSame);
    m_Form->Action(TMainAction::Convert)->trigger();
    ASSERT_TRUE(m_Core->IsConverting());
    // The pause command (the progress window's button, the tray's menu)
    // pauses and resumes the run, and says which it will do.
    QAction* pause = m_Form->ProgressWindow()->PauseAction();
    ASSERT_TRUE(pause->isEnabled());
    EXPECT_EQ(pause->text(), Lang().Progress.btnPause);
    pause->trigger();
    EXPECT_TRUE(m_Core->Job().IsPaused());
    EXPECT_EQ(pause->text(), Lang().Progress.btnResume);
    EXPECT_EQ(m_Form->ProgressWindow()->PauseButton()->text(), Lang().Progress.btnResume);
    pause->trigger();
    EXPECT_FALSE(m_Core->Job().IsPaused());
    {
        TRecordingPresenter no(TMessageResult::No);
        EXPECT_FALSE(m_Form->close());
        ASSERT_EQ(no.Texts.size(), 1);
        EXPECT_EQ(no.Texts[0], Lang().Main.AbortAndCloseQuestion);
        EXPECT_EQ(no.Icons[0], TMessageIcon::Question);
        WaitFor([] { return false; }, 1000);
        EXPECT_TRUE(m_Core->IsConverting());
        EXPECT_TRUE(m_Form->isVisible());
    }
    {
        TRecordingPresenter yes(TMessageResult::Yes);
        EXPECT_FALSE(m_Form->close());  // the run must end first
        EXPECT_EQ(yes.Texts.size(), 1);
        ASSERT_TRUE(WaitFor([this] { return !m_Core->IsConverting() && !m_Form->isVisible(); }, 60000));
        EXPECT_EQ(yes.Texts.size(), 1);  // asked once
    }
    EXPECT_EQ(StatusOf(m_Core->Model(), 0), QStringLiteral("Aborted"));
}

// A list that cannot be written, a chosen list that cannot be read and a
// dropped one that cannot be read each give a message; good lists none.
TEST_F(TMainWindowTest, FileListsThatCannotBeWrittenOrReadAreReported)
{
    const QDir dir(m_AppDir.path());
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(dir.mkpath(QStringLiteral("folder.lst")));
    TRecordingPresenter boxes(TMessageResult::Ok);

    const QString unwritable = dir.filePath(QStringLiteral("plain/list.lst"));
    EXPECT_FALSE(m_Form->Files().SaveFileListFile(unwritable));
    ASSERT_EQ(boxes.Texts.size(), 1);
    EXPECT_TRUE(boxes.Texts[0].contains(QDir::toNativeSeparators(unwritable))) << boxes.Texts[0].toStdString();

    EXPECT_FALSE(m_Form->Files().LoadFileListFile(dir.filePath(QStringLiteral("folder.lst"))));
    ASSERT_EQ(boxes.Texts.size(), 2);
    EXPECT_TRUE(boxes.Texts[1].contains(QStringLiteral("folder.lst"))) << boxes.Texts[1].toStdString();

    emit m_Form->Grid()->FilesDropped({dir.filePath(QStringLiteral("folder.lst"))});
    ASSERT_EQ(boxes.Texts.size(), 3);
    EXPECT_TRUE(boxes.Texts[2].contains(QStringLiteral("folder.lst"))) << boxes.Texts[2].toStdString();

    const QString good = dir.filePath(QStringLiteral("good.lst"));
    EXPECT_TRUE(m_Form->Files().SaveFileListFile(good));
    EXPECT_TRUE(m_Form->Files().LoadFileListFile(good));
    emit m_Form->Grid()->FilesDropped({good});
    EXPECT_EQ(boxes.Texts.size(), 3);
}

// After a dropped folder the grid shows the folder's last row.
TEST_F(TMainWindowTest, DroppedFolderLeavesTheGridAtItsLastRow)
{
    TAppParams params = m_Core->Params();
    params.FileAnalysis = faNone;
    m_Core->ApplyOptions(params, m_Core->Settings().Main);
    const QDir dir(m_AppDir.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("many")));
    for (int i = 0; i < 60; ++i) {
        QFile f(dir.filePath(QStringLiteral("many/clip_%1.mkv").arg(i, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not analysed");
    }
    m_Form->resize(900, 500);
    ShowAndActivate();
    emit m_Form->Grid()->FilesDropped({dir.filePath(QStringLiteral("many"))});
    QCoreApplication::processEvents();
    ASSERT_EQ(m_Core->Model().RowCount(), 60);
    QTableView* view = m_Form->Grid()->View();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0) << "the grid shows every row: no scrolling to test";
    const QRect last = view->visualRect(view->model()->index(59, 1));
    EXPECT_TRUE(view->viewport()->rect().contains(last.center()))
        << "last row at " << last.y() << ", scrolled to " << view->verticalScrollBar()->value();
}

// The list comes back at the next start: offered in the status bar (the
// offer goes when the user starts another list), or restored at once when
// the settings say so; checks and statuses as they were.
TEST_F(TMainWindowTest, TheLastListIsOfferedBackAtTheNextStart)
{
    const QString grabDir = qEnvironmentVariable("VEXLOR_GRAB_DIR");
    if (!grabDir.isEmpty()) {  // the offer is looked at in every style
        ASSERT_TRUE(CopyFolder(QStringLiteral(VEXLOR_SOURCE_DIR "/styles"), m_AppDir.path() + "/styles"));
    }
    const QString a = QDir(m_AppDir.path()).filePath(QStringLiteral("a.mkv"));
    const QString b = QDir(m_AppDir.path()).filePath(QStringLiteral("b.mkv"));
    ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(), a));
    ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(), b));
    EXPECT_EQ(m_Form->Files().RestoreListButton(), nullptr);  // nothing kept yet
    ASSERT_GE(m_Core->Model().AddToList(a, true), 1);
    ASSERT_GE(m_Core->Model().AddToList(b, true), 1);
    m_Core->Model().SetChecked(1, false);
    m_Core->Model().SetStatus(0, QStringLiteral("Done"));
    ASSERT_TRUE(m_Form->close());

    StartCore();
    ASSERT_EQ(m_Core->Model().RowCount(), 0);
    QPushButton* restore = m_Form->Files().RestoreListButton();
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->text(), Lang().Main.btnRestoreLastList);
    if (!grabDir.isEmpty()) {
        m_Form->show();
        m_Form->grab().save(QDir(grabDir).filePath(QStringLiteral("FormMain-RestoreOffer.png")));
        for (const QString& style : m_Core->Styles().Names()) {
            m_Core->SetStyle(style);
            QCoreApplication::processEvents();
            m_Form->grab().save(QDir(grabDir).filePath(QStringLiteral("FormMain-RestoreOffer-%1.png").arg(style)));
        }
    }
    restore->click();
    ASSERT_EQ(m_Core->Model().RowCount(), 2);
    EXPECT_EQ(m_Core->Model().RowFilePath(0), a);
    EXPECT_TRUE(m_Core->Model().IsChecked(0));
    EXPECT_FALSE(m_Core->Model().IsChecked(1));
    EXPECT_EQ(StatusOf(m_Core->Model(), 0), QStringLiteral("Done"));
    EXPECT_EQ(m_Form->Files().RestoreListButton(), nullptr);
    ASSERT_TRUE(m_Form->close());

    // Another list started instead: the offer goes, that list is kept.
    StartCore();
    ASSERT_NE(m_Form->Files().RestoreListButton(), nullptr);
    ASSERT_GE(m_Core->Model().AddToList(b, true), 1);
    EXPECT_EQ(m_Form->Files().RestoreListButton(), nullptr);
    m_Core->Params().RestoreLastList = true;
    ASSERT_TRUE(m_Form->close());

    StartCore();  // restored without asking
    EXPECT_EQ(m_Form->Files().RestoreListButton(), nullptr);
    ASSERT_EQ(m_Core->Model().RowCount(), 1);
    EXPECT_EQ(m_Core->Model().RowFilePath(0), b);
}

// What a new user meets in the first minutes: the empty list says how to
// fill it, the columns that follow a conversion are in view at the
// window's first size, converted files go to the video folder, and a file
// added twice is said in the status bar.
#include "common/MainWindowFixtures.h"

#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "ui/filelist/FileGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QStatusBar>
#include <QTableView>

using namespace FileList;

namespace {

// Pixels of the middle third of image that differ from its corner pixel
// (the background).
int InkInTheMiddle(const QImage& image)
{
    const QRgb back = image.pixel(2, image.height() - 3);
    int ink = 0;
    for (int y = image.height() / 3; y < 2 * image.height() / 3; ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != back ? 1 : 0;
    return ink;
}

// Sets an environment variable for the life of the object.
class TEnvSetting {
public:
    TEnvSetting(const char* name, const QByteArray& value)
        : m_Name(name)
        , m_bHad(qEnvironmentVariableIsSet(name))
        , m_Old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~TEnvSetting()
    {
        if (m_bHad)
            qputenv(m_Name, m_Old);
        else
            qunsetenv(m_Name);
    }

private:
    const char* m_Name;
    bool m_bHad;
    QByteArray m_Old;
};

}  // namespace

class TMainWindowFirstStartTest : public TMainWindowTest {
protected:
    QString MakeFile(const QString& name)
    {
        QFile f(QDir(m_AppDir.path()).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not analysed");
        return f.fileName();
    }
    void NoAnalysis()
    {
        TAppParams params = m_Core->Params();
        params.FileAnalysis = faNone;
        m_Core->ApplyOptions(params, m_Core->Settings().Main);
    }
};

TEST_F(TMainWindowFirstStartTest, TheEmptyListShowsHowToFillIt)
{
    ShowAndActivate();
    QTableView* view = m_Form->Grid()->View();
    EXPECT_EQ(m_Form->Grid()->EmptyListHint(), QStringLiteral("Add files or drop them here"));
    EXPECT_GT(InkInTheMiddle(view->viewport()->grab().toImage()), 50);

    // With a row the middle is plain list again.
    NoAnalysis();
    emit m_Form->Grid()->FilesDropped({MakeFile(QStringLiteral("a.mkv"))});
    ASSERT_EQ(m_Core->Model().RowCount(), 1);
    EXPECT_EQ(InkInTheMiddle(view->viewport()->grab().toImage()), 0);
}

TEST_F(TMainWindowFirstStartTest, StatusDurationVideoAndAudioAreInViewAtTheFirstSize)
{
    ASSERT_FALSE(m_Core->SettingsLoaded());
    m_Form->resize(1045, 676);
    ShowAndActivate();
    QTableView* view = m_Form->Grid()->View();
    QHeaderView* header = view->horizontalHeader();
    const int shown = view->viewport()->width();
    for (int col : {colFileName, colStatus, colDuration, colVideo, colAudio}) {
        SCOPED_TRACE(ColumnInfo(col).Name);
        EXPECT_FALSE(view->isColumnHidden(col));
        EXPECT_LE(header->sectionViewportPosition(col) + header->sectionSize(col), shown);
    }

    // A stored layout of an earlier run is kept as it was.
    const int statusAt = 7;
    header->moveSection(header->visualIndex(colStatus), statusAt);
    view->setColumnWidth(colFileName, 333);
    EXPECT_TRUE(m_Form->close());
    StartCore();
    header = m_Form->Grid()->View()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(colStatus), statusAt);
    EXPECT_EQ(header->sectionSize(colFileName), 333);
}

TEST_F(TMainWindowFirstStartTest, TheOutputFolderIsTheVideoFolderOrElseHome)
{
    QTemporaryDir home;
    TEnvSetting homeVar("HOME", home.path().toUtf8());
    TEnvSetting config("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    TEnvSetting videosVar("XDG_VIDEOS_DIR", QByteArray());
    // No video folder (and no desktop folder either): the home folder.
    StartCore();
    EXPECT_EQ(W<QComboBox>("cbOutDir")->currentText(), QDir::toNativeSeparators(home.path()));

    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Videos")));
    QTemporaryDir appDir;  // a first start again
    m_Form.reset();
    m_Core = std::make_unique<TAppCore>();
    TAppStartOptions options;
    options.AppDir = appDir.path();
    m_Core->Start({QStringLiteral("vexlor")}, options);
    m_Form = std::make_unique<TFormMain>(*m_Core);
    EXPECT_EQ(W<QComboBox>("cbOutDir")->currentText(), QDir::toNativeSeparators(home.path() + "/Videos"));
}

TEST_F(TMainWindowFirstStartTest, AFileAddedTwiceIsSaidInTheStatusBar)
{
    NoAnalysis();
    const QString a = MakeFile(QStringLiteral("a.mkv"));
    const QString b = MakeFile(QStringLiteral("b.mkv"));
    emit m_Form->Grid()->FilesDropped({a});
    EXPECT_TRUE(m_Form->statusBar()->currentMessage().isEmpty());
    emit m_Form->Grid()->FilesDropped({a, b});
    EXPECT_EQ(m_Core->Model().RowCount(), 2);
    EXPECT_EQ(m_Form->statusBar()->currentMessage(), QStringLiteral("Already on the list, not added again: a.mkv"));
}

// The main window while added files are analysed on worker threads: it is
// there with every named file listed before the analyses end, its event loop
// keeps running (a timer fires on time) while 50 files are analysed, the
// columns equal an analysis made while adding, "Analysing n of m" shows and
// its Stop button keeps the rows analysed so far, and an automatic run
// waits for the analyses it needs.
#include "common/FileListFixtures.h"
#include "common/MainWindowFixtures.h"
#include "common/TestMedia.h"

#include "config/AppParams.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "media/AnalysisCache.h"
#include "media/MediaInfo.h"
#include "ui/filelist/FileGrid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace FileList;

namespace {

QStringList Copies(const QTemporaryDir& dir, int count)
{
    const QString source = TestMedia::H264Aac(1.0);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const QString f = dir.filePath(QStringLiteral("clip%1.mkv").arg(i, 2, 10, QLatin1Char('0')));
        if (source.isEmpty() || !QFile::copy(source, f))
            return {};
        out << f;
    }
    return out;
}

// Every cell of every row, one per line; the icon column is left out (its
// image index depends on whether a grid was there to register icons).
std::string Cells(const TFileListModel& m)
{
    QStringList out;
    for (int r = 0; r < m.RowCount(); ++r)
        for (int c = 0; c < ColumnCount; ++c)
            if (c != colIcon)
                out << QStringLiteral("%1/%2:%3").arg(r).arg(ColumnInfo(c).Name, m.Value(r, c).toString());
    return out.join(QLatin1Char('\n')).toStdString();
}

class TPooledAddingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_AppDir.isValid() && m_Media.isValid());
        Lang().SetEN();
        if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty() || !LoadMediaInfoLibrary(QStringLiteral("libmediainfo.so.0")))
            GTEST_SKIP() << "ffmpeg or MediaInfo missing";
    }

    void Start(const QStringList& args)
    {
        m_Core = std::make_unique<TAppCore>();
        TAppStartOptions options;
        options.AppDir = m_AppDir.path();
        options.Screen = QSize(1280, 800);
        options.bPooledAnalysis = true;
        m_Core->Start(QStringList{QStringLiteral("vexlor")} + args, options);
    }

    // The same files added one by one, each analysed before the next.
    std::string SequentialCells(const QStringList& files)
    {
        TFileListModel model;
        model.SetAddParams(m_Core->Model().AddParams());
        model.SetAnalyzer(DefaultFileAnalyzer());
        model.AddFiles(files);
        model.RenumNg();
        return Cells(model);
    }

    QTemporaryDir m_AppDir;
    QTemporaryDir m_Media;
    std::unique_ptr<TAppCore> m_Core;
    std::unique_ptr<TFormMain> m_Form;
};

}  // namespace

TEST_F(TPooledAddingTest, WindowKeepsRunningWhileFiftyFilesAreAnalysed)
{
    const QStringList files = Copies(m_Media, 50);
    ASSERT_EQ(files.size(), 50);
    Start(files);
    // Start has listed every file and returned before their analyses ended.
    TFileListModel& model = m_Core->Model();
    ASSERT_EQ(model.RowCount(), 50);
    EXPECT_TRUE(model.IsAnalysing());
    m_Form = std::make_unique<TFormMain>(*m_Core);
    m_Form->show();

    // A 20 ms timer: the longest gap between its ticks while the files are
    // analysed shows whether the window ever waited for a tool.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = qMax(longestGap, now - last);
        last = now;
        ++ticks;
    });
    timer.start(20);
    bool barSeen = false;
    QString barText;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (m_Form->Grid()->AnalysisBar()->isVisible()) {
                barSeen = true;
                barText = m_Form->Grid()->AnalysisText();
            }
            return !model.IsAnalysing();
        },
        180000));
    timer.stop();
    // The stretch after the last tick counts too; how many ticks there were
    // depends only on how fast the files were read (about 0.1 s here).
    longestGap = qMax(longestGap, clock.elapsed() - last);
    EXPECT_GT(ticks, 0);
    EXPECT_LT(longestGap, 1500) << "the event loop stood still for " << longestGap << " ms";
    EXPECT_TRUE(barSeen);
    EXPECT_TRUE(barText.startsWith(QStringLiteral("Analysing "))) << barText.toStdString();
    EXPECT_TRUE(barText.endsWith(QStringLiteral(" of 50"))) << barText.toStdString();
    EXPECT_FALSE(m_Form->Grid()->AnalysisBar()->isVisible());

    // The columns are those of an analysis made while adding.
    EXPECT_GT(model.Row(49).Duration, 0.0);
    EXPECT_EQ(Cells(model), SequentialCells(files));
}

TEST_F(TPooledAddingTest, StopButtonKeepsTheRowsAnalysedSoFar)
{
    const QStringList files = Copies(m_Media, 30);
    ASSERT_EQ(files.size(), 30);
    Start({});
    m_Core->Model().SetPooledAnalysis(true, 1);
    m_Form = std::make_unique<TFormMain>(*m_Core);
    m_Form->show();
    TFileListModel& model = m_Core->Model();
    model.AddFiles(files);
    ASSERT_TRUE(WaitFor([&] { return model.RowCount() == 30 && model.Row(0).Duration > 0; }, 60000));
    QPushButton* stop = m_Form->Grid()->StopAnalysisButton();
    ASSERT_TRUE(m_Form->Grid()->AnalysisBar()->isVisible());
    EXPECT_EQ(stop->text(), QStringLiteral("Stop"));
    stop->click();
    EXPECT_FALSE(model.IsAnalysing());
    EXPECT_FALSE(m_Form->Grid()->AnalysisBar()->isVisible());
    const int kept = model.RowCount();
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 30);
    for (int r = 0; r < kept; ++r)
        EXPECT_GT(model.Row(r).Duration, 0.0) << r;
    EXPECT_EQ(Cells(model), SequentialCells(files.mid(0, kept)));
}

TEST_F(TPooledAddingTest, AutomaticRunWaitsForTheAnalyses)
{
    const QStringList files = Copies(m_Media, 8);
    ASSERT_EQ(files.size(), 8);
    const QString script = m_Media.filePath(QStringLiteral("run.sh"));
    Start(QStringList{QStringLiteral("-savebat=") + script} + files);
    ASSERT_TRUE(m_Core->Model().IsAnalysing());
    bool analysingAtClose = true;
    bool closed = false;
    QObject::connect(m_Core.get(), &TAppCore::CloseRequested, [&](int) {
        analysingAtClose = m_Core->Model().IsAnalysing();
        closed = true;
    });
    EXPECT_TRUE(m_Core->RunAutomatic(nullptr));
    ASSERT_TRUE(WaitFor([&] { return closed; }, 120000));
    EXPECT_FALSE(analysingAtClose);
    EXPECT_EQ(m_Core->ExitCode(), 0);
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const QString& file : files)
        EXPECT_TRUE(text.contains(QFileInfo(file).fileName())) << file.toStdString();
    // Every input was read by the list's analysis only.
    EXPECT_EQ(m_Core->Model().AnalysisCache().SummaryReads(), 8);
}

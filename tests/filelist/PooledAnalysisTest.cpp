// Adding files with the analyses on worker threads: the same rows, in the
// same order and with the same column values as adding them one by one,
// garbled and empty media among them; stopping midway keeps a usable list;
// files differing only in letter case are two rows on Linux.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include "common/FileListFixtures.h"
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"
#include "filelist/AnalysisPool.h"
#include "filelist/ListAnalysis.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "media/AnalysisCache.h"
#include "media/MediaInfo.h"

using namespace FileList;
using namespace FileListFixtures;

namespace {

bool ToolsPresent()
{
    const TFileListAddParams p = RealToolParams(faFull);
    return !p.ffmpeg.isEmpty() && !p.ffprobe.isEmpty() && LoadMediaInfoLibrary(p.MediaInfoDll);
}

// Real media of several kinds plus bad input, copied into tree.
QStringList MixedInputs(TTempTree& tree)
{
    const QStringList sources = {
        TestMedia::H264Aac(),
        TestMedia::WithChapters(3),
        MediaFixtures::Ac3SurroundTwoLanguages(),
        MediaFixtures::InterlacedH264Mbaff(),
        MediaFixtures::AudioOnlyMp3(),
        MediaFixtures::TextFileNamedMkv(),
        MediaFixtures::EmptyMkv(),
        MediaFixtures::TruncatedMkv(),
        MediaFixtures::ChaptersQuotedTitles(),
    };
    QStringList out;
    int n = 0;
    for (const QString& s : sources) {
        const QString dst = tree.Path(QStringLiteral("in/%1_%2").arg(n++, 2, 10, QLatin1Char('0')).arg(QFileInfo(s).fileName()));
        QDir().mkpath(QFileInfo(dst).absolutePath());
        if (s.isEmpty() || !QFile::copy(s, dst))
            return {};
        out << dst;
    }
    // A file nobody may read (root reads it all the same).
    const QString locked = tree.File("in/99_locked.mkv", QByteArray(4096, 'x'));
    QFile::setPermissions(locked, QFileDevice::Permissions());
    out << locked;
    return out;
}

// Every cell of every row, as text, for comparing two lists.
QStringList Cells(const TFileListModel& m)
{
    QStringList out;
    for (int r = 0; r < m.RowCount(); ++r)
        for (int c = 0; c < ColumnCount; ++c)
            out << QStringLiteral("%1/%2:%3").arg(r).arg(ColumnInfo(c).Name, m.Value(r, c).toString());
    return out;
}

// Runs the event loop for ms milliseconds.
void Spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// What the list's signals said.
struct TSignals {
    QList<QPair<int, int>> Progress;
    QList<bool> Finished;
    explicit TSignals(TFileListModel& m)
    {
        QObject::connect(&m, &TFileListModel::analysisProgress, [this](int d, int t) { Progress.append({d, t}); });
        QObject::connect(&m, &TFileListModel::analysisFinished, [this](bool s) { Finished.append(s); });
    }
};

void WaitForFinished(TFileListModel& m, int timeoutMs = 120000)
{
    if (!m.IsAnalysing())
        return;
    QEventLoop loop;
    QObject::connect(&m, &TFileListModel::analysisFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

TEST(PooledAnalysis, SameRowsAsAddingOneByOne)
{
    if (!ToolsPresent())
        GTEST_SKIP() << "ffmpeg, ffprobe or MediaInfo missing";
    TTempTree tree;
    const QStringList files = MixedInputs(tree);
    ASSERT_FALSE(files.isEmpty());

    for (TFileAnalysis mode : {faQuick, faFull}) {
        SCOPED_TRACE(int(mode));
        TFileListModel sequential;
        sequential.SetAddParams(RealToolParams(mode));
        sequential.SetAnalyzer(DefaultFileAnalyzer());
        sequential.AddFiles(files);

        TFileListModel pooled;
        pooled.SetAddParams(RealToolParams(mode));
        pooled.SetAnalyzer(DefaultFileAnalyzer());
        pooled.SetPooledAnalysis(true, 3);
        TSignals sig(pooled);
        pooled.AddFiles(files);
        // The rows are there at once, named and sized, waiting for their analysis.
        ASSERT_EQ(pooled.RowCount(), files.size());
        EXPECT_EQ(pooled.PendingAnalyses(), files.size());
        EXPECT_EQ(pooled.Row(0).FileName, QFileInfo(files[0]).fileName());
        EXPECT_EQ(pooled.Row(0).Size, QFileInfo(files[0]).size());
        EXPECT_EQ(pooled.Row(0).Status, Lang().Main.Ready);

        WaitForFinished(pooled);
        ASSERT_EQ(sig.Finished, QList<bool>{false});
        ASSERT_FALSE(sig.Progress.isEmpty());
        EXPECT_EQ(sig.Progress.last(), qMakePair(int(files.size()), int(files.size())));
        // Chapter rows included: the same cells in the same order.
        EXPECT_GT(sequential.RowCount(), files.size());
        EXPECT_EQ(Cells(pooled), Cells(sequential));
        EXPECT_EQ(pooled.Footer().Captions, sequential.Footer().Captions);
        // Garbled, empty and unreadable input: listed, "Ready", analysis
        // columns empty; the sound files analysed (a truncated file keeps
        // what its header tells).
        for (int r = 0; r < pooled.RowCount(); ++r) {
            const TFileListRow& row = pooled.Row(r);
            EXPECT_EQ(row.Status, Lang().Main.Ready);
            const int n = row.FileName.trimmed().left(2).toInt();
            if (n == 5 || n == 6 || n == 99) {
                EXPECT_TRUE(row.Video.isEmpty()) << row.FileName.toStdString();
                EXPECT_TRUE(row.Audio.isEmpty()) << row.FileName.toStdString();
                EXPECT_EQ(row.Duration, 0.0) << row.FileName.toStdString();
            } else if (row.FileType == 0 && n != 7 && mode == faFull) {  // quick: video-only files have no duration
                EXPECT_GT(row.Duration, 0.0) << row.FileName.toStdString();
            }
        }
    }
}

TEST(PooledAnalysis, StoppingKeepsTheRowsAnalysedSoFar)
{
    if (!ToolsPresent())
        GTEST_SKIP() << "ffmpeg, ffprobe or MediaInfo missing";
    TTempTree tree;
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        const QString dst = tree.Path(QStringLiteral("clip%1.mkv").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(), dst));
        files << dst;
    }
    TFileListModel pooled;
    pooled.SetAddParams(RealToolParams(faFull));
    pooled.SetAnalyzer(DefaultFileAnalyzer());
    pooled.SetPooledAnalysis(true, 1);
    TSignals sig(pooled);
    pooled.AddFiles(files);
    // Stop once the first result is in.
    QEventLoop loop;
    QObject::connect(&pooled, &TFileListModel::analysisProgress, &loop, [&](int done, int) {
        if (done >= 1)
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    pooled.StopAnalysis();
    ASSERT_EQ(sig.Finished, QList<bool>{true});
    EXPECT_FALSE(pooled.IsAnalysing());
    const int kept = pooled.RowCount();
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, files.size());

    // The rows kept are complete and numbered; no late result changes them.
    TFileListModel sequential;
    sequential.SetAddParams(RealToolParams(faFull));
    sequential.SetAnalyzer(DefaultFileAnalyzer());
    sequential.AddFiles(files.mid(0, kept));
    Spin(300);
    EXPECT_EQ(Cells(pooled), Cells(sequential));

    // The list goes on working: more files can be added and analysed.
    EXPECT_EQ(pooled.AddToList(files.last(), true), 1);
    WaitForFinished(pooled);
    EXPECT_EQ(pooled.RowCount(), kept + 1);
    EXPECT_GT(pooled.Row(kept).Duration, 0.0);
}

TEST(PooledAnalysis, RowsRemovedOrClearedMeanwhileGetNothing)
{
    if (!ToolsPresent())
        GTEST_SKIP() << "ffmpeg, ffprobe or MediaInfo missing";
    TTempTree tree;
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        const QString dst = tree.Path(QStringLiteral("c%1.mkv").arg(i));
        ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(), dst));
        files << dst;
    }
    TFileListModel pooled;
    pooled.SetAddParams(RealToolParams(faQuick));
    pooled.SetAnalyzer(DefaultFileAnalyzer());
    pooled.SetPooledAnalysis(true, 2);
    pooled.AddFiles(files);
    pooled.removeRows(1, 1);
    WaitForFinished(pooled);
    ASSERT_EQ(pooled.RowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_GT(pooled.Row(r).Duration, 0.0) << r;

    pooled.AddFiles({files[1]});
    pooled.Clear();
    EXPECT_FALSE(pooled.IsAnalysing());
    Spin(300);
    EXPECT_EQ(pooled.RowCount(), 0);
}

// On Linux "Clip.mkv" and "clip.mkv" are two files: both are listed and analysed.
TEST(PooledAnalysis, NamesDifferingOnlyInCaseAreTwoRows)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "one file on Windows";
#else
    if (!ToolsPresent())
        GTEST_SKIP() << "ffmpeg, ffprobe or MediaInfo missing";
    TTempTree tree;
    const QString a = tree.Path("Clip.mkv");
    const QString b = tree.Path("clip.mkv");
    ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(1.0), a));
    ASSERT_TRUE(QFile::copy(TestMedia::H264Aac(2.0), b));
    TFileListModel model;
    model.SetAddParams(RealToolParams(faFull));
    model.SetAnalyzer(DefaultFileAnalyzer());
    model.SetPooledAnalysis(true);
    EXPECT_EQ(model.AddFiles({a, b, a, b}), 2);
    WaitForFinished(model);
    ASSERT_EQ(model.RowCount(), 2);
    EXPECT_EQ(model.RowFilePath(0), a);
    EXPECT_EQ(model.RowFilePath(1), b);
    // Each row carries its own file's analysis.
    EXPECT_NEAR(model.Row(0).Duration, 1000.0, 100.0);
    EXPECT_NEAR(model.Row(1).Duration, 2000.0, 100.0);
#endif
}

// The analysis a conversion waits for does not queue behind the others: a
// hurried one runs beside the single background worker and is in before
// the analyses queued ahead of it.
TEST(PooledAnalysis, HurriedAnalysisOvertakesTheQueue)
{
    if (!ToolsPresent())
        GTEST_SKIP() << "ffmpeg, ffprobe or the MediaInfo library is missing";
    TTempTree tree;
    const QStringList inputs = MixedInputs(tree);
    ASSERT_GE(inputs.size(), 4);
    TAnalysisPool pool;
    pool.SetMaxThreads(1);
    QList<quint64> order;
    QObject::connect(&pool, &TAnalysisPool::Analysed,
                     [&order](quint64 ticket, const std::shared_ptr<const TListAnalysis>&) { order << ticket; });
    const TFileListAddParams params = RealToolParams(faFull);
    // Every analysis but the hurried one takes a while.
    const QString hurried = inputs.at(3);
    TFileAnalyzer analyzer;
    analyzer.MediaInfo = [hurried](const QString& fileName, const TFileListAddParams&, TVideoFileInfo& info) {
        if (fileName != hurried)
            QThread::msleep(300);
        info.FileName = fileName;
    };
    for (int i = 0; i < 4; ++i)
        pool.Submit(quint64(i + 1), inputs.at(i), params, analyzer);
    EXPECT_TRUE(pool.Hurry(4));
    EXPECT_FALSE(pool.Hurry(4));   // no longer queued
    EXPECT_FALSE(pool.Hurry(99));  // unknown
    QEventLoop loop;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    QObject::connect(&pool, &TAnalysisPool::Analysed, [&] {
        if (order.size() == 4)
            loop.quit();
    });
    loop.exec();
    ASSERT_EQ(order.size(), 4);
    EXPECT_LT(order.indexOf(4), order.indexOf(3));
    EXPECT_EQ(pool.Pending(), 0);
}

// The footer totals the list keeps as its rows change equal the totals of one
// walk over the rows, whatever happened in between: adding, removing and
// undoing, checking, editing values, sorting, and analysis results arriving
// (with chapter rows) while all that goes on. The results land on their own
// rows however the rows moved meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <cmath>
#include <limits>
#include <random>

#include "common/FileListFixtures.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "filelist/FooterSums.h"
#include "lang/AppStrings.h"
#include "media/VideoFileInfo.h"

using namespace FileList;
using namespace FileListFixtures;

namespace {

// What the stand-in analysis gives a file: values that differ per file (by
// the number in its name), reals that do not add up exactly in binary, and
// chapters for every fifth file.
double DurationOf(int n) { return 1000.5 * n + 0.25; }
double FpsOf(int n) { return n % 3 == 0 ? 23.976 : (n % 3 == 1 ? 29.97 : 0.0); }

int NumberOf(const QString& path)
{
    return QFileInfo(path).completeBaseName().mid(5).toInt();
}

TFileAnalyzer VaryingAnalyzer()
{
    TFileAnalyzer a;
    a.MediaInfo = [](const QString& path, const TFileListAddParams&, TVideoFileInfo& info) {
        const int n = NumberOf(path);
        info.Duration = DurationOf(n);
        info.NumberOfVideoStreams = 1;
        TVideoStreamInfo& v = info.VideoStreams[0];
        v.Bitrate = 100 * (n % 7);
        v.FPS = FpsOf(n);
        v.BitsPerPixel = 0.0123457 * (n % 4);
        v.Width = 640;
        v.Height = 360;
        v.StreamSize = 1000 * n - 3;
        info.NumberOfAudioStreams = 1;
        info.AudioStreams[0].Bitrate = n % 2 == 0 ? 192 : 0;
        info.AudioStreams[0].StreamSize = n % 5 == 0 ? -1 : 77 * n;
        info.MenuExists = n % 5 == 0;
    };
    a.Chapters = [](const QString&, const TFileListAddParams&, TVideoFileInfo& info) {
        info.ChapterCount = 3;
        for (int i = 0; i < 3; ++i) {
            TMediaChapter& c = info.Chapters[static_cast<size_t>(i)];
            c.Exists = true;
            c.StartTimeMs = 1000 * i;
            c.EndTimeMs = 1000 * (i + 1);
            c.DurationMs = 1000;
            c.Title = QStringLiteral("Part %1").arg(i + 1);
        }
    };
    return a;
}

}  // namespace

TEST(FooterSums, KeptTotalsEqualAFullCountAfterRandomChanges)
{
    TTempTree tree;
    ASSERT_TRUE(tree.IsValid());
    QStringList files;
    for (int i = 1; i <= 60; ++i)
        files << tree.File(QStringLiteral("clip_%1.mkv").arg(i), QByteArray(i * 11, 'x'));

    TAppStrings lang;
    TFileListModel model;
    model.SetStrings(&lang);
    TFileListAddParams params;
    params.AcceptAllMediaFiles = true;
    params.SplitChapters = true;
    params.FileAnalysis = faQuick;
    model.SetAddParams(params);
    model.SetAnalyzer(VaryingAnalyzer());
    model.SetPooledAnalysis(true, 2);

    int arrivedDuringChanges = 0;
    QObject::connect(&model, &TFileListModel::analysisProgress, [&](int done, int) {
        arrivedDuringChanges = qMax(arrivedDuringChanges, done);
    });
    std::mt19937 random(20240611);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int next = 0;
    for (int step = 0; step < 400; ++step) {
        const int rows = model.RowCount();
        switch (pick(10)) {
        case 0:
        case 1:
            if (next < files.size())
                model.AddToList(files[next++], pick(4) != 0);
            break;
        case 2:
            if (rows > 0)
                model.RemoveRowsAt({pick(rows), pick(rows)});
            break;
        case 3:
            model.UndoRemove();
            break;
        case 4:
            if (rows > 0)
                model.SetChecked(pick(rows), pick(2) == 0);
            break;
        case 5:
            if (pick(4) == 0)
                model.InvertChecks();
            else if (rows > 0)
                model.CheckRows({pick(rows), pick(rows)}, pick(2) == 0);
            break;
        case 6:
            if (rows > 0)
                model.SetValue(pick(rows), colSize, 1000 + pick(100000));
            break;
        case 7:
            model.sort(pick(2) == 0 ? colFileName : colDuration, pick(2) == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
            break;
        default:
            // Let the results that are in arrive (they come every 25 ms).
            QThread::msleep(pick(3) == 0 ? 30 : 1);
            QCoreApplication::processEvents();
            break;
        }
        ASSERT_EQ(model.FooterSums(), FooterSumsOf(model.Rows())) << "step " << step;
    }
    EXPECT_GT(arrivedDuringChanges, 0) << "no result came in between the changes";
    model.WaitForAnalyses();
    ASSERT_EQ(model.FooterSums(), FooterSumsOf(model.Rows()));
    TFileListFooter full;
    CalcFooter(model.Rows(), lang, full);
    EXPECT_EQ(model.Footer(), full);
    EXPECT_FALSE(full.Captions[colVideoFPS].isEmpty());

    // Every result went to the row of its own file.
    int analysed = 0;
    for (const TFileListRow& r : model.Rows()) {
        if (r.FileType != 0)
            continue;
        ASSERT_EQ(r.AnalysisTicket, 0u);
        EXPECT_EQ(r.Duration, DurationOf(NumberOf(r.FileName))) << r.FileName.toStdString();
        ++analysed;
    }
    EXPECT_GT(analysed, 10);
}

// Values no file has (not a number, infinite, beyond 64 bits) still leave
// exactly nothing behind when their rows go.
TEST(FooterSums, OddValuesComeOffExactly)
{
    TFileListRow odd;
    odd.Active = true;
    odd.Size = std::numeric_limits<qint64>::max();
    odd.VideoStreamSize = std::numeric_limits<qint64>::min();
    odd.Duration = std::numeric_limits<double>::infinity();
    odd.VideoFPS = std::nan("");
    odd.VideoBpp = 1e300;
    TFileListRow plain;
    plain.Active = true;
    plain.Size = 5;
    plain.Duration = 0.1;
    plain.VideoFPS = 23.976;

    TFooterSums sums;
    for (int i = 0; i < 3; ++i)
        AddFooterRow(sums, odd);
    AddFooterRow(sums, plain);
    for (int i = 0; i < 3; ++i)
        RemoveFooterRow(sums, odd);
    EXPECT_EQ(sums, FooterSumsOf({plain}));
    RemoveFooterRow(sums, plain);
    EXPECT_EQ(sums, TFooterSums{});
}

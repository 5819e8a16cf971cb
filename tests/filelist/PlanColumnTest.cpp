// The file list's "Plan" column and row tooltips: the stream plan summary of
// an analysed row under the settings given, made from the reading the list
// already keeps.
#include <gtest/gtest.h>

#include "common/EncodingFixtures.h"
#include "common/TestMedia.h"

#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "media/AnalysisCache.h"

#include <QCoreApplication>

using namespace FileList;
using namespace EncodingFixtures;

TEST(PlanColumn, AnalysedRowShowsItsPlanInTheColumnAndTheTooltip)
{
    if (TestMedia::Tool("ffmpeg").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    Lang().SetEN();
    const QString analysed = TestMedia::WithSubtitles();
    const QString notRead = TestMedia::H264Aac();
    ASSERT_FALSE(analysed.isEmpty());
    ASSERT_FALSE(notRead.isEmpty());

    TFileListModel model;
    TFileListAddParams params;
    params.FileAnalysis = faQuick;
    params.ffmpeg = TestMedia::Tool("ffmpeg");
    model.SetAddParams(params);
    ASSERT_EQ(model.AddToList(analysed, true), 1);
    params.FileAnalysis = faNone;
    model.SetAddParams(params);
    ASSERT_EQ(model.AddToList(notRead, true), 1);

    // No settings yet: nothing to show.
    EXPECT_TRUE(model.data(model.index(0, colPlan)).toString().isEmpty());
    EXPECT_FALSE(model.data(model.index(0, colFileName), Qt::ToolTipRole).isValid());

    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, vciCopy);
    Select(c.cbAudioCodec, aciCopy);
    Select(c.cbSubtitles, smKeepText);
    QList<QPair<QModelIndex, QModelIndex>> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&changed](const QModelIndex& a, const QModelIndex& b) { changed.append({a, b}); });
    model.SetPlanSettings(c, EncodersWithoutFdk());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0].first, model.index(0, colPlan));
    EXPECT_EQ(changed[0].second, model.index(1, colPlan));

    // The quick analysis holds no stream lines: no plan, and showing the
    // column runs nothing to get them.
    EXPECT_TRUE(model.data(model.index(0, colPlan)).toString().isEmpty());
    EXPECT_EQ(model.AnalysisCache().FFmpegRuns(), 0);

    // Once the file's streams are read (as selecting the row does), the row
    // shows its plan in the column and in the tooltip of every cell.
    TVideoFileInfo info;
    model.AnalysisCache().FFmpegInfo(model.RowFilePath(0), params.ffmpeg, params.MediaInfoDll, info);
    const int runs = model.AnalysisCache().FFmpegRuns();
    const QString plan = "V h264 copy · A1 aac copy · S1 srt eng→mov_text · S2 ass fre→mov_text · S3 pgs ger dropped";
    EXPECT_EQ(model.data(model.index(0, colPlan)).toString(), plan);
    EXPECT_EQ(model.DisplayText(0, colPlan), plan);
    for (int col : {int(colFileName), int(colPlan)})
        EXPECT_EQ(model.data(model.index(0, col), Qt::ToolTipRole).toString(), plan) << ColumnInfo(col).Name;
    // The Status cell's tip shows the whole status first.
    EXPECT_EQ(model.data(model.index(0, colStatus), Qt::ToolTipRole).toString(), Lang().Main.Ready + "\n" + plan);
    EXPECT_EQ(model.headerData(colPlan, Qt::Horizontal).toString(), "Plan");

    // The column follows the settings.
    Select(c.cbSubtitles, smDrop);
    Select(c.cbVideoCodec, vciH265);
    model.SetPlanSettings(c, EncodersWithoutFdk());
    EXPECT_EQ(model.data(model.index(0, colPlan)).toString(), "V h264→libx265→hvc1 · A1 aac copy");

    // A file whose streams were never read shows nothing; no tool ran for
    // any of it.
    EXPECT_TRUE(model.data(model.index(1, colPlan)).toString().isEmpty());
    EXPECT_FALSE(model.data(model.index(1, colFileName), Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.AnalysisCache().FFmpegRuns(), runs);
}

// A list read with MediaInfo alone (quick analysis) still shows every row's
// plan: the file is read in process once the column asks, and no process
// runs for it; a list whose analysis is None reads nothing.
TEST(PlanColumn, RowsReadWithoutStreamLinesAreReadInProcessForThePlan)
{
    if (TestMedia::Tool("ffmpeg").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    Lang().SetEN();
    const QString file = TestMedia::WithSubtitles();
    ASSERT_FALSE(file.isEmpty());
    for (const TFileAnalysis analysis : {faQuick, faNone}) {
        SCOPED_TRACE(int(analysis));
        TFileListModel model;
        TFileListAddParams params;
        params.FileAnalysis = analysis;
        params.ffmpeg = TestMedia::Tool("ffmpeg");
        model.SetAddParams(params);
        ASSERT_EQ(model.AddToList(file, true), 1);
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, vciCopy);
        Select(c.cbAudioCodec, aciCopy);
        Select(c.cbSubtitles, smKeepText);
        model.SetPlanSettings(c, EncodersWithoutFdk());
        int changes = 0;
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
        EXPECT_TRUE(model.data(model.index(0, colPlan)).toString().isEmpty());
        model.AnalysisCache().WaitForPrefetches();
        QCoreApplication::processEvents();
        if (analysis == faNone) {
            EXPECT_EQ(changes, 0);
            EXPECT_TRUE(model.data(model.index(0, colPlan)).toString().isEmpty());
        } else {
            EXPECT_EQ(changes, 1);
            EXPECT_EQ(model.data(model.index(0, colPlan)).toString(),
                      "V h264 copy · A1 aac copy · S1 srt eng→mov_text · S2 ass fre→mov_text · S3 pgs ger dropped");
        }
        EXPECT_EQ(model.AnalysisCache().FFmpegRuns(), 0);
    }
}

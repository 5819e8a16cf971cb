// Drawn texts of the cells, the footer sums, the column table and the rules
// for which files the list takes.
#include <gtest/gtest.h>

#include <QLocale>

#include <functional>
#include <memory>
#include <vector>

#include "filelist/FileListColumns.h"
#include "filelist/FileListFooter.h"
#include "filelist/FileListText.h"
#include "filelist/MediaFiles.h"
#include "lang/AppStrings.h"
#include "media/VideoFileInfo.h"

using namespace FileList;

namespace {

// Runs with the C locale so that the decimal point is "."; restores the
// previous default afterwards.
class TFileListTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps whatever default locale was set before the test so that TearDown can put it back,
        // even after a test such as the German one changes it again.
        m_saved = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

    // One instance per test, so a test that overwrites one of its strings does not affect other
    // tests.
    TAppStrings lang;  // English texts

private:
    QLocale m_saved;
};

// Column to draw, the change applied to an otherwise default row, and the text that column is
// expected to show.
struct TDrawnCase {
    int Col;
    std::function<void(TFileListRow&)> Set;
    QString Expected;
};

}  // namespace

// Sizes use 1024 steps with two decimals: 1536 / 1024 = 1.5 gives "1.50 KB", and 734003200 /
// 1048576 = 700 gives "700.00 MB". Durations in ms round to whole seconds: 3723500 is 1 h 2 min
// 3.5 s, which shows as "01:02:04". Zero or negative values give an empty cell. Chapter start 0 is
// the exception and shows "00:00:00".
TEST_F(TFileListTextTest, DrawnTextPerColumn)
{
    const std::vector<TDrawnCase> cases = {
        {colNo, [](TFileListRow& r) { r.No = 1234; }, "1 234"},
        {colSize, [](TFileListRow& r) { r.Size = -1; }, ""},  // size could not be read
        {colSize, [](TFileListRow& r) { r.Size = 0; }, ""},
        {colSize, [](TFileListRow& r) { r.Size = 1536; }, "1.50 KB"},
        {colVideoStreamSize, [](TFileListRow& r) { r.VideoStreamSize = 734003200; }, "700.00 MB"},
        {colAudioStreamSize, [](TFileListRow& r) { r.AudioStreamSize = 0; }, ""},
        {colDuration, [](TFileListRow& r) { r.Duration = 0.0; }, ""},
        {colDuration, [](TFileListRow& r) { r.Duration = 3723500.0; }, "01:02:04"},
        {colDuration, [](TFileListRow& r) { r.Duration = 999.6; }, "00:00:01"},
        {colChapterStart, [](TFileListRow& r) { r.ChapterStart = 0; }, "00:00:00"},
        {colChapterStart, [](TFileListRow& r) { r.ChapterStart = -1; }, ""},
        {colChapterEnd, [](TFileListRow& r) { r.ChapterEnd = 61000; }, "00:01:01"},
        {colVideoBitrate, [](TFileListRow& r) { r.VideoBitrate = 0; }, ""},
        {colVideoBitrate, [](TFileListRow& r) { r.VideoBitrate = 12510; }, "12 510"},
        {colAudioSampling, [](TFileListRow& r) { r.AudioSampling = 48000; }, "48 000"},
        {colChapterNo, [](TFileListRow& r) { r.ChapterNo = -1; }, ""},
        {colChapterCount, [](TFileListRow& r) { r.ChapterCount = 3; }, "3"},
        {colVideoFPS, [](TFileListRow& r) { r.VideoFPS = 23.976; }, "23.98"},
        {colVideoFPS, [](TFileListRow& r) { r.VideoFPS = 0.0; }, ""},
        {colVideoBpp, [](TFileListRow& r) { r.VideoBpp = 0.12345; }, "0.123"},
        {colMenu, [](TFileListRow& r) { r.Menu = 1; }, "Yes"},
        {colMenu, [](TFileListRow& r) { r.Menu = 0; }, ""},
        {colVideo, [](TFileListRow& r) { r.Video = "AVC, 2 510 kbit/s"; }, "AVC, 2 510 kbit/s"},
        {colFileName, [](TFileListRow& r) { r.FileName = "        a.mkv"; }, "        a.mkv"},
        {colActive, [](TFileListRow& r) { r.Active = true; }, ""},
    };
    for (const TDrawnCase& c : cases) {
        // A fresh row per case, so only the one field set by the case differs from the defaults.
        TFileListRow row;
        c.Set(row);
        // Streams the column's table name, so a failure names the column and not just the case
        // index.
        EXPECT_EQ(ColumnDrawnText(row, c.Col, lang), c.Expected) << ColumnInfo(c.Col).Name;
    }
}

// German uses a comma as its decimal separator. FPS and bits per pixel follow it, but the size
// keeps "1.50 KB". TearDown restores the saved locale afterwards.
TEST_F(TFileListTextTest, RealsUseTheLocaleSeparatorButSizesDoNot)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFileListRow row;
    row.VideoFPS = 29.97;
    row.VideoBpp = 0.5;
    row.Size = 1536;
    EXPECT_EQ(ColumnDrawnText(row, colVideoFPS, lang), "29,97");
    EXPECT_EQ(ColumnDrawnText(row, colVideoBpp, lang), "0,500");
    EXPECT_EQ(ColumnDrawnText(row, colSize, lang), "1.50 KB");
}

namespace {

// Sets only the fields the footer reads. durationMs is in milliseconds, like
// TFileListRow::Duration.
TFileListRow FooterRow(bool active, qint64 size, double durationMs, int vBitrate, double fps, double bpp,
                       int aBitrate, qint64 vSize, qint64 aSize)
{
    TFileListRow r;
    r.Active = active;
    r.Size = size;
    r.Duration = durationMs;
    r.VideoBitrate = vBitrate;
    r.VideoFPS = fps;
    r.VideoBpp = bpp;
    r.AudioBitrate = aBitrate;
    r.VideoStreamSize = vSize;
    r.AudioStreamSize = aSize;
    return r;
}

}  // namespace

// Only the two checked rows count toward the sums. Size is (1000 + 2000) / 1024 = 2.93 KB, and
// duration is 90400 ms, shown as 00:01:30. The audio average is (128 + 192) / 2 = 160. The audio
// stream size of -1 is not added, so 200 remains. The No and checked columns still count all 3
// rows and the 2 checked ones.
TEST_F(TFileListTextTest, FooterSumsAndAveragesOverCheckedRows)
{
    const QList<TFileListRow> rows{
        FooterRow(true, 1000, 60000.0, 2000, 25.0, 0.1, 128, 800, 200),
        FooterRow(true, 2000, 30400.0, 0, 0.0, 0.0, 192, 0, -1),           // no video values
        FooterRow(false, 5000000, 99999.0, 9000, 60.0, 0.9, 320, 7777, 7777),  // unchecked: left out
    };
    TFileListFooter f;
    CalcFooter(rows, lang, f);
    EXPECT_EQ(f.Captions[colNo], "3");
    EXPECT_EQ(f.Captions[colActive], "2");
    EXPECT_EQ(f.Captions[colSize], "2.93 KB");
    EXPECT_EQ(f.Captions[colDuration], "00:01:30");
    EXPECT_EQ(f.Captions[colVideoBitrate], "AVG  2000.00");  // the row without a bitrate is not averaged in
    EXPECT_EQ(f.Captions[colVideoFPS], "AVG  25.00");
    EXPECT_EQ(f.Captions[colVideoBpp], "AVG  0.100");
    EXPECT_EQ(f.Captions[colAudioBitrate], "AVG  160.00");
    EXPECT_EQ(f.Captions[colVideoStreamSize], "800 bytes");
    EXPECT_EQ(f.Captions[colAudioStreamSize], "200 bytes");
    EXPECT_TRUE(f.Captions[colStatus].isEmpty());
}

// The same footer object is reused across calls, so each CalcFooter must replace the earlier
// captions rather than add to them.
TEST_F(TFileListTextTest, FooterWithoutCheckedRowsOrValuesAndAfterClearing)
{
    TFileListFooter f;
    CalcFooter({FooterRow(false, 1000, 5000, 100, 25, 0.1, 128, 10, 10)}, lang, f);
    TFileListFooter onlyCounts;
    onlyCounts.Captions[colNo] = "1";
    onlyCounts.Captions[colActive] = "0";
    EXPECT_EQ(f, onlyCounts);

    // Checked rows without analysis: counts only, no average.
    CalcFooter({FooterRow(true, 0, 0, 0, 0, 0, 0, 0, 0)}, lang, f);
    // A checked row whose values are all zero raises the checked count but produces no sums or
    // averages.
    onlyCounts.Captions[colActive] = "1";
    EXPECT_EQ(f, onlyCounts);

    // An empty list leaves every caption empty.
    CalcFooter({}, lang, f);
    // With no rows, even the No column stays empty instead of showing "0".
    EXPECT_EQ(f, TFileListFooter{});
}

// 350 rows of 7,200,000 ms add up to 2,520,000,000 ms, which is more than a 32-bit int can hold.
// The hours are also not limited to two digits or wrapped at 24.
TEST_F(TFileListTextTest, FooterDurationPastTheIntegerRange)
{
    QList<TFileListRow> rows;
    for (int i = 0; i < 350; ++i)
        rows << FooterRow(true, 1, 2 * 3600000.0, 0, 0, 0, 0, 0, 0);  // 700 hours in all
    TFileListFooter f;
    CalcFooter(rows, lang, f);
    EXPECT_EQ(f.Captions[colDuration], "700:00:00");
}

TEST_F(TFileListTextTest, AnalysisSummaries)
{
    TFileListRow row;
    auto info = std::make_unique<TVideoFileInfo>();
    // Resets every field of the info before the test fills in a few of them.
    ClearFileInfo(*info);
    info->Duration = 5000;
    info->NumberOfVideoStreams = 1;
    info->VideoStreams[0].Codec = "AVC";
    info->VideoStreams[0].Bitrate = -5;  // clamped to 0: no bitrate in the summary
    info->VideoStreams[0].Width = 1920;
    info->VideoStreams[0].Height = 1080;
    info->VideoStreams[0].ScanType = "  Interlaced ";
    info->NumberOfAudioStreams = 1;
    info->AudioStreams[0].Codec = "MPEG Audio - Version 1";
    info->AudioStreams[0].Profile = "Layer 3";
    info->AudioStreams[0].Bitrate = 0;
    info->AudioStreams[0].Channels = 2;
    // Replaces the localized text, so the match shows that the trimmed scan type "Interlaced" is
    // shown through lang rather than copied from the analysis.
    lang.FileInfo.ScanType_Interlaced = "zeilensprung";
    // With a bitrate of 0, the bitrate is left out of both summaries. Numbers are grouped with
    // spaces, so 1920 becomes "1 920".
    FillRowFromFileInfo(row, *info, lang);
    EXPECT_EQ(row.VideoBitrate, 0);
    EXPECT_EQ(row.VideoResolution, "1 920 x 1 080");
    EXPECT_EQ(row.Video, "AVC, 1 920 x 1 080");
    EXPECT_EQ(row.VideoScanType, "zeilensprung");
    EXPECT_EQ(row.AudioCodec, "MP3");
    EXPECT_EQ(row.Audio, "MP3, Channels: 2");

    // Without a codec name neither summary starts with a comma.
    info->VideoStreams[0].Codec.clear();
    info->AudioStreams[0].Codec.clear();
    info->AudioStreams[0].Bitrate = 1411;
    info->AudioStreams[0].BitrateMode = "CBR";
    info->AudioStreams[0].Channels = 0;
    // A new row, so nothing from the first fill carries over. Here audio channels of 0 drop the
    // channel part, and the bitrate is followed by the bitrate mode.
    TFileListRow row2;
    FillRowFromFileInfo(row2, *info, lang);
    EXPECT_EQ(row2.Video, "1 920 x 1 080");
    EXPECT_EQ(row2.Audio, "1 411 kbit/s CBR");
    EXPECT_TRUE(row2.AudioCodec.isEmpty());
}

// A parenthesized suffix is cut off, surrounding spaces are trimmed and the profile is ignored,
// except that an MPEG audio codec with profile "Layer 3" becomes "MP3". With "Layer 2" the codec
// name stays as it is.
TEST(FileListText, ShortAudioCodecNames)
{
    struct TCase {
        const char* Codec;
        const char* Profile;
        const char* Expected;
    };
    const TCase cases[] = {
        {"WMA2 (Windows Media Audio)", "", "WMA2"},
        {"MPEG Audio - Version 1", "Layer 3", "MP3"},
        {"MPEG Audio - Version 1", "Layer 2", "MPEG Audio - Version 1"},
        {"MPEG Audio - Version 2 (MP3)", "Layer 3", "MP3"},
        {" AAC ", "LC", "AAC"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ShortAudioCodecName(c.Codec, c.Profile), c.Expected) << c.Codec;
}

TEST(FileListText, ChapterSizeEstimateNeedsValuesInRange)
{
    // 1000 * 1000 / 3000 = 333.3, which is rounded to 333.
    EXPECT_EQ(ChapterSizeEstimate(1000, 3000, 1000), 333);
    EXPECT_EQ(ChapterSizeEstimate(1500, 3000, 1001), 500);  // 500.5 rounds half to even
    // The result is 0 when the first argument is zero or not below the second, when the second is
    // zero, or when the third is negative.
    EXPECT_EQ(ChapterSizeEstimate(3000, 3000, 1000), 0);    // not below the file's duration
    EXPECT_EQ(ChapterSizeEstimate(0, 3000, 1000), 0);
    EXPECT_EQ(ChapterSizeEstimate(1000, 0, 1000), 0);
    EXPECT_EQ(ChapterSizeEstimate(1000, 3000, -1), 0);
}

TEST(FileListColumns, TableMenuAndHeaders)
{
    TAppStrings lang;
    // Every column once in the table, in enum order.
    for (int c = 0; c < ColumnCount; ++c) {
        EXPECT_EQ(ColumnInfo(c).Column, c);
        EXPECT_EQ(ColumnFromName(ColumnInfo(c).Name), c);
    }
    // An all-caps spelling still resolves; an unknown name gives -1.
    EXPECT_EQ(ColumnFromName("COLSIZE"), colSize);
    EXPECT_EQ(ColumnFromName("nothing"), -1);

    // The column menu: 36 columns in four groups; no entry for the check and
    // the hidden columns; every entry has an action with a caption.
    const QList<int>& menu = ColumnMenuOrder();
    // In the menu, -1 marks a group separator, and the first one follows the first seven columns.
    EXPECT_EQ(menu.count(-1), 4);
    EXPECT_EQ(menu.size() - menu.count(-1), 36);
    EXPECT_EQ(menu.indexOf(-1), 7);
    EXPECT_EQ(menu.last(), colStatus);
    for (int c : {colActive, colFileType, colStatusInt})
        EXPECT_FALSE(menu.contains(c));
    for (int c : menu) {
        if (c < 0)
            continue;
        EXPECT_NE(ColumnInfo(c).ActionName, nullptr);
        EXPECT_FALSE(ColumnActionText(c, lang).isEmpty()) << ColumnInfo(c).Name;
    }
    EXPECT_LT(menu.indexOf(colVideoScanType), menu.indexOf(colVideoBpp));

    // The settings order has as many columns as the menu and likewise leaves out the file type
    // column.
    EXPECT_EQ(SettingsColumnOrder().size(), 36);
    EXPECT_FALSE(SettingsColumnOrder().contains(colFileType));
    // The plan column: in the menu before the status, hidden at first.
    EXPECT_EQ(menu.indexOf(colPlan), menu.indexOf(colStatus) - 1);
    EXPECT_EQ(ColumnHeaderText(colPlan, lang), "Plan");

    // File and directory headers start with a space. Bitrate and sampling headers get their unit
    // appended to the localized name.
    EXPECT_EQ(ColumnHeaderText(colFileName, lang), " " + lang.Main.colFile);
    EXPECT_EQ(ColumnHeaderText(colDirectory, lang), " " + lang.Main.colDirectory);
    EXPECT_EQ(ColumnHeaderText(colVideoBitrate, lang), lang.Main.colVideoBitrate + " [kbit/s]");
    EXPECT_EQ(ColumnHeaderText(colAudioSampling, lang), lang.Main.colAudioSampling + " [Hz]");
    EXPECT_EQ(ColumnHeaderText(colSize, lang), "Size");
    EXPECT_TRUE(ColumnHeaderText(colActive, lang).isEmpty());
    // The icon column has an empty header but still has a menu caption.
    EXPECT_TRUE(ColumnHeaderText(colIcon, lang).isEmpty());
    EXPECT_EQ(ColumnActionText(colIcon, lang), lang.Main.colIcon);

    // Visible by default: exactly the ten columns of the first layout.
    QList<int> visible;
    for (int c = 0; c < ColumnCount; ++c)
        if (ColumnInfo(c).Visible)
            visible << c;
    EXPECT_EQ(visible, (QList<int>{colNo, colActive, colIcon, colFileName, colDirectory, colSize, colDuration,
                                   colVideo, colAudio, colStatus}));
}

TEST(MediaFiles, AcceptedExtensions)
{
    // Without the accept-all flag only .mkv is taken, in any letter case. With the flag, the 76
    // listed extensions are taken, hyphenated ones included. Only the suffix after the last dot of
    // the file name counts, so "mkv" alone, a ".mkv" directory and ".mkv.part" are all refused.
    EXPECT_EQ(MediaFileExts().size(), 76);
    struct TCase {
        const char* Name;
        bool AcceptAll;
        bool Accepted;
    };
    const TCase cases[] = {
        {"/v/a.mkv", false, true},   {"/v/a.MKV", false, true},    {"/v/a.avi", false, false},
        {"/v/a.txt", false, false},  {"/v/a.avi", true, true},     {"/v/a.txt", true, false},
        {"/v/a.dvr-ms", true, true}, {"/v/a.TRUE-HD", true, true}, {"/v/mkv", true, false},
        {"/v.mkv/a", true, false},   {"/v/a.mkv.part", true, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(IsAcceptedFile(c.Name, c.AcceptAll), c.Accepted) << c.Name << " all=" << c.AcceptAll;
}

TEST(MediaFiles, OpenDialogFilter)
{
    EXPECT_EQ(OpenFilesDialogFilter("MKV files", false), "MKV files|*.mkv");
    const QString all = OpenFilesDialogFilter("MKV files", true);
    EXPECT_TRUE(all.startsWith("MKV files|*.webm;*.avi;"));
    EXPECT_TRUE(all.endsWith(";*.m4r;*.tta"));
    // The 76 patterns joined by ';' give 75 separators, in the same order as MediaFileExts.
    EXPECT_EQ(all.count(';'), 75);
}

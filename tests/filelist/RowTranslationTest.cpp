// Row texts made from the string table follow a language switch: statuses
// with their codes and counts, the scan type and the audio summary's
// channel label; everything else stays.
#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "filelist/RowTranslation.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"

using namespace FileList;

namespace {

// Loads the Polish string table from the source tree, so the test reads the file the program
// ships; the default-constructed TAppStrings is the other side of each switch.
TAppStrings Polish()
{
    TAppStrings pl;
    pl.LoadFromFile(QStringLiteral(VEXLOR_SOURCE_DIR "/lang/Polish.ini"));
    return pl;
}

}  // namespace

TEST(RowTranslation, StatusesFollowWithTheirCodesAndCounts)
{
    const TAppStrings en;
    const TAppStrings pl = Polish();
    // Stops the test when the file did not load as Polish, since every later comparison needs two
    // different tables.
    ASSERT_EQ(pl.LanguageName, "Polish");
    const struct {
        QString English;
        QString Polish;
    } cases[] = {
        {en.Main.Ready, pl.Main.Ready},
        {en.Main.OK_Renamed, pl.Main.OK_Renamed},
        {en.Main.Error + " (1)", pl.Main.Error + " (1)"},
        {en.Main.Error + " = 255", pl.Main.Error + " = 255"},
        // A whole text wins over a shorter text it starts with.
        {en.Main.OutputCheckFailed, pl.Main.OutputCheckFailed},
        {ExpandLangText(en.Main.DoneWithDecodeErrors, "3"), ExpandLangText(pl.Main.DoneWithDecodeErrors, "3")},
        {ExpandLangText(en.Main.NoProgressFor, "60"), ExpandLangText(pl.Main.NoProgressFor, "60")},
        // Not made from the table: left alone.
        {"Error (x)", "Error (x)"},
        {"my own words", "my own words"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Labels any failure with the English text, so the failing case is named in the output.
        SCOPED_TRACE(c.English.toStdString());
        EXPECT_EQ(TranslatedStatus(c.English, en, pl), c.Polish);
        // Each case also runs backwards, from Polish to English, so a translation must be
        // reversible.
        EXPECT_EQ(TranslatedStatus(c.Polish, pl, en), c.English);
    }
}

TEST(RowTranslation, ModelRowsFollowTheSwitch)
{
    const TAppStrings en;
    const TAppStrings pl = Polish();
    TFileListModel model;
    TFileListRow a;
    // The file name contains text that looks like the channel label, and it must stay unchanged
    // after the switch.
    a.FileName = QStringLiteral("Channels: 2.mkv");
    a.Status = en.Main.Ready;
    a.Audio = QStringLiteral("AAC, 192 kbit/s CBR, ") + en.FileInfo.lblChannels + QStringLiteral(" 2");
    a.VideoScanType = en.FileInfo.ScanType_Progressive;
    TFileListRow b;
    // A status of "-" is not in the table, so only this row's Audio changes.
    b.Status = QStringLiteral("-");
    b.Audio = en.FileInfo.lblChannels + QStringLiteral(" 6");
    model.AppendRows({a, b});
    int changes = 0;
    // Four signals are expected after the switch, matching the four fields that change: three in
    // row a and one in row b.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&changes] { ++changes; });

    TranslateRowTexts(model, en, pl);
    EXPECT_EQ(model.Row(0).Status, pl.Main.Ready);
    EXPECT_EQ(
        model.Row(0).Audio, QStringLiteral("AAC, 192 kbit/s CBR, ") + pl.FileInfo.lblChannels + QStringLiteral(" 2"));
    EXPECT_EQ(model.Row(0).VideoScanType, pl.FileInfo.ScanType_Progressive);
    EXPECT_EQ(model.Row(0).FileName, QStringLiteral("Channels: 2.mkv"));
    EXPECT_EQ(model.Row(1).Status, QStringLiteral("-"));
    EXPECT_EQ(model.Row(1).Audio, pl.FileInfo.lblChannels + QStringLiteral(" 6"));
    EXPECT_EQ(changes, 4);

    // The same language again changes nothing.
    TranslateRowTexts(model, pl, pl);
    // Switching from a table to itself leaves every text as it was, so no further signal is
    // emitted and the count stays at 4.
    EXPECT_EQ(changes, 4);
}

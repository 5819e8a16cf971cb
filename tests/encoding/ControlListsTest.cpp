// The value lists of the boxes after a language change: the fixed entries
// take the new texts where the box holds them, selections, inserted values
// and typed texts stay, and a list that grew gets its new entries.
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "lang/AppStrings.h"

#include <gtest/gtest.h>

namespace {

// A few texts of the string table in another language.
void TranslateBoxTexts()
{
    TMainModuleStrings& m = Lang().Main;
    m.Auto = QStringLiteral("Automatycznie");
    m.FirstAudioTrack = QStringLiteral("(pierwsza ścieżka)");
    m.AllAudioTracks = QStringLiteral("Wszystkie ścieżki");
    m.Custom = QStringLiteral("Własna");
    m.VideoCodec_Copy = QStringLiteral("Kopiuj");
    m.cbSubtitles_Drop = QStringLiteral("Pomiń");
    m.cbInterlacing_Deinterlace = QStringLiteral("Usuń przeplot");
    m.OutDirMode_Desktop = QStringLiteral("Pulpit");
    m.cbOutputExists_Skip = QStringLiteral("Pomiń plik");
    m.cbAfterConversion_CloseApplication = QStringLiteral("Zamknij program");
    m.VideoQualityItem = QStringLiteral("Jakość %s");
}

}  // namespace

TEST(ControlListsTest, LanguageChangeRenamesFixedEntriesAndKeepsTheRest)
{
    Lang().SetEN();
    const QStringList resolutions {QStringLiteral("640x360"), QStringLiteral("1280x720")};
    const TControlLists before = GetControlLists(resolutions);
    TEncoderControls prepared;
    PrepareControls(prepared, before, {}, QStringLiteral("/desktop"));
    TranslateBoxTexts();
    const TControlLists after = GetControlLists(resolutions);
    Lang().SetEN();

    struct TCase {
        const char* Name;
        TComboState TEncoderControls::*Box;
        QStringList TControlLists::*List;
        int Selected;      // item selected before the change, -1 for a typed text
        QString Typed;     // the typed text (Selected == -1)
        QString Inserted;  // a value the box holds after item 0, empty for none
        int BeforeCount;   // entries the box had before (-1: the whole list)
    };
    const TCase cases[] = {
        {"codec: the selected entry is renamed", &TEncoderControls::cbVideoCodec, &TControlLists::cbVideoCodec, vciCopy,
            {}, {}, -1},
        {"bitrate: Auto renamed, an inserted value kept", &TEncoderControls::cbVideoBitrate,
            &TControlLists::cbVideoBitrate, 0, {}, QStringLiteral("1234"), -1},
        {"bitrate: a selected quality item renamed", &TEncoderControls::cbVideoBitrate,
            &TControlLists::cbVideoBitrate, 5, {}, {}, -1},
        {"audio bitrate: a typed text stays", &TEncoderControls::cbAudioBitrate, &TControlLists::cbAudioBitrate, -1,
            QStringLiteral("999"), {}, -1},
        {"audio track: Auto and All tracks renamed, the file's tracks kept", &TEncoderControls::cbAudioTrackNo,
            &TControlLists::cbAudioTrackNo, 1, {}, QStringLiteral("1 - eng"), -1},
        {"aspect: an untranslated entry stays selected", &TEncoderControls::cbVideoAspect,
            &TControlLists::cbVideoAspect, 3, {}, {}, -1},
        {"subtitles", &TEncoderControls::cbSubtitles, &TControlLists::cbSubtitles, smDrop, {}, {}, -1},
        {"interlacing", &TEncoderControls::cbInterlacing, &TControlLists::cbInterlacing, 1, {}, {}, -1},
        {"resolution: Custom", &TEncoderControls::cbResolution, &TControlLists::cbResolution, 1, {}, {}, -1},
        {"output folder mode", &TEncoderControls::cbOutDirMode, &TControlLists::cbOutDirMode, odmDesktop, {}, {}, -1},
        {"existing output", &TEncoderControls::cbOutputExists, &TControlLists::cbOutputExists, 2, {}, {}, -1},
        {"after conversion: the list grew", &TEncoderControls::cbAfterConversion, &TControlLists::cbAfterConversion,
            acCloseApplication, {}, {}, 2},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        TControlLists old = before;
        if (t.BeforeCount >= 0)
            (old.*t.List) = (old.*t.List).mid(0, t.BeforeCount);
        TEncoderControls c = prepared;
        TComboState& box = c.*t.Box;
        box.Items = old.*t.List;
        if (!t.Inserted.isEmpty())
            box.Items.insert(1, t.Inserted);
        box.ItemIndex = t.Selected;
        box.Text = t.Selected >= 0 ? box.Items.at(t.Selected) : t.Typed;

        RefreshControlLists(c, old, after);

        QStringList expected = after.*t.List;
        if (!t.Inserted.isEmpty())
            expected.insert(1, t.Inserted);
        EXPECT_EQ(box.Items, expected);
        EXPECT_EQ(box.ItemIndex, t.Selected);
        EXPECT_EQ(box.Text, t.Selected >= 0 ? expected.at(t.Selected) : t.Typed);
    }
    // The translation reached the boxes at all (the lists differ).
    EXPECT_NE(after.cbVideoCodec, before.cbVideoCodec);
    EXPECT_NE(after.cbAfterConversion, before.cbAfterConversion);
}

// The "All tracks" item sits after the file's tracks, so item n stays the
// n-th audio stream; the record's flag and the box's selection follow each
// other both ways.
TEST(ControlListsTest, AudioTrackBoxAndAllTracksMode)
{
    Lang().SetEN();
    const QString autoItem = AudioTrackAutoItem();
    const QString all = QStringLiteral("All tracks");
    const QStringList fileItems{autoItem, QStringLiteral("1: AAC"), QStringLiteral("2: AC-3")};
    struct TCase {
        const char* Name;
        QStringList Items;   // the box before
        int Selected;
        bool bAll;           // the record's mode before
        bool bNewFile;       // SetAudioTrackItems(fileItems), else SyncAudioTrackBox
        QStringList ItemsAfter;
        int SelectedAfter;
    };
    const TCase cases[] = {
        {"new file, All tracks stays selected", {autoItem, all}, 1, true, true, fileItems + QStringList{all}, 3},
        {"new file, a track index stays", {autoItem, "1: x", "2: y", all}, 2, false, true,
            fileItems + QStringList{all}, 2},
        {"new file without that track: Auto", {autoItem, "1", "2", "3", all}, 3, false, true,
            fileItems + QStringList{all}, 0},
        {"mode on: All tracks selected", fileItems + QStringList{all}, 2, true, false,
            fileItems + QStringList{all}, 3},
        {"mode on, box without the item: added", {"1", "2"}, 1, true, false, {"1", "2", all}, 2},
        {"mode off: away from All tracks to Auto", fileItems + QStringList{all}, 3, false, false,
            fileItems + QStringList{all}, 0},
        {"mode off: a chosen track stays", fileItems + QStringList{all}, 2, false, false,
            fileItems + QStringList{all}, 2},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        TEncoderControls c;
        c.cbAudioTrackNo.Items = t.Items;
        c.cbAudioTrackNo.ItemIndex = t.Selected;
        c.cbAudioTrackNo.Text = t.Items.value(t.Selected);
        c.bAllAudioTracks = t.bAll;
        if (t.bNewFile)
            SetAudioTrackItems(c, fileItems);
        else
            SyncAudioTrackBox(c);
        EXPECT_EQ(c.cbAudioTrackNo.Items, t.ItemsAfter);
        EXPECT_EQ(c.cbAudioTrackNo.ItemIndex, t.SelectedAfter);
        EXPECT_EQ(c.cbAudioTrackNo.Text, t.ItemsAfter.value(t.SelectedAfter));
        // Read back from the box, the mode is what it was.
        ReadAudioTrackMode(c);
        EXPECT_EQ(c.bAllAudioTracks, t.bAll);
    }
    // A track item that happens to be last is no "All tracks" item.
    TComboState box;
    box.Items = fileItems;
    EXPECT_EQ(AudioTrackAllIndex(box), -1);
}

// A bitrate box text stands for a quality only in the item's form, in the
// current language or in English, within the encoders' scale.
TEST(ControlListsTest, QualityOfABitrateBoxText)
{
    Lang().SetEN();
    EXPECT_EQ(VideoQualityItem(22), QStringLiteral("Quality 22"));
    const struct {
        const char* Text;
        int Quality;
    } english[] = {
        {"Quality 22", 22}, {" quality 18 ", 18}, {"QUALITY 51", 51}, {"Quality 1", 1}, {"Quality 0", 0},
        {"Quality 52", 0}, {"Quality -3", 0}, {"Quality", 0}, {"Quality x", 0}, {"Quality 2 2", 0},
        {"800", 0}, {"Auto", 0}, {"", 0},
    };
    for (const auto& k : english)
        EXPECT_EQ(VideoQualityOfText(QString::fromUtf8(k.Text)), k.Quality) << k.Text;

    TranslateBoxTexts();
    EXPECT_EQ(VideoQualityItem(20), QString::fromUtf8("Jakość 20"));
    EXPECT_EQ(VideoQualityOfText(QString::fromUtf8("Jakość 20")), 20);
    EXPECT_EQ(VideoQualityOfText(QStringLiteral("Quality 24")), 24) << "English is always understood";
    EXPECT_EQ(GetControlLists({}).cbVideoBitrate.value(1), QString::fromUtf8("Jakość 18"));
    Lang().SetEN();
}

/*
 * Tests saving encoder control states to INI profiles and loading them back, listing and sorting
 * profile folders, and mapping profile box items to files. States are built from DefaultControls,
 * whose prepared item lists are what loading matches stored text against. ExpectSameControls
 * compares them, checking every stored control plus the few a profile never holds. Loading follows
 * per-key rules: an absent or unparsable key leaves its control alone, out-of-range numbers are
 * limited or reset, and saving into an existing file keeps keys it does not write. Listing drops
 * other programs' files and the previous-run file, and lets a user file hide a shipped one of the
 * same name.
 */
#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "encoding/CodecChoice.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/Profiles.h"
#include "encoding/ResolutionList.h"
#include "encoding/VideoParams.h"
#include "support/IniFile.h"

namespace {

// Controls as the panel starts: item lists filled from the built-in resolution entries, then
// default selections; every test starts here so Items match what saving and loading expect.
TEncoderControls DefaultControls()
{
    TEncoderControls c;
    PrepareControls(c, GetControlLists(ResolutionDisplayItems(BuiltInResolutionEntries())), {}, "/desk");
    SetDefaultParams(c);
    return c;
}

// Chooses an item the way a click would, setting index and text together; an index outside the
// list leaves Text empty, as value() returns an empty QString.
void Select(TComboState& box, int index)
{
    box.ItemIndex = index;
    box.Text = box.Items.value(index);
}

// A record with every stored value away from its default.
TEncoderControls UnusualControls()
{
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, 1);
    Select(c.cbVideoBitrate, 12);
    Select(c.cbVideoFPS, 3);
    // ItemIndex -1 with text models a value typed into an editable box, which must come back as
    // the same text.
    c.cbVideoAspect.ItemIndex = -1;
    c.cbVideoAspect.Text = "2.35";  // typed
    Select(c.cbVideoThreads, 4);
    Select(c.cbVideoPreset, 7);
    Select(c.cbx264Profile, 3);
    Select(c.cbx264Level, 12);
    Select(c.cbx264Tune, 2);
    Select(c.cbx265Tune, 4);
    c.chVideo2Pass = true;
    Select(c.cbInterlacing, 2);
    Select(c.cbResolution, 20);
    c.udResWidth = 1000;
    c.udResHeight = 562;
    c.udCropTop = 8;
    c.udCropBottom = 16;
    c.udCropLeft = 24;
    c.udCropRight = 32;
    c.chConvertColors = true;
    Select(c.cbConvertColors, 1);
    c.chBrightness = true;
    c.tbBrightness = -7;
    c.chSaturation = true;
    c.tbSaturation = 25;
    c.chFlipHorizontal = true;
    c.chFlipVertical = true;
    c.chNegative = true;
    c.chRotate = true;
    // Rotation is typed as well; after loading the box holds the text with no item selected.
    c.cbRotate.ItemIndex = -1;
    c.cbRotate.Text = "45";
    Select(c.cbAudioCodec, 2);
    Select(c.cbAudioBitrate, 14);
    Select(c.cbAudioSampling, 5);
    Select(c.cbAudioChannels, 2);
    c.tbAudioVolume = 175;
    c.bAllAudioTracks = true;
    SyncAudioTrackBox(c);  // the box shows "All tracks", as the panel would
    c.bCopySameAudioCodec = true;
    // Keep text subtitles and burn in forced ones, away from the default of dropping them.
    Select(c.cbSubtitles, smKeepText);
    c.chBurnForcedSubtitles = true;
    // The parameter line holds quotes, which the file escapes and loading restores.
    c.meParams = QStringList{"-metadata title=\"My film\" -movflags +faststart"};
    c.chTimeStart = true;
    // Start and end times fill every field, so a field swapped or lost on either path shows.
    c.udTimeStartH = 1;
    c.udTimeStartM = 2;
    c.udTimeStartS = 3;
    c.udTimeStartMs = 456;
    c.chTimeEnd = true;
    c.udTimeEndH = 2;
    c.udTimeEndM = 59;
    c.udTimeEndS = 58;
    c.udTimeEndMs = 999;
    return c;
}

// Compares a combo box in full: selection, shown text and item list, so an item inserted while
// loading is caught.
void ExpectSameBox(const TComboState& a, const TComboState& b, const char* name)
{
    EXPECT_EQ(a.ItemIndex, b.ItemIndex) << name;
    EXPECT_EQ(a.Text, b.Text) << name;
    EXPECT_EQ(a.Items, b.Items) << name;
}

// Every control a profile stores, and the ones it must never touch.
void ExpectSameControls(const TEncoderControls& a, const TEncoderControls& b)
{
// BOX checks a combo box in full and VAL a plain value; each names its field in the failure
// message.
#define BOX(f) ExpectSameBox(a.f, b.f, #f)
#define VAL(f) EXPECT_EQ(a.f, b.f) << #f
    BOX(cbVideoCodec); BOX(cbVideoBitrate); BOX(cbVideoFPS); BOX(cbVideoAspect); BOX(cbVideoThreads);
    BOX(cbVideoPreset); BOX(cbx264Profile); BOX(cbx265Profile); BOX(cbx264Level); BOX(cbx265Level);
    BOX(cbx264Tune); BOX(cbx265Tune); BOX(cbInterlacing); BOX(cbResolution); BOX(cbConvertColors);
    BOX(cbAudioCodec); BOX(cbAudioBitrate); BOX(cbAudioSampling); BOX(cbAudioChannels); BOX(cbAudioTrackNo);
    BOX(cbSubtitles);
    // The output folder and action boxes are not in a profile, so these check that loading leaves
    // them as they were.
    BOX(cbOutDirMode); BOX(cbOutDir); BOX(cbOutputExt); BOX(cbOutputExists); BOX(cbAfterConversion);
    // Rotation is compared by text only, since loading a typed angle leaves ItemIndex at -1.
    VAL(cbRotate.Text);
    VAL(chVideo2Pass); VAL(udResWidth); VAL(udResHeight); VAL(udCropTop); VAL(udCropBottom); VAL(udCropLeft);
    VAL(udCropRight); VAL(chConvertColors); VAL(chBrightness); VAL(tbBrightness); VAL(chSaturation);
    VAL(tbSaturation); VAL(chFlipHorizontal); VAL(chFlipVertical); VAL(chNegative); VAL(chRotate);
    VAL(tbAudioVolume); VAL(meParams); VAL(chTimeStart); VAL(udTimeStartH); VAL(udTimeStartM); VAL(udTimeStartS);
    VAL(udTimeStartMs); VAL(chTimeEnd); VAL(udTimeEndH); VAL(udTimeEndM); VAL(udTimeEndS); VAL(udTimeEndMs);
    VAL(chKeepDates); VAL(chSaveHtml); VAL(bAllAudioTracks); VAL(bCopySameAudioCodec); VAL(chFastStart);
    VAL(chBurnForcedSubtitles);
#undef BOX
#undef VAL
}

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open is recorded and the
// calling test carries on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ProfileSaveLoad, RoundTripRestoresEveryStoredControl)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/My profile.ini";
    const TEncoderControls saved = UnusualControls();
    ASSERT_TRUE(SaveProfile(saved, file, "user", ""));

    TEncoderControls loaded = DefaultControls();
    // Settings a profile does not hold keep their values.
    Select(loaded.cbx265Profile, 2);
    Select(loaded.cbOutputExists, 2);
    loaded.cbOutDir.Text = "/somewhere";
    TEncoderControls expected = saved;
    expected.cbx265Profile = loaded.cbx265Profile;
    expected.cbOutputExists = loaded.cbOutputExists;
    expected.cbOutDir = loaded.cbOutDir;

    ASSERT_TRUE(LoadProfile(file, loaded));
    ExpectSameControls(loaded, expected);
    // The typed angle 45 comes back as text with no item selected.
    EXPECT_EQ(loaded.cbRotate.ItemIndex, -1);

    // The defaults survive the trip as well.
    const TEncoderControls defaults = DefaultControls();
    // The same file is rewritten with defaults and type last; loaded still holds the unusual
    // values, so every default must be written and read back to pass.
    ASSERT_TRUE(SaveProfile(defaults, file, "last", ""));
    ASSERT_TRUE(LoadProfile(file, loaded));
    TEncoderControls expectedDefaults = defaults;
    expectedDefaults.cbx265Profile = loaded.cbx265Profile;
    expectedDefaults.cbOutputExists = loaded.cbOutputExists;
    expectedDefaults.cbOutDir = loaded.cbOutDir;
    // Loading leaves the rotation box with no selected item for the defaults too, so the
    // expectation is adjusted.
    expectedDefaults.cbRotate.ItemIndex = -1;
    ExpectSameControls(loaded, expectedDefaults);
}

TEST(ProfileSaveLoad, FileHoldsTheDescribedKeys)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/Night.shots.ini";
    TEncoderControls c = UnusualControls();
    // Values saving must normalise: a non-integer bitrate, padded Auto sampling, resolution item
    // 1, a non-integer angle, two parameter lines and negative off.
    c.cbVideoBitrate.Text = "12a";     // not an integer: written empty
    c.cbAudioSampling.Text = " Auto ";
    Select(c.cbResolution, 1);
    c.cbRotate.Text = "abc";           // not an integer: 180
    c.meParams = QStringList{"-vf \"a b\"", "  -x 1  "};
    c.chNegative = false;
    // The sort index is passed as text and appears in the file as given.
    ASSERT_TRUE(SaveProfile(c, file, "user", "-997"));

    const TIniFile ini(file);
    // Sections come as MAIN, VIDEO, AUDIO, ADDITIONAL, SUBTITLES, MAIN holds exactly these five
    // keys, and keeping text subtitles is written as Mode 1.
    EXPECT_EQ(ini.Sections(), (QStringList{"MAIN", "VIDEO", "AUDIO", "ADDITIONAL", "SUBTITLES"}));
    EXPECT_EQ(ini.ReadString("SUBTITLES", "Mode"), "1");
    EXPECT_EQ(ini.Keys("MAIN"), (QStringList{"AppName", "AppVer", "DisplayName", "SortIndex", "Type"}));
    EXPECT_EQ(ini.ReadString("MAIN", "AppName"), "Vexlor");
    EXPECT_EQ(ini.ReadString("MAIN", "AppVer"), "1.2");
    EXPECT_EQ(ini.ReadString("MAIN", "DisplayName"), "Night.shots");
    EXPECT_EQ(ini.ReadString("MAIN", "SortIndex"), "-997");
    EXPECT_EQ(ini.ReadString("MAIN", "Type"), "user");
    // The default ? tells an empty value from an absent key: the bad bitrate and the Auto sampling
    // are both present but empty.
    EXPECT_EQ(ini.ReadString("VIDEO", "VideoBitrate", "?"), "");
    EXPECT_EQ(ini.ReadString("VIDEO", "VideoFPS"), "23.976");
    EXPECT_EQ(ini.ReadString("VIDEO", "VideoAspect"), "2.35");
    EXPECT_EQ(ini.ReadString("VIDEO", "Video2Pass"), "1");
    EXPECT_EQ(ini.ReadString("VIDEO", "Negative"), "0");
    // Item 1 of the resolution box is written as the word Custom; other entries are stored by
    // their text, as the end of this test checks.
    EXPECT_EQ(ini.ReadString("VIDEO", "Resolution"), "Custom");
    EXPECT_EQ(ini.ReadString("VIDEO", "RotateValue"), "180");
    EXPECT_EQ(ini.ReadString("VIDEO", "BrightnessValue"), "-7");
    EXPECT_EQ(ini.ReadString("AUDIO", "AudioSampling", "?"), "");
    EXPECT_EQ(ini.ReadString("AUDIO", "AudioBitrate"), "192");
    // The two lines join with a space and the end is trimmed, so the two leading spaces of the
    // second line plus the joining space give three before -x; double quotes are written as
    // &quot;.
    EXPECT_EQ(ini.ReadString("ADDITIONAL", "AdditionalParams"), "-vf &quot;a b&quot;   -x 1");
    EXPECT_EQ(ini.ReadString("ADDITIONAL", "TimeEndMs"), "999");
    // Colour, x265 profile and audio track keys are not written at all.
    EXPECT_FALSE(ini.ValueExists("MAIN", "BgColor"));
    EXPECT_FALSE(ini.ValueExists("VIDEO", "x265Profile"));
    EXPECT_FALSE(ini.ValueExists("AUDIO", "AudioTrack"));

    // The resolution entry is stored by its display text.
    Select(c.cbResolution, 20);
    ASSERT_TRUE(SaveProfile(c, file, "user", ""));
    EXPECT_EQ(TIniFile(file).ReadString("VIDEO", "Resolution"), c.cbResolution.Items[20]);
}

// A quality item is stored under its own key and comes back; a profile
// without the key (or with 0 or a value off the scale) keeps its bitrate
// exactly, whatever the box showed before.
TEST(ProfileSaveLoad, QualityItemHasItsOwnKeyAndOldProfilesKeepTheirBitrate)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/q.ini";
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, vciH265);
    Select(c.cbVideoBitrate, c.cbVideoBitrate.Items.indexOf("Quality 24"));
    ASSERT_TRUE(SaveProfile(c, file, "user", ""));
    // A quality choice writes its number under VideoQuality and leaves VideoBitrate empty.
    EXPECT_EQ(TIniFile(file).ReadString("VIDEO", "VideoQuality"), "24");
    EXPECT_EQ(TIniFile(file).ReadString("VIDEO", "VideoBitrate", "?"), "") << "an older program reads Auto";
    TEncoderControls loaded = DefaultControls();
    ASSERT_TRUE(LoadProfile(file, loaded));
    ExpectSameBox(loaded.cbVideoBitrate, c.cbVideoBitrate, "quality");
    // EncoderVideoQuality reads the number back from the selected item: 24.
    EXPECT_EQ(EncoderVideoQuality(loaded), 24);

    // Bitrate mode writes 0.
    Select(c.cbVideoBitrate, c.cbVideoBitrate.Items.indexOf("2500"));
    ASSERT_TRUE(SaveProfile(c, file, "user", ""));
    EXPECT_EQ(TIniFile(file).ReadString("VIDEO", "VideoQuality"), "0");

    // Each case writes a VIDEO section by hand. The expected text must be both the shown text and
    // the selected item, and its quality must match EncoderVideoQuality. VideoQuality 35 has no
    // item, so loading adds Quality 35 and selects it.
    const struct {
        const char* Name;
        QByteArray Video;      // the [VIDEO] section's lines
        const char* Expected;  // the bitrate box text after loading
    } cases[] = {
        {"written before the key", "VideoCodec=0\nVideoBitrate=2500\n", "2500"},
        {"written before the key, Auto", "VideoCodec=0\nVideoBitrate=\n", "Auto"},
        {"0 is bitrate mode", "VideoBitrate=1234\nVideoQuality=0\n", "1234"},
        {"off the scale", "VideoBitrate=800\nVideoQuality=99\n", "800"},
        {"not a number", "VideoBitrate=800\nVideoQuality=high\n", "800"},
        {"a quality without an item", "VideoBitrate=\nVideoQuality=35\n", "Quality 35"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        WriteFile(file, "[MAIN]\nAppName=Vexlor\nAppVer=1.2\n[VIDEO]\n" + k.Video);
        TEncoderControls box = DefaultControls();
        // Quality 20 is selected first, so a load that left the box alone would fail every case.
        Select(box.cbVideoBitrate, box.cbVideoBitrate.Items.indexOf("Quality 20"));  // chosen before loading
        ASSERT_TRUE(LoadProfile(file, box));
        EXPECT_EQ(box.cbVideoBitrate.Text, k.Expected);
        EXPECT_EQ(box.cbVideoBitrate.Items.value(box.cbVideoBitrate.ItemIndex), k.Expected);
        EXPECT_EQ(EncoderVideoQuality(box), VideoQualityOfText(QString::fromLatin1(k.Expected)));
    }
}

TEST(ProfileSaveLoad, SavingKeepsKeysItDoesNotWrite)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/p.ini";
    // An existing file with a colour key, a sort index, an extra section and another codec: saving
    // overwrites the keys it writes and leaves every other key and section as found.
    WriteFile(file, "[MAIN]\nBgColor=255\nSortIndex=7\nDisplayName=Old\n[EXTRA]\nMine=1\n[VIDEO]\nVideoCodec=4\n");
    ASSERT_TRUE(SaveProfile(DefaultControls(), file, "user", ""));
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("MAIN", "BgColor"), "255");
    EXPECT_EQ(ini.ReadString("MAIN", "SortIndex"), "7");  // no SortIndex given: the old one stays
    // DisplayName is taken from the file name p.ini even though the file already had one.
    EXPECT_EQ(ini.ReadString("MAIN", "DisplayName"), "p");
    EXPECT_EQ(ini.ReadString("EXTRA", "Mine"), "1");
    EXPECT_EQ(ini.ReadString("VIDEO", "VideoCodec"), "0");
}

TEST(ProfileSaveLoad, MissingFileChangesNothing)
{
    TEncoderControls c = UnusualControls();
    const TEncoderControls before = c;
    // A file that cannot be opened returns false and leaves every control as it was.
    EXPECT_FALSE(LoadProfile("/nonexistent/dir/p.ini", c));
    ExpectSameControls(c, before);
}

TEST(ProfileLoad, HandWrittenValuesFollowTheLoadingRules)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/hand.ini";
    // Each line tests one loading rule, and the expectations below give its outcome; keys absent
    // here must leave their controls alone.
    WriteFile(file,
              "[VIDEO]\n"
              "VideoBitrate = 1 234\n"
              "VideoFPS=29,97\n"
              "VideoAspect=\n"
              "EncoderThreads=many\n"
              "x264Profile=17\n"
              "x264Level=999\n"
              "Interlacing=5\n"
              "Resolution=4321 x 1234 - nowhere\n"
              "ResWidth=1\n"
              "CropTop=9999\n"
              "ConvertColorsValue=3\n"
              "BrightnessValue=-50\n"
              "SaturationValue=99\n"
              "RotateValue=33\n"
              "Rotate=5\n"
              "[AUDIO]\n"
              "AudioSampling=\n"
              "AudioBitrate=abc\n"
              "Volume=999\n"
              "[ADDITIONAL]\n"
              "AdditionalParams=-metadata title=&quot;A &amp; B&quot;\n"
              "TimeStartM=61\n"
              "TimeStartMs=-3\n");
    TEncoderControls c = DefaultControls();
    Select(c.cbAudioSampling, 5);      // 44100 before loading
    Select(c.cbAudioBitrate, 10);
    Select(c.cbx264Level, 4);
    Select(c.cbInterlacing, 1);
    Select(c.cbConvertColors, 1);
    // Each control set here differs from what the file should produce, so every expectation shows
    // the load acted.
    Select(c.cbResolution, 30);
    c.cbVideoThreads.Text = "4";
    c.tbBrightness = 5;
    c.tbSaturation = 20;
    const TEncoderControls before = c;
    ASSERT_TRUE(LoadProfile(file, c));

    // 1234 is not in the list: inserted as item 1 and selected.
    EXPECT_EQ(c.cbVideoBitrate.ItemIndex, 1);
    EXPECT_EQ(c.cbVideoBitrate.Items.value(1), "1234");
    EXPECT_EQ(c.cbVideoBitrate.Text, "1234");
    EXPECT_EQ(c.cbVideoBitrate.Items.size(), before.cbVideoBitrate.Items.size() + 1);
    // 29,97 is the listed 29.97.
    EXPECT_EQ(c.cbVideoFPS.Text, "29.97");
    EXPECT_EQ(c.cbVideoFPS.Items, before.cbVideoFPS.Items);
    // An empty aspect and the non-number many both fall back to item 0.
    EXPECT_EQ(c.cbVideoAspect.Text, c.cbVideoAspect.Items[0]);
    EXPECT_EQ(c.cbVideoThreads.Text, c.cbVideoThreads.Items[0]);
    // Profile 17 and interlacing 5 reset to item 0, but level 999 leaves the box where it was; the
    // rule differs per key.
    EXPECT_EQ(c.cbx264Profile.ItemIndex, 0);
    EXPECT_EQ(c.cbx264Level.ItemIndex, 4) << "an index the box lacks leaves it";
    EXPECT_EQ(c.cbInterlacing.ItemIndex, 0);
    EXPECT_EQ(c.cbResolution.ItemIndex, 0) << "unknown scaling text selects Auto";
    // Width 1 becomes 2 and a crop of 9999 is limited to 5000.
    EXPECT_EQ(c.udResWidth, 2);
    EXPECT_EQ(c.udCropTop, 5000);
    // Colour mode 3 resets to item 0; brightness -50 gives 0 and saturation 99 gives 10.
    EXPECT_EQ(c.cbConvertColors.ItemIndex, 0);
    EXPECT_EQ(c.tbBrightness, 0);
    EXPECT_EQ(c.tbSaturation, 10);
    // RotateValue 33 matches no item, so it stays as typed text with no selection; Rotate=5 counts
    // as on.
    EXPECT_EQ(c.cbRotate.Text, "33");
    EXPECT_EQ(c.cbRotate.ItemIndex, -1);
    EXPECT_TRUE(c.chRotate);
    EXPECT_EQ(c.cbAudioSampling.ItemIndex, 0) << "empty sampling returns the box to Auto";
    EXPECT_EQ(c.cbAudioSampling.Text, c.cbAudioSampling.Items[0]);
    // A non-number audio bitrate selects item 0, and volume 999 is limited to 300.
    EXPECT_EQ(c.cbAudioBitrate.ItemIndex, 0);
    EXPECT_EQ(c.tbAudioVolume, 300);
    // &quot; decodes to a quote but &amp; stays as written, so only quotes are escaped in this
    // key.
    EXPECT_EQ(c.meParams, QStringList{"-metadata title=\"A &amp; B\""});
    // Minutes above 60 are limited to 60 and negative milliseconds become 0.
    EXPECT_EQ(c.udTimeStartM, 60);
    EXPECT_EQ(c.udTimeStartMs, 0);
    // Keys the file lacks leave their controls alone.
    ExpectSameBox(c.cbVideoCodec, before.cbVideoCodec, "cbVideoCodec");
    EXPECT_EQ(c.udResHeight, before.udResHeight);
    EXPECT_EQ(c.chTimeEnd, before.chTimeEnd);

    // A listed scaling entry is found by its exact text.
    WriteFile(file, "[VIDEO]\nResolution=" + c.cbResolution.Items[25].toUtf8() + "\n");
    ASSERT_TRUE(LoadProfile(file, c));
    EXPECT_EQ(c.cbResolution.ItemIndex, 25);
}

TEST(ProfileLoad, DamagedFilesLoadWhatTheyCan)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/bad.ini";
    const TEncoderControls start = UnusualControls();

    // Random bytes: nothing usable, nothing changed, no crash.
    QRandomGenerator rng(1234);
    // The fixed seed makes the 20 rounds of 4096 random bytes the same on every run; LoadProfile's
    // result is ignored, so only a crash or a changed control fails.
    for (int round = 0; round < 20; ++round) {
        QByteArray junk(4096, Qt::Uninitialized);
        for (char& ch : junk)
            ch = char(rng.bounded(256));
        WriteFile(file, junk);
        TEncoderControls c = start;
        LoadProfile(file, c);
        ExpectSameControls(c, start);
    }

    // A broken file: no section headers for most keys, garbage lines, huge
    // and empty numbers. Only the well-formed keys apply.
    WriteFile(file,
              "VideoCodec=2\n"
              "[VIDEO\n"
              "garbage without equals\n"
              "[AUDIO]\n"
              "AudioCodec=99999999999999999999\n"
              "Volume=-99999999999\n"
              "AudioChannels=\n"
              "AudioBitrate=99999999999\n"
              "[ADDITIONAL]\n"
              "TimeEndH=3\n"
              "TimeEnd=yes\n"
              "\x01\x02\xff=\xfe\n");
    // VideoCodec stands before any section and the [VIDEO header lacks its bracket, so neither
    // applies; a codec too large for an integer, the huge volume, the empty channel count and
    // TimeEnd=yes are each ignored.
    TEncoderControls c = start;
    ASSERT_TRUE(LoadProfile(file, c));
    TEncoderControls expected = start;
    expected.udTimeEndH = 3;
    Select(expected.cbAudioBitrate, 0);  // not an integer that fits: Auto
    ExpectSameControls(c, expected);
}

TEST(ProfileList, OrderedBySortIndexWithoutThePreviousRunFile)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    // Each file opens with MAIN, the program name and version 1.2, which listing needs before it
    // accepts a file.
    const QByteArray head = "[MAIN]\nAppName=Vexlor\nAppVer=1.2\n";
    WriteFile(dir + "/a.ini", head + "SortIndex=5\nDisplayName=Alpha\n");
    WriteFile(dir + "/b.ini", head);                                  // no key: -1, name from the file
    WriteFile(dir + "/c.ini", "[main]\nappname=VEXLOR\nappver=1.2\nSortIndex=-997\n");
    WriteFile(dir + "/d.INI", head + "SortIndex=2.5\nBgColor=$00C8E6FF\nFontColor=255\n");
    WriteFile(dir + "/e.ini", head + "SortIndex=1,5\n");               // not a number: -1
    WriteFile(dir + "/__Last.ini", head + "SortIndex=-5000\n");
    WriteFile(dir + "/foreign.ini", "[MAIN]\nAppName=Other\nAppVer=1.2\n");
    WriteFile(dir + "/old.ini", "[MAIN]\nAppName=Vexlor\nAppVer=1.1\n");
    WriteFile(dir + "/notes.txt", head);
    QDir(dir).mkpath("sub");
    WriteFile(dir + "/sub/s.ini", head + "SortIndex=-9999\n");

    // The previous-run file is left out even though its sort index of -5000 is the lowest.
    const QList<TProfileInfo> list = GetProfiles(dir, dir + "/__Last.ini");
    QStringList names;
    for (const TProfileInfo& p : list)
        names << p.ShortFileName;
    // Ordered by SortIndex: c at -997, b and e both at -1 (absent and unparsable), d at 2.5, a at
    // 5. c.ini passes despite other case in section, keys and name, and so does d.INI; the
    // foreign, 1.1, .txt and subfolder files are not listed.
    EXPECT_EQ(names, (QStringList{"c.ini", "b.ini", "e.ini", "d.INI", "a.ini"}));
    EXPECT_EQ(list[1].DisplayName, "b");
    EXPECT_EQ(list[1].SortIndex, -1);
    EXPECT_EQ(list[3].SortIndex, 2.5);
    // $00C8E6FF is read as hexadecimal into 0xC8E6FF; a colour the file lacks reads as
    // ProfileColorNotSet.
    EXPECT_EQ(list[3].BgColor, 0xC8E6FFu);
    EXPECT_EQ(list[3].FontColor, 255u);
    EXPECT_EQ(list[4].BgColor, ProfileColorNotSet);
    EXPECT_EQ(list[4].DisplayName, "Alpha");

    const QStringList items = ProfileBoxItems(list);
    // Five profiles give seven box items, so two fixed items come first and profile i sits at box
    // index i + 2, as a.ini at list 4 and box 6 shows.
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[6], "Alpha");
    EXPECT_EQ(ProfileBoxIndexOf(dir + "/a.ini", list), 6);
    EXPECT_EQ(ProfileBoxIndexOf(dir + "/zzz.ini", list), 0);
    // Item 0 opens the previous-run file and item 1 opens nothing; index 40 gives c.ini, the first
    // profile, and an empty list gives nothing.
    EXPECT_EQ(ProfileFileForBoxIndex(0, list, dir, dir + "/__Last.ini"), dir + "/__Last.ini");
    EXPECT_EQ(ProfileFileForBoxIndex(1, list, dir, dir + "/__Last.ini"), "");
    EXPECT_EQ(ProfileFileForBoxIndex(6, list, dir, dir + "/__Last.ini"), dir + "/a.ini");
    EXPECT_EQ(ProfileFileForBoxIndex(40, list, dir, dir + "/__Last.ini"), dir + "/c.ini");
    EXPECT_EQ(ProfileFileForBoxIndex(2, {}, dir, dir + "/__Last.ini"), "");
    // A folder that does not exist lists nothing instead of failing.
    EXPECT_TRUE(GetProfiles(dir + "/missing", "").isEmpty());
}

TEST(ProfileList, UserProfilesSortAfterEarlierOnesAndBeforeShippedOnes)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    const QByteArray head = "[MAIN]\nAppName=Vexlor\nAppVer=1.2\n";
    WriteFile(dir + "/shipped1.ini", head + "SortIndex=10\n");
    WriteFile(dir + "/shipped2.ini", head + "SortIndex=20\n");
    WriteFile(dir + "/shipped3.ini", head + "SortIndex=0\n");

    const TEncoderControls c = DefaultControls();
    // UserProfileSortIndex takes the current count: 3 profiles give -997, and after that save 4
    // give -996, so each new user profile sorts after earlier ones and before shipped ones at 0
    // and up.
    ASSERT_TRUE(SaveProfile(c, dir + "/zz mine.ini", "user", UserProfileSortIndex(GetProfiles(dir, "").size())));
    ASSERT_TRUE(SaveProfile(c, dir + "/aa mine.ini", "user", UserProfileSortIndex(GetProfiles(dir, "").size())));

    const QList<TProfileInfo> list = GetProfiles(dir, "");
    QStringList names;
    for (const TProfileInfo& p : list)
        names << p.ShortFileName;
    // zz mine, saved first, leads despite its name, since the index and not the file name orders
    // them.
    EXPECT_EQ(names, (QStringList{"zz mine.ini", "aa mine.ini", "shipped3.ini", "shipped1.ini", "shipped2.ini"}));
    EXPECT_EQ(list[0].SortIndex, -997);
    EXPECT_EQ(list[1].SortIndex, -996);
}

TEST(ProfileList, ShippedAndUserFoldersMerge)
{
    QTemporaryDir tmp;
    const QString user = tmp.path() + "/user";
    const QString shipped = tmp.path() + "/share/profiles";
    // GetProfiles takes the shipped folder as a third argument and merges both folders into one
    // list.
    ASSERT_TRUE(QDir().mkpath(user) && QDir().mkpath(shipped));
    const QByteArray head = "[MAIN]\nAppName=Vexlor\nAppVer=1.2\n";
    WriteFile(shipped + "/remux_copy.ini", head + "SortIndex=1\n");
    WriteFile(shipped + "/h264_aac.ini", head + "SortIndex=0\nDisplayName=Shipped H.264\n");
    WriteFile(shipped + "/__Last.ini", head);
    WriteFile(user + "/H264_AAC.ini", head + "SortIndex=0\nDisplayName=My H.264\n");  // the user's copy wins
    WriteFile(user + "/mine.ini", head + "SortIndex=-1000\n");
    WriteFile(user + "/__Last.ini", head);

    const QList<TProfileInfo> list = GetProfiles(user, user + "/__Last.ini", shipped);
    QStringList names, files;
    for (const TProfileInfo& p : list) {
        names << p.DisplayName;
        files << p.FileName;
    }
    // The user's H264_AAC.ini hides the shipped h264_aac.ini although the case differs, both
    // previous-run files are dropped, and mine at -1000 leads.
    EXPECT_EQ(names, (QStringList{"mine", "My H.264", "remux_copy"}));
    EXPECT_EQ(files, (QStringList{user + "/mine.ini", user + "/H264_AAC.ini", shipped + "/remux_copy.ini"}));
    // The box loads each from its own folder.
    EXPECT_EQ(ProfileFileForBoxIndex(4, list, user, user + "/__Last.ini"), shipped + "/remux_copy.ini");
    EXPECT_EQ(ProfileFileForBoxIndex(2, list, user, user + "/__Last.ini"), user + "/mine.ini");
    // The same folder twice lists each file once.
    EXPECT_EQ(GetProfiles(shipped, "", shipped).size(), 2);

    // A name on the command line: the user's file, else the shipped one.
    EXPECT_EQ(FindProfileFile("mine.ini", user, shipped), user + "/mine.ini");
    EXPECT_EQ(FindProfileFile("remux_copy.ini", user, shipped), shipped + "/remux_copy.ini");
    EXPECT_EQ(FindProfileFile("none.ini", user, shipped), user + "/none.ini");
    EXPECT_EQ(FindProfileFile("remux_copy.ini", user, ""), user + "/remux_copy.ini");
}

TEST(ProfileList, AddProfileRejectsFilesOfOtherPrograms)
{
    QTemporaryDir tmp;
    QList<TProfileInfo> list;
    // AP_AddProfile fails for a file that is not there and for one without AppVer, adding nothing
    // in either case.
    EXPECT_FALSE(AP_AddProfile(tmp.path() + "/none.ini", list));
    WriteFile(tmp.path() + "/x.ini", "[MAIN]\nAppName=Vexlor\n");
    EXPECT_FALSE(AP_AddProfile(tmp.path() + "/x.ini", list));
    EXPECT_TRUE(list.isEmpty());
    // Such a file still applies its keys when loaded on purpose.
    WriteFile(tmp.path() + "/x.ini", "[MAIN]\nAppName=Other\n[AUDIO]\nVolume=50\n");
    TEncoderControls c = DefaultControls();
    // LoadProfile does not check the program name, so the foreign file's Volume still applies.
    ASSERT_TRUE(LoadProfile(tmp.path() + "/x.ini", c));
    EXPECT_EQ(c.tbAudioVolume, 50);
}

TEST(ProfileDisplay, NamesAndColourMarkers)
{
    // A backslash followed by n or t in a display name becomes a real newline or tab.
    EXPECT_EQ(ExpandProfileDisplayName("Two\\nlines\\tand tab"), "Two\nlines\tand tab");

    // [clb=r,g,b] sets the background with red in the low byte: 255 + 230*256 + 200*65536; the
    // marker is cut from the text.
    TProfileItemLook look = ParseProfileItemLook("Favourite[clb=255,230,200]");
    EXPECT_EQ(look.Text, "Favourite");
    EXPECT_TRUE(look.HasBackground);
    EXPECT_EQ(look.Background, 255u | (230u << 8) | (200u << 16));
    EXPECT_FALSE(look.HasFont);

    // [clf=] sets the font colour, leading zeros allowed; the malformed [clb=bad] is still cut
    // from the text but sets no background.
    look = ParseProfileItemLook("X[clf=001,002,003][clb=bad]");
    EXPECT_EQ(look.Text, "X");
    EXPECT_TRUE(look.HasFont);
    EXPECT_EQ(look.Font, 1u | (2u << 8) | (3u << 16));
    EXPECT_FALSE(look.HasBackground);

    look = ParseProfileItemLook("Plain");
    EXPECT_EQ(look.Text, "Plain");
    EXPECT_FALSE(look.HasBackground || look.HasFont);
}

}  // namespace

// Declared outside the anonymous namespace, yet its helpers stay visible for the rest of this
// translation unit.
TEST(ProfileLoad, SubtitleModeKey)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/subs.ini";
    // Each case fixes the box and turns the burn-in on before loading, then checks both
    // afterwards.
    struct {
        const char* body;     // the [SUBTITLES] section as written by hand
        int before;           // the box before loading
        int after;
        bool burnAfter;       // the burn-in, on before loading
    } cases[] = {
        {"[SUBTITLES]\nMode=1\n", smDrop, smKeepText, false},  // written before the burn-in: off
        {"[SUBTITLES]\nMode=0\n", smKeepText, smDrop, false},
        {"[SUBTITLES]\nMode=7\n", smKeepText, smDrop, false},   // unknown mode: the safe choice
        {"[SUBTITLES]\nMode=-1\n", smKeepText, smDrop, false},
        {"[SUBTITLES]\nMode=x\n", smKeepText, smKeepText, true}, // not a number: unchanged
        {"[AUDIO]\nVolume=100\n", smKeepText, smKeepText, true}, // older profile: unchanged
        {"[SUBTITLES]\nMode=0\nBurnForced=1\n", smKeepText, smDrop, true},
    };
    // Mode 1 keeps text and clears a burn-in the file lacks; 0, 7 and -1 all drop; a non-number or
    // an absent SUBTITLES section leaves both alone; BurnForced=1 stays on with Mode 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        WriteFile(file, QByteArray("[MAIN]\nAppName=Vexlor\nAppVer=1.2\n") + c.body);
        TEncoderControls controls = DefaultControls();
        Select(controls.cbSubtitles, c.before);
        controls.chBurnForcedSubtitles = true;
        ASSERT_TRUE(LoadProfile(file, controls));
        EXPECT_EQ(controls.cbSubtitles.ItemIndex, c.after);
        EXPECT_EQ(controls.cbSubtitles.Text, controls.cbSubtitles.Items.value(c.after));
        EXPECT_EQ(controls.chBurnForcedSubtitles, c.burnAfter);
    }
    // The default settings drop subtitles, burn nothing in and save Mode 0
    // without the burn-in key.
    ASSERT_TRUE(SaveProfile(DefaultControls(), file, "user", ""));
    EXPECT_EQ(TIniFile(file).ReadString("SUBTITLES", "Mode"), "0");
    EXPECT_FALSE(TIniFile(file).ValueExists("SUBTITLES", "BurnForced"));
}

// The audio track mode: a profile written before "All tracks" existed means
// one track; the shipped remux profiles keep every audio track and the text
// subtitles, and the AAC one copies what is already AAC.
TEST(ProfileLoad, AudioTrackModeKeys)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/old.ini";
    // An AUDIO section with only a codec: loading must clear both track flags.
    WriteFile(file, "[MAIN]\nAppName=Vexlor\nAppVer=1.2\n[AUDIO]\nAudioCodec=3\n");
    TEncoderControls c = DefaultControls();
    c.bAllAudioTracks = true;
    c.bCopySameAudioCodec = true;
    // The box is put on All tracks first, so its move to item 0 shows the load acted.
    SyncAudioTrackBox(c);
    ASSERT_TRUE(LoadProfile(file, c));
    EXPECT_FALSE(c.bAllAudioTracks);
    EXPECT_FALSE(c.bCopySameAudioCodec);
    EXPECT_EQ(c.cbAudioTrackNo.ItemIndex, 0) << "away from All tracks";
    // A chosen track stays chosen: the profile stores no track number.
    SetAudioTrackItems(c, {AudioTrackAutoItem(), "1: AAC", "2: AC-3"});
    Select(c.cbAudioTrackNo, 2);
    ASSERT_TRUE(LoadProfile(file, c));
    EXPECT_EQ(c.cbAudioTrackNo.ItemIndex, 2);
    EXPECT_EQ(c.cbAudioTrackNo.Text, "2: AC-3");
    // AllTracks=1 selects the "All tracks" item after the tracks.
    WriteFile(file, "[MAIN]\nAppName=Vexlor\nAppVer=1.2\n[AUDIO]\nAudioCodec=3\nAllTracks=1\n");
    ASSERT_TRUE(LoadProfile(file, c));
    EXPECT_TRUE(c.bAllAudioTracks);
    // All tracks is appended after the three items, so it lands at index 3.
    EXPECT_EQ(c.cbAudioTrackNo.ItemIndex, 3);
    EXPECT_EQ(c.cbAudioTrackNo.Text, "All tracks");
    // Written only when on, so a one-track profile stays as it was.
    ASSERT_TRUE(SaveProfile(DefaultControls(), file, "user", ""));
    EXPECT_FALSE(TIniFile(file).ValueExists("AUDIO", "AllTracks"));

    // The shipped profiles are read from the source tree, so these checks follow whatever those
    // files hold.
    const QString shipped = QStringLiteral(VEXLOR_SOURCE_DIR "/profiles/");
    TEncoderControls remux = DefaultControls();
    ASSERT_TRUE(LoadProfile(shipped + "remux_copy.ini", remux));
    EXPECT_EQ(remux.cbVideoCodec.ItemIndex, vciCopy);
    EXPECT_EQ(remux.cbAudioCodec.ItemIndex, aciCopy);
    EXPECT_TRUE(remux.bAllAudioTracks);
    EXPECT_EQ(remux.cbSubtitles.ItemIndex, smKeepText);
    TEncoderControls aac = DefaultControls();
    ASSERT_TRUE(LoadProfile(shipped + "copy_video_aac_audio.ini", aac));
    EXPECT_EQ(aac.cbAudioCodec.ItemIndex, aciAAC);
    EXPECT_TRUE(aac.bAllAudioTracks);
    EXPECT_TRUE(aac.bCopySameAudioCodec);
    EXPECT_EQ(aac.cbSubtitles.ItemIndex, smKeepText);
    // H.264 at constant quality 22, preset medium, AAC at 160 kbit/s.
    TEncoderControls h264 = DefaultControls();
    ASSERT_TRUE(LoadProfile(shipped + "h264_aac.ini", h264));
    EXPECT_EQ(h264.cbVideoCodec.ItemIndex, vciH264);
    // Quality 22 comes back as the selected Quality 22 item, with two-pass off.
    EXPECT_EQ(EncoderVideoQuality(h264), 22);
    EXPECT_EQ(h264.cbVideoBitrate.Text, "Quality 22");
    EXPECT_FALSE(h264.chVideo2Pass);
    EXPECT_EQ(VideoPresetText(h264.cbVideoPreset.ItemIndex), "medium");
    EXPECT_EQ(h264.cbAudioCodec.ItemIndex, aciAAC);
    EXPECT_EQ(h264.cbAudioBitrate.Text, "160");
}

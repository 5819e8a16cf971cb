// The value lists, the defaults and the enabled / visible states.
#include "common/EncodingFixtures.h"

#include "encoding/ControlLists.h"
#include "encoding/ControlStates.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/ResolutionList.h"
#include "lang/AppStrings.h"

#include <gtest/gtest.h>

using namespace EncodingFixtures;

// The bitrate list is Auto, eleven quality items from 18 to 28, then the 64 steps: 1 + 11 + 64 =
// 76 entries. This puts the first step, 50, at index 12.
TEST(ControlLists, ValueLists)
{
    const TControlLists l = GetControlLists({"50%"});
    const QList<int> steps = VideoBitrateSteps();
    // The checked points are consistent with even steps of 50 up to 500, 100 up to 1500, 250 up to
    // 5000, 500 up to 10000, 1000 up to 20000 and 2500 up to 45000. That gives 10 + 10 + 14 + 10 +
    // 10 + 10 = 64.
    ASSERT_EQ(steps.size(), 64);
    EXPECT_EQ(steps[0], 50);
    EXPECT_EQ(steps[9], 500);
    EXPECT_EQ(steps[10], 600);
    EXPECT_EQ(steps[19], 1500);
    EXPECT_EQ(steps[33], 5000);
    EXPECT_EQ(steps[43], 10000);
    EXPECT_EQ(steps[53], 20000);
    EXPECT_EQ(steps[63], 45000);
    EXPECT_EQ(l.cbVideoBitrate.size(), 76);
    EXPECT_EQ(l.cbVideoBitrate[0], "Auto");
    EXPECT_EQ(l.cbVideoBitrate[1], "Quality 18");
    EXPECT_EQ(l.cbVideoBitrate[11], "Quality 28");
    EXPECT_EQ(l.cbVideoBitrate[12], "50");
    EXPECT_EQ(l.cbVideoCodec,
              (QStringList{"H.264 / AVC", "H.265 / HEVC", "Xvid", "Copy original video stream",
                           "Do not copy video stream"}));
    EXPECT_EQ(l.cbAudioCodec[4], "Do not copy audio stream");
    EXPECT_EQ(l.cbVideoThreads.size(), 25);
    EXPECT_EQ(l.cbVideoThreads.last(), "24");
    // Rotation runs from 15 to 345 degrees, and 345 / 15 = 23 entries fits a 15-degree spacing.
    EXPECT_EQ(l.cbRotate.size(), 23);
    EXPECT_EQ(l.cbRotate.first(), "15");
    EXPECT_EQ(l.cbRotate.last(), "345");
    // The resolutions passed in come after Auto and Custom.
    EXPECT_EQ(l.cbResolution, (QStringList{"Auto", "Custom", "50%"}));
    // Before a file is loaded, the track box holds only Auto and All tracks.
    EXPECT_EQ(l.cbAudioTrackNo, (QStringList{"Auto (first audio track)", "All tracks"}));
    EXPECT_EQ(l.cbAfterConversion.size(), 3);
    EXPECT_EQ(l.cbx264Level.size(), 18);
    EXPECT_EQ(l.cbx265Level.last(), "8.5");
    EXPECT_EQ(l.cbAudioBitrate.last(), "640");
}

// Only the output folders marked true are listed, and a folder text already set is kept. A record
// with an empty folder text gets the desktop path instead.
TEST(ControlLists, PrepareAndDefaults)
{
    TEncoderControls c;
    c.cbOutDir.Text = "/videos/out";
    QList<TListFileRec> dirs{{true, "/a"}, {false, "/b"}, {true, "/c"}};
    PrepareControls(c, GetControlLists({}), dirs, "/home/u/Desktop");
    EXPECT_EQ(c.cbOutDir.Items, (QStringList{"/a", "/c"}));
    EXPECT_EQ(c.cbOutDir.Text, "/videos/out");
    EXPECT_EQ(c.cbOutDirMode.ItemIndex, 0);
    EXPECT_EQ(c.cbOutputExt.Text, ".mp4");

    TEncoderControls fresh;
    PrepareControls(fresh, GetControlLists({}), {}, "/home/u/Desktop");
    EXPECT_EQ(fresh.cbOutDir.Text, "/home/u/Desktop");

    // Change everything, then go back to the defaults.
    c.chVideo2Pass = true;
    Select(c.cbVideoCodec, 2);
    Type(c.cbVideoBitrate, "800");
    Select(c.cbAfterConversion, 2);
    Select(c.cbOutDirMode, 4);
    Select(c.cbOutputExists, 2);
    c.chRotate = true;
    Type(c.cbRotate, "45");
    c.tbBrightness = 7;
    c.tbSaturation = 20;
    c.tbAudioVolume = 250;
    c.udCropLeft = 16;
    c.udResWidth = 100;
    c.meParams = QStringList{"-an"};
    c.chTimeEnd = true;
    c.udTimeEndS = 30;
    // Even an item text edited in the list is restored by the reset.
    c.cbAudioBitrate.Items[0] = "Automatisch";
    // The reset covers encoder settings only: codec H.264, Auto bitrates, rotation 180 unchecked,
    // sliders back to 0, 10 and 100, crop 0, resolution 854x480, no extra params and no end time.
    SetDefaultParams(c);
    EXPECT_FALSE(c.chVideo2Pass);
    EXPECT_EQ(c.cbVideoCodec.ItemIndex, 0);
    EXPECT_EQ(c.cbVideoCodec.Text, "H.264 / AVC");
    EXPECT_EQ(c.cbVideoBitrate.Text, "Auto");
    EXPECT_EQ(c.cbAudioBitrate.Items[0], "Auto");
    EXPECT_EQ(c.cbAudioBitrate.Text, "Auto");
    EXPECT_EQ(c.cbAfterConversion.ItemIndex, 0);
    EXPECT_FALSE(c.chRotate);
    EXPECT_EQ(c.cbRotate.Text, "180");
    EXPECT_EQ(c.tbBrightness, 0);
    EXPECT_EQ(c.tbSaturation, 10);
    EXPECT_EQ(c.tbAudioVolume, 100);
    EXPECT_EQ(c.udCropLeft, 0);
    EXPECT_EQ(c.udResWidth, 854);
    EXPECT_EQ(c.udResHeight, 480);
    EXPECT_TRUE(c.meParams.isEmpty());
    EXPECT_FALSE(c.chTimeEnd);
    EXPECT_EQ(c.udTimeEndS, 0);
    // The output settings are not encoder settings.
    EXPECT_EQ(c.cbOutDirMode.ItemIndex, 4);
    EXPECT_EQ(c.cbOutputExists.ItemIndex, 2);
}

// H.264 and H.265 enable bitrate, threads and filters. Xvid keeps bitrate and filters but not
// threads or preset, and copy and no video disable all three groups. The x264 tune box is shown
// for every codec except H.265, which shows its own, and the x265 profile and level boxes stay
// hidden.
TEST(ControlStates, VideoCodecChanges)
{
    struct Case {
        int video;
        bool bitrate, threads, x264Profile, x264TuneEnabled, x264TuneVisible, x265TuneEnabled, x265TuneVisible,
            filters;
    } cases[] = {
        {0, true, true, true, true, true, false, false, true},
        {1, true, true, false, false, false, true, true, true},
        {2, true, false, false, false, true, false, false, true},
        {3, false, false, false, false, true, false, false, false},
        {4, false, false, false, false, true, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.video);
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, k.video);
        // The list state is empty, so the results depend on the boxes alone.
        const TControlStates s = InitControls(c, {});
        EXPECT_TRUE(s.IsEnabled("cbVideoCodec"));
        EXPECT_EQ(s.IsEnabled("cbVideoBitrate"), k.bitrate);
        EXPECT_EQ(s.IsEnabled("chVideo2Pass"), k.bitrate);
        EXPECT_EQ(s.IsEnabled("lblVideoAspect"), k.bitrate);
        EXPECT_EQ(s.IsEnabled("cbVideoThreads"), k.threads);
        EXPECT_EQ(s.IsEnabled("cbVideoPreset"), k.threads);
        EXPECT_EQ(s.IsEnabled("lblVideoTune"), k.threads);
        EXPECT_EQ(s.IsEnabled("cbx264Profile"), k.x264Profile);
        EXPECT_EQ(s.IsEnabled("lblVideoLevel"), k.x264Profile);
        EXPECT_EQ(s.IsEnabled("cbx264Tune"), k.x264TuneEnabled);
        EXPECT_EQ(s.IsVisible("cbx264Tune"), k.x264TuneVisible);
        EXPECT_EQ(s.IsEnabled("cbx265Tune"), k.x265TuneEnabled);
        EXPECT_EQ(s.IsVisible("cbx265Tune"), k.x265TuneVisible);
        EXPECT_FALSE(s.IsVisible("cbx265Profile"));
        EXPECT_FALSE(s.IsVisible("cbx265Level"));
        for (const char* name : {"cbInterlacing", "cbResolution", "udCropTop", "edCropRight", "chBrightness",
                                 "chRotate", "chNegative"})
            EXPECT_EQ(s.IsEnabled(name), k.filters) << name;
    }
}

// A quality item has no bitrate for a first pass: two-pass is off where the
// item applies (H.264, H.265); Xvid ignores the item and keeps its box.
TEST(ControlStates, QualityItemDisablesTwoPass)
{
    const struct {
        int video;
        bool quality;  // "Quality 22" selected, else a bitrate
        bool twoPass;
    } cases[] = {
        {vciH264, true, false}, {vciH265, true, false}, {vciXvid, true, true},
        {vciH264, false, true}, {vciH265, false, true}, {vciCopy, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.video << (k.quality ? " quality" : " bitrate"));
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, k.video);
        // "800" is one of the bitrate steps and "Quality 22" one of the quality items, so both
        // indexOf lookups find an entry.
        Select(c.cbVideoBitrate, c.cbVideoBitrate.Items.indexOf(k.quality ? "Quality 22" : "800"));
        c.chVideo2Pass = true;
        const TControlStates s = InitControls(c, {});
        EXPECT_EQ(s.IsEnabled("chVideo2Pass"), k.twoPass);
        // The bitrate box stays enabled for every codec in the table except copy, even while
        // two-pass is off.
        EXPECT_EQ(s.IsEnabled("cbVideoBitrate"), k.video != vciCopy);
    }
}

TEST(ControlStates, FilterAndAudioChanges)
{
    // With every filter check box off by default, each slider, value label and field is disabled.
    // So are the custom size fields, the time fields and the output folder.
    TEncoderControls c = DefaultControls();
    TControlStates s = InitControls(c, {});
    for (const char* name : {"cbConvertColors", "tbBrightness", "lblBrightnessValue", "tbSaturation", "cbRotate",
                             "udResWidth", "edResHeight", "lblResX", "udTimeStartH", "udTimeEndMs", "cbOutDir",
                             "actBrowseOutDir"})
        EXPECT_FALSE(s.IsEnabled(name)) << name;
    // The captions divide the slider by ten, so brightness 0 reads 0 and saturation 10 reads 1.
    // The volume label shows hundredths with an x.
    EXPECT_EQ(s.Caption("lblBrightnessValue"), "0");
    EXPECT_EQ(s.Caption("lblSaturationValue"), "1");
    EXPECT_EQ(s.Caption("lblAudioVolume"), "1.00x");

    c.chConvertColors = c.chBrightness = c.chSaturation = c.chRotate = true;
    c.tbBrightness = -15;
    c.tbSaturation = 25;
    c.tbAudioVolume = 150;
    Select(c.cbResolution, 1);
    c.chTimeStart = true;
    Select(c.cbOutDirMode, 4);
    // Checking the boxes, picking Custom resolution (index 1), a start time and folder mode 4
    // enables the matching controls. The end fields stay off because only the start is checked.
    s = InitControls(c, {});
    for (const char* name : {"cbConvertColors", "tbBrightness", "lblBrightnessValue", "tbSaturation", "cbRotate",
                             "udResWidth", "edResHeight", "lblResX", "udTimeStartH", "udTimeStartMs", "cbOutDir",
                             "actBrowseOutDir", "actExploreOutDir", "actEditOutputDirList"})
        EXPECT_TRUE(s.IsEnabled(name)) << name;
    EXPECT_FALSE(s.IsEnabled("udTimeEndH"));
    // -15 / 10 = -1.5 and 25 / 10 = 2.5.
    EXPECT_EQ(s.Caption("lblBrightnessValue"), "-1.5");
    EXPECT_EQ(s.Caption("lblSaturationValue"), "2.5");
    EXPECT_EQ(s.Caption("lblAudioVolume"), "1.50x");

    // Copying video turns the checked filters off again.
    Select(c.cbVideoCodec, 3);
    // Copying video disables the filters even though their boxes stay checked.
    s = InitControls(c, {});
    EXPECT_FALSE(s.IsEnabled("tbBrightness"));
    EXPECT_FALSE(s.IsEnabled("udResWidth"));

    // Encoding audio (0) enables bitrate and volume. Copying (3) disables them but keeps the track
    // choice, and dropping audio (4) also disables the track box and its group.
    for (int audio : {0, 3, 4}) {
        Select(c.cbAudioCodec, audio);
        s = InitControls(c, {});
        EXPECT_EQ(s.IsEnabled("cbAudioBitrate"), audio == 0) << audio;
        EXPECT_EQ(s.IsEnabled("tbAudioVolume"), audio == 0) << audio;
        EXPECT_EQ(s.IsEnabled("cbAudioTrackNo"), audio != 4) << audio;
        EXPECT_EQ(s.IsEnabled("gbAudioTrackNo"), audio != 4) << audio;
    }
}

TEST(ControlStates, ListCommands)
{
    const TEncoderControls c = DefaultControls();
    TListState empty;
    // An empty list disables every list and conversion command. The explore command gets no
    // caption, as no folder is selected.
    TControlStates s = InitControls(c, empty);
    for (const char* name : {"actSaveFileList", "actClearFileList", "actCheckAll", "actUncheckAll", "actConvert",
                             "actSaveBAT", "actPreview_Filters", "actPreview_Encoding", "actExploreDirectory"})
        EXPECT_FALSE(s.IsEnabled(name)) << name;
    EXPECT_FALSE(s.State("actExploreDirectory").HasCaption);
    // The default state counts the main window as visible, so the toggle offers to minimize to the
    // tray.
    EXPECT_EQ(s.Caption("actShowHideMainWindow"), Lang().Main.actMinimizeToTray);

    TListState all;
    all.RowCount = 3;
    all.CheckedCount = 3;
    all.SelectedCount = 1;
    all.SelectedCheckedCount = 1;
    all.RowSelected = true;
    all.SelectedFolder = "/media/films";
    all.MainWindowVisible = false;
    // With all three rows checked, check-all and check-selected are off while their opposites and
    // convert are on. The caption names the selected folder in quotes.
    s = InitControls(c, all);
    EXPECT_FALSE(s.IsEnabled("actCheckAll"));
    EXPECT_TRUE(s.IsEnabled("actUncheckAll"));
    EXPECT_FALSE(s.IsEnabled("actCheckSelected"));
    EXPECT_TRUE(s.IsEnabled("actUncheckSelected"));
    EXPECT_TRUE(s.IsEnabled("actConvert"));
    EXPECT_TRUE(s.IsEnabled("actRemoveChecked"));
    EXPECT_TRUE(s.IsEnabled("actShowHideFileInfo"));
    EXPECT_EQ(s.Caption("actExploreDirectory"), "Open &directory \"/media/films\"");
    EXPECT_EQ(s.Caption("actShowHideMainWindow"), Lang().Main.actShowMainWindow);

    TListState none;
    none.RowCount = 2;
    none.UncheckedCount = 2;
    none.SelectedUncheckedCount = 1;
    none.RowSelected = true;
    // A folder containing %s appears unchanged in the caption.
    none.SelectedFolder = "/x/100%s";
    s = InitControls(c, none);
    EXPECT_TRUE(s.IsEnabled("actCheckAll"));
    EXPECT_FALSE(s.IsEnabled("actUncheckAll"));
    EXPECT_TRUE(s.IsEnabled("actCheckSelected"));
    // With no checked row, convert is disabled, yet the encoding preview stays enabled while a row
    // is selected.
    EXPECT_FALSE(s.IsEnabled("actConvert"));
    EXPECT_TRUE(s.IsEnabled("actPreview_Encoding"));
    EXPECT_EQ(s.Caption("actExploreDirectory"), "Open &directory \"/x/100%s\"");
}

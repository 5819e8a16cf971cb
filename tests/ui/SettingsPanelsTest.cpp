// The settings panels of the main window, driven through their widgets: the
// enabled and visible states after codec and filter changes, the value
// labels, profiles saved and loaded through the panels, and the colours of
// the profile box entries.
#include "common/MainWindowFixtures.h"
#include "common/StreamPlanMedia.h"
#include "common/TestMedia.h"

#include "encoding/EncoderControls.h"
#include "encoding/Profiles.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "run/CommandLineText.h"
#include "support/IniFile.h"
#include "ui/controls/CollapsiblePanel.h"
#include "ui/encoding/SettingsPane.h"
#include "ui/encoding/ProfileItemDelegate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>

namespace {

// Expected outcome of one video codec choice: the combo index to set and, for each control that
// depends on it, whether it should be enabled or visible afterwards.
struct TCodecStates {
    int VideoCodec;
    bool Bitrate;        // cbVideoBitrate enabled (video re-encoded)
    bool TwoPass;        // chVideo2Pass enabled
    bool Preset;         // cbVideoPreset enabled (H.264 or H.265)
    bool X264Profile;    // cbx264Profile enabled
    bool X264TuneShown;  // cbx264Tune not hidden
    bool X265TuneShown;  // cbx265Tune not hidden
    bool Filters;        // the filter page's controls enabled
};

}  // namespace

// The codec is set through the combo itself, so the window's change handling runs; the record and
// every dependent control are then checked against one table row.
TEST_F(TMainWindowTest, VideoCodecChoiceSetsTheStatesOfTheVideoControls)
{
    // Rows run in order on one window, so each row starts from the previous codec rather than a
    // fresh window. For example, the H.265 row expects bitrate, two-pass and preset enabled, the
    // x264 profile disabled, the x264 tune hidden and the x265 tune shown. The copy rows switch
    // off every re-encoding control and the filter page, but the x264 tune stays shown.
    const TCodecStates cases[] = {
        {vciH264, true, true, true, true, true, false, true},
        {vciH265, true, true, true, false, false, true, true},
        {vciXvid, true, true, false, false, true, false, true},
        {vciCopy, false, false, false, false, true, false, false},
        {vciDontCopy, false, false, false, false, true, false, false},
    };
    auto* codec = W<QComboBox>("cbVideoCodec");
    // An assertion rather than an expectation, because the loop below dereferences this pointer.
    ASSERT_NE(codec, nullptr);
    for (const TCodecStates& c : cases) {
        // Failures carry the codec index, so the failing table row can be found.
        SCOPED_TRACE(c.VideoCodec);
        codec->setCurrentIndex(c.VideoCodec);
        // The record follows the widget at once, with no separate collect step.
        EXPECT_EQ(m_Core->Controls().cbVideoCodec.ItemIndex, c.VideoCodec);
        EXPECT_EQ(W<QComboBox>("cbVideoBitrate")->isEnabled(), c.Bitrate);
        // The frame rate box follows the same flag as the bitrate.
        EXPECT_EQ(W<QComboBox>("cbVideoFPS")->isEnabled(), c.Bitrate);
        // The label is looked up under the video panel only, not by name across the whole window.
        EXPECT_EQ(m_Form->Pane().Panel(TSettingsPane::piVideo)->findChild<QLabel*>(QStringLiteral("lblVideoBitrate"))->isEnabled(),
                  c.Bitrate);
        EXPECT_EQ(W<QCheckBox>("chVideo2Pass")->isEnabled(), c.TwoPass);
        EXPECT_EQ(W<QComboBox>("cbVideoPreset")->isEnabled(), c.Preset);
        EXPECT_EQ(W<QComboBox>("cbx264Profile")->isEnabled(), c.X264Profile);
        EXPECT_EQ(!W<QComboBox>("cbx264Tune")->isHidden(), c.X264TuneShown);
        EXPECT_EQ(!W<QComboBox>("cbx265Tune")->isHidden(), c.X265TuneShown);
        // Hidden for every row, H.265 included.
        EXPECT_TRUE(W<QComboBox>("cbx265Profile")->isHidden());
        // Five controls stand in for the filter page; each must match the row's Filters flag.
        for (const char* filter : {"cbInterlacing", "cbResolution", "udCropTop", "chRotate", "chBrightness"})
            EXPECT_EQ(W<QWidget>(filter)->isEnabled(), c.Filters) << filter;
        // A choice never disables the codec combo itself, so the user can always switch back.
        EXPECT_TRUE(codec->isEnabled());
    }
}

// A table of single widget changes, each paired with the control whose enabled state must follow.
TEST_F(TMainWindowTest, CheckBoxesAndBoxesEnableTheirDependentControls)
{
    // Each step changes one widget as a user would and names the control that
    // must follow it.
    struct TStep {
        // Shown in the failure trace.
        const char* Name;
        // Makes one change as a user would; an empty lambda checks another control in the state
        // the previous step left.
        std::function<void()> Change;
        // Object name of the control that is checked after the change.
        const char* Dependent;
        // The enabled state that control must have after the change.
        bool EnabledAfter;
    };
    // Steps build on each other. "auto size" undoes "custom size". The two empty steps after
    // "audio copy" show that copying audio disables bitrate and volume but keeps track choice. "no
    // audio" then disables track choice as well.
    const TStep steps[] = {
        {"rotate on", [this] { W<QCheckBox>("chRotate")->setChecked(true); }, "cbRotate", true},
        {"brightness on", [this] { W<QCheckBox>("chBrightness")->setChecked(true); }, "tbBrightness", true},
        {"saturation on", [this] { W<QCheckBox>("chSaturation")->setChecked(true); }, "lblSaturationValue", true},
        {"colours on", [this] { W<QCheckBox>("chConvertColors")->setChecked(true); }, "cbConvertColors", true},
        {"custom size", [this] { W<QComboBox>("cbResolution")->setCurrentIndex(1); }, "udResWidth", true},
        {"auto size", [this] { W<QComboBox>("cbResolution")->setCurrentIndex(0); }, "udResHeight", false},
        {"range start", [this] { W<QCheckBox>("chTimeStart")->setChecked(true); }, "udTimeStartMs", true},
        {"range end", [this] { W<QCheckBox>("chTimeEnd")->setChecked(true); }, "udTimeEndH", true},
        {"audio copy", [this] { W<QComboBox>("cbAudioCodec")->setCurrentIndex(aciCopy); }, "cbAudioBitrate", false},
        {"audio copy volume", [] {}, "tbAudioVolume", false},
        {"audio copy track", [] {}, "cbAudioTrackNo", true},
        {"no audio", [this] { W<QComboBox>("cbAudioCodec")->setCurrentIndex(aciDontCopy); }, "cbAudioTrackNo",
         false},
        {"mp3", [this] { W<QComboBox>("cbAudioCodec")->setCurrentIndex(aciMP3); }, "cbAudioSampling", true},
        {"custom folder", [this] { W<QComboBox>("cbOutDirMode")->setCurrentIndex(odmCustom); }, "cbOutDir", true},
        {"folder of input", [this] { W<QComboBox>("cbOutDirMode")->setCurrentIndex(odmTheSame); }, "cbOutDir",
         false},
    };
    // Every step acts on the same window, so the state accumulates.
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Name);
        s.Change();
        // No events are processed between change and check, so the dependent state must be updated
        // during the change itself.
        EXPECT_EQ(W<QWidget>(s.Dependent)->isEnabled(), s.EnabledAfter);
    }
    // Unchecking switches the dependent control off again, and video copy
    // switches a checked filter's control off.
    W<QCheckBox>("chRotate")->setChecked(false);
    // Unchecking disables the dependent control again, just as checking enabled it.
    EXPECT_FALSE(W<QWidget>("cbRotate")->isEnabled());
    // chBrightness is still checked from the steps, so this shows video copy disables the slider
    // regardless of its checkbox.
    W<QComboBox>("cbVideoCodec")->setCurrentIndex(vciCopy);
    EXPECT_FALSE(W<QWidget>("tbBrightness")->isEnabled());
}

// Browsing, exploring and editing the folder list are enabled only in the custom folder mode.
TEST_F(TMainWindowTest, OutputFolderCommandsFollowTheFolderMode)
{
    QAction* browse = m_Form->Action(TMainAction::BrowseOutDir);
    QAction* explore = m_Form->Action(TMainAction::ExploreOutDir);
    QAction* editList = m_Form->Action(TMainAction::EditOutputDirList);
    W<QComboBox>("cbOutDirMode")->setCurrentIndex(odmDesktop);
    EXPECT_FALSE(browse->isEnabled());
    EXPECT_FALSE(explore->isEnabled());
    EXPECT_FALSE(editList->isEnabled());
    W<QComboBox>("cbOutDirMode")->setCurrentIndex(odmCustom);
    EXPECT_TRUE(browse->isEnabled());
    EXPECT_TRUE(explore->isEnabled());
    EXPECT_TRUE(editList->isEnabled());
    // The record keeps the mode as the combo's index.
    EXPECT_EQ(m_Core->Controls().cbOutDirMode.ItemIndex, int(odmCustom));
}

TEST_F(TMainWindowTest, ValueLabelsFollowTheirTrackBars)
{
    // The volume label shows the slider value divided by 100 to two decimals: 150 gives "1.50x".
    W<QSlider>("tbAudioVolume")->setValue(150);
    EXPECT_EQ(W<QLabel>("lblAudioVolume")->text(), QStringLiteral("1.50x"));
    // Brightness is checked first, so its slider is enabled before it is moved.
    W<QCheckBox>("chBrightness")->setChecked(true);
    // Brightness shows tenths: -5 gives "-0.5".
    W<QSlider>("tbBrightness")->setValue(-5);
    EXPECT_EQ(W<QLabel>("lblBrightnessValue")->text(), QStringLiteral("-0.5"));
    // Saturation also shows tenths: 15 gives "1.5".
    W<QSlider>("tbSaturation")->setValue(15);
    EXPECT_EQ(W<QLabel>("lblSaturationValue")->text(), QStringLiteral("1.5"));
    // The record holds the raw slider values, not the scaled label text.
    EXPECT_EQ(m_Core->Controls().tbAudioVolume, 150);
    EXPECT_EQ(m_Core->Controls().tbBrightness, -5);
}

// A profile saved from changed panels, then the encoder defaults applied, then the profile picked
// again: every value and dependent state must come back.
TEST_F(TMainWindowTest, ProfileSavedThroughThePanelsComesBackAfterTheDefaults)
{
    // Settings a user makes in the panels.
    W<QComboBox>("cbVideoCodec")->setCurrentIndex(vciH265);
    // Typed as edit text, not chosen from the list, so the value does not have to be a list item.
    W<QComboBox>("cbVideoBitrate")->setEditText(QStringLiteral("1234"));
    W<QCheckBox>("chVideo2Pass")->setChecked(true);
    W<QCheckBox>("chRotate")->setChecked(true);
    W<QComboBox>("cbRotate")->setEditText(QStringLiteral("90"));
    auto* sampling = W<QComboBox>("cbAudioSampling");
    // If 44100 were missing, findText would return -1 and clear the box, and the later check would
    // fail.
    sampling->setCurrentIndex(sampling->findText(QStringLiteral("44100")));
    W<QSlider>("tbAudioVolume")->setValue(150);
    W<QSpinBox>("udCropTop")->setValue(16);
    W<QCheckBox>("chTimeStart")->setChecked(true);
    W<QSpinBox>("udTimeStartM")->setValue(1);
    W<QSpinBox>("udTimeStartS")->setValue(5);
    W<QSpinBox>("udTimeStartMs")->setValue(250);
    // Two lines here; after loading they come back joined by one space.
    W<QPlainTextEdit>("meParams")->setPlainText(QStringLiteral("-movflags\n+faststart"));
    W<QComboBox>("cbSubtitles")->setCurrentIndex(smKeepText);
    W<QCheckBox>("chBurnForcedSubtitles")->setChecked(true);
    // The record flag is set by the click alone.
    EXPECT_TRUE(m_Core->Controls().chBurnForcedSubtitles);

    const QString profilesDir = m_Core->Params().ProfilesDir;
    const QString file = QDir(profilesDir).filePath(QStringLiteral("Mine.ini"));
    // Saved inside ProfilesDir, which is what puts the file in the profile box.
    ASSERT_TRUE(m_Form->Pane().SaveProfileFile(file));

    // Saved into the profiles folder: listed and selected in the box.
    auto* box = W<QComboBox>("cbProfileNew");
    // The two entries the box has without saved profiles (compare the count in the outside-folder
    // test), plus this one, captioned with the file name without ".ini".
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QStringLiteral("Mine"));
    EXPECT_EQ(box->currentIndex(), 2);
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString(QStringLiteral("VIDEO"), QStringLiteral("VideoBitrate"), QString()),
              QStringLiteral("1234"));
    // Only the written text is checked here.
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("SortIndex"), QString()),
              QStringLiteral("-1000"));
    // The subtitle mode is stored as a number, not as its caption.
    EXPECT_EQ(ini.ReadString(QStringLiteral("SUBTITLES"), QStringLiteral("Mode"), QString()), QStringLiteral("1"));

    // Resets every panel. The checks below cover codec, bitrate text, sampling, two-pass, extra
    // parameters and both subtitle settings.
    m_Form->Action(TMainAction::SetDefaultEncoderSettings)->trigger();
    EXPECT_EQ(W<QComboBox>("cbVideoCodec")->currentIndex(), int(vciH264));
    EXPECT_EQ(W<QComboBox>("cbVideoBitrate")->currentText(), QStringLiteral("Auto"));
    EXPECT_EQ(sampling->currentIndex(), 0);
    EXPECT_FALSE(W<QCheckBox>("chVideo2Pass")->isChecked());
    EXPECT_EQ(W<QPlainTextEdit>("meParams")->toPlainText(), QString());
    EXPECT_EQ(W<QComboBox>("cbSubtitles")->currentIndex(), int(smDrop));
    EXPECT_FALSE(W<QCheckBox>("chBurnForcedSubtitles")->isChecked());
    // The box moves to item 1, the defaults entry.
    EXPECT_EQ(box->currentIndex(), 1);

    // Chosen in the profile box, as a user picks it.
    box->setCurrentIndex(2);
    // Emitted by hand because setCurrentIndex does not emit activated, which is the signal a
    // user's pick sends.
    emit box->activated(2);
    EXPECT_EQ(W<QComboBox>("cbVideoCodec")->currentIndex(), int(vciH265));
    auto* bitrate = W<QComboBox>("cbVideoBitrate");
    EXPECT_EQ(bitrate->currentText(), QStringLiteral("1234"));
    // The loaded bitrate also appears as item 1 of the bitrate list.
    EXPECT_EQ(bitrate->itemText(1), QStringLiteral("1234"));
    EXPECT_TRUE(W<QCheckBox>("chVideo2Pass")->isChecked());
    EXPECT_TRUE(W<QCheckBox>("chRotate")->isChecked());
    EXPECT_EQ(W<QComboBox>("cbRotate")->currentText(), QStringLiteral("90"));
    EXPECT_EQ(sampling->currentText(), QStringLiteral("44100"));
    EXPECT_EQ(W<QSlider>("tbAudioVolume")->value(), 150);
    EXPECT_EQ(W<QLabel>("lblAudioVolume")->text(), QStringLiteral("1.50x"));
    EXPECT_EQ(W<QSpinBox>("udCropTop")->value(), 16);
    EXPECT_TRUE(W<QCheckBox>("chTimeStart")->isChecked());
    EXPECT_EQ(W<QSpinBox>("udTimeStartS")->value(), 5);
    EXPECT_EQ(W<QSpinBox>("udTimeStartMs")->value(), 250);
    // The saved line break comes back as a single space.
    EXPECT_EQ(W<QPlainTextEdit>("meParams")->toPlainText(), QStringLiteral("-movflags +faststart"));
    EXPECT_EQ(W<QComboBox>("cbSubtitles")->currentIndex(), int(smKeepText));
    EXPECT_EQ(W<QComboBox>("cbSubtitles")->currentText(), QStringLiteral("Keep text subtitles (MP4 text)"));
    EXPECT_TRUE(W<QCheckBox>("chBurnForcedSubtitles")->isChecked());
    EXPECT_EQ(W<QCheckBox>("chBurnForcedSubtitles")->text(), QStringLiteral("Burn in forced picture subtitles"));
    // The states follow the loaded values.
    EXPECT_TRUE(W<QWidget>("cbRotate")->isEnabled());
    // Consistent with the H.265 row of the codec table.
    EXPECT_FALSE(W<QWidget>("cbx264Profile")->isEnabled());
    // Only minutes, seconds and milliseconds were set, yet the hours box is enabled too, since the
    // start checkbox controls the whole group.
    EXPECT_TRUE(W<QWidget>("udTimeStartH")->isEnabled());
}

// "Optimise for streaming" (on by default) puts the index first; unchecked,
// the command has no -movflags.
TEST_F(TMainWindowTest, StreamingLayoutBoxReachesTheCommand)
{
    // On by default, with a caption, so a new user sees it checked.
    auto* box = W<QCheckBox>("chFastStart");
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->text().isEmpty());
    // Widgets are collected into the record before the command is built, so the command reflects
    // the current panels.
    auto command = [this] {
        m_Form->Pane().CollectControls(m_Core->Controls());
        return CommandLineText(m_Core->Controls(), m_Core->Model(), -1, m_Core->Params());
    };
    // The flag sits right before the container option.
    EXPECT_TRUE(command().contains(QStringLiteral(" -movflags +faststart -f mp4 "))) << command().toStdString();
    box->setChecked(false);
    EXPECT_FALSE(command().contains(QStringLiteral("-movflags"))) << command().toStdString();
}

// A quality item chosen in the bitrate box: the record holds it, two-pass is
// disabled and the command has -crf in place of -b:v; Xvid, which ignores the
// item, gives the two-pass box back. With VEXLOR_GRAB_DIR set the video panel
// is saved as a picture.
TEST_F(TMainWindowTest, QualityItemInTheBitrateBoxDisablesTwoPass)
{
    // Empty when unset, and then no pictures are saved.
    const QString dir = qEnvironmentVariable("VEXLOR_GRAB_DIR");
    if (!dir.isEmpty()) {  // the panel is looked at in every style, the dark ones included
        // Copied before StartCore, so the core started here sees the copied folder.
        ASSERT_TRUE(CopyFolder(QStringLiteral(VEXLOR_SOURCE_DIR "/styles"), m_AppDir.path() + "/styles"));
        StartCore();
    }
    ShowAndActivate();
    // Only the video panel is shown, so a grab holds just that panel.
    m_Form->Pane().ShowOnePanel(TSettingsPane::piVideo);
    auto* bitrate = W<QComboBox>("cbVideoBitrate");
    auto* twoPass = W<QCheckBox>("chVideo2Pass");
    // (the file information window has a label of the same name)
    auto* label = m_Form->Pane().Panel(TSettingsPane::piVideo)->findChild<QLabel*>(QStringLiteral("lblVideoBitrate"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(twoPass->isEnabled());
    EXPECT_EQ(label->text(), Lang().Main.lblVideoBitrate);
    // Checked first, so disabling is tested on a checked box.
    twoPass->setChecked(true);
    const int item = bitrate->findText(QStringLiteral("Quality 22"));
    // The test pins the item's position in the list as well as its text.
    ASSERT_EQ(item, 5);
    bitrate->setCurrentIndex(item);
    // The record keeps the item's text as it is.
    EXPECT_EQ(m_Core->Controls().cbVideoBitrate.Text, QStringLiteral("Quality 22"));
    EXPECT_FALSE(twoPass->isEnabled());
    // The label switches to the quality caption while a quality item is chosen.
    EXPECT_EQ(label->text(), Lang().Main.lblVideoQuality);
    auto command = [this] {
        m_Form->Pane().CollectControls(m_Core->Controls());
        return CommandLineText(m_Core->Controls(), m_Core->Model(), -1, m_Core->Params());
    };
    const QString line = command();
    // The number in the item becomes the -crf value, and the checked two-pass box adds no -pass.
    EXPECT_TRUE(line.contains(QStringLiteral(" -crf 22 "))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("-b:v"))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("-pass"))) << line.toStdString();
    // Pending events are handled before grabbing, so the picture shows the updated label and
    // states.
    QCoreApplication::processEvents();
    if (!dir.isEmpty()) {
        m_Form->Pane().Panel(TSettingsPane::piVideo)->grab().save(QDir(dir).filePath(QStringLiteral("video-quality.png")));
        // Each style is applied, events are processed and the panel is saved under a name that
        // includes the style.
        for (const QString& style : m_Core->Styles().Names()) {
            m_Core->SetStyle(style);
            QCoreApplication::processEvents();
            m_Form->Pane().Panel(TSettingsPane::piVideo)->grab().save(
                QDir(dir).filePath(QStringLiteral("video-quality-%1.png").arg(style)));
        }
    }

    // Xvid ignores the quality item: two-pass is enabled again and -b:v returns, although the box
    // still shows "Quality 22".
    W<QComboBox>("cbVideoCodec")->setCurrentIndex(vciXvid);
    EXPECT_TRUE(twoPass->isEnabled());
    EXPECT_TRUE(command().contains(QStringLiteral(" -b:v "))) << command().toStdString();
    // Choosing Auto restores the bitrate caption.
    bitrate->setCurrentIndex(0);  // Auto
    EXPECT_EQ(label->text(), Lang().Main.lblVideoBitrate);
}

// "All tracks" chosen in the track box: the record's mode, a profile that
// keeps it across the defaults, and a command that maps every audio stream
// of a file with three of them.
TEST_F(TMainWindowTest, AllTracksItemReachesTheRecordTheProfileAndTheCommand)
{
    // The rich test file is made with ffmpeg, so the test is skipped when it is missing.
    if (TestMedia::Tool("ffmpeg").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const QString source = StreamPlanMedia::RichMatroska();
    ASSERT_FALSE(source.isEmpty());
    // Only row 0 is used by the command below.
    ASSERT_GE(m_Core->Model().AddToList(source, true), 1);  // row 0 the file (chapter rows may follow)

    auto* tracks = W<QComboBox>("cbAudioTrackNo");
    const int all = tracks->findText(QStringLiteral("All tracks"));
    // "All tracks" must be the last item, after the file's track numbers.
    ASSERT_EQ(all, tracks->count() - 1) << "after the tracks";
    tracks->setCurrentIndex(all);
    EXPECT_TRUE(m_Core->Controls().bAllAudioTracks);

    const QString file = QDir(m_Core->Params().ProfilesDir).filePath(QStringLiteral("Tracks.ini"));
    ASSERT_TRUE(m_Form->Pane().SaveProfileFile(file));
    // The mode is written as its own key, which is what lets it survive the defaults.
    EXPECT_EQ(TIniFile(file).ReadString(QStringLiteral("AUDIO"), QStringLiteral("AllTracks"), QString()),
              QStringLiteral("1"));
    m_Form->Action(TMainAction::SetDefaultEncoderSettings)->trigger();
    // Defaults go back to the first track item and clear the flag.
    EXPECT_EQ(tracks->currentIndex(), 0);
    EXPECT_FALSE(m_Core->Controls().bAllAudioTracks);
    auto command = [this] {
        m_Form->Pane().CollectControls(m_Core->Controls());
        // Built for row 0, the added file.
        return CommandLineText(m_Core->Controls(), m_Core->Model(), 0, m_Core->Params());
    };
    // With the defaults, the second audio stream is not mapped.
    EXPECT_FALSE(command().contains(QStringLiteral("-map 0:2"))) << command().toStdString();

    ASSERT_TRUE(m_Form->Pane().LoadProfileFile(file));
    EXPECT_EQ(tracks->currentText(), QStringLiteral("All tracks"));
    EXPECT_TRUE(m_Core->Controls().bAllAudioTracks);
    const QString line = command();
    // All three audio streams are mapped, each with its own codec option, numbered among output
    // audio streams from 0.
    EXPECT_TRUE(line.contains(QStringLiteral(" -map 0:1 -map 0:2 -map 0:3 -c:a:0 aac "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(" -c:a:2 aac "))) << line.toStdString();
}

// Loading works from any path, but only files in ProfilesDir are listed.
TEST_F(TMainWindowTest, ProfileOutsideTheProfilesFolderLoadsButIsNotListed)
{
    W<QComboBox>("cbAudioCodec")->setCurrentIndex(aciMP3);
    const QString file = QDir(m_AppDir.path()).filePath(QStringLiteral("elsewhere.ini"));
    ASSERT_TRUE(m_Form->Pane().SaveProfileFile(file));
    // The count stays at 2 because the file is outside ProfilesDir.
    EXPECT_EQ(W<QComboBox>("cbProfileNew")->count(), 2);
    W<QComboBox>("cbAudioCodec")->setCurrentIndex(aciAuto);
    EXPECT_TRUE(m_Form->Pane().LoadProfileFile(file));
    EXPECT_EQ(W<QComboBox>("cbAudioCodec")->currentIndex(), int(aciMP3));
    // A file that does not exist changes nothing.
    EXPECT_FALSE(m_Form->Pane().LoadProfileFile(file + QStringLiteral(".missing")));
    EXPECT_EQ(W<QComboBox>("cbAudioCodec")->currentIndex(), int(aciMP3));
}

// A profile written by hand with a background marker in its display name.
TEST_F(TMainWindowTest, ProfileBoxShowsEntriesWithoutTheirColourMarkers)
{
    const QString file = QDir(m_Core->Params().ProfilesDir).filePath(QStringLiteral("fav.ini"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The marker sits after the name; only the name must reach the box.
        f.write("[MAIN]\nAppName=Vexlor\nAppVer=1.2\nDisplayName=Favourite[clb=255,230,200]\nSortIndex=5\n"
                "[VIDEO]\nVideoCodec=2\n");
    }
    // Needed because the file was written directly rather than saved through the pane.
    m_Form->Pane().RefreshProfiles();
    auto* box = W<QComboBox>("cbProfileNew");
    // Two entries without saved profiles plus this file.
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QStringLiteral("Favourite"));
    // The colours are rebuilt from the item's raw text and stored colour roles, unselected, in the
    // Windows style.
    const TProfileItemColors colors =
        ProfileItemColors(QStringLiteral("Windows"), 2, box->itemData(2, ProfileRawTextRole).toString(),
                          box->itemData(2, ProfileBgColorRole).toUInt(), box->itemData(2, ProfileFontColorRole).toUInt(),
                          false, Qt::black);
    // The background comes from the marker inside the raw text.
    EXPECT_EQ(colors.Background, QColor(255, 230, 200));
    EXPECT_EQ(colors.Caption, QStringLiteral("Favourite"));
}

// The colour function alone, with no window: built-in items, markers, stored colours, style and
// selection.
TEST(ProfileItemColorsTest, StyleMarkersProfileColoursAndSelection)
{
    const quint32 notSet = ProfileColorNotSet;
    // Stored colours use $00BBGGRR order, so the low byte is red.
    const quint32 red = 0x0000FF;  // $00BBGGRR
    // FF red, E6 green, C8 blue: 255, 230, 200.
    const quint32 yellowish = 0x00C8E6FF;  // 255, 230, 200
    struct TCase {
        const char* Style;
        int Item;
        const char* Entry;
        quint32 Bg;
        quint32 Font;
        bool Selected;
        QColor Background;
        QColor Text;
        bool Bold;
    };
    // Items 0 and 1 get grey with white text, and only item 1 is bold. The marker
    // "[clf=000,000,255]" is read as R,G,B and gives blue. With a stored font colour, text is red,
    // matching the stored value. Selection replaces both colours with a style-dependent highlight
    // and white text. Unmarked items follow the style's palette.
    const TCase cases[] = {
        {"Windows", 0, "The last session settings", notSet, notSet, false, QColor(91, 91, 91), Qt::white, false},
        {"Windows", 1, "Encoder default settings", notSet, notSet, false, QColor(91, 91, 91), Qt::white, true},
        {"Carbon", 2, "A", notSet, notSet, false, QColor(25, 25, 25), QColor(220, 220, 220), false},
        {"Cobalt XEMedia", 2, "A", notSet, notSet, false, QColor(4, 7, 14), Qt::white, false},
        {"Luna", 2, "A", notSet, notSet, false, Qt::white, Qt::black, false},
        {"Windows", 2, "A[clb=255,230,200][clf=000,000,255]", notSet, notSet, false, QColor(255, 230, 200),
         QColor(0, 0, 255), false},
        {"Windows", 2, "A[clb=255,230,200]", yellowish, red, false, QColor(255, 230, 200), QColor(255, 0, 0), false},
        {"Windows", 2, "A", notSet, red, false, Qt::white, QColor(255, 0, 0), false},
        {"Windows", 2, "A", yellowish, red, true, QColor(0, 128, 255), Qt::white, false},
        {"Carbon", 2, "A", notSet, notSet, true, QColor(0, 116, 230), Qt::white, false},
        {"TabletDark", 2, "A", notSet, notSet, true, QColor(0, 95, 189), Qt::white, false},
    };
    for (const TCase& c : cases) {
        // Style, item and entry identify the failing case.
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.Style)).arg(c.Item).arg(QLatin1String(c.Entry)).toStdString());
        const TProfileItemColors got =
            ProfileItemColors(QLatin1String(c.Style), c.Item, QLatin1String(c.Entry), c.Bg, c.Font, c.Selected, Qt::black);
        EXPECT_EQ(got.Background, c.Background);
        EXPECT_EQ(got.Text, c.Text);
        EXPECT_EQ(got.bBold, c.Bold);
        // The caption is the entry up to its first '[', so every marker is dropped.
        EXPECT_EQ(got.Caption, QString::fromLatin1(c.Entry).section(QLatin1Char('['), 0, 0));
    }
}

// The wheel over a box without the focus scrolls the settings panel and
// leaves the box as it was; once the box has the focus the wheel is its own.
TEST_F(TMainWindowTest, WheelOverAnUnfocusedBoxScrollsThePanelInstead)
{
    ShowAndActivate();
    // All panels are expanded so the scroll area overflows.
    m_Form->Action(TMainAction::PanelsExpand)->trigger();
    QCoreApplication::processEvents();
    auto* scroll = W<QScrollArea>("sbPanels");
    QScrollBar* bar = scroll->verticalScrollBar();
    // Without overflow, the scrolling checks below would prove nothing.
    ASSERT_GT(bar->maximum(), 0) << "the expanded panels fit: nothing to scroll";
    // One wheel notch down (-120) at the widget's centre, with events processed afterwards.
    auto wheelDown = [](QWidget* w) {
        const QPointF at = QRectF(w->rect()).center();
        QWheelEvent wheel(
            at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        QCoreApplication::processEvents();
    };
    auto* combo = W<QComboBox>("cbOutputExists");
    auto* spin = W<QSpinBox>("udCropTop");
    // Strong focus rather than wheel focus, so the wheel cannot give the box focus.
    EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus);  // the wheel gives no focus
    // Focus is moved elsewhere, so neither box has it.
    W<QWidget>("ngView")->setFocus();
    const int index = combo->currentIndex();
    const int value = spin->value();
    // Both kinds of box are tried: a combo and a spin box.
    for (QWidget* box : {static_cast<QWidget*>(combo), static_cast<QWidget*>(spin)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // Reset each time, so each box must scroll the panel on its own.
        bar->setValue(0);
        wheelDown(box);
        EXPECT_GT(bar->value(), 0);
    }
    // Neither box took the wheel.
    EXPECT_EQ(combo->currentIndex(), index);
    EXPECT_EQ(spin->value(), value);

    // With focus, the wheel belongs to the box: its item changes and the panel stays at the top.
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    bar->setValue(0);
    wheelDown(combo);
    EXPECT_NE(combo->currentIndex(), index);
    EXPECT_EQ(bar->value(), 0);
}

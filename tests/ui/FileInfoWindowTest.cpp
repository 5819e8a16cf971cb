// The file information and command-line windows, built directly on the
// offscreen platform: what they show for generated media, the stream
// selectors, Save and Copy, the highlight colours, the selection following
// with its delay, a vanished file and a missing ffmpeg; the command-line
// window's toggle, refresh, Esc and colours. With VEXLOR_GRAB_DIR set the
// windows are also saved as PNG there (light and dark palette).
#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "media/FileInfoReport.h"
#include "ui/media/FormFileInfo.h"
#include "ui/run/FormCmdLine.h"

#include "common/FileInfoFixtures.h"
#include "common/MainWindowFixtures.h"
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

TAppParams ToolParams()
{
    TAppParams p;
    p.ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    p.ffprobe = TestMedia::Tool(QStringLiteral("ffprobe"));
    p.MediaInfoDll = MediaFixtures::MediaInfoLibrary();
    p.StyleName = QStringLiteral("Windows");
    return p;
}

QString LabelText(const TFormFileInfo& w, const char* name)
{
    const QLabel* l = w.ValueLabel(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<no label>");
}

QColor TextColor(const QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(40, 40, 40));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(50, 50, 50));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(55, 55, 55));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(60, 110, 180));
    return p;
}

// Saves the window in the light and the dark palette when VEXLOR_GRAB_DIR is set.
void Grab(QWidget& w, const QString& name, const std::function<void(bool dark)>& restyle)
{
    const QString dir = qEnvironmentVariable("VEXLOR_GRAB_DIR");
    if (dir.isEmpty())
        return;
    const QPalette light = QApplication::palette();
    for (bool dark : {false, true}) {
        QApplication::setPalette(dark ? DarkPalette() : light);
        restyle(dark);
        QCoreApplication::processEvents();
        w.grab().save(dir + QLatin1Char('/') + name + (dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png")));
    }
    QApplication::setPalette(light);
    restyle(false);
}

}  // namespace

class FileInfoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lang().SetEN();
        m_Params = ToolParams();
        if (m_Params.ffmpeg.isEmpty() || m_Params.ffprobe.isEmpty())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed";
        m_Media = FileInfoFixtures::OddSizeTwoLanguagesChapters();
        ASSERT_FALSE(m_Media.isEmpty());
    }
    TAppParams m_Params;
    QString m_Media;
};

// The generated file: every page filled, the selectors, another audio stream.
TEST_F(FileInfoWindowTest, ShowsTheFileAndSwitchesStreams)
{
    TFormFileInfo w(m_Params);
    EXPECT_EQ(w.minimumSize(), QSize(560, 620));
    EXPECT_EQ(w.maximumWidth(), 720 + 300);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Video file properties"));
    w.show();
    w.ShowFile(m_Media);

    EXPECT_EQ(w.ShownFile(), m_Media);
    EXPECT_TRUE(w.MessageText().isEmpty());
    EXPECT_EQ(LabelText(w, "lblNumberOfAudioStreams"), QStringLiteral("2"));
    EXPECT_EQ(LabelText(w, "lblResolution"), QStringLiteral("321 x 241"));
    EXPECT_TRUE(LabelText(w, "lblVideoCodec").startsWith(QStringLiteral("AVC (ID: ")));
    EXPECT_EQ(LabelText(w, "lblAudioLanguage"), QStringLiteral("English"));
    EXPECT_EQ(LabelText(w, "lblChannels"), QStringLiteral("2"));
    EXPECT_EQ(LabelText(w, "lblFormat"), QStringLiteral("Matroska"));
    EXPECT_EQ(w.AudioSelector()->count(), 2);
    EXPECT_TRUE(w.AudioSelector()->isEnabled());
    EXPECT_EQ(w.VideoSelector()->count(), 1);
    EXPECT_FALSE(w.VideoSelector()->isEnabled());

    QTableWidget* ng = w.DataStreamsGrid();
    ASSERT_EQ(ng->rowCount(), 3);
    EXPECT_EQ(ng->item(1, 0)->text(), QStringLiteral("Stream #0:1(eng)"));
    EXPECT_TRUE(ng->item(1, 1)->text().startsWith(QStringLiteral("Audio: ac3")));
    EXPECT_FALSE(w.MediaInfoMemo()->toPlainText().isEmpty());
    QTreeWidget* tree = w.DetailsTree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("CHAPTERS 2"));
    EXPECT_EQ(w.Pages()->tabText(0), QStringLiteral("Basic info"));

    // The second audio stream; the ffprobe page stays.
    w.AudioSelector()->setCurrentIndex(1);
    EXPECT_EQ(LabelText(w, "lblAudioLanguage"), QStringLiteral("German"));
    EXPECT_EQ(LabelText(w, "lblChannels"), QStringLiteral("1"));
    EXPECT_EQ(LabelText(w, "lblSamplingRate"), QStringLiteral("44 100 Hz"));
    EXPECT_EQ(w.AudioSelector()->currentIndex(), 1);
    EXPECT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(LabelText(w, "lblResolution"), QStringLiteral("321 x 241"));

    const auto restyle = [&w](bool dark) {
        w.SetStyleColors(dark ? QStringLiteral("Carbon") : QStringLiteral("Windows"));
    };
    Grab(w, QStringLiteral("fileinfo"), restyle);
    w.Pages()->setCurrentIndex(2);
    Grab(w, QStringLiteral("fileinfo_ffprobe"), restyle);
    w.Pages()->setCurrentIndex(1);
    Grab(w, QStringLiteral("fileinfo_mediainfo"), restyle);
}

// Save proposes <file>_info.txt and writes the report (CR LF); Copy puts the
// same text on the clipboard.
TEST_F(FileInfoWindowTest, SaveAndCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TFormFileInfo w(m_Params);
    w.ShowFile(m_Media);
    QString proposed;
    const QString target = dir.path() + QStringLiteral("/report.txt");
    w.SetSaveFileChooser([&](const QString& p) {
        proposed = p;
        return target;
    });
    w.SaveButton()->click();
    EXPECT_EQ(proposed, m_Media + QStringLiteral("_info.txt"));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(f.readAll());
    const QStringList lines = saved.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 50);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" - Video file information report")));
    EXPECT_EQ(lines[3], QStringLiteral("File: ") + m_Media);
    EXPECT_TRUE(lines.contains(QStringLiteral("Number of audio streams: 2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Language: German")));
    EXPECT_TRUE(lines.contains(QStringLiteral("FFprobe")));

    QApplication::clipboard()->clear();
    w.CopyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), saved);
}

TEST_F(FileInfoWindowTest, HighlightColoursFollowTheStyle)
{
    TFormFileInfo w(m_Params);
    const QLabel* video = w.ValueLabel(QStringLiteral("lblVideoCodec"));
    const QLabel* audio = w.ValueLabel(QStringLiteral("lblAudioCodec"));
    const QLabel* lang = w.ValueLabel(QStringLiteral("lblAudioLanguage"));
    const QLabel* bpp = w.ValueLabel(QStringLiteral("lblBitsPerPixel"));
    const QLabel* plain = w.ValueLabel(QStringLiteral("lblChannels"));
    EXPECT_EQ(TextColor(video), QColor(255, 0, 0));
    EXPECT_EQ(TextColor(audio), QColor(0, 128, 0));
    EXPECT_EQ(TextColor(lang), QColor(0, 0, 255));
    EXPECT_EQ(TextColor(bpp), QColor(128, 0, 128));
    w.SetStyleColors(QStringLiteral("Charcoal Dark Slate"));
    EXPECT_EQ(TextColor(video), QColor(255, 119, 119));
    EXPECT_EQ(TextColor(audio), QColor(102, 255, 102));
    EXPECT_EQ(TextColor(lang), QColor(141, 191, 245));
    EXPECT_EQ(TextColor(bpp), QColor(203, 167, 207));
    // The other labels keep the palette's text colour.
    EXPECT_EQ(TextColor(plain), w.palette().color(QPalette::WindowText));
}

// Hidden, the window ignores the selection; F10 shows it and fills it after
// the delay, not before; a new selection is followed after the delay.
TEST_F(FileInfoWindowTest, FollowsTheSelectionAfterTheDelay)
{
    QString current = m_Media;
    int asked = 0;
    TFormFileInfo w(m_Params);
    w.SetFileSource([&] {
        ++asked;
        return current;
    });
    w.FollowSelection();
    WaitFor([] { return false; }, 3 * TFormFileInfo::FollowDelayMs);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(w.ShownFile().isEmpty());

    w.ToggleVisible();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.ShownFile().isEmpty());  // not yet: the delay runs
    EXPECT_TRUE(WaitFor([&] { return w.ShownFile() == m_Media; }, 20000));

    current = TestMedia::H264Aac(2.0);
    w.FollowSelection();
    w.FollowSelection();  // a burst gives one analysis
    EXPECT_TRUE(WaitFor([&] { return w.ShownFile() == current; }, 20000));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(LabelText(w, "lblResolution"), QStringLiteral("320 x 240"));

    w.ToggleVisible();
    EXPECT_FALSE(w.isVisible());
}

// A file gone since it was listed: the window empties and says so; a missing
// ffmpeg: the warning's text in the window, nothing analysed.
TEST_F(FileInfoWindowTest, VanishedFileAndMissingFFmpeg)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.path() + QStringLiteral("/gone soon.mkv");
    ASSERT_TRUE(QFile::copy(m_Media, copy));
    TFormFileInfo w(m_Params);
    w.ShowFile(copy);
    EXPECT_EQ(LabelText(w, "lblResolution"), QStringLiteral("321 x 241"));
    ASSERT_TRUE(QFile::remove(copy));
    w.ShowFile(copy);
    EXPECT_EQ(w.MessageText(), QStringLiteral("The file \"") + copy + QStringLiteral("\" does not exist (any more)."));
    EXPECT_TRUE(LabelText(w, "lblResolution").isEmpty());
    EXPECT_EQ(w.DataStreamsGrid()->rowCount(), 0);
    EXPECT_EQ(w.DetailsTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(w.ShownFile().isEmpty());
    EXPECT_TRUE(w.GetInfoAsText().isEmpty());  // nothing to save or copy

    // The damaged file: shown with its message.
    w.ShowFile(FileInfoFixtures::DamagedMkv());
    EXPECT_TRUE(w.MessageText().contains(QStringLiteral("is not a media file that ffmpeg can read")));

    TAppParams noTools = m_Params;
    noTools.ffmpeg.clear();
    TFormFileInfo w2(noTools);
    w2.SetFileSource([&] { return m_Media; });
    w2.ToggleVisible();
    EXPECT_TRUE(WaitFor([&] { return !w2.MessageText().isEmpty(); }, 5000));
    EXPECT_TRUE(w2.MessageText().startsWith(QStringLiteral("Could not find FFmpeg (the ffmpeg encoder)!")));
    EXPECT_TRUE(w2.ShownFile().isEmpty());
}

// The command-line window: toggled by F2's handler, refreshed only while
// shown, closed by Esc, light yellow paper with dark text in any palette.
TEST(CmdLineWindowTest, ToggleRefreshEscAndColours)
{
    Lang().SetEN();
    TFormCmdLine w;
    EXPECT_EQ(w.minimumSize(), QSize(500, 150));
    EXPECT_EQ(w.size(), QSize(744, 177));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("FFmpeg command-line parameters"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.Memo()->isReadOnly());

    int built = 0;
    QString text = QStringLiteral("\"/usr/bin/ffmpeg\" -y -i \"<input_file>\" -f mp4 \"output_file.mp4\"");
    w.SetTextSource([&] {
        ++built;
        return text;
    });
    w.Refresh();
    EXPECT_EQ(built, 0);  // hidden: nothing built
    w.ToggleVisible();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(built, 1);
    EXPECT_EQ(w.Text(), text);

    text = QStringLiteral("\"/usr/bin/ffmpeg\" -pass 1\r\n\r\n\"/usr/bin/ffmpeg\" -pass 2");
    w.Refresh();  // another row selected, then a setting changed: built once, after the delay
    w.Refresh();
    EXPECT_EQ(built, 1);
    const QString two = QStringLiteral("\"/usr/bin/ffmpeg\" -pass 1\n\n\"/usr/bin/ffmpeg\" -pass 2");
    EXPECT_TRUE(WaitFor([&] { return w.Text() == two; }, 3000));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(built, 2);

    EXPECT_EQ(w.Memo()->palette().color(QPalette::Base), QColor(253, 250, 225));
    EXPECT_EQ(w.Memo()->palette().color(QPalette::Text), QColor(0, 0, 0));
    Grab(w, QStringLiteral("cmdline"), [&w](bool) { w.SetStyleColors(QString()); });

    w.activateWindow();
    PressKey(w.Memo(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    w.ToggleVisible();
    EXPECT_TRUE(w.isVisible());
    w.ToggleVisible();  // F2 again hides it
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(built, 3);
}

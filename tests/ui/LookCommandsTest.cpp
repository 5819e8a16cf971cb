// The main window's commands of the file information window (F10), the
// command-line window (F2) and the previews (F5, F6 and their "Start from"
// menus): the windows follow the current row, a preview is closed before a
// new one, before a conversion and when the window closes.
#include "config/AppParams.h"
#include "encoding/EncoderControls.h"
#include "filelist/FileListModel.h"
#include "ui/filelist/FileGrid.h"
#include "run/PreviewRunner.h"
#include "ui/app/SecondaryWindows.h"
#include "ui/media/FormFileInfo.h"
#include "ui/run/FormCmdLine.h"

#include "common/FileInfoFixtures.h"
#include "common/MainWindowFixtures.h"
#include "common/TestMedia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

bool Alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    return s.mid(s.lastIndexOf(')') + 2, 1) != "Z";
}

}  // namespace

class LookCommandsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        qputenv("SDL_VIDEODRIVER", "dummy");
        qputenv("SDL_AUDIODRIVER", "dummy");
        TMainWindowTest::SetUp();
        if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty())
            GTEST_SKIP() << "ffmpeg is needed";
        m_First = Copy(TestMedia::H264Aac(4.0), QStringLiteral("first clip.mkv"));
        m_Second = Copy(FileInfoFixtures::OddSizeTwoLanguagesChapters(), QStringLiteral("second.mkv"));
        ASSERT_FALSE(m_First.isEmpty());
        ASSERT_FALSE(m_Second.isEmpty());
    }
    QString Copy(const QString& from, const QString& name)
    {
        const QString to = m_AppDir.path() + QLatin1Char('/') + name;
        return QFile::copy(from, to) ? to : QString();
    }
    QString m_First;
    QString m_Second;
};

TEST_F(LookCommandsTest, FileInfoAndCommandLineFollowTheCurrentRow)
{
    ShowAndActivate();
    ASSERT_GE(m_Core->Model().AddToList(m_First, true), 0);
    ASSERT_GE(m_Core->Model().AddToList(m_Second, true), 0);
    m_Form->InitControls();
    EXPECT_TRUE(m_Form->Action(TMainAction::ShowCmdLine)->isEnabled());
    EXPECT_TRUE(m_Form->Action(TMainAction::ShowHideFileInfo)->isEnabled());
    TFormCmdLine* cmd = m_Form->Windows().Window<TFormCmdLine>();
    TFormFileInfo* info = m_Form->Windows().Window<TFormFileInfo>();

    m_Form->Grid()->SelectRows({0});
    PressKey(m_Form.get(), Qt::Key_F2);
    ASSERT_TRUE(cmd->isVisible());
    EXPECT_TRUE(cmd->Text().contains(QStringLiteral("-i \"") + m_First + QLatin1Char('"'))) << cmd->Text().toStdString();
    EXPECT_TRUE(cmd->Text().endsWith(QStringLiteral("\"output_file.mp4\"")));

    // F10 shows the file information of the current row after the delay.
    PressKey(m_Form.get(), Qt::Key_F10);
    ASSERT_TRUE(info->isVisible());
    EXPECT_TRUE(WaitFor([&] { return info->ShownFile() == m_First; }, 20000));

    // Another row: both windows follow.
    m_Form->Grid()->SelectRows({1});
    EXPECT_TRUE(WaitFor([&] { return info->ShownFile() == m_Second; }, 20000));
    EXPECT_TRUE(WaitFor([&] { return cmd->Text().contains(m_Second); }, 20000));
    EXPECT_EQ(info->ValueLabel(QStringLiteral("lblNumberOfAudioStreams"))->text(), QStringLiteral("2"));

    // A setting changes: the command line follows (two passes now).
    QCheckBox* twoPass = m_Form->findChild<QCheckBox*>(QStringLiteral("chVideo2Pass"));
    ASSERT_NE(twoPass, nullptr);
    twoPass->setChecked(true);
    EXPECT_TRUE(WaitFor([&] { return cmd->Text().contains(QStringLiteral(" -pass 2 ")); }, 20000)) << cmd->Text().toStdString();

    // With VEXLOR_GRAB_DIR set, the windows as the user sees them.
    if (const QString dir = qEnvironmentVariable("VEXLOR_GRAB_DIR"); !dir.isEmpty()) {
        cmd->grab().save(dir + QStringLiteral("/cmdline_two_pass.png"));
        m_Form->grab().save(dir + QStringLiteral("/main_with_previews.png"));
    }

    // F2 and F10 again hide them, also from the windows themselves.
    QApplication::setActiveWindow(cmd);
    PressKey(cmd, Qt::Key_F2);
    EXPECT_FALSE(cmd->isVisible());
    QApplication::setActiveWindow(info);
    PressKey(info, Qt::Key_F10);
    EXPECT_FALSE(info->isVisible());
}

TEST_F(LookCommandsTest, PreviewsFromTheWindow)
{
    if (TestMedia::Tool(QStringLiteral("ffplay")).isEmpty())
        GTEST_SKIP() << "ffplay is needed";
    ShowAndActivate();
    ASSERT_GE(m_Core->Model().AddToList(m_First, true), 0);
    m_Form->InitControls();
    ASSERT_TRUE(m_Form->Action(TMainAction::Preview_Filters)->isEnabled());
    TPreviewRunner& preview = m_Core->Preview();

    // The toolbar buttons carry the ten "Start from" entries.
    auto* tb = m_Form->findChild<QToolBar*>();
    ASSERT_NE(tb, nullptr);
    auto* button = qobject_cast<QToolButton*>(tb->widgetForAction(m_Form->Action(TMainAction::Preview_Encoding)));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    const QList<QAction*> entries = button->menu()->actions();
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Start from &0%"));
    EXPECT_EQ(entries[7]->text(), QStringLiteral("Start from &70%"));
    EXPECT_EQ(entries[7]->objectName(), QStringLiteral("miStartE70"));

    // F5 with no row selected takes the first.
    PressKey(m_Form.get(), Qt::Key_F5);
    ASSERT_TRUE(preview.IsRunning()) << preview.LastError().toStdString();
    EXPECT_EQ(m_Form->Grid()->CurrentRow(), 0);
    const qint64 filters = preview.FFplayProcessId();
    EXPECT_TRUE(Alive(filters));

    // "Start from 50%" of the encoding preview closes the filter preview first.
    entries[5]->trigger();
    EXPECT_FALSE(Alive(filters));
    ASSERT_TRUE(preview.IsRunning()) << preview.LastError().toStdString();
    const qint64 ffmpeg = preview.FFmpegProcessId();
    const qint64 ffplay = preview.FFplayProcessId();
    EXPECT_TRUE(Alive(ffmpeg));
    EXPECT_TRUE(QFileInfo(m_Core->Params().BatPreview).isFile());

    // A conversion closes the preview before it starts.
    W<QComboBox>("cbOutDirMode")->setCurrentIndex(odmTheSame);
    m_Form->Action(TMainAction::Convert)->trigger();
    EXPECT_FALSE(Alive(ffmpeg));
    EXPECT_FALSE(Alive(ffplay));
    ASSERT_TRUE(WaitFor([this] { return !m_Core->IsConverting(); }, 60000));

    // Closing the window closes the preview.
    EXPECT_TRUE(m_Form->Action(TMainAction::Preview_Encoding)->isEnabled());
    m_Form->Action(TMainAction::Preview_Encoding)->trigger();
    ASSERT_TRUE(preview.IsRunning()) << preview.LastError().toStdString();
    const qint64 last = preview.FFplayProcessId();
    EXPECT_TRUE(m_Form->close());
    EXPECT_FALSE(Alive(last));
    EXPECT_FALSE(preview.IsRunning());
}

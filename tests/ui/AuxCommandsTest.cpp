// The main window's commands for the auxiliary windows and web pages: none
// stays disabled, each opens its window, and the output directory list can
// be edited into the output folder box. The settings file points the web
// addresses at places a test may open (never the internet).
#include "common/MainWindowFixtures.h"

#include "filelist/ListFiles.h"
#include "ui/app/MainActions.h"
#include "ui/app/SecondaryWindows.h"
#include "ui/dialogs/FormAbout.h"
#include "ui/dialogs/FormCheckUpdate.h"
#include "ui/dialogs/FormDirectoryList.h"
#include "ui/dialogs/FormToolsInfo.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

class AuxCommandsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_AppDir.isValid());
        QFile ini(QDir(m_AppDir.path()).filePath(QStringLiteral("Vexlor.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The update address points at a local port, and one web key holds text that is not an
        // address, which is used to check the fallback below.
        ini.write("[MAIN]\r\nLeft=10\r\nOutDirMode=Custom\r\nUpdateUrl=http://127.0.0.1:9/version.ini\r\n"
                  "DonationUrl=https://example.org/give\r\nTwitterUrl=not an address\r\n");
        ini.close();
        // The base fixture builds the main window, so the settings file has to exist before this
        // call for the window to read it.
        TMainWindowTest::SetUp();
    }
};

TEST_F(AuxCommandsTest, CommandsAreEnabledAndOpenTheirWindows)
{
    for (TMainAction a : {TMainAction::ToolsInfo, TMainAction::CheckUpdate, TMainAction::About,
                          TMainAction::EditOutputDirList, TMainAction::GoToDonation, TMainAction::GoToFacebook,
                          TMainAction::GoToTwitter, TMainAction::GoToHomePage}) {
        // Every auxiliary command starts enabled, whatever the settings file holds.
        EXPECT_TRUE(m_Form->Action(a)->isEnabled()) << m_Form->Action(a)->objectName().toStdString();
    }
    // Addresses from the settings file; a key without an address keeps the default.
    const TWebAddresses& web = m_Core->Settings().Main.Web;
    EXPECT_EQ(web.UpdateUrl, QStringLiteral("http://127.0.0.1:9/version.ini"));
    EXPECT_EQ(web.DonationUrl, QStringLiteral("https://example.org/give"));
    EXPECT_EQ(web.TwitterUrl, TWebAddresses().TwitterUrl);

    TSecondaryWindows& windows = m_Form->Windows();
    m_Form->Action(TMainAction::About)->trigger();
    EXPECT_TRUE(windows.Window<TFormAbout>()->isVisible());
    // The About window shows the donation address from the settings file as the label's tooltip.
    EXPECT_EQ(windows.Window<TFormAbout>()->Label(QStringLiteral("lblDonation"))->toolTip(),
              QStringLiteral("https://example.org/give"));
    windows.Window<TFormAbout>()->close();

    m_Form->Action(TMainAction::ToolsInfo)->trigger();
    EXPECT_TRUE(windows.Window<TFormToolsInfo>()->isVisible());
    // The tools report starts with the FFmpeg section header.
    EXPECT_TRUE(windows.Window<TFormToolsInfo>()->Memo()->toPlainText().startsWith(QStringLiteral("FFmpeg\n")));
    windows.Window<TFormToolsInfo>()->close();

    // The check is armed for one second later; closing first stops it.
    m_Form->Action(TMainAction::CheckUpdate)->trigger();
    EXPECT_TRUE(windows.Window<TFormCheckUpdate>()->isVisible());
    EXPECT_TRUE(windows.Window<TFormCheckUpdate>()->CheckTimer()->isActive());
    windows.Window<TFormCheckUpdate>()->close();
    // Closing also stops the pending timer.
    EXPECT_FALSE(windows.Window<TFormCheckUpdate>()->CheckTimer()->isActive());
}

TEST_F(AuxCommandsTest, EditOutputDirListFillsTheOutputFolderBox)
{
    const QString added = QDir(m_AppDir.path()).filePath(QStringLiteral("out-a"));
    ASSERT_TRUE(QDir().mkpath(added));
    TFormDirectoryList* editor = m_Form->Windows().Window<TFormDirectoryList>();
    // trigger() runs the editor modally and would block, so the edit is queued with a zero-delay
    // timer. That timer fires only once the modal loop is running, then adds a folder and presses
    // OK, which lets trigger() return.
    QTimer::singleShot(0, editor, [editor, added] {
        EXPECT_TRUE(editor->isVisible());
        editor->AddDirectoryToList(added);
        editor->OkButton()->click();
    });
    m_Form->Action(TMainAction::EditOutputDirList)->trigger();
    bool listed = false;
    // The accepted edit must reach three places: the parameters' directory list, the item list of
    // the core's output folder control, and the combo box on the form.
    for (const TListFileRec& r : m_Core->Params().ArrListOutputDirectories)
        listed = listed || r.ItemValue == added;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(m_Core->Controls().cbOutDir.Items.contains(added));
    auto* box = m_Form->findChild<QComboBox*>(QStringLiteral("cbOutDir"));
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->findText(added), 0);

    // Cancel changes nothing.
    const int before = int(m_Core->Params().ArrListOutputDirectories.size());
    // Adding a folder and then pressing Cancel must leave the parameters' list at its previous
    // length.
    QTimer::singleShot(0, editor, [editor] {
        editor->AddDirectoryToList(QStringLiteral("/somewhere/else"));
        editor->CancelButton()->click();
    });
    m_Form->Action(TMainAction::EditOutputDirList)->trigger();
    EXPECT_EQ(m_Core->Params().ArrListOutputDirectories.size(), before);
}

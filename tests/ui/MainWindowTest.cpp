// The main window: commands and shortcuts, the settings panel strip, a
// language file applied, Esc, the close sequence and a real conversion
// started from the window.
#include "common/MainWindowFixtures.h"
#include "common/TestMedia.h"

#include "encoding/EncoderControls.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "support/IniFile.h"
#include "ui/app/FileCommands.h"
#include "ui/encoding/SettingsPane.h"
#include "ui/controls/CollapsiblePanel.h"
#include "ui/filelist/FileGrid.h"
#include "ui/run/FormErrors.h"
#include "ui/run/FormProgress.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QToolButton>

namespace {

// Reads the Status column through the display role, so the tests compare the text the grid shows,
// such as "Done", "Ready" or "Aborted", rather than any stored code.
QString StatusOf(const TFileListModel& model, int row)
{
    return model.data(model.index(row, FileList::colStatus), Qt::DisplayRole).toString();
}

// A copy of the generated test clip in dir (the conversion writes beside it).
QString CopyClip(const QString& dir, const QString& name)
{
    // The clip comes from TestMedia. An empty path means it could not be made, and each caller
    // then fails its assertion with the ffmpeg message.
    const QString source = TestMedia::H264Aac(2.0);
    if (source.isEmpty())
        return QString();
    const QString target = QDir(dir).filePath(name);
    // QFile::copy refuses to overwrite an existing file. Removing the target first lets the same
    // name be copied again within one run.
    QFile::remove(target);
    // Returns the copy's path, or an empty string when the copy failed. The callers' single
    // isEmpty check therefore covers both a missing source and a failed copy.
    return QFile::copy(source, target) ? target : QString();
}

}  // namespace

TEST_F(TMainWindowTest, WindowTitleSizeAndCommandShortcuts)
{
    // The title carries the build's pointer width. QT_POINTER_SIZE is 8 on a 64-bit build, giving
    // "[64-bit]", and 4 gives "[32-bit]". The two spaces before the bracket are part of the
    // expected text.
    EXPECT_EQ(m_Form->windowTitle(), QStringLiteral("Vexlor 1.2  [%1-bit]").arg(QT_POINTER_SIZE * 8));
    // The window's first size must fit within 1280 by 800 and be at least 600 wide.
    EXPECT_LE(m_Form->width(), 1280);
    EXPECT_LE(m_Form->height(), 800);
    EXPECT_GE(m_Form->width(), 600);

    // Each entry pairs a command with the portable text of its key sequence, which is parsed into
    // a QKeySequence for the comparison.
    const struct {
        TMainAction Action;
        const char* Keys;
    } shortcuts[] = {
        {TMainAction::Convert, "Ctrl+E"},
        {TMainAction::AddFiles, "Ctrl+O"},
        {TMainAction::AddFolder, "Ctrl+F"},
        {TMainAction::ShowOptions, "F12"},
        {TMainAction::MinimizeToTray, "Shift+Ctrl+M"},
        {TMainAction::CheckAll, "Ctrl+A"},
        {TMainAction::InvertSelection, "Ctrl+I"},
        {TMainAction::LoadFileList, "Shift+Ctrl+O"},
        {TMainAction::SaveFileList, "Shift+Ctrl+S"},
        {TMainAction::ShowHideFileInfo, "F10"},
        {TMainAction::ShowProgressWindow, "F8"},
        {TMainAction::LoadProfile, "Ctrl+P"},
        {TMainAction::SaveProfile, "Ctrl+S"},
        {TMainAction::Preview_Filters, "F5"},
        {TMainAction::Preview_Encoding, "F6"},
        {TMainAction::ShowCmdLine, "F2"},
        {TMainAction::ShowHideFormErrors, "F11"},
        {TMainAction::ToolsInfo, "Shift+Ctrl+I"},
        {TMainAction::Help, "F1"},
        {TMainAction::CheckUpdate, "Shift+Ctrl+U"},
        {TMainAction::About, "Shift+Ctrl+F1"},
        {TMainAction::ShowHideSettingsPanel, "Shift+Ctrl+P"},
        {TMainAction::Panels_ShowOutput, "Shift+Ctrl+1"},
        {TMainAction::Panels_ShowAdditional, "Shift+Ctrl+5"},
        {TMainAction::Esc, "Esc"},
    };
    // ASSERT stops the test on a missing action, with the key text in the message, before the next
    // line would dereference a null pointer.
    for (const auto& s : shortcuts) {
        QAction* a = m_Form->Action(s.Action);
        ASSERT_NE(a, nullptr) << s.Keys;
        EXPECT_EQ(a->shortcut(), QKeySequence(QLatin1String(s.Keys))) << a->objectName().toStdString();
    }
    // Every command has its own action with its object name (the core's
    // control states address commands by it).
    for (int i = 0; i < kMainActionCount; ++i) {
        // Entry i of the info table must describe action i. Otherwise a lookup by enum value would
        // return another command's name, and the object name check below would test the wrong
        // pairing.
        const TMainActionInfo& info = MainActionInfo(TMainAction(i));
        ASSERT_EQ(info.Action, TMainAction(i)) << info.Name;
        EXPECT_EQ(m_Form->Action(TMainAction(i))->objectName(), QLatin1String(info.Name));
    }
    // The empty list leaves the list commands off; Esc is off without "EscExit".
    EXPECT_FALSE(m_Form->Action(TMainAction::Convert)->isEnabled());
    // SaveBAT, like Convert, needs rows in the list. Esc needs the EscExit setting, which is off
    // in a fresh window.
    EXPECT_FALSE(m_Form->Action(TMainAction::SaveBAT)->isEnabled());
    EXPECT_FALSE(m_Form->Action(TMainAction::Esc)->isEnabled());
    // Adding files is the one command that makes sense on an empty list, so it stays on.
    EXPECT_TRUE(m_Form->Action(TMainAction::AddFiles)->isEnabled());

    // The menu bar titles carry their "&" accelerator markers, in the order File, File list,
    // Encoder, Help.
    const QList<QAction*> menus = m_Form->menuBar()->actions();
    ASSERT_GE(menus.size(), 4);
    EXPECT_EQ(menus.at(0)->text(), QStringLiteral("&File"));
    EXPECT_EQ(menus.at(1)->text(), QStringLiteral("File &list"));
    EXPECT_EQ(menus.at(2)->text(), QStringLiteral("&Encoder"));
    EXPECT_EQ(menus.at(3)->text(), QStringLiteral("&Help"));

    // StayOnTop is a checkable toggle. The first trigger sets both the window flag and the check
    // mark, and the second clears the flag again.
    m_Form->Action(TMainAction::StayOnTop)->trigger();
    EXPECT_TRUE(m_Form->IsStayOnTop());
    EXPECT_TRUE(m_Form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(m_Form->Action(TMainAction::StayOnTop)->isChecked());
    m_Form->Action(TMainAction::StayOnTop)->trigger();
    EXPECT_FALSE(m_Form->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(TMainWindowTest, ListCommandsFollowTheRowsOfTheList)
{
    // The clip needs ffmpeg. An empty path stops the test here rather than at the drop.
    const QString clip = CopyClip(m_AppDir.path(), QStringLiteral("a.mkv"));
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    // Dropped on the window from the file manager.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(clip)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_Form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_Form.get(), &drop);
    // The drop adds exactly one row, with the path unchanged.
    ASSERT_EQ(m_Core->Model().RowCount(), 1);
    EXPECT_EQ(m_Core->Model().RowFilePath(0), clip);
    EXPECT_TRUE(m_Form->Action(TMainAction::Convert)->isEnabled());
    EXPECT_TRUE(m_Form->Action(TMainAction::SaveFileList)->isEnabled());
    // CheckAll is off because the only row is already checked. After UncheckAll, Convert goes off
    // because no row is checked, and CheckAll comes on.
    EXPECT_FALSE(m_Form->Action(TMainAction::CheckAll)->isEnabled());
    m_Form->Action(TMainAction::UncheckAll)->trigger();
    EXPECT_FALSE(m_Core->Model().IsChecked(0));
    EXPECT_FALSE(m_Form->Action(TMainAction::Convert)->isEnabled());
    EXPECT_TRUE(m_Form->Action(TMainAction::CheckAll)->isEnabled());
    // InvertSelection flips the checks, not the grid selection, so the unchecked row becomes
    // checked again.
    m_Form->Action(TMainAction::InvertSelection)->trigger();
    EXPECT_TRUE(m_Core->Model().IsChecked(0));
    // Clearing leaves no rows, and Convert goes off again.
    m_Form->Action(TMainAction::ClearFileList)->trigger();
    EXPECT_EQ(m_Core->Model().RowCount(), 0);
    EXPECT_FALSE(m_Form->Action(TMainAction::Convert)->isEnabled());
}

TEST_F(TMainWindowTest, LanguageFileChangesMenusPanelsAndListEntries)
{
    // The language folder may not exist under the test directory yet. If mkpath fails, the open
    // below fails its assertion.
    QDir().mkpath(m_Core->Params().LangDir);
    const QString langFile = QDir(m_Core->Params().LangDir).filePath(QStringLiteral("Testish.ini"));
    {
        QFile f(langFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the keys written here are translated. Anything absent, such as the Audio panel's
        // caption, keeps its English text, which the check on the Audio caption below confirms.
        f.write("\xEF\xBB\xBF[INFO]\nLangName_InEnglish=Testish\n[MAIN]\nmnuFile=Plik\ncpVideo=Wideo\n"
                "Auto=Automat\nactConvert=Konwertuj\nVideoCodec_Copy=Kopia wideo\nVideoFilters=Filtry\n"
                "chRotate=Obr\xC3\xB3\xC4\x87\n[Progress]\nCaption=Konwersja\n[Errors]\nCaption=B\xC5\x82\xC4\x99\x64y\n");
    }
    // Through the change path: every window follows, the hidden ones too.
    m_Core->SetLanguage(QStringLiteral("Testish.ini"));
    // SetLanguage stores the chosen file name in the params, so it is saved with the other
    // settings.
    EXPECT_EQ(m_Core->Params().LanguageIni, QStringLiteral("Testish.ini"));
    // The progress and error windows have not been shown yet, yet they are retitled all the same.
    EXPECT_EQ(m_Form->ProgressWindow()->windowTitle(), QStringLiteral("Konwersja"));
    EXPECT_EQ(m_Form->ErrorWindow()->windowTitle(), QString::fromUtf8("B\xC5\x82\xC4\x99\x64y"));

    // The translated menu title has no "&" because the key's text has none.
    EXPECT_EQ(m_Form->menuBar()->actions().at(0)->text(), QStringLiteral("Plik"));
    EXPECT_EQ(m_Form->Pane().Panel(TSettingsPane::piVideo)->Caption(), QStringLiteral("Wideo"));
    EXPECT_EQ(m_Form->Pane().Panel(TSettingsPane::piAudio)->Caption(), QStringLiteral("Audio"));
    EXPECT_EQ(m_Form->Action(TMainAction::Convert)->text(), QStringLiteral("Konwertuj"));
    EXPECT_EQ(W<QCheckBox>("chRotate")->text(), QString::fromUtf8("Obr\xC3\xB3\xC4\x87"));
    // List entries from the table follow, and the selection stays.
    auto* bitrate = W<QComboBox>("cbVideoBitrate");
    // Item 0 is retitled, and the current text follows because the selected index is kept across
    // the retranslation.
    EXPECT_EQ(bitrate->itemText(0), QStringLiteral("Automat"));
    EXPECT_EQ(bitrate->currentText(), QStringLiteral("Automat"));
    // vciCopy is the index of the copy entry in the codec list, so the translated caption lands at
    // that position.
    EXPECT_EQ(W<QComboBox>("cbVideoCodec")->itemText(vciCopy), QStringLiteral("Kopia wideo"));
    // The record follows the widgets.
    EXPECT_EQ(m_Core->Controls().cbVideoBitrate.Items.value(0), QStringLiteral("Automat"));

    // Back to English through the same path.
    m_Core->SetLanguage(QString());
    // An empty name goes back to the built-in English, where Convert's caption carries its "&"
    // marker again.
    EXPECT_EQ(m_Form->Action(TMainAction::Convert)->text(), QStringLiteral("&Convert"));
    EXPECT_EQ(m_Form->ProgressWindow()->windowTitle(), QStringLiteral("Conversion"));
}

TEST_F(TMainWindowTest, SettingsPanelHidesAndShiftCtrl3ShowsOnlyTheVideoPanel)
{
    ShowAndActivate();
    // The expander shows ">>>" while the panel is visible and "<<" while it is hidden.
    auto* expander = W<QToolButton>("btnExpander");
    auto* scroll = W<QScrollArea>("sbPanels");
    EXPECT_EQ(expander->text(), QStringLiteral(">>>"));

    m_Form->Action(TMainAction::ShowHideSettingsPanel)->trigger();
    QCoreApplication::processEvents();
    // Hiding the panel also hides its scroll area and the panel buttons, and shrinks the
    // navigation strip to at most 24 pixels.
    EXPECT_TRUE(m_Form->Pane().IsHidden());
    EXPECT_TRUE(scroll->isHidden());
    EXPECT_TRUE(W<QToolButton>("btnPanels_ShowVideo")->isHidden());
    EXPECT_EQ(expander->text(), QStringLiteral("<<"));
    EXPECT_EQ(expander->toolTip(), QStringLiteral("Show settings panel"));
    EXPECT_LE(W<QWidget>("pnNav")->width(), 24);

    // Shift+Ctrl+3 shows the panel again and expands only the Video panel, collapsing every other
    // one.
    PressKey(m_Form.get(), Qt::Key_3, Qt::ShiftModifier | Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_Form->Pane().IsHidden());
    EXPECT_FALSE(scroll->isHidden());
    EXPECT_EQ(expander->text(), QStringLiteral(">>>"));
    for (int i = 0; i < TSettingsPane::PanelCount; ++i)
        EXPECT_EQ(m_Form->Pane().Panel(i)->IsExpanded(), i == TSettingsPane::piVideo) << i;
    EXPECT_GT(W<QWidget>("pnNav")->width(), 24);

    // PanelsExpand opens all panels at once, undoing the single-panel view.
    m_Form->Action(TMainAction::PanelsExpand)->trigger();
    for (int i = 0; i < TSettingsPane::PanelCount; ++i)
        EXPECT_TRUE(m_Form->Pane().Panel(i)->IsExpanded()) << i;
    // Shift+Ctrl+P hides it again.
    PressKey(m_Form.get(), Qt::Key_P, Qt::ShiftModifier | Qt::ControlModifier);
    // Shift+Ctrl+P is the shortcut of ShowHideSettingsPanel, so it toggles the now visible panel
    // back to hidden.
    EXPECT_TRUE(m_Form->Pane().IsHidden());
}

TEST_F(TMainWindowTest, CloseSavesSettingsAndLastSessionAndTheyComeBack)
{
    ShowAndActivate();
    // Four changes must survive a restart: the Copy codec, choice 2 for an existing output, the
    // hidden panel and the collapsed Audio panel.
    W<QComboBox>("cbVideoCodec")->setCurrentIndex(vciCopy);
    W<QComboBox>("cbOutputExists")->setCurrentIndex(2);
    m_Form->Action(TMainAction::ShowHideSettingsPanel)->trigger();
    m_Form->Pane().Panel(TSettingsPane::piAudio)->SetExpanded(false);
    // close returns true when no run is going, and the settings are written during it.
    EXPECT_TRUE(m_Form->close());

    const TAppParams& params = m_Core->Params();
    TIniFile settings(params.IniName);
    // The hidden panel is kept in the main ini under MAIN, while the codec goes to the
    // last-profile file under VIDEO. The -1 default makes a missing key fail the check.
    EXPECT_TRUE(settings.ReadBool(QStringLiteral("MAIN"), QStringLiteral("RightPanelCollapsed"), false));
    TIniFile last(params.LastProfileFile);
    EXPECT_EQ(last.ReadInteger(QStringLiteral("VIDEO"), QStringLiteral("VideoCodec"), -1), int(vciCopy));

    // The next start shows what was left.
    StartCore();
    EXPECT_TRUE(m_Form->Pane().IsHidden());
    EXPECT_FALSE(m_Form->Pane().Panel(TSettingsPane::piAudio)->IsExpanded());
    EXPECT_TRUE(m_Form->Pane().Panel(TSettingsPane::piVideo)->IsExpanded());
    EXPECT_EQ(W<QComboBox>("cbVideoCodec")->currentIndex(), int(vciCopy));
    EXPECT_EQ(W<QComboBox>("cbOutputExists")->currentIndex(), 2);
    // With the Copy codec restored, the bitrate box comes back disabled, so control states are
    // reapplied from the restored codec.
    EXPECT_FALSE(W<QWidget>("cbVideoBitrate")->isEnabled());
}

TEST_F(TMainWindowTest, CloseKeepsTheProgressWindowChoicesAndSize)
{
    ShowAndActivate();
    TFormProgress* progress = m_Form->ProgressWindow();
    ASSERT_NE(progress, nullptr);
    // Both check boxes away from their defaults, and a size of the user's own.
    ASSERT_FALSE(progress->HideEncoderOutput());
    // Both progress window options start at their defaults: encoder output shown and close after
    // conversion on.
    ASSERT_TRUE(progress->IsCloseAfterConversion());
    progress->SetHideEncoderOutput(true);
    progress->SetCloseAfterConversion(false);
    progress->resize(700, 350);
    EXPECT_TRUE(m_Form->close());

    TIniFile settings(m_Core->Params().IniName);
    // Each read uses the opposite of the expected value as its default, so a key that was never
    // written fails the check.
    EXPECT_TRUE(settings.ReadBool(QStringLiteral("PROGRESS"), QStringLiteral("DontShowEncoderOutput"), false));
    EXPECT_FALSE(settings.ReadBool(QStringLiteral("PROGRESS"), QStringLiteral("CloseAfterConversion"), true));
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("PROGRESS"), QStringLiteral("Width"), 0), 700);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("PROGRESS"), QStringLiteral("Height"), 0), 350);

    StartCore();
    progress = m_Form->ProgressWindow();
    EXPECT_TRUE(progress->HideEncoderOutput());
    EXPECT_FALSE(progress->IsCloseAfterConversion());
    // The size of the user's own is restored exactly, not only remembered in the ini.
    EXPECT_EQ(progress->size(), QSize(700, 350));

    // Switched back on, it stays on after the next restart.
    progress->SetCloseAfterConversion(true);
    // A value switched back to its default must also be kept across a restart, not only changes
    // away from it.
    EXPECT_TRUE(m_Form->close());
    StartCore();
    EXPECT_TRUE(m_Form->ProgressWindow()->IsCloseAfterConversion());
}

TEST_F(TMainWindowTest, F11TogglesTheErrorLogFromEitherWindow)
{
    ShowAndActivate();
    QWidget* errors = W<QWidget>("FormErrors");
    ASSERT_NE(errors, nullptr);
    PressKey(m_Form.get(), Qt::Key_F11);
    ASSERT_TRUE(errors->isVisible());
    // The shown log is the active window now; F11 there hides it again.
    QApplication::setActiveWindow(errors);
    QCoreApplication::processEvents();
    PressKey(errors, Qt::Key_F11);
    EXPECT_FALSE(errors->isVisible());
}

TEST_F(TMainWindowTest, EscClosesOnlyWhenEnabledAndNeverDuringAConversion)
{
    ShowAndActivate();
    // Without "EscExit" the key does nothing.
    PressKey(m_Form.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_Form->isVisible());

    // Setting EscExit alone does not enable the action. InitControls applies the setting to the
    // Esc action's enabled state.
    m_Core->Settings().Main.EscExit = true;
    m_Form->InitControls();
    EXPECT_TRUE(m_Form->Action(TMainAction::Esc)->isEnabled());

    const QString clip = CopyClip(m_AppDir.path(), QStringLiteral("esc.mkv"));
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    ASSERT_GE(m_Core->Model().AddToList(clip, true), 0);
    m_Form->Action(TMainAction::Convert)->trigger();
    ASSERT_TRUE(m_Core->IsConverting());
    // During a run the key, the action and close() must all leave the window open. close returns
    // false, and the run continues.
    PressKey(m_Form.get(), Qt::Key_Escape);
    m_Form->Action(TMainAction::Esc)->trigger();
    EXPECT_FALSE(m_Form->close());
    EXPECT_TRUE(m_Form->isVisible());
    EXPECT_TRUE(m_Core->IsConverting());
    // Waits up to 60 seconds for the short clip's run to finish.
    ASSERT_TRUE(WaitFor([this] { return !m_Core->IsConverting(); }, 60000));

    // After the run Esc closes the window.
    QApplication::setActiveWindow(m_Form.get());
    // The window is made active again first so the key reaches it. Esc then hides the window.
    PressKey(m_Form.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_Form->isVisible());
}

TEST_F(TMainWindowTest, ConvertFromTheWindowEndsWithDoneInTheList)
{
    ShowAndActivate();
    const QString clip = CopyClip(m_AppDir.path(), QStringLiteral("clip.mkv"));
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    ASSERT_GE(m_Core->Model().AddToList(clip, true), 0);
    // odmTheSame writes the output beside the source, which is why clip.mp4 is looked for in the
    // test directory.
    W<QComboBox>("cbOutDirMode")->setCurrentIndex(odmTheSame);
    ASSERT_TRUE(m_Form->Action(TMainAction::Convert)->isEnabled());

    // Ctrl+E is Convert's shortcut, so the run starts through the key rather than the action.
    PressKey(m_Form.get(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(m_Core->IsConverting());
    // The window is locked for the run.
    EXPECT_FALSE(m_Form->Action(TMainAction::AddFiles)->isEnabled());
    EXPECT_FALSE(m_Form->Action(TMainAction::Convert)->isEnabled());
    EXPECT_FALSE(W<QWidget>("pnNav")->isEnabled());
    EXPECT_FALSE(m_Form->FileListWidget()->isEnabled());

    ASSERT_TRUE(WaitFor([this] { return !m_Core->IsConverting(); }, 60000));
    EXPECT_EQ(StatusOf(m_Core->Model(), 0), QStringLiteral("Done"));
    const QString output = QDir(m_AppDir.path()).filePath(QStringLiteral("clip.mp4"));
    // QFileInfo reports size 0 for a missing file, so this one check covers both a missing and an
    // empty output.
    EXPECT_TRUE(QFileInfo(output).size() > 0) << output.toStdString();
    // And unlocked afterwards.
    EXPECT_TRUE(m_Form->Action(TMainAction::AddFiles)->isEnabled());
    EXPECT_TRUE(m_Form->Action(TMainAction::Convert)->isEnabled());
    EXPECT_TRUE(W<QWidget>("pnNav")->isEnabled());
    // About is among the commands enabled again once the run ends.
    EXPECT_TRUE(m_Form->Action(TMainAction::About)->isEnabled());
}

TEST_F(TMainWindowTest, SaveBatFileWritesAShellScriptOrABatchFileByItsName)
{
    // The apostrophe tests shell quoting. In the .sh script a single quote inside a single-quoted
    // word is written as close quote, escaped quote, reopen, hence it'\''s.
    const QString clip = CopyClip(m_AppDir.path(), QStringLiteral("it's a clip.mkv"));
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    ASSERT_GE(m_Core->Model().AddToList(clip, true), 0);
    const QString sh = QDir(m_AppDir.path()).filePath(QStringLiteral("run.sh"));
    const QString bat = QDir(m_AppDir.path()).filePath(QStringLiteral("run.bat"));
    // The script kind follows the extension: the .sh file gets a "#!" line and the .bat file does
    // not.
    ASSERT_TRUE(m_Form->Files().SaveBatFile(sh));
    ASSERT_TRUE(m_Form->Files().SaveBatFile(bat));
    QFile shFile(sh);
    ASSERT_TRUE(shFile.open(QIODevice::ReadOnly));
    const QString shText = QString::fromUtf8(shFile.readAll());
    EXPECT_TRUE(shText.startsWith(QStringLiteral("#!"))) << shText.toStdString();
    EXPECT_TRUE(shText.contains(QStringLiteral("it'\\''s a clip"))) << shText.toStdString();
    QFile batFile(bat);
    ASSERT_TRUE(batFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(batFile.readAll().startsWith("#!"));
    // No conversion ran: the row keeps the status it got when added.
    EXPECT_EQ(StatusOf(m_Core->Model(), 0), QStringLiteral("Ready"));
    EXPECT_FALSE(QFileInfo::exists(QDir(m_AppDir.path()).filePath(QStringLiteral("it's a clip.mp4"))));
}

TEST_F(TMainWindowTest, ShowHideMainWindowTogglesTheWindowAndItsCaption)
{
    ShowAndActivate();
    QAction* toggle = m_Form->Action(TMainAction::ShowHideMainWindow);
    // The toggle's caption names the action it will take next, flipping between minimize and show
    // with each trigger.
    EXPECT_EQ(toggle->text(), QStringLiteral("&Minimize to tray"));
    toggle->trigger();
    EXPECT_FALSE(m_Form->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("&Show main window"));
    toggle->trigger();
    EXPECT_TRUE(m_Form->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("&Minimize to tray"));
}

TEST_F(TMainWindowTest, OptionsAppliedThroughTheCoreReachTheListAndTheWindow)
{
    TAppParams params = m_Core->Params();
    TMainWindowSettings main = m_Core->Settings().Main;
    params.FileAnalysis = faNone;
    // SplitChapters is set to the opposite of the list's current value, so the check below sees a
    // change whichever value the list started with.
    params.SplitChapters = !m_Core->Model().AddParams().SplitChapters;
    main.GridFooter = true;
    main.GridLines = false;
    int optionSignals = 0;
    // A single ApplyOptions call must emit OptionsChanged exactly once.
    QObject::connect(m_Core.get(), &TAppCore::OptionsChanged, [&optionSignals]() { ++optionSignals; });
    QString styleSeen;
    QObject::connect(m_Core.get(), &TAppCore::StyleChanged, [&styleSeen](const QString& s) { styleSeen = s; });

    m_Core->ApplyOptions(params, main);
    EXPECT_EQ(optionSignals, 1);
    EXPECT_EQ(m_Core->Model().AddParams().FileAnalysis, faNone);
    EXPECT_EQ(m_Core->Model().AddParams().SplitChapters, params.SplitChapters);
    EXPECT_TRUE(m_Form->Grid()->FooterVisible());
    // StyleChanged fires only when the style name differs, so the first apply, which leaves the
    // style as it was, emits nothing.
    EXPECT_TRUE(styleSeen.isEmpty());  // the style did not change

    // Carbon differs from the current style, so StyleChanged carries the new name and the params
    // store it.
    params.StyleName = QStringLiteral("Carbon");
    m_Core->ApplyOptions(params, main);
    EXPECT_EQ(styleSeen, QStringLiteral("Carbon"));
    EXPECT_EQ(m_Core->Params().StyleName, QStringLiteral("Carbon"));
}

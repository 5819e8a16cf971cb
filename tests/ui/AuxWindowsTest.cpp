// The update check, tools information, About and directory list windows,
// built directly and driven offscreen. Set VEXLOR_GRAB_DIR to a folder to
// keep pictures of them in a light and a dark palette.
#include "../dialogs/LoopbackHttpServer.h"
#include "common/SupportPrinters.h"
#include "common/TestMedia.h"
#include "config/AppParams.h"

#include "lang/AppStrings.h"
#include "ui/dialogs/FormAbout.h"
#include "ui/dialogs/FormCheckUpdate.h"
#include "ui/dialogs/FormDirectoryList.h"
#include "ui/dialogs/FormToolsInfo.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

// Disabled text roles get a mid grey so that disabled labels and buttons stay distinct in the dark
// pictures.
QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    p.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    p.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::Highlight, QColor(0x2F, 0x65, 0xCA));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6A, 0xB0, 0xFF));
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, QColor(0x80, 0x80, 0x80));
    return p;
}

// Saves a picture of the window in the light and the dark palette when
// VEXLOR_GRAB_DIR names a folder.
void Grab(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("VEXLOR_GRAB_DIR");
    // Without the variable nothing is shown or saved, so ordinary runs are unaffected.
    if (dir.isEmpty())
        return;
    const QPalette light = w.palette();
    w.show();
    // Processing events lets the window paint before grab() captures it. The same is done after
    // the palette change.
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(name + QStringLiteral("-light.png")));
    w.setPalette(DarkPalette());
    QApplication::processEvents();
    w.grab().save(QDir(dir).filePath(name + QStringLiteral("-dark.png")));
    // The original palette is put back so that later checks on the same window see their own
    // colours.
    w.setPalette(light);
}

// Runs the event loop until pred holds or ms pass; counts timer ticks meanwhile.
bool WaitFor(const std::function<bool()>& pred, int ms, int* ticks = nullptr)
{
    // A 20 ms timer re-checks pred inside a local event loop, and a single-shot timer ends the
    // loop after ms. When pred is always false, this simply runs the event loop for ms and counts
    // about ms/20 ticks.
    QEventLoop loop;
    QTimer tick;
    int n = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        ++n;
        if (pred())
            loop.quit();
    });
    tick.start(20);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // If pred already holds, the loop is skipped altogether.
    if (!pred())
        loop.exec();
    if (ticks)
        *ticks = n;
    // The final check reports the state as it is, whether the loop ended because pred held or
    // because time ran out.
    return pred();
}

// Builds a version file with CRLF line ends. ReleaseDate is written only when a date is given.
QByteArray VersionFile(const QByteArray& version, const QByteArray& date = {})
{
    QByteArray t = "[VersionInfo]\r\nLastVersion=" + version + "\r\n";
    if (!date.isEmpty())
        t += "ReleaseDate=" + date + "\r\n";
    return t;
}

}  // namespace

class CheckUpdateWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // English texts, so the expectations can compare exact messages.
        Lang().SetEN();
        ASSERT_TRUE(m_Server.isListening());
    }
    // One check against path; true when it finished.
    bool Check(TFormCheckUpdate& w, const QString& path)
    {
        // The download page is fixed so that the download button's target can be checked.
        w.SetAddresses(m_Server.Url(path), QUrl(QStringLiteral("https://vexlor.org/download/")));
        w.CheckNow();
        // Up to 10 s for the check to finish. The result is false if it is still running then.
        return WaitFor([&w] { return !w.IsChecking(); }, 10000);
    }
    // The window colours the memo's base according to the result, so this reads which result was
    // shown.
    QColor Background(const TFormCheckUpdate& w) const { return w.Memo()->palette().color(QPalette::Base); }
    TLoopbackHttpServer m_Server;
};

// Serves a newer, the same, an older and an empty version file in turn, all to the same window.
TEST_F(CheckUpdateWindowTest, ResultsColoursAndDownloadButton)
{
    TFormCheckUpdate w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Check for updates"));
    EXPECT_EQ(w.UserVersionLabel()->text(), QStringLiteral("1.2"));
    QList<QUrl> opened;
    // The opener records addresses instead of opening them, so clicking the download button
    // launches nothing.
    w.SetUrlOpener([&opened](const QUrl& u) { opened.append(u); });
    w.show();

    m_Server.Serve(QStringLiteral("/newer.ini"), VersionFile("1.3", "2027-01-02"));
    ASSERT_TRUE(Check(w, QStringLiteral("/newer.ini")));
    // The memo lists the newer version and its date as key=value lines.
    EXPECT_EQ(w.Memo()->toPlainText(),
              QStringLiteral("A new version is available.\n\nLatestVersion=1.3\nReleaseDate=2027-01-02"));
    EXPECT_EQ(w.LatestVersionLabel()->text(), QStringLiteral("1.3"));
    // An available update gets its own background and text colours, distinct from the failure pair
    // below.
    EXPECT_EQ(Background(w), QColor(0xE6, 0xF0, 0xE3));
    EXPECT_EQ(w.Memo()->palette().color(QPalette::Text), QColor(0x1D, 0x2F, 0x1A));
    EXPECT_TRUE(w.DownloadButton()->isVisible());
    EXPECT_TRUE(w.CheckNowAction()->isEnabled());
    Grab(w, QStringLiteral("check-update-available"));
    w.DownloadButton()->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://vexlor.org/download/")));

    m_Server.Serve(QStringLiteral("/same.ini"), VersionFile("1.2"));
    ASSERT_TRUE(Check(w, QStringLiteral("/same.ini")));
    EXPECT_EQ(w.Memo()->toPlainText(), QStringLiteral("No updates available.\nYou have the latest version."));
    EXPECT_EQ(w.LatestVersionLabel()->text(), QStringLiteral("1.2"));
    EXPECT_FALSE(w.DownloadButton()->isVisible());
    // An equal version hides the download button and returns to the neutral background.
    EXPECT_EQ(Background(w), w.StatusNone().Background);

    m_Server.Serve(QStringLiteral("/older.ini"), VersionFile("1.1"));
    ASSERT_TRUE(Check(w, QStringLiteral("/older.ini")));
    // An older version is not reported as a result: the waiting text stays, followed by the file
    // as received with its line ends turned to \n, and the latest version label is empty.
    EXPECT_EQ(w.Memo()->toPlainText(),
              QStringLiteral("Checking available updates.\nPlease wait...\n[VersionInfo]\nLastVersion=1.1"));
    EXPECT_TRUE(w.LatestVersionLabel()->text().isEmpty());
    EXPECT_EQ(Background(w), w.StatusNone().Background);

    m_Server.Serve(QStringLiteral("/empty.ini"), "[VersionInfo]\r\n");
    ASSERT_TRUE(Check(w, QStringLiteral("/empty.ini")));
    // A section without LastVersion counts as a failure to retrieve the version.
    EXPECT_EQ(w.Memo()->toPlainText(),
              QStringLiteral("Unable to retrieve version information.\nPlease try again in a few minutes."));
    EXPECT_EQ(Background(w), QColor(0xFA, 0xDA, 0xDA));
    EXPECT_EQ(w.Memo()->palette().color(QPalette::Text), QColor(0x4F, 0x0B, 0x0B));
    Grab(w, QStringLiteral("check-update-failed"));
}

// A server that never answers: the window keeps working while it waits
// (timers fire, the command is disabled), then shows the failure.
TEST_F(CheckUpdateWindowTest, SilentServerKeepsTheWindowResponsive)
{
    TFormCheckUpdate w;
    TUrlFetchOptions options;
    // 800 ms is short enough that the silent server makes the check time out during the test.
    options.TimeLimitMs = 800;
    w.SetFetchOptions(options);
    m_Server.Silent(QStringLiteral("/silent.ini"));
    w.SetAddresses(m_Server.Url(QStringLiteral("/silent.ini")), QUrl());
    w.show();
    w.CheckNow();
    EXPECT_EQ(w.Memo()->toPlainText(), QStringLiteral("Checking available updates.\nPlease wait..."));
    // The check command stays disabled while a request is pending, so a second check cannot start.
    EXPECT_FALSE(w.CheckNowAction()->isEnabled());
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    WaitFor([] { return false; }, 400, &ticks);
    // At 20 ms per tick, 400 ms allows about 20 ticks. At least 5 shows the request does not block
    // the event loop.
    EXPECT_GE(ticks, 5);            // the event loop ran while the request waited
    EXPECT_TRUE(w.IsChecking());
    ASSERT_TRUE(WaitFor([&w] { return !w.IsChecking(); }, 10000));
    // At least 700 ms shows the failure came from the 800 ms limit rather than from an immediate
    // error.
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_EQ(w.Memo()->toPlainText(),
              QStringLiteral("Can not connect to the server.\nPlease try again in a few minutes."));
    EXPECT_TRUE(w.CheckNowAction()->isEnabled());
}

// Opening starts a check after one second; closing before that and opening
// again starts a fresh one; closing during a check abandons it.
TEST_F(CheckUpdateWindowTest, OpeningCheckesAfterTheDelay)
{
    TFormCheckUpdate w;
    m_Server.Serve(QStringLiteral("/same.ini"), VersionFile("1.2"));
    w.SetAddresses(m_Server.Url(QStringLiteral("/same.ini")), QUrl());
    w.Open();
    EXPECT_TRUE(w.CheckTimer()->isActive());
    EXPECT_EQ(w.CheckTimer()->interval(), 1000);
    w.close();
    EXPECT_FALSE(w.CheckTimer()->isActive());
    // Waiting 1200 ms, past the 1000 ms delay, shows that the closed window sent no request.
    WaitFor([] { return false; }, 1200);
    EXPECT_EQ(m_Server.RequestCount(), 0);

    w.Open();
    // A fresh opening clears the memo before the delayed check runs.
    EXPECT_TRUE(w.Memo()->toPlainText().isEmpty());
    // Exactly one request, and the check finished.
    ASSERT_TRUE(WaitFor([&] { return m_Server.RequestCount() == 1 && !w.IsChecking(); }, 5000));
    EXPECT_EQ(w.LatestVersionLabel()->text(), QStringLiteral("1.2"));

    m_Server.Silent(QStringLiteral("/silent.ini"));
    w.SetAddresses(m_Server.Url(QStringLiteral("/silent.ini")), QUrl());
    w.CheckNow();
    EXPECT_TRUE(w.IsChecking());
    w.close();
    // Closing ends the pending check at once and enables the command again.
    EXPECT_FALSE(w.IsChecking());
    EXPECT_TRUE(w.CheckNowAction()->isEnabled());
}

TEST(ToolsInfoWindowTest, ReportOfTheRealTools)
{
    Lang().SetEN();
    TToolPaths tools;
    // TestMedia::Tool gives each tool's path. The MediaInfo library is given by name only.
    tools.ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    tools.ffprobe = TestMedia::Tool(QStringLiteral("ffprobe"));
    tools.ffplay = TestMedia::Tool(QStringLiteral("ffplay"));
    tools.MediaInfoDll = QStringLiteral("libmediainfo.so.0");
    TFormToolsInfo w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tools info"));
    EXPECT_EQ(w.CloseButton()->text(), QStringLiteral("Close"));
    w.ShowReport(tools);
    EXPECT_TRUE(w.isVisible());
    const QString text = w.Memo()->toPlainText();
    // The memo holds ToolsInfoText's report with its CRLF line ends turned to \n.
    EXPECT_EQ(text, ToolsInfoText(tools, 18).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("FFmpeg\n")));
    EXPECT_TRUE(w.Memo()->isReadOnly());
    Grab(w, QStringLiteral("tools-info"));
    w.SelectAllAction()->trigger();
    // selectedText puts one paragraph separator in place of each \n, so a full selection has the
    // same length as the text.
    EXPECT_EQ(w.Memo()->textCursor().selectedText().size(), text.size());
    w.CloseButton()->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(AboutWindowTest, TextsAndLinks)
{
    Lang().SetEN();
    TWebAddresses web;
    web.DonationUrl = QStringLiteral("https://vexlor.org/donate/");
    TFormAbout w(web);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(w.Label(QStringLiteral("lblName"))->text(), QStringLiteral("Vexlor"));
    EXPECT_EQ(w.Label(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 1.2"));
    QLabel* donation = w.Label(QStringLiteral("lblDonation"));
    EXPECT_TRUE(donation->text().contains(QStringLiteral(">DONATION<")));
    EXPECT_EQ(donation->toolTip(), QStringLiteral("https://vexlor.org/donate/"));
    QList<QUrl> opened;
    w.SetUrlOpener([&opened](const QUrl& u) { opened.append(u); });
    // Emitting linkActivated stands in for clicks. The opener must receive both addresses in
    // order.
    emit donation->linkActivated(QStringLiteral("https://vexlor.org/donate/"));
    emit w.Label(QStringLiteral("lblWWW"))->linkActivated(QStringLiteral("https://vexlor.org/"));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://vexlor.org/donate/")),
                                   QUrl(QStringLiteral("https://vexlor.org/"))}));
    EXPECT_TRUE(w.Label(QStringLiteral("lblWwwFFmpeg"))->text().contains(QStringLiteral("https://ffmpeg.org/")));
    // The window has a fixed size.
    EXPECT_EQ(w.size(), QSize(435, 390));
    // Links take the palette's link colour, also after a palette change.
    QPalette dark = DarkPalette();
    w.setPalette(dark);
    // The link colour's name appears in the label's rich text, so the links are rebuilt when the
    // palette changes.
    EXPECT_TRUE(w.Label(QStringLiteral("lblWWW"))->text().contains(dark.color(QPalette::Link).name()));
    w.setPalette(QPalette());
    // Every label fits the window.
    w.show();
    QApplication::processEvents();
    for (QLabel* l : w.findChildren<QLabel*>()) {
        EXPECT_LE(l->sizeHint().width(), w.width()) << l->objectName().toStdString();
        // mapTo moves each label's geometry from its parent into window coordinates, so labels
        // inside nested layouts are checked against the whole window.
        EXPECT_TRUE(w.rect().contains(l->geometry().translated(l->parentWidget()->mapTo(&w, QPoint())))) <<
            l->objectName().toStdString();
    }
    Grab(w, QStringLiteral("about"));
}

// The versions shown are those of the tools the parameters name, read when
// the window is summoned; a tool that is missing is said to be so. Close
// closes the window.
TEST(AboutWindowTest, ShowsTheVersionsOfTheToolsFoundAndCloses)
{
    Lang().SetEN();
    const QString ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed";
    QProcess p;
    p.start(ffmpeg, {QStringLiteral("-version")});
    ASSERT_TRUE(p.waitForFinished(10000));
    // "ffmpeg version 5.1.6-0+deb12u1 Copyright ..."
    const QStringList words = QString::fromUtf8(p.readAllStandardOutput()).section(u'\n', 0, 0).split(u' ');
    ASSERT_GE(words.size(), 3);
    ASSERT_EQ(words.at(1), QStringLiteral("version"));

    TAppParams params;
    params.ffmpeg = ffmpeg;
    // A path that does not exist makes MediaInfo report as not found.
    params.MediaInfoDll = QStringLiteral("/nonexistent/libmediainfo.so.0");
    TFormAbout w({}, &params);
    // Summon reads the versions in the background, so the checks wait on IsReadingVersions.
    w.Summon();
    ASSERT_TRUE(WaitFor([&w] { return !w.IsReadingVersions(); }, 15000));
    EXPECT_EQ(w.Label(QStringLiteral("lblFFmpegVersionInfo2"))->text(), words.at(2));
    EXPECT_EQ(w.Label(QStringLiteral("lblMediaInfoVersionInfo"))->text(), QStringLiteral("MediaInfo: not found"));

    params.ffmpeg.clear();
    // Clearing the path and summoning again changes the label, so the versions are read on every
    // summon rather than kept from the first.
    w.Summon();
    ASSERT_TRUE(WaitFor([&w] { return !w.IsReadingVersions(); }, 15000));
    EXPECT_EQ(w.Label(QStringLiteral("lblFFmpegVersionInfo2"))->text(), QStringLiteral("not found"));

    ASSERT_NE(w.CloseButton(), nullptr);
    EXPECT_EQ(w.CloseButton()->text(), QStringLiteral("Close"));
    EXPECT_TRUE(w.CloseButton()->isVisible());
    w.CloseButton()->click();
    EXPECT_FALSE(w.isVisible());
}

class DirectoryListWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Lang().SetEN();
        ASSERT_TRUE(m_Tmp.isValid());
    }
    QString Dir(const QString& name)
    {
        // Creates the folder under the temporary directory and returns its path.
        QDir(m_Tmp.path()).mkpath(name);
        return m_Tmp.filePath(name);
    }
    QTemporaryDir m_Tmp;
};

TEST_F(DirectoryListWindowTest, CommandsFollowTheSelection)
{
    TFormDirectoryList w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Directories"));
    EXPECT_EQ(w.Command(QStringLiteral("actRemoveSelected"))->text(), QStringLiteral("Remove selected rows"));
    EXPECT_EQ(w.Model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Directory"));
    // The second argument adds the current folder as a third row, as the count of 3 after Select
    // All shows.
    w.LoadGridData({{true, QStringLiteral("/a")}, {false, QStringLiteral("/b")}}, QStringLiteral("/c"));
    w.show();
    QApplication::processEvents();
    QAction* remove = w.Command(QStringLiteral("actRemoveSelected"));
    QAction* selectAll = w.Command(QStringLiteral("actSelectAll"));
    QAction* unselectAll = w.Command(QStringLiteral("actUnselectAll"));
    // With no selection, only Select All is enabled.
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(unselectAll->isEnabled());
    EXPECT_TRUE(selectAll->isEnabled());

    selectAll->trigger();
    EXPECT_EQ(w.SelectedRowCount(), 3);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(selectAll->isEnabled());
    unselectAll->trigger();
    EXPECT_EQ(w.SelectedRowCount(), 0);
    EXPECT_FALSE(remove->isEnabled());

    // Selecting one row by itself enables Remove. Removing it leaves /b as the first row.
    w.Grid()->selectionModel()->select(w.Model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(w.Model()->rowCount(), 2);
    EXPECT_EQ(w.SaveGridData().first().ItemValue, QStringLiteral("/b"));
    Grab(w, QStringLiteral("directory-list"));
}

// Adding rows and folders, dropping, OK with the edit flow's rules and Cancel.
TEST_F(DirectoryListWindowTest, EditFlowWithOkAndCancel)
{
    const QString video = Dir(QStringLiteral("Video"));
    const QString other = Dir(QStringLiteral("Other"));
    TFormDirectoryList w;
    // Two entries differ only by a trailing slash, and the first folder carries one.
    QList<TListFileRec> list{{true, video + QStringLiteral("/")},
                             {true, QStringLiteral("/x/A")},
                             {false, QStringLiteral("/x/A/")}};

    // Inside the modal loop: add a folder by the browser (already listed),
    // another by dropping, an empty row, then OK.
    QTimer::singleShot(0, &w, [&] {
        // The chooser replaces the folder dialog and returns a folder that is already listed.
        w.SetFolderChooser([&video] { return video; });
        w.Command(QStringLiteral("actAddNewFolder"))->trigger();
        EXPECT_EQ(w.Model()->rowCount(), 3);  // de-duplicated list + the current folder
        // Dropped on the grid: the first item counts.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(other), QUrl::fromLocalFile(video)});
        QWidget* target = w.Grid()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        // Of the two dropped URLs only the first is added, as one new row.
        EXPECT_EQ(w.Model()->rowCount(), 4);
        w.Command(QStringLiteral("actAddNewRow"))->trigger();
        // An empty row, to check that OK drops it.
        EXPECT_EQ(w.Model()->rowCount(), 5);
        w.OkButton()->click();
    });
    // EditOutputDirList returns true on OK and writes the rows back into list.
    ASSERT_TRUE(EditOutputDirList(w, list, QStringLiteral("/cur/out")));
    QStringList values;
    for (const auto& r : list)
        values.append(QString::number(r.Active) + QLatin1Char(':') + r.ItemValue);
    // After OK: the empty row is gone, the browsed folder is not repeated, /x/A and /x/A/ end as
    // one inactive /x/A/, the current folder gets a trailing slash, and the dropped folder comes
    // last as given.
    EXPECT_EQ(values, (QStringList{QStringLiteral("1:") + video + QStringLiteral("/"), QStringLiteral("0:/x/A/"),
                                   QStringLiteral("1:/cur/out/"), QStringLiteral("1:") + other}));

    // Cancel leaves the list alone.
    const QList<TListFileRec> before = list;
    QTimer::singleShot(0, &w, [&] {
        w.Command(QStringLiteral("actSelectAll"))->trigger();
        w.Command(QStringLiteral("actRemoveSelected"))->trigger();
        w.CancelButton()->click();
    });
    // Cancel returns false even after every row was removed in the window.
    EXPECT_FALSE(EditOutputDirList(w, list, QString()));
    ASSERT_EQ(list.size(), before.size());
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].ItemValue, before[i].ItemValue);
}

// Save and load through the commands; a list of random bytes is refused
// with a message and leaves the rows alone.
TEST_F(DirectoryListWindowTest, SaveAndLoadCommands)
{
    TFormDirectoryList w;
    w.LoadGridData({{true, QStringLiteral("/a/")}, {false, QStringLiteral("/b c")}}, QString());
    const QString file = m_Tmp.filePath(QStringLiteral("dirs"));
    w.SetSaveFileChooser([&file] { return file; });
    w.Command(QStringLiteral("actSaveList"))->trigger();
    // The saved name gets the .dirlist extension.
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".dirlist")));

    TFormDirectoryList loaded;
    loaded.SetOpenFileChooser([&file] { return file + QStringLiteral(".dirlist"); });
    loaded.Command(QStringLiteral("actLoadList"))->trigger();
    const QList<TListFileRec> rows = loaded.SaveGridData();
    ASSERT_EQ(rows.size(), 2);
    // The trailing slash of /a/ does not survive the save and load. The active flags do.
    EXPECT_EQ(rows[0].ItemValue, QStringLiteral("/a"));
    EXPECT_TRUE(rows[0].Active);
    EXPECT_EQ(rows[1].ItemValue, QStringLiteral("/b c"));
    EXPECT_FALSE(rows[1].Active);

    const QString junkFile = m_Tmp.filePath(QStringLiteral("junk.dirlist"));
    QFile f(junkFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A fixed seed makes the junk file the same on every run.
    QRandomGenerator gen(99);
    for (int i = 0; i < 3000; ++i) {
        char c = char(gen.bounded(256));
        if (c == '[' || c == '=')
            c = 'x';  // no section or key can form
        f.write(&c, 1);
    }
    f.close();
    loaded.SetOpenFileChooser([&junkFile] { return junkFile; });
    loaded.Command(QStringLiteral("actLoadList"))->trigger();
    // The two rows loaded earlier are still there.
    EXPECT_EQ(loaded.SaveGridData().size(), 2);

    // A file that cannot be written: the rows stay, nothing is created.
    w.SetSaveFileChooser([this] { return m_Tmp.filePath(QStringLiteral("no/such/dir/x.dirlist")); });
    w.Command(QStringLiteral("actSaveList"))->trigger();
    EXPECT_FALSE(QFile::exists(m_Tmp.filePath(QStringLiteral("no/such/dir/x.dirlist"))));
    EXPECT_EQ(w.Model()->rowCount(), 2);
}

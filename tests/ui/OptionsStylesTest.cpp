// The options window, the run-time language switch and the visual styles on
// a real main window with the shipped language files and style sheets.
#include "common/FileListFixtures.h"
#include "common/MainWindowFixtures.h"
#include "common/PictureContrast.h"
#include "common/SupportPrinters.h"

#include "app/SettingsFile.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "style/ColorContrast.h"
#include "style/StyleName.h"
#include "style/VisualStyles.h"
#include "support/ColorUtils.h"
#include "support/IniFile.h"
#include "ui/app/FileCommands.h"
#include "ui/app/SecondaryWindows.h"
#include "ui/controls/GridFooter.h"
#include "ui/dialogs/FormOptions.h"
#include "ui/filelist/FileGrid.h"
#include "ui/style/StyleApplier.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryFile>
#include <QToolBar>

#include <cstdio>
#include <unistd.h>

using namespace FileList;
using namespace FileListFixtures;

namespace {

// Standard error of this process into a file while the object lives.
class TStderrCapture {
public:
    // Construction starts the capture. C stderr buffers are flushed first so that earlier text
    // still reaches the real stream. Descriptor 2 is then saved with dup and pointed at the
    // temporary file with dup2, so anything this process writes to descriptor 2 lands in the file
    // until Stop.
    TStderrCapture()
    {
        std::fflush(stderr);
        m_saved = dup(2);
        m_file.open();
        dup2(m_file.handle(), 2);
    }
    // Stop runs here too, so descriptor 2 is restored even when a fatal assertion returns from the
    // test before an explicit Stop.
    ~TStderrCapture() { Stop(); }
    // Stop restores descriptor 2 only once. After the first call m_saved is -1, so a second call,
    // such as the destructor after an explicit Stop, just returns the text read the first time.
    QString Stop()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, 2);
            close(m_saved);
            m_saved = -1;
            // The writes through descriptor 2 share the file's offset, which is left at the end,
            // so reading starts again from the beginning.
            m_file.seek(0);
            m_text = QString::fromUtf8(m_file.readAll());
        }
        return m_text;
    }

private:
    // Holds what was written to descriptor 2 while the capture ran.
    QTemporaryFile m_file;
    // The original descriptor 2 while capturing, -1 once restored.
    int m_saved = -1;
    QString m_text;
};

// Lines of text that mention needle.
int LinesWith(const QString& text, const QString& needle)
{
    // Counts lines containing needle after splitting on newlines. For example, with "x: a\nb\nx:
    // c" and needle "x: " the result is 2.
    int n = 0;
    for (const QString& line : text.split(u'\n'))
        n += line.contains(needle) ? 1 : 0;
    return n;
}

// Main-window fixture that gives every test the shipped lang and styles folders in the application
// folder. Its helpers write settings before a start, reach Options controls by object name, add
// rows to the list and pick combo entries the way a user does.
class OptionsStylesTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // Whatever form and core the base set-up made are dropped, form first. Each test then
        // starts the core itself, after the folders and any settings it writes are in place.
        m_Form.reset();
        m_Core.reset();
        ASSERT_TRUE(CopyFolder(QStringLiteral(VEXLOR_SOURCE_DIR "/lang"), AppPath("lang")));
        ASSERT_TRUE(CopyFolder(QStringLiteral(VEXLOR_SOURCE_DIR "/styles"), AppPath("styles")));
    }

    void TearDown() override
    {
        TMainWindowTest::TearDown();
        // The style sheet and palette belong to the whole application and outlive the window, so
        // the platform look is put back after the base tear-down. Without it the next test would
        // start in the last style chosen.
        TStyleApplier().ApplyPlatformLook();
    }

    QString AppPath(const QString& rel) const { return QDir(m_AppDir.path()).filePath(rel); }

    // Writes [MAIN] keys into the settings file (a later run, not the first).
    void WriteSettings(const QList<QPair<QString, QString>>& keys)
    {
        TIniFile ini(AppPath("Vexlor.ini"));
        // Left is written before the given keys, so a caller that passes Left replaces this value.
        ini.WriteString("MAIN", "Left", "10");
        for (const auto& [k, v] : keys)
            ini.WriteString("MAIN", k, v);
        // A fatal assertion here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(ini.Save(AppPath("Vexlor.ini")));
    }

    // The Options window as kept by the main form's window list; it is meaningful once OpenOptions
    // or the action has run.
    TFormOptions* Options() const { return m_Form->Windows().Window<TFormOptions>(); }
    TFileGrid* Grid() const { return m_Form->findChild<TFileGrid*>(); }
    // Looks a control up by object name inside Options. A missing name is reported with the name
    // and the null pointer still goes back to the caller.
    template <class T> T* O(const char* name) const
    {
        T* w = Options()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void OpenOptions()
    {
        ShowAndActivate();
        // Opening goes through the same action a user triggers. processEvents lets the show take
        // effect before visibility is checked.
        m_Form->Action(TMainAction::ShowOptions)->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Options()->isVisible());
    }

    // Three files analysed by the stand-in, the second unchecked.
    void AddRows()
    {
        // The analyzer is set before the files are added, so AddToList analyses each one as it
        // arrives. Each file holds 4096 bytes of 'x'.
        m_Core->Model().SetAnalyzer(FakeAnalyzer(TFakeMedia(), std::make_shared<TAnalyzerCalls>()));
        for (const char* name : {"alpha.mkv", "beta.mkv", "gamma.mkv"})
            m_Core->Model().AddToList(m_Tree.File(QString::fromLatin1(name), QByteArray(4096, 'x')), true);
        // Row 1 (beta.mkv) is unchecked, so the footer and the grid have one unchecked row to
        // draw. RecalcFooter brings the footer sums up to date with that.
        m_Core->Model().SetChecked(1, false);
        Grid()->RecalcFooter();
        QCoreApplication::processEvents();
    }

    static void Choose(QComboBox* box, const QString& text)
    {
        // findText gives -1 for an absent entry, which the assertion reports together with the
        // text.
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which Qt emits only for user interaction.
        // The signal is emitted here so that handlers connected to activated run as they would
        // after a real choice.
        emit box->activated(i);
        QCoreApplication::processEvents();
    }

    // Temporary folder tree that supplies the file paths added to the list.
    FileListFixtures::TTempTree m_Tree;
};

// ---- Options -------------------------------------------------------------------------------------

TEST_F(OptionsStylesTest, ChangesTakeEffectAtOnceInEveryWindowAndSurviveARestart)
{
    // Each control change is checked on the live grid right away, then again after closing and
    // restarting.
    StartCore();
    OpenOptions();
    QTableView* view = Grid()->View();

    // Font size: the list's font and header; 14 points and more give a 34-pixel header.
    O<QSpinBox>("edFileListFontSize")->setValue(14);
    EXPECT_EQ(view->font().pointSize(), 14);
    EXPECT_EQ(view->horizontalHeader()->height(), 34);
    // One point lower brings the header back to 22 pixels, so 14 is the threshold. 15 is then left
    // set for the restart checks, which expect 34 again.
    O<QSpinBox>("edFileListFontSize")->setValue(13);
    EXPECT_EQ(view->horizontalHeader()->height(), 22);
    O<QSpinBox>("edFileListFontSize")->setValue(15);

    // Font name.
    QString other;
    // Picks the first smoothly scalable family that differs from the current one. On a system with
    // none, the font name step is skipped.
    for (const QString& family : QFontDatabase::families())
        if (family != view->font().family() && QFontDatabase::isSmoothlyScalable(family)) {
            other = family;
            break;
        }
    if (!other.isEmpty()) {
        O<QFontComboBox>("cbFileListFont")->setCurrentFont(QFont(other));
        // Compared with the family the combo box reports rather than the requested name, so the
        // check follows whatever font the box settled on.
        EXPECT_EQ(view->font().family(), O<QFontComboBox>("cbFileListFont")->currentFont().family());
    }

    // Row height, footer, grid lines, row indicator, row and column moving.
    O<QSpinBox>("edFileListRowHeight")->setValue(40);
    EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), 40);
    O<QCheckBox>("chFileListFooter")->setChecked(true);
    EXPECT_TRUE(Grid()->FooterVisible());
    O<QCheckBox>("chFileListFooter")->setChecked(false);
    EXPECT_FALSE(Grid()->FooterVisible());
    // The footer is switched back on because the restart checks expect it visible.
    O<QCheckBox>("chFileListFooter")->setChecked(true);
    O<QCheckBox>("chFileListGridLines")->setChecked(false);
    EXPECT_FALSE(view->showGrid());
    O<QCheckBox>("chFileListRowIndicator")->setChecked(true);
    EXPECT_FALSE(view->verticalHeader()->isHidden());
    O<QCheckBox>("chFileListAllowColumnMoving")->setChecked(false);
    EXPECT_FALSE(view->horizontalHeader()->sectionsMovable());
    O<QCheckBox>("chFileListAllowColumnMoving")->setChecked(true);
    EXPECT_TRUE(view->horizontalHeader()->sectionsMovable());
    O<QCheckBox>("chFileListAllowRowMoving")->setChecked(true);
    EXPECT_TRUE(Grid()->AllowRowMoving());
    O<QCheckBox>("chFileListIconClickOpen")->setChecked(true);
    EXPECT_TRUE(Grid()->OpenFileAfterIconClick());

    // Analysis depth and chapters reach the file list's add parameters.
    O<QComboBox>("cbFileListFileAnalysis")->setCurrentIndex(2);
    // Index 2 of the analysis box gives faNone and index 1 gives faQuick. The value reaches both
    // the core parameters and the model's add parameters.
    EXPECT_EQ(m_Core->Params().FileAnalysis, faNone);
    EXPECT_EQ(m_Core->Model().AddParams().FileAnalysis, faNone);
    O<QComboBox>("cbFileListFileAnalysis")->setCurrentIndex(1);
    EXPECT_EQ(m_Core->Model().AddParams().FileAnalysis, faQuick);
    O<QCheckBox>("chSplitChapters")->setChecked(true);
    EXPECT_TRUE(m_Core->Model().AddParams().SplitChapters);

    // Closing and opening again shows the same values.
    Options()->hide();
    // Triggering the action again re-shows the hidden window, which must still show the values
    // chosen before.
    m_Form->Action(TMainAction::ShowOptions)->trigger();
    EXPECT_EQ(O<QSpinBox>("edFileListFontSize")->value(), 15);
    EXPECT_EQ(O<QComboBox>("cbFileListFileAnalysis")->currentIndex(), 1);
    // A change made elsewhere shows in the open window.
    TMainWindowSettings main = m_Core->Settings().Main;
    main.ListFontSize = 11;
    m_Core->ApplyOptions(m_Core->Params(), main);
    EXPECT_EQ(O<QSpinBox>("edFileListFontSize")->value(), 11);
    EXPECT_EQ(view->font().pointSize(), 11);
    // Back to 15 so that the restart checks below see the value set in this window.
    O<QSpinBox>("edFileListFontSize")->setValue(15);

    // A restart keeps everything.
    const QString family = view->font().family();
    // Closing the main window writes the settings file; the next test reads the file right after a
    // close.
    EXPECT_TRUE(m_Form->close());
    StartCore();
    OpenOptions();
    // StartCore builds a new form, so the view pointer from before the restart must be fetched
    // again.
    view = Grid()->View();
    EXPECT_EQ(view->font().pointSize(), 15);
    EXPECT_EQ(view->font().family(), family);
    EXPECT_EQ(view->horizontalHeader()->height(), 34);
    EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), 40);
    EXPECT_TRUE(Grid()->FooterVisible());
    EXPECT_FALSE(view->showGrid());
    EXPECT_TRUE(Grid()->AllowRowMoving());
    EXPECT_TRUE(Grid()->OpenFileAfterIconClick());
    EXPECT_EQ(m_Core->Model().AddParams().FileAnalysis, faQuick);
    EXPECT_TRUE(m_Core->Model().AddParams().SplitChapters);
    EXPECT_EQ(O<QSpinBox>("edFileListFontSize")->value(), 15);
    EXPECT_EQ(O<QSpinBox>("edFileListRowHeight")->value(), 40);
    EXPECT_EQ(O<QComboBox>("cbFileListFileAnalysis")->currentIndex(), 1);
    EXPECT_TRUE(O<QCheckBox>("chSplitChapters")->isChecked());
    EXPECT_FALSE(O<QCheckBox>("chFileListGridLines")->isChecked());
}

// "Accept all media files": the window's check box reaches the list's rule
// and the open-files dialog's filters, and the settings file keeps it.
TEST_F(OptionsStylesTest, AcceptAllMediaFilesReachesTheListTheDialogAndTheSettingsFile)
{
    StartCore();
    OpenOptions();
    auto* box = O<QCheckBox>("chAcceptAllMediaFiles");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->text(), QStringLiteral("Accept all media files"));
    // With the option off, the open-files dialog offers the MKV filter only, and adding an AVI
    // file adds nothing (0 rows).
    EXPECT_EQ(OpenFilesDialogFilters(false), QStringLiteral("MKV files (*.mkv)"));
    const QString avi = m_Tree.File(QStringLiteral("clip.avi"), QByteArray(4096, 'x'));
    EXPECT_EQ(m_Core->Model().AddToList(avi, true), 0);

    box->setChecked(true);
    EXPECT_TRUE(m_Core->Params().AcceptAllMediaFiles);
    // With the option on, the same file is accepted: one row is added.
    EXPECT_EQ(m_Core->Model().AddToList(avi, true), 1);
    // The filters come as one string joined with ";;". The all-media filter is checked only at its
    // start, a middle part and its end rather than as a whole list.
    const QStringList filters = OpenFilesDialogFilters(true).split(QStringLiteral(";;"));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("All media files (*.webm *.avi *.divx "))) << filters[0].toStdString();
    EXPECT_TRUE(filters[0].contains(QStringLiteral(" *.mkv *.mka ")));
    EXPECT_TRUE(filters[0].endsWith(QStringLiteral(" *.tta)")));
    EXPECT_EQ(filters[1], QStringLiteral("MKV files (*.mkv)"));

    // Kept across a restart; switched off, the key goes.
    EXPECT_TRUE(m_Form->close());
    // The option is stored as "1" in the MAIN section when the window closes.
    EXPECT_EQ(TIniFile(AppPath("Vexlor.ini")).ReadString("MAIN", "AcceptAllMediaFiles"), "1");
    StartCore();
    OpenOptions();
    EXPECT_TRUE(m_Core->Params().AcceptAllMediaFiles);
    EXPECT_TRUE(O<QCheckBox>("chAcceptAllMediaFiles")->isChecked());
    O<QCheckBox>("chAcceptAllMediaFiles")->setChecked(false);
    // Unchecking reaches the model's add parameters at once, before any restart.
    EXPECT_FALSE(m_Core->Model().AddParams().AcceptAllMediaFiles);
    EXPECT_TRUE(m_Form->close());
    // Switched off, the key is removed from the file rather than written as 0.
    EXPECT_FALSE(TIniFile(AppPath("Vexlor.ini")).ValueExists("MAIN", "AcceptAllMediaFiles"));
    StartCore();
    EXPECT_FALSE(m_Core->Params().AcceptAllMediaFiles);
}

TEST_F(OptionsStylesTest, EscCloseAndTheOpeningShortcutCloseTheWindow)
{
    StartCore();
    // The same open, press and check runs once for Esc and once for F12, with a trace naming the
    // key.
    for (const auto& [key, name] : {std::pair {int(Qt::Key_Escape), "Esc"}, std::pair {int(Qt::Key_F12), "F12"}}) {
        SCOPED_TRACE(name);
        OpenOptions();
        // The Options window is made active first, so the key press goes to it and not to the main
        // window.
        QApplication::setActiveWindow(Options());
        PressKey(Options(), key);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Options()->isVisible());
    }
    OpenOptions();
    O<QPushButton>("btnOK")->click();
    EXPECT_FALSE(Options()->isVisible());
    // Never larger than designed.
    EXPECT_LE(Options()->maximumWidth(), std::max(TFormOptions::kDesignedWidth, Options()->minimumSizeHint().width()));
    EXPECT_TRUE(Options()->windowFlags() & Qt::WindowStaysOnTopHint);
}

// The shortcut button writes the menu entry and the desktop launcher of this
// program into the user's folders (here a temporary home), silently; a second
// click leaves the existing launcher alone.
TEST_F(OptionsStylesTest, ShortcutButtonWritesTheLaunchersOnceAndSilently)
{
    QTemporaryDir home;
    // The old values are kept so that they can be put back at the end. HOME and both XDG folders
    // point into the temporary home, so the launchers are written there.
    const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME"),
                     oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    StartCore();
    OpenOptions();
    // Capturing starts only after the window is open, so only output from the two clicks is
    // counted; "silently" means nothing on standard error.
    TStderrCapture capture;
    O<QPushButton>("btnCreateShortcutOnDesktop")->click();
    const QString desktopFile = home.path() + "/Desktop/Vexlor.desktop";
    QFile f(desktopFile);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << desktopFile.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(text.contains(QCoreApplication::applicationFilePath())) << text.toStdString();
    EXPECT_FALSE(QDir(home.path() + "/data/applications").entryList({"*.desktop"}).isEmpty());
    // A second click leaves the launcher as it is (a hand edit survives).
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("# mine\n");
    f.close();
    O<QPushButton>("btnCreateShortcutOnDesktop")->click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("# mine\n"));
    EXPECT_TRUE(capture.Stop().isEmpty());
    // qgetenv gives an empty value for both unset and empty variables; either case is restored as
    // unset.
    for (const auto& [name, value] :
        {std::pair {"HOME", oldHome}, std::pair {"XDG_DATA_HOME", oldData}, std::pair {"XDG_CONFIG_HOME", oldConfig}})
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
}

TEST_F(OptionsStylesTest, LanguageAndStyleListsComeFromTheFolders)
{
    // Missing.ini has no file in the lang folder. The style name is written in lower case, yet the
    // list below still selects "Luna".
    WriteSettings({{"LanguageIni", "Missing.ini"}, {"StyleName", "luna"}});
    StartCore();
    OpenOptions();
    auto* languages = O<QComboBox>("cbLanguage");
    QStringList names;
    for (int i = 0; i < languages->count(); ++i)
        names << languages->itemText(i);
    // The entries come from the files in the lang folder, each shown under its language's own
    // name.
    EXPECT_EQ(names, QStringList({"English", "Polski"}));
    // A LanguageIni not in the list: the first entry is shown, nothing loaded.
    EXPECT_EQ(languages->currentIndex(), 0);
    // With no known language file loaded, the built-in English texts stay.
    EXPECT_EQ(Lang().Main.Done, "Done");

    auto* styles = O<QComboBox>("cbVisualStyles");
    QStringList styleNames;
    for (int i = 0; i < styles->count(); ++i)
        styleNames << styles->itemText(i);
    // The platform's own look ("Windows" in the settings) is shown as "System", first.
    EXPECT_EQ(styleNames,
        QStringList(
            {"System", "Auric", "Carbon", "Charcoal", "Cobalt", "Iceberg", "Luna", "Silver", "Slate", "TabletDark"}));
    EXPECT_EQ(styles->itemData(0).toString(), "Windows");
    EXPECT_EQ(styles->currentText(), "Luna");
    // A non-empty application style sheet shows that the Luna sheet was actually applied at start.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
}

// ---- Language switch -------------------------------------------------------------------------------

// English texts of the table whose Polish text differs, with the key.
QHash<QString, QString> EnglishOnlyTexts()
{
    // The default TAppStrings holds the built-in English texts; only the Polish one is loaded from
    // a file.
    TAppStrings english;
    TAppStrings polish;
    polish.LoadFromFile(QStringLiteral(VEXLOR_SOURCE_DIR "/lang/Polish.ini"));
    QHash<QString, QString> en;
    // Maps each English text by its "section/key" id, for example "Main/Done" to "Done".
    english.ForEachText([&en](const char* section, const char* key, QString& text) {
        en.insert(QString::fromLatin1(section) + u'/' + QString::fromLatin1(key), text);
    });
    QHash<QString, QString> out;
    polish.ForEachText([&](const char* section, const char* key, QString& text) {
        const QString id = QString::fromLatin1(section) + u'/' + QString::fromLatin1(key);
        const QString e = en.value(id).trimmed();
        // Only texts that are non-empty and differ from the Polish text count. A text spelled the
        // same in both languages is never reported as left in English. When two ids share an
        // English text, the later one is kept.
        if (!e.isEmpty() && e != text.trimmed())
            out.insert(e, id);
    });
    return out;
}

// Every text a user can see in a window: titles, labels, buttons, group
// boxes, list entries, menus and commands, tool tips, grid headers.
QList<QPair<QString, QString>> VisibleTexts(QWidget* window)
{
    // Each entry pairs a place (object name and kind of text) with the text. Blank texts are
    // dropped by add.
    QList<QPair<QString, QString>> out;  // (where, text)
    auto add = [&out](const QObject* o, const QString& what, const QString& text) {
        if (!text.trimmed().isEmpty())
            out.append({o->objectName() + u' ' + what, text});
    };
    add(window, "title", window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren does not return the window itself, so it is put first; that way its own tool
    // tip and actions are read too.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (auto* l = qobject_cast<QLabel*>(w))
            add(w, "label", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(w, "button", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(w, "group", g->title());
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(w, "entry", c->itemText(i));
        if (auto* m = qobject_cast<QMenu*>(w))
            add(w, "menu", m->title());
        // Only horizontal headers with a model are read, one entry per column title.
        if (auto* h = qobject_cast<QHeaderView*>(w))
            if (h->orientation() == Qt::Horizontal && h->model())
                for (int i = 0; i < h->count(); ++i)
                    add(w, "header", h->model()->headerData(i, Qt::Horizontal).toString());
        add(w, "tip", w->toolTip());
        // A widget's actions carry the menu and tool bar command texts and their tool tips.
        for (QAction* a : w->actions()) {
            add(a, "action", a->text());
            add(a, "action tip", a->toolTip());
        }
    }
    return out;
}

// A shown text less the adornments the windows add to table texts.
QString Bare(QString text)
{
    // Unit suffixes and '&' mnemonic markers are stripped. For example, "&Konwertuj" becomes
    // "Konwertuj" and "X [Hz]" becomes "X".
    text.remove(QStringLiteral(" [kbit/s]"));
    text.remove(QStringLiteral(" [Hz]"));
    text.remove(u'&');
    return text.trimmed();
}

TEST_F(OptionsStylesTest, PolishSwitchReTextsEveryWindowIncludingHiddenOnesAndBack)
{
    StartCore();
    OpenOptions();
    // Picking Polski stores the file name, not the shown name, in the parameters.
    Choose(O<QComboBox>("cbLanguage"), "Polski");
    EXPECT_EQ(m_Core->Params().LanguageIni, "Polish.ini");
    EXPECT_EQ(Lang().LanguageName, "Polish");

    const QHash<QString, QString> englishOnly = EnglishOnlyTexts();
    // Guards against a nearly empty comparison table, which would let the walk below pass without
    // proving anything.
    ASSERT_GT(englishOnly.size(), 250);
    // The main window plus every secondary window, including hidden ones, whose texts must also
    // follow the switch.
    QList<QWidget*> windows {m_Form.get()};
    windows += m_Form->Windows().All();
    QStringList left;
    int walked = 0;
    for (QWidget* window : windows) {
        for (const auto& [where, text] : VisibleTexts(window)) {
            ++walked;
            const QString bare = Bare(text);
            // A text counts as left in English when its bare form is an English-only text of the
            // table; the message names the window, the place and the table id.
            if (englishOnly.contains(bare))
                left << QStringLiteral("%1/%2: \"%3\" (%4)")
                            .arg(window->objectName(), where, text, englishOnly.value(bare));
        }
    }
    // Guards against a walk that found too few widgets to mean anything.
    EXPECT_GT(walked, 300);
    EXPECT_TRUE(left.isEmpty()) << left.join(u'\n').toStdString();
    EXPECT_EQ(Options()->windowTitle(), "Opcje");
    // When this environment variable is set, pictures are saved there for a person to look at;
    // otherwise nothing is written.
    const QString grabDir = qEnvironmentVariable("VEXLOR_GRAB_DIR");
    if (!grabDir.isEmpty()) {
        Options()->grab().save(QDir(grabDir).filePath("FormOptions-Polish.png"));
        m_Form->grab().save(QDir(grabDir).filePath("FormMain-Polish.png"));
    }
    EXPECT_EQ(m_Form->Action(TMainAction::Convert)->text(), "&Konwertuj");

    // Back to English: the same walk finds the English texts again.
    Choose(O<QComboBox>("cbLanguage"), "English");
    EXPECT_EQ(Lang().Main.Done, "Done");
    EXPECT_EQ(Options()->windowTitle(), "Options");
    EXPECT_EQ(m_Form->Action(TMainAction::Convert)->text(), "&Convert");
}

// English texts still shown in the main window: in its widgets, menus and
// commands (VisibleTexts), in the cells of the list and in the filters of the
// script dialog. A cell counts when it holds an English text of the table
// as a whole word group ("Channels:" in "AAC, Channels: 2").
QStringList EnglishLeftInTheMainWindow(TFormMain& form, const QHash<QString, QString>& englishOnly)
{
    QStringList left;
    // The form is walked, and each of its menus is walked on its own as well.
    QList<QWidget*> widgets {&form};
    for (QMenu* menu : form.findChildren<QMenu*>())
        widgets << menu;
    for (QWidget* w : widgets)
        for (const auto& [where, text] : VisibleTexts(w))
            if (englishOnly.contains(Bare(text)))
                left << QStringLiteral("%1: \"%2\" (%3)").arg(where, text, englishOnly.value(Bare(text)));
    const TFileListModel& model = form.Core().Model();
    for (int row = 0; row < model.RowCount(); ++row)
        for (int col = 0; col < ColumnCount; ++col) {
            const QString cell = model.DisplayText(row, col);
            for (auto it = englishOnly.cbegin(); it != englishOnly.cend(); ++it) {
                // Keys shorter than four characters are skipped. The plain contains check lets the
                // regular expression be built only for cells that could match.
                if (it.key().size() < 4 || !cell.contains(it.key()))
                    continue;
                // The key must stand between the cell's start or end, whitespace, a comma or
                // parentheses. "Channels:" matches in "AAC, Channels: 2" because a space stands on
                // each side; "Ready" does not match inside "Already" because a letter comes before
                // it.
                const QRegularExpression word(QStringLiteral("(^|[\\s,(])") + QRegularExpression::escape(it.key())
                    + QStringLiteral("($|[\\s,)])"));
                if (word.match(cell).hasMatch())
                    left << QStringLiteral("row %1 %2: \"%3\" (%4)")
                                .arg(row)
                                .arg(ColumnInfo(col).Name, cell, it.value());
            }
        }
    // The part before " (" is the filter's description; for example "MKV files (*.mkv)" gives "MKV
    // files".
    for (const QString& filter : TFileCommands::ScriptDialogFilters())
        if (englishOnly.contains(filter.section(QStringLiteral(" ("), 0, 0)))
            left << QStringLiteral("script dialog filter: \"%1\"").arg(filter);
    return left;
}

// Whether the corner menu bar (Links) shows its whole title.
void ExpectLinksMenuShown(TFormMain& form)
{
    // The Links menu lives in a separate menu bar in the top-right corner. Its first action is the
    // one checked.
    auto* corner = qobject_cast<QMenuBar*>(form.menuBar()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(corner, nullptr);
    ASSERT_FALSE(corner->actions().isEmpty());
    QAction* links = corner->actions().first();
    // Two checks: the corner bar is at least as wide as it asks to be, and the action's rectangle
    // is at least as wide as its text without '&', so the title is not cut.
    EXPECT_GE(corner->width(), corner->sizeHint().width()) << links->text().toStdString();
    EXPECT_GE(corner->actionGeometry(links).width(), corner->fontMetrics().horizontalAdvance(Bare(links->text())))
        << links->text().toStdString();
}

// Started in Polish, and switched to Polish while running: no English text
// of the table is left in the main window, its menus, commands, lists or
// rows (rows added in English and converted statuses follow the switch).
TEST_F(OptionsStylesTest, NoEnglishIsLeftInTheMainWindowInPolish)
{
    // The table is built before the start so that it does not depend on the language the core
    // loads.
    const QHash<QString, QString> englishOnly = EnglishOnlyTexts();
    WriteSettings({{"LanguageIni", "Polish.ini"}});
    StartCore();
    ShowAndActivate();
    AddRows();
    ASSERT_EQ(Lang().LanguageName, "Polish");
    QStringList left = EnglishLeftInTheMainWindow(*m_Form, englishOnly);
    EXPECT_TRUE(left.isEmpty()) << "started in Polish:\n" << left.join(u'\n').toStdString();
    ExpectLinksMenuShown(*m_Form);

    // In English, with a converted row among them, then switched live.
    m_Core->SetLanguage(QStringLiteral("English.ini"));
    ASSERT_EQ(Lang().Main.Ready, "Ready");
    TFileListModel& model = m_Core->Model();
    model.RemoveRowsAt({0, 1, 2});
    AddRows();
    model.SetStatus(0, Lang().Main.OK_Renamed);
    model.SetStatus(1, Lang().Main.Error + QStringLiteral(" (1)"));
    ASSERT_EQ(model.DisplayText(2, colStatus), "Ready");
    ASSERT_TRUE(model.DisplayText(2, colAudio).contains("Channels: 2")) << model.DisplayText(2, colAudio).toStdString();
    // The live switch must re-text the existing rows. The statuses then match the Polish Lang
    // texts, as the checks below show.
    m_Core->SetLanguage(QStringLiteral("Polish.ini"));
    QCoreApplication::processEvents();
    left = EnglishLeftInTheMainWindow(*m_Form, englishOnly);
    EXPECT_TRUE(left.isEmpty()) << "switched to Polish:\n" << left.join(u'\n').toStdString();
    EXPECT_EQ(model.DisplayText(0, colStatus), Lang().Main.OK_Renamed);
    EXPECT_EQ(model.DisplayText(1, colStatus), Lang().Main.Error + QStringLiteral(" (1)"));
    EXPECT_EQ(model.DisplayText(2, colStatus), Lang().Main.Ready);
    ExpectLinksMenuShown(*m_Form);
}

// ---- Styles ------------------------------------------------------------------------------------------

double MeanGray(const QImage& image, const QList<QRect>& skip = {})
{
    // Mean of qGray (0 to 255) over the pixels outside every skip rectangle. It is 0.0 for an
    // empty image or when every pixel is skipped.
    double sum = 0;
    qint64 n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (std::any_of(skip.begin(), skip.end(), [x, y](const QRect& r) { return r.contains(x, y); }))
                continue;
            sum += qGray(image.pixel(x, y));
            ++n;
        }
    return n ? sum / double(n) : 0.0;
}

// The console areas of a window (as rectangles of its picture): the
// progress window's encoder output, dark by design in every style.
QList<QRect> ConsoleAreas(QWidget* window)
{
    // Empty for every window but FormProgress. Each visible plain-text editor there is mapped into
    // window coordinates, because the picture is of the whole window.
    QList<QRect> out;
    if (window->objectName() != QLatin1String("FormProgress"))
        return out;
    for (QPlainTextEdit* e : window->findChildren<QPlainTextEdit*>())
        if (e->isVisibleTo(window))
            out.append(QRect(e->mapTo(window, QPoint(0, 0)), e->size()));
    return out;
}

// The rectangle of a footer cell in the main window's picture.
QRect FooterCell(TFileGrid* grid, QWidget* window, int column)
{
    QHeaderView* header = grid->View()->horizontalHeader();
    TGridFooter* footer = grid->Footer();
    // The section position is in viewport coordinates, so it is mapped through the viewport; this
    // accounts for horizontal scrolling.
    const int x = grid->View()->viewport()->mapTo(window, QPoint(header->sectionViewportPosition(column), 0)).x();
    const int y = footer->mapTo(window, QPoint(0, 0)).y();
    // Inset by 2 pixels on each side to keep borders out. For example, a column mapped to x 100
    // and 80 wide, with a footer at y 600 and 24 high, gives QRect(102, 602, 76, 20).
    return QRect(x + 2, y + 2, header->sectionSize(column) - 4, footer->height() - 4);
}

QRect Cell(TFileGrid* grid, QWidget* window, int row, int column)
{
    QTableView* view = grid->View();
    // visualRect is in viewport coordinates. It is inset by 2 pixels on each side and then its
    // top-left is mapped into the window's picture.
    const QRect r = view->visualRect(view->model()->index(row, column)).adjusted(2, 2, -2, -2);
    return QRect(view->viewport()->mapTo(window, r.topLeft()), r.size());
}

TEST_F(OptionsStylesTest, EveryStyleIsDarkOrLightThroughoutWithReadableFooterAndGridText)
{
    // A large list font so that the glyphs have fully covered pixels to measure.
    WriteSettings({{"GridFooter", "1"}, {"ListFontSize", "16"}, {"RowHeight", "30"}});
    StartCore();
    // A fixed window size makes the pictures of every style cover the same area.
    m_Form->resize(1100, 700);
    ShowAndActivate();
    AddRows();
    const QString grabDir = qEnvironmentVariable("VEXLOR_GRAB_DIR");
    TFileGrid* grid = Grid();
    // Every style the core knows is applied in turn, and its picture is taken after processEvents
    // has let the repaint happen.
    for (const QString& style : m_Core->Styles().Names()) {
        SCOPED_TRACE(style.toStdString());
        m_Core->SetStyle(style);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_Core->Styles().ActiveStyle().Name, style);
        const QImage image = m_Form->grab().toImage();
        if (!grabDir.isEmpty())
            image.save(QDir(grabDir).filePath(QStringLiteral("main-%1.png").arg(style)));
        const double gray = MeanGray(image);
        // Dark styles must average below 100 gray and light ones above 150, which leaves a gap of
        // 50 levels between them.
        if (IsDarkStyle(style)) {
            EXPECT_LT(gray, 100.0);
        } else {
            EXPECT_GT(gray, 150.0);
        }

        // The drop-down part of the preview buttons is drawn like the tool
        // bar behind it (an arrow on it), not as a block of its own.
        for (TMainAction a : {TMainAction::Preview_Filters, TMainAction::Preview_Encoding}) {
            auto* toolBar = m_Form->findChild<QToolBar*>();
            ASSERT_NE(toolBar, nullptr);
            QWidget* button = toolBar->widgetForAction(m_Form->Action(a));
            ASSERT_NE(button, nullptr);
            // A strip 12 pixels wide starting 14 pixels from the button's right edge covers the
            // drop-down part. It is compared with a one-pixel line of the tool bar at y 1, and the
            // two must lie within 40 gray levels.
            const QRect r(button->mapTo(m_Form.get(), QPoint(button->width() - 14, 2)), QSize(12, button->height() - 4));
            const QRect bar(toolBar->mapTo(m_Form.get(), QPoint(0, 1)), QSize(toolBar->width(), 1));
            EXPECT_LT(std::abs(MeanGray(image.copy(r)) - MeanGray(image.copy(bar))), 40.0);
        }
        // The stay-on-top glyph stands out from the tool bar in every style.
        {
            auto* toolBar = m_Form->findChild<QToolBar*>();
            QWidget* button = toolBar->widgetForAction(m_Form->Action(TMainAction::StayOnTop));
            ASSERT_NE(button, nullptr);
            const QImage icon = image.copy(QRect(button->mapTo(m_Form.get(), QPoint(0, 0)), button->size()));
            const double bar = MeanGray(image.copy(QRect(toolBar->mapTo(m_Form.get(), QPoint(0, 1)), QSize(toolBar->width(), 1))));
            // The pixel of the button that differs most from the tool bar's mean gray must differ
            // by more than 100 levels.
            double strongest = 0;
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x)
                    strongest = std::max(strongest, std::abs(qGray(icon.pixel(x, y)) - bar));
            EXPECT_GT(strongest, 100.0);
        }
        for (int column : {int(colNo), int(colSize)}) {
            QRgb back = 0, text = 0;
            // The footer cells of colNo and colSize must reach a contrast of at least 4.5. On
            // failure, both colours are printed in hex.
            const double c = TextContrast(image, FooterCell(grid, m_Form.get(), column), &back, &text);
            EXPECT_GE(c, 4.5) << "footer column " << column << std::hex << " text " << text << " on " << back;
        }
        // Rows 0 and 1 are the checked and unchecked rows left by AddRows.
        for (int row : {0, 1}) {  // checked, unchecked
            QRgb back = 0, text = 0;
            const double c = TextContrast(image, Cell(grid, m_Form.get(), row, colFileName), &back, &text);
            EXPECT_GE(c, 4.5) << "row " << row << std::hex << " text " << text << " on " << back;
        }
    }
}

TEST_F(OptionsStylesTest, StyleChosenInOptionsRecoloursEveryWindowLive)
{
    StartCore();
    OpenOptions();
    Choose(O<QComboBox>("cbVisualStyles"), "Carbon");
    EXPECT_EQ(m_Core->Params().StyleName, "Carbon");
    // The application sheet names the chosen style, and the palette's window colour is dark as
    // well.
    EXPECT_TRUE(qApp->styleSheet().contains("Carbon"));
    EXPECT_LT(qGray(qApp->palette().color(QPalette::Window).rgb()), 100);
    // Every secondary window, shown or not, is grabbed and must average below 110 gray.
    for (QWidget* w : m_Form->Windows().All()) {
        const QImage image = w->grab().toImage();
        EXPECT_LT(MeanGray(image), 110.0) << w->objectName().toStdString();
    }
    EXPECT_EQ(Grid()->Colors().FooterBackground, QColor(0x3C, 0x3C, 0x3C));
    // Choosing System clears the application style sheet.
    Choose(O<QComboBox>("cbVisualStyles"), "System");
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    // Pictures of every window in a light and a dark style for a person to look at.
    const QString grabDir = qEnvironmentVariable("VEXLOR_GRAB_DIR");
    if (!grabDir.isEmpty()) {
        // Each style is chosen through the combo box like a user would choose it, and System is
        // chosen again after the pictures.
        for (const char* style : {"System", "Luna", "Carbon", "TabletDark"}) {
            Choose(O<QComboBox>("cbVisualStyles"), QString::fromLatin1(style));
            QList<QWidget*> windows {m_Form.get()};
            windows += m_Form->Windows().All();
            for (QWidget* w : windows)
                w->grab().save(QDir(grabDir).filePath(QStringLiteral("%1-%2.png").arg(w->objectName(), style)));
        }
        Choose(O<QComboBox>("cbVisualStyles"), "System");
    }
    // (The progress window's encoder output is a dark console area in every style.)
    for (QWidget* w : m_Form->Windows().All())
        EXPECT_GT(MeanGray(w->grab().toImage(), ConsoleAreas(w)), 150.0) << w->objectName().toStdString();
}

// ---- Bad input ------------------------------------------------------------------------------------------

TEST_F(OptionsStylesTest, BadStyleInputFallsBackToThePlatformLookWithOneLine)
{
    // Each case prepares the styles folder and the settings, starts the core with standard error
    // captured, and expects the platform look together with the stated message.
    struct TCase {
        const char* Name;
        const char* StyleName;
        QByteArray BrokenSheet;  // written as "Broken.qss" when not empty
        bool bRemoveFolder;
        const char* Expected;  // part of the one line on standard error
        bool bStyleList;       // the Options window offers styles
    } const cases[] = {
        {"unknown name", "Sepia Deluxe", {}, false, "\"Sepia Deluxe\" is not in the styles folder", true},
        {"broken sheet", "Broken", "QWidget { color: #fff;\n", false, "Broken.qss", true},
        {"no folder", "Carbon", {}, true, "not found", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Form and core are dropped before each case, so every case is a fresh start. The folder
        // is copied again because the last case removes it.
        m_Form.reset();
        m_Core.reset();
        ASSERT_TRUE(CopyFolder(QStringLiteral(VEXLOR_SOURCE_DIR "/styles"), AppPath("styles")));
        if (!c.BrokenSheet.isEmpty()) {
            QFile f(AppPath("styles/Broken.qss"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.BrokenSheet);
        }
        if (c.bRemoveFolder) {
            ASSERT_TRUE(QDir(AppPath("styles")).removeRecursively());
        }
        WriteSettings({{"StyleName", c.StyleName}});
        TStderrCapture capture;
        StartCore();
        const QString err = capture.Stop();
        // Every case prints one line with the program's prefix; the broken sheet case prints two.
        EXPECT_EQ(LinesWith(err, "Vexlor: "), c.BrokenSheet.isEmpty() ? 1 : 2) << err.toStdString();
        EXPECT_EQ(LinesWith(err, QLatin1String(c.Expected)), 1) << err.toStdString();
        // The fallback is "Windows", the name the style list shows as System.
        EXPECT_EQ(m_Core->Styles().ActiveStyle().Name, "Windows");
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
        EXPECT_EQ(Options()->findChild<QComboBox*>("cbVisualStyles")->count() > 0, c.bStyleList);
        // The broken sheet is removed so that the next case does not find it.
        QFile::remove(AppPath("styles/Broken.qss"));
    }
}

TEST_F(OptionsStylesTest, DamagedLanguageFileLeavesTheWindowsInEnglishWithOneLine)
{
    QFile f(AppPath("lang/Damaged.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given explicitly because the literal holds zero bytes, which would otherwise
    // end the array early; all 24 bytes are written.
    f.write(QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR garbage", 24));
    f.close();
    WriteSettings({{"LanguageIni", "Damaged.ini"}});
    TStderrCapture capture;
    StartCore();
    const QString err = capture.Stop();
    // Exactly one line names the damaged file, and the windows keep the built-in English texts.
    EXPECT_EQ(LinesWith(err, "Damaged.ini"), 1) << err.toStdString();
    EXPECT_EQ(m_Form->Action(TMainAction::Convert)->text(), "&Convert");
    EXPECT_EQ(Lang().LanguageName, "English");
}

}  // namespace

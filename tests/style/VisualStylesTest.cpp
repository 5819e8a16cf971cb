// The style sheet check, the style list of a styles folder and the sheets
// shipped in the styles folder.
#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "style/StyleColorSet.h"
#include "style/StyleLook.h"
#include "style/StyleSheetCheck.h"
#include "style/StyleSheetTemplate.h"
#include "style/VisualStyles.h"
#include "support/FileUtils.h"

namespace {

// These must all pass. They include empty text, a sheet that is only a comment, no spaces at all,
// several selectors, gradient arguments that hold ':' and ',' inside a value, quoted values, a
// quoted attribute selector, an empty block and a stray empty ';' declaration.
TEST(StyleSheetCheck, AcceptsWellFormedSheets)
{
    const char* const good[] = {
        "",
        "/* only a comment */",
        "QWidget { color: #fff; }",
        "QWidget{color:#fff}",
        "QMenu::item:selected, QMenuBar::item { background: qlineargradient(x1:0, y1:0, stop:0 #000, stop:1 #fff); }",
        "QLabel { font-family: \"Fira Mono\"; }\n\nQPushButton { }",
        "QToolButton[popupMode=\"1\"] { padding-right: 20px; ; }",
    };
    // The error text is only printed when a sheet is wrongly rejected.
    for (const char* sheet : good) {
        QString error;
        EXPECT_TRUE(CheckStyleSheet(QString::fromUtf8(sheet), &error)) << sheet << " -> " << error.toStdString();
    }
}

TEST(StyleSheetCheck, RejectsBrokenSheetsWithTheLine)
{
    struct TCase {
        const char* Sheet;
        const char* Reason;
    } const bad[] = {
        {"QWidget { color: #fff;\n", "line 1: block not closed"},
        {"QWidget { color: #fff; }\n}", "line 2: '}' without '{'"},
        {"QWidget { QLabel { color: red; } }", "line 1: '{' inside a block"},
        {"{ color: red; }", "line 1: '{' without a selector"},
        {"QWidget {\n color red;\n}", "line 2: declaration without ':'"},
        {"QWidget {\n color: ;\n}", "line 2: property without a value"},
        {"QWidget { co lor: red; }", "line 1: bad property name"},
        {"/* open comment\nQWidget { }", "line 1: comment not closed"},
        {"QWidget { font-family: \"Fira; }", "line 1: quote not closed"},
        {"QWidget { color: red; } trailing", "line 1: text after the last rule"},
        {"color: red;", "line 1: text after the last rule"},
        {"QWidget; { color: red; }", "line 1: ';' outside a block"},
    };
    for (const auto& c : bad) {
        QString error;
        EXPECT_FALSE(CheckStyleSheet(QString::fromUtf8(c.Sheet), &error)) << c.Sheet;
        EXPECT_TRUE(error.startsWith(QLatin1String(c.Reason))) << c.Sheet << " -> " << error.toStdString();
    }
    // Binary garbage is not a sheet.
    EXPECT_FALSE(CheckStyleSheet(QString::fromLatin1(QByteArray("\x01\x02{\x00}", 5))));
}

// Each test gets a new temporary folder, which is removed with the fixture. An ASSERT inside the
// void Write helper only leaves the helper, so the test goes on even after a failed write.
class StylesFolder : public ::testing::Test {
protected:
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QTemporaryDir m_dir;
};

// The folder mixes valid, broken, binary, empty and duplicate sheets with a .txt file and a
// subfolder whose name ends in .qss. The extension matches without regard to case (carbon.QSS),
// and an empty file counts as a valid sheet.
TEST_F(StylesFolder, ListsWindowsThenEveryValidSheetByNameAndSaysWhatItSkipped)
{
    Write("Luna.qss", "QWidget { color: #000; }");
    Write("carbon.QSS", "QWidget { color: #fff; }");
    Write("Broken.qss", "QWidget { color: #fff;");
    Write("Garbled.qss", QByteArray("\xFF\xFE\x00\x01\x02{{", 7));
    Write("Charcoal Dark Slate.qss", "");
    Write("readme.txt", "QWidget { }");
    Write("luna.qss", "QWidget { }");  // repeats "Luna" without regard to case (sorts after it)
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Sub.qss"));

    const TVisualStyles styles(m_dir.path());
    // "Windows" always comes first. The sheets follow, sorted by name without regard to case, so
    // "carbon" sorts before "Charcoal Dark Slate".
    EXPECT_EQ(styles.Names(), QStringList({"Windows", "carbon", "Charcoal Dark Slate", "Luna"}));
    // Each item's Index is its position in the list.
    for (int i = 0; i < styles.Count(); ++i)
        EXPECT_EQ(styles.Items(i).Index, i);
    EXPECT_EQ(styles.ActiveStyle().Name, "Windows");
    // The Windows entry has no sheet of its own.
    EXPECT_TRUE(styles.Items(0).Sheet.isEmpty());
    EXPECT_EQ(styles.Items(3).Sheet, "QWidget { color: #000; }");

    // Exactly three problems are reported. The .txt file and the Sub.qss folder are skipped
    // without a line.
    ASSERT_EQ(styles.Problems().size(), 3) << styles.Problems().join('\n').toStdString();
    const QString all = styles.Problems().join('\n');
    EXPECT_TRUE(all.contains("Broken.qss")) << all.toStdString();
    EXPECT_TRUE(all.contains("Garbled.qss"));
    EXPECT_TRUE(all.contains("luna.qss"));
    // Each problem stays on one line, so joining them with '\n' gives one line per skipped file.
    for (const QString& line : styles.Problems())
        EXPECT_FALSE(line.contains('\n'));
}

TEST_F(StylesFolder, MissingFolderGivesWindowsAloneAndOneLine)
{
    // The folder does not exist, so only the built-in Windows entry is left, plus one problem line
    // that names the path.
    const TVisualStyles styles(QDir(m_dir.path()).filePath("nothing-here"));
    EXPECT_EQ(styles.Names(), QStringList({"Windows"}));
    ASSERT_EQ(styles.Problems().size(), 1);
    EXPECT_TRUE(styles.Problems().first().contains("nothing-here"));
}

TEST_F(StylesFolder, ActivatesByNameWithoutRegardToCaseAndCyclesThroughTheList)
{
    Write("Luna.qss", "QWidget { color: #000; }");
    Write("Carbon.qss", "QWidget { color: #fff; }");
    TVisualStyles styles(m_dir.path());
    // The name is trimmed and matched without regard to case. Carbon is index 1 because Windows
    // holds 0 and Carbon sorts before Luna. An unknown name gives -1.
    EXPECT_EQ(styles.GetStyleIndex(" cArBoN "), 1);
    EXPECT_EQ(styles.GetStyleIndex("Slate"), -1);

    EXPECT_TRUE(styles.SetStyle("LUNA"));
    EXPECT_EQ(styles.ActiveStyle().Name, "Luna");
    // A name that is not in the list changes nothing.
    EXPECT_FALSE(styles.SetStyle("Slate"));
    EXPECT_EQ(styles.ActiveStyle().Name, "Luna");

    // Luna, at index 2, is the last of three entries, so the next style wraps to index 0.
    styles.SetNextStyle();  // after the last: back to the first
    EXPECT_EQ(styles.ActiveStyle().Name, "Windows");
    styles.SetNextStyle();
    EXPECT_EQ(styles.ActiveStyle().Name, "Carbon");
    styles.SetWindowsStyle();
    EXPECT_EQ(styles.ActiveStyle().Index, 0);

    // The text lists each name with CRLF, then a blank line, then "Index: i / Name: n" lines, then
    // a blank line, and last the active index with no line break after it.
    EXPECT_EQ(styles.AsText(),
        QStringLiteral("Windows\r\nCarbon\r\nLuna\r\n\r\n"
                       "Index: 0 / Name: Windows\r\nIndex: 1 / Name: Carbon\r\n"
                       "Index: 2 / Name: Luna\r\n\r\nActive style index: 0"));
}

// The folder of the shipped style sheets in the source tree.
QString ShippedStylesDir()
{
    // The macro is joined to "/styles" as adjacent string literals, so it must be defined as a
    // quoted string at build time.
    return QStringLiteral(VEXLOR_SOURCE_DIR "/styles");
}

// Each named colour set has its sheet in the styles folder, the sheet parses,
// and it is the one the template writes from the colour table (so that the
// sheet and the colours the windows paint themselves agree). With
// VEXLOR_REGENERATE=1 in the environment the sheets are written instead
// (scripts/regen-data.sh).
TEST(ShippedStyles, OneValidSheetPerNamedColourSetWrittenFromTheTable)
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only an
    // exact 1 turns on writing.
    const bool regenerate = qEnvironmentVariableIntValue("VEXLOR_REGENERATE") == 1;
    for (int i = 0; i < kColorSetCount; ++i) {
        const auto id = static_cast<TColorSetId>(i);
        // Windows has no sheet file; its list entry carries an empty sheet.
        if (id == csWindows)
            continue;
        const QString name = ColorSetName(id);
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(ShippedStylesDir()).filePath(name + QStringLiteral(".qss"));
        const QString expected = BuildStyleSheet(name, GetStyleLook(name));
        // After writing, the file is read back, so the checks below still test what was just
        // written.
        if (regenerate) {
            ASSERT_TRUE(SaveTextToFile(path, expected, TTextEncoding::Utf8));
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = DecodeTextBytes(f.readAll());
        QString error;
        EXPECT_TRUE(CheckStyleSheet(text, &error)) << error.toStdString();
        // Carriage returns are dropped so that a file with CRLF line ends can still equal the
        // template output.
        QString normalized = text;
        normalized.remove(QLatin1Char('\r'));
        EXPECT_EQ(normalized, expected) << "regenerate with scripts/regen-data.sh";
    }
    // The count is the Windows entry plus one sheet per other set. Any extra or failing file in
    // the folder would change the count or the problem list.
    const TVisualStyles shipped(ShippedStylesDir());
    EXPECT_EQ(shipped.Count(), kColorSetCount);
    EXPECT_TRUE(shipped.Problems().isEmpty()) << shipped.Problems().join('\n').toStdString();
}

}  // namespace

#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include "encoding/EncoderControls.h"
#include "encoding/OutputName.h"
#include "support/RawNameAlias.h"
#include "support/RawNames.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

// A folder tree for one test: <root>/v holds the inputs.
class OutputNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        ASSERT_TRUE(QDir(root).mkpath("v"));
        controls.cbOutDirMode.ItemIndex = odmTheSame;
        controls.cbOutputExists.ItemIndex = opRename;
        folders = {root + "/desk", root + "/videos", root + "/docs"};
    }

    QString Path(const QString& rel) const { return root + "/" + rel; }

    void Touch(const QString& rel) const
    {
        QFile f(Path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

    TOutputNameResult Name(const QString& inRel, const QString& ext = ".mp4", const TRowChapter& chapter = {}) const
    {
        return GetOutputFileName(Path(inRel), chapter, ext, controls, run, folders, "Done");
    }

    QTemporaryDir tmp;
    QString root;
    TEncoderControls controls;
    TRunParams run;
    TOutputFolders folders;
};

TEST_F(OutputNameTest, FolderModesPlaceTheOutput)
{
    struct Case {
        int mode;
        QString customText;
        QString expected;  // relative to root
    };
    const QList<Case> cases = {
        {odmTheSame, "", "v/a.mp4"},
        {odmDesktop, "", "desk/a.mp4"},
        {odmMyVideos, "", "videos/a.mp4"},
        {odmMyDocuments, "", "docs/a.mp4"},
        {odmCustom, "  " + Path("out") + "  ", "out/a.mp4"},
        // No folder typed: beside the input, never in the root folder.
        {odmCustom, "   ", "v/a.mp4"},
    };
    for (const Case& c : cases) {
        controls.cbOutDirMode.ItemIndex = c.mode;
        controls.cbOutDir.Text = c.customText;
        const TOutputNameResult r = Name("v/a.mkv");
        EXPECT_EQ(r.FileName, Path(c.expected)) << "mode " << c.mode;
        EXPECT_EQ(r.sStatus, "Done");
        EXPECT_TRUE(r.sErr.isEmpty());
        EXPECT_FALSE(r.bSkip || r.bRenamed || r.bOverwritten);
    }
    // The interactive modes never create the folder (the driver does).
    EXPECT_FALSE(QFileInfo::exists(Path("out")));
}

TEST_F(OutputNameTest, ExtensionReplacesTheInputs)
{
    EXPECT_EQ(Name("v/a.b.mkv").FileName, Path("v/a.b.mp4"));
    EXPECT_EQ(Name("v/noext", ".m4v").FileName, Path("v/noext.m4v"));
    // A typed extension cannot lead into another folder.
    EXPECT_EQ(Name("v/a.mkv", "./../x").FileName, Path("v/a._.._x"));
}

TEST_F(OutputNameTest, RenameCountsUpFromOne)
{
    Touch("v/a.mp4");
    TOutputNameResult r = Name("v/a.mkv");
    EXPECT_EQ(r.FileName, Path("v/a_001.mp4"));
    EXPECT_EQ(r.sStatus, "OK - Renamed");
    EXPECT_TRUE(r.bRenamed);
    EXPECT_TRUE(r.sErr.isEmpty());

    Touch("v/a_001.mp4");
    r = Name("v/a.mkv");
    EXPECT_EQ(r.FileName, Path("v/a_002.mp4"));
}

TEST_F(OutputNameTest, OverwriteKeepsTheNameOfAnotherFile)
{
    Touch("v/a.mp4");
    controls.cbOutputExists.ItemIndex = opOverwrite;
    const TOutputNameResult r = Name("v/a.mkv");
    EXPECT_EQ(r.FileName, Path("v/a.mp4"));
    EXPECT_EQ(r.sStatus, "OK - Overwritten");
    EXPECT_TRUE(r.bOverwritten);
    EXPECT_FALSE(r.bWasInputFile);

    // A folder of that name is never "overwritten": a numbered file instead.
    ASSERT_TRUE(QDir(root).mkpath("v/b.mp4"));
    const TOutputNameResult dir = Name("v/b.mkv");
    EXPECT_EQ(dir.FileName, Path("v/b_001.mp4"));
    EXPECT_FALSE(dir.bOverwritten);
}

TEST_F(OutputNameTest, OutputThatIsItsOwnInputIsNeverOverwritten)
{
    Touch("v/a.mp4");
    ASSERT_TRUE(QFile::link(Path("v"), Path("linkdir")));
    ASSERT_TRUE(QDir(root).mkpath("hard"));
    ASSERT_EQ(::link(QFile::encodeName(Path("v/a.mp4")).constData(),
                     QFile::encodeName(Path("hard/a.mp4")).constData()),
              0);
    controls.cbOutputExists.ItemIndex = opOverwrite;

    struct Case {
        int mode;
        QString custom;
        QString expected;
    };
    const QList<Case> cases = {
        // The same path.
        {odmTheSame, "", "v/a_001.mp4"},
        // The input's folder reached through a link: another text, same file.
        {odmCustom, Path("linkdir"), "linkdir/a_001.mp4"},
        // A hard link of the input in the output folder.
        {odmCustom, Path("hard"), "hard/a_001.mp4"},
    };
    for (const Case& c : cases) {
        controls.cbOutDirMode.ItemIndex = c.mode;
        controls.cbOutDir.Text = c.custom;
        const TOutputNameResult r = Name("v/a.mp4");
        EXPECT_EQ(r.FileName, Path(c.expected)) << c.custom.toStdString();
        // The input is kept and the output gets a numbered name: the row
        // must say renamed, not overwritten.
        EXPECT_EQ(r.sStatus, "OK - Renamed");
        EXPECT_TRUE(r.bWasInputFile);
        EXPECT_FALSE(r.bOverwritten);
    }

    // Rename also leaves the input alone.
    controls.cbOutDirMode.ItemIndex = odmTheSame;
    controls.cbOutputExists.ItemIndex = opRename;
    EXPECT_EQ(Name("v/a.mp4").FileName, Path("v/a_001.mp4"));
}

TEST_F(OutputNameTest, NamesDifferingOnlyInCaseAreDifferentFiles)
{
    // Linux file systems are case-sensitive: a.mp4 is another file than the
    // input A.mp4 and may be overwritten; A.mp4 itself may not.
    Touch("v/A.mp4");
    Touch("v/a.mp4");
    controls.cbOutputExists.ItemIndex = opOverwrite;
    run.bAutoConvert = true;

    run.OutFile = "a.mp4";
    TOutputNameResult r = Name("v/A.mp4");
    EXPECT_EQ(r.FileName, Path("v/a.mp4"));
    EXPECT_TRUE(r.bOverwritten);

    run.OutFile = "A.mp4";
    r = Name("v/A.mp4");
    EXPECT_EQ(r.FileName, Path("v/A_001.mp4"));
    EXPECT_TRUE(r.bWasInputFile);
}

TEST_F(OutputNameTest, SkipKeepsTheNameAndMarksTheRow)
{
    Touch("v/a.mp4");
    controls.cbOutputExists.ItemIndex = opSkip;
    const TOutputNameResult r = Name("v/a.mkv");
    EXPECT_EQ(r.FileName, Path("v/a.mp4"));
    EXPECT_EQ(r.sStatus, "Skipped");
    EXPECT_EQ(r.sErr, "skip");
    EXPECT_TRUE(r.bSkip);

    // A free name is not skipped.
    const TOutputNameResult free = Name("v/b.mkv");
    EXPECT_FALSE(free.bSkip);
    EXPECT_TRUE(free.sErr.isEmpty());
}

TEST_F(OutputNameTest, CommandLineRuleReplacesTheBox)
{
    Touch("v/a.mp4");
    controls.cbOutputExists.ItemIndex = opOverwrite;
    run.bOverwriteParams = true;
    run.Overwrite = opSkip;
    EXPECT_TRUE(Name("v/a.mkv").bSkip);

    run.Overwrite = opRename;
    EXPECT_EQ(Name("v/a.mkv").FileName, Path("v/a_001.mp4"));

    // Without the flag the box decides, and any index but 1 and 2 renames.
    run.bOverwriteParams = false;
    controls.cbOutputExists.ItemIndex = -1;
    EXPECT_TRUE(Name("v/a.mkv").bRenamed);
}

TEST_F(OutputNameTest, ChapterRowsGetNumberedTitles)
{
    struct Case {
        int no;
        QString title;
        QString expected;
    };
    const QList<Case> cases = {
        {3, "Intro", "v/a - 03 - Intro.mp4"},
        {3, "  Intro  ", "v/a - 03 - Intro.mp4"},
        {5, "2nd part", "v/a - 2nd part.mp4"},
        {12, "", "v/a - 12 - Chapter 12.mp4"},
        {1, "What? Why: now", "v/a - 01 - What_ Why_ now.mp4"},
        {2, "say \"hi\"", "v/a - 02 - say 'hi'.mp4"},
        {4, "../../etc/x", "v/a - 04 - .._.._etc_x.mp4"},
        {7, "line\nbreak", "v/a - 07 - line_break.mp4"},
        {123, "Long", "v/a - 123 - Long.mp4"},
    };
    for (const Case& c : cases) {
        TRowChapter ch;
        ch.IsChapter = true;
        ch.ChapterNo = c.no;
        ch.Title = c.title;
        EXPECT_EQ(Name("v/a.mkv", ".mp4", ch).FileName, Path(c.expected)) << c.title.toStdString();
    }
}

TEST_F(OutputNameTest, ChapterOutputsFollowTheExistingFileRule)
{
    Touch("v/a - 03 - Intro.mp4");
    TRowChapter ch{true, 3, "Intro", 0, 1000};
    EXPECT_EQ(Name("v/a.mkv", ".mp4", ch).FileName, Path("v/a - 03 - Intro_001.mp4"));
}

TEST_F(OutputNameTest, CommandLineOutputFile)
{
    run.bAutoConvert = true;
    run.OutFile = "x.mkv";
    // No folder part: beside the input, extension kept.
    EXPECT_EQ(Name("v/a.mkv").FileName, Path("v/x.mkv"));
    // With an output folder: there.
    run.OutDir = Path("od");
    EXPECT_EQ(Name("v/a.mkv").FileName, Path("od/x.mkv"));
    // With a folder part of its own: as given.
    run.OutFile = Path("elsewhere/y.mp4");
    EXPECT_EQ(Name("v/a.mkv").FileName, Path("elsewhere/y.mp4"));
    // Without -autoconvert the command-line names are not used.
    run.bAutoConvert = false;
    EXPECT_EQ(Name("v/a.mkv").FileName, Path("v/a.mp4"));
}

TEST_F(OutputNameTest, CommandLineOutputFolderIsCreated)
{
    run.bAutoConvert = true;
    run.OutDir = Path("made/deeper");
    const TOutputNameResult r = Name("v/a.mkv");
    EXPECT_EQ(r.FileName, Path("made/deeper/a.mp4"));
    EXPECT_TRUE(QFileInfo(Path("made/deeper")).isDir());
    EXPECT_TRUE(r.sErr.isEmpty());
}

TEST_F(OutputNameTest, CommandLineOutputFolderThatCannotBeCreated)
{
    Touch("blocker");
    run.bAutoConvert = true;
    run.OutDir = Path("blocker/sub");
    TOutputNameResult r = Name("v/a.mkv");
    EXPECT_TRUE(r.FileName.isEmpty());
    EXPECT_TRUE(r.sErr.contains(Path("blocker/sub"))) << r.sErr.toStdString();
    EXPECT_NE(r.sErr, "skip");
    EXPECT_TRUE(r.bCloseMainWindow);

    // Silent 2: no message, the name is still built in the missing folder.
    run.Silent = 2;
    r = Name("v/a.mkv");
    EXPECT_EQ(r.FileName, Path("blocker/sub/a.mp4"));
    EXPECT_TRUE(r.sErr.isEmpty());
    EXPECT_FALSE(r.bCloseMainWindow);
}

TEST_F(OutputNameTest, RowPathsWithDoubledSeparatorsAreCleaned)
{
    const TOutputNameResult r =
        GetOutputFileName(root + "//v//a.mkv", {}, ".mp4", controls, run, folders, QString());
    EXPECT_EQ(r.FileName, Path("v/a.mp4"));
    // Without a status passed in, the table's "Done" is kept.
    EXPECT_FALSE(r.sStatus.isEmpty());
}

TEST(OutputNameProcessFileName, CleansOnlyTheNamePart)
{
    struct Case {
        QString in;
        QString out;
    };
    const QList<Case> cases = {
        {"/d/a?b*c.mp4", "/d/a_b_c.mp4"},
        {"/d/say \"x\".mp4", "/d/say 'x'.mp4"},
        {"/d:e/a<b>|.mp4", "/d:e/a_b__.mp4"},
        {"/d/./a.mp4", "/d/a.mp4"},
        {"a:b.mp4", "a_b.mp4"},
        {"/a:b.mp4", "/a_b.mp4"},
        {"/d/tab\there.mp4", "/d/tab_here.mp4"},
    };
    for (const Case& c : cases) {
        QString s = c.in;
        ProcessFileName(s);
        EXPECT_EQ(s, c.out) << c.in.toStdString();
    }
}

TEST(OutputNameProcessFileName, OverlongNamesAreShortenedBeforeTheExtension)
{
    QString s = "/d/" + QString(300, QChar(0x00E9)) + ".mp4";  // two bytes each in UTF-8
    ProcessFileName(s);
    const QString name = QFileInfo(s).fileName();
    EXPECT_TRUE(name.endsWith(".mp4"));
    // Cut so that the rename rule's "_" and six digits still fit.
    EXPECT_LE(name.toUtf8().size(), 255 - 7);
    EXPECT_GE(name.toUtf8().size(), 255 - 8);
    EXPECT_TRUE(s.startsWith("/d/"));
}

// A name near the limit: the chapter part and the rename number are never
// cut away, so outputs stay distinct and every name stays within 255 bytes.
TEST_F(OutputNameTest, LongNamesKeepRoomForChapterAndNumber)
{
    const QString longBase = QString(250, QChar(0x00E9));  // 500 bytes in UTF-8
    Touch("v/" + longBase.left(100) + ".mkv");  // any input file; the name is what counts
    QStringList names;
    for (int no = 1; no <= 3; ++no) {
        TRowChapter ch{true, no, QString(), 0, 1000};
        const QString out = GetOutputFileName(Path("v/" + longBase + ".mkv"), ch, ".mp4", controls, run, folders,
                                              "Done")
                                .FileName;
        const QString file = QFileInfo(out).fileName();
        EXPECT_LE(file.toUtf8().size(), 255 - 7);
        EXPECT_TRUE(file.endsWith(QStringLiteral(" - 0%1 - Chapter 0%1.mp4").arg(no))) << file.toStdString();
        names << file;
        // The rename rule's number fits after the cut name.
        Touch("v/" + file);
        const QString renamed = QFileInfo(GetOutputFileName(Path("v/" + longBase + ".mkv"), ch, ".mp4", controls,
                                                            run, folders, "Done")
                                              .FileName)
                                    .fileName();
        EXPECT_LE(renamed.toUtf8().size(), 255);
        EXPECT_TRUE(renamed.endsWith(QStringLiteral("Chapter 0%1_001.mp4").arg(no))) << renamed.toStdString();
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 3);

    // A chapter title too long by itself still leaves a part of the input's
    // name and starts with its number.
    TRowChapter ch{true, 4, QString(400, QLatin1Char('t')), 0, 1000};
    const QString file = QFileInfo(Name("v/movie.mkv", ".mp4", ch).FileName).fileName();
    EXPECT_LE(file.toUtf8().size(), 255);
    EXPECT_TRUE(file.startsWith("movie - 04 - ttt")) << file.toStdString();
}

// The run's claims: a claimed output counts as existing under every rule,
// and "Overwrite" never replaces another checked row's input or a claimed
// output (a numbered name instead).
TEST_F(OutputNameTest, ClaimsOfTheRun)
{
    Touch("v/m.mkv");
    Touch("v/m.mp4");
    TOutputNameClaims claims;
    claims.AddInput(Path("v/m.mkv"));
    claims.AddInput(Path("v/m.mp4"));
    struct Case {
        int rule;
        const char* first;   // the output of v/m.mkv
        const char* second;  // the output of v/m.mp4 afterwards
    };
    for (const Case c : {Case{opOverwrite, "v/m_001.mp4", "v/m_002.mp4"}, Case{opRename, "v/m_001.mp4", "v/m_002.mp4"},
                         Case{opSkip, "", ""}}) {
        SCOPED_TRACE(c.rule);
        TOutputNameClaims run1 = claims;
        controls.cbOutputExists.ItemIndex = c.rule;
        const TOutputNameResult a = GetOutputFileName(Path("v/m.mkv"), {}, ".mp4", controls, run, folders, "Done", &run1);
        if (c.rule == opSkip) {
            EXPECT_TRUE(a.bSkip);
            continue;
        }
        EXPECT_EQ(a.FileName, Path(c.first));
        EXPECT_TRUE(a.bRenamed);
        run1.AddOutput(a.FileName);
        const TOutputNameResult b = GetOutputFileName(Path("v/m.mp4"), {}, ".mp4", controls, run, folders, "Done", &run1);
        EXPECT_EQ(b.FileName, Path(c.second));
    }
    // A claimed output that does not exist yet (a script) still counts.
    controls.cbOutputExists.ItemIndex = opOverwrite;
    TOutputNameClaims outs;
    outs.AddOutput(Path("v/new.mp4"));
    EXPECT_EQ(GetOutputFileName(Path("v/new.mkv"), {}, ".mp4", controls, run, folders, "Done", &outs).FileName,
              Path("v/new_001.mp4"));
}

TEST(OutputNameUnique, NumbersWithSeparatorAndWidth)
{
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/f";
    EXPECT_EQ(UniqueFileName(base + ".txt", "_", 3), base + ".txt");
    QFile(base + ".txt").open(QIODevice::WriteOnly);
    EXPECT_EQ(UniqueFileName(base + ".txt", "-", 5), base + "-00001.txt");
    // A name without extension, and a broken link that still takes the name.
    QFile(base).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(tmp.path() + "/missing", base + "_001"));
    EXPECT_EQ(UniqueFileName(base, "_", 3), base + "_002");
}

}  // namespace

namespace {

// A file whose name is not valid UTF-8, reached through its alias: the
// output goes beside the real file; in a folder whose own name is not valid
// UTF-8 there is no such place, and the row says so instead of writing into
// the alias's private folder (removed at the end of the session).
TEST_F(OutputNameTest, AnAliasedInputPutsItsOutputBesideTheRealFile)
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root));
    const QByteArray base = QFile::encodeName(root);
    ASSERT_EQ(::mkdir((base + "/dir\xe9").constData(), 0700), 0);
    for (const QByteArray& name : {base + "/v/caf\xe9.mkv", base + "/dir\xe9/a.mkv"}) {
        FILE* f = std::fopen(name.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    QString error;
    const QString alias = MakeRawNameAlias(NameFromBytes(base + "/v/caf\xe9.mkv"), &error);
    ASSERT_FALSE(alias.isEmpty()) << error.toStdString();
    EXPECT_TRUE(alias.startsWith(RawNameAliasRoot() + "/"));
    EXPECT_TRUE(IsRawNameAlias(alias));
    EXPECT_EQ(QFileInfo(alias).fileName(), QString("caf") + QChar::ReplacementCharacter + ".mkv");
    EXPECT_EQ(NameBytes(RawNameAliasTarget(alias)), base + "/v/caf\xe9.mkv");
    const TOutputNameResult r = GetOutputFileName(alias, {}, ".mp4", controls, run, folders, "Done");
    EXPECT_EQ(r.FileName, Path(QString("v/caf") + QChar::ReplacementCharacter + ".mp4"));

    const QString inBadFolder = MakeRawNameAlias(NameFromBytes(base + "/dir\xe9/a.mkv"), &error);
    ASSERT_FALSE(inBadFolder.isEmpty()) << error.toStdString();
    const TOutputNameResult bad = GetOutputFileName(inBadFolder, {}, ".mp4", controls, run, folders, "Done");
    EXPECT_TRUE(bad.FileName.isEmpty());
    EXPECT_TRUE(bad.sErr.contains("dir\\xE9/a.mkv")) << bad.sErr.toStdString();
    controls.cbOutDirMode.ItemIndex = odmCustom;  // a chosen folder takes it
    controls.cbOutDir.Text = Path("out");
    EXPECT_EQ(GetOutputFileName(inBadFolder, {}, ".mp4", controls, run, folders, "Done").FileName, Path("out/a.mp4"));

    RemoveRawNameAliases();
    EXPECT_FALSE(QFileInfo(alias).isSymLink());
    EXPECT_TRUE(QDir(RawNameAliasRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    ::unlink((base + "/v/caf\xe9.mkv").constData());
    ::unlink((base + "/dir\xe9/a.mkv").constData());
    ::rmdir((base + "/dir\xe9").constData());
    qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace

/*
 * Unit tests for the command-line parser. Each fixture test builds a fresh parameter record rooted
 * in a temporary folder, passes a switch list through ParseRunParams, and checks two things: the
 * fields set on the record and the ordered list of actions returned. Switches that change run
 * settings write to the record directly. File names, profiles, HTML toggles and rejected input
 * come back as actions, and the tests compare their kind, path and reason. The fixture makes the
 * temporary folder the current one so that relative names resolve inside it. The last two tests
 * check the early help and version detection and the help text layout without the fixture.
 */
#include "app/CommandLine.h"
#include "config/AppParams.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Parent folders are created first, so a test can name a deep path in one call. An ASSERT inside a
// void helper returns only from the helper, so a failed open is reported but the calling test goes
// on.
void Touch(const QString& path, const QByteArray& content = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// The smallest file that reads as a profile.
const QByteArray kProfile = "[VIDEO]\nVideoCodec=3\n";

// Runs the parser on a fresh record with the program name in front.
struct TParsed {
    // InitAppParams fills this with defaults before parsing. A test can therefore compare any
    // field with a Parse({}) result to show that a rejected switch left it unchanged.
    TAppParams Params;
    // The actions are kept in argument order. Switches that only set record fields add nothing
    // here unless they are rejected.
    QList<TRunParamAction> Actions;
};

class CommandLineTest : public ::testing::Test {
protected:
    // Making the temporary folder current lets cases pass relative names such as media/more.lst
    // and expect absolute paths under m_root back.
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_root = m_tmp.path();
        m_savedCwd = QDir::currentPath();
        QDir::setCurrent(m_root);
    }
    // Puts back the folder saved in SetUp, so later tests start from the current folder they
    // expect.
    void TearDown() override { QDir::setCurrent(m_savedCwd); }

    // The first list entry is taken as the program name, so test arguments start after it. The app
    // folder is m_root/app, which is why the profile tests put their files under
    // m_root/app/profiles.
    TParsed Parse(const QStringList& args)
    {
        TParsed r;
        InitAppParams(r.Params, m_root + "/app");
        r.Actions = ParseRunParams(QStringList {"/opt/vexlor/vexlor"} + args, r.Params);
        return r;
    }

    QTemporaryDir m_tmp;
    QString m_root;
    QString m_savedCwd;
};

TEST_F(CommandLineTest, SwitchesSetTheRunParameters)
{
    // A row gives only the fields it needs and the rest take the defaults written here. For
    // example, {{"-autoconvert"}, true} sets only autoConvert.
    const struct {
        QStringList args;
        bool autoConvert = false;
        bool autoClose = false;
        bool overwriteGiven = false;
        TOverwriteParams overwrite = opRename;
        int silent = 0;
        int unknownSwitches = 0;  // reported as not taken
    } cases[] = {
        {{"-autoconvert"}, true},
        {{"  -AutoConvert  ", "-AUTOCLOSE"}, true, true},
        {{"-overwrite=0"}, false, false, true, opRename},
        {{"-Overwrite=false"}, false, false, true, opRename},
        {{"-OVERWRITE=rename"}, false, false, true, opRename},
        {{"-overwrite=1"}, false, false, true, opOverwrite},
        {{"-overwrite=True"}, false, false, true, opOverwrite},
        {{"-overwrite=overwrite"}, false, false, true, opOverwrite},
        {{"-overwrite=2"}, false, false, true, opSkip},
        {{"-overwrite=SKIP"}, false, false, true, opSkip},
        {{"-silent"}, false, false, false, opRename, 1},
        {{"-silent=1"}, false, false, false, opRename, 1},
        {{"-Silent=TRUE"}, false, false, false, opRename, 1},
        {{"-silent=2"}, false, false, false, opRename, 2},
        {{"-silent=noerrors"}, false, false, false, opRename, 2},
        {{"-silent=2", "-silent=false"}, false, false, false, opRename, 0},
        // Conflicting switches: the later one wins.
        {{"-silent", "-silent=0"}, false, false, false, opRename, 0},
        {{"-silent=0", "-silent"}, false, false, false, opRename, 1},
        {{"-overwrite=skip", "-overwrite=1"}, false, false, true, opOverwrite},
        // Other forms are names of files that do not exist: each is reported.
        {{"-silent=3", "-overwrite", "-overwrite=yes", "-autoconvert=1", "--autoclose", "-foo"}, false, false, false,
            opRename, 0, 6},
        {{"-silent=2", "-silent=3"}, false, false, false, opRename, 2, 1},
    };
    // Each row parses a fresh record, so one row cannot carry settings into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TParsed r = Parse(c.args);
        const TRunParams& rp = r.Params.RunParams;
        EXPECT_EQ(rp.bAutoConvert, c.autoConvert);
        EXPECT_EQ(rp.bAutoClose, c.autoClose);
        // This flag records whether -overwrite was given at all. opRename is both the default and
        // a valid value, so only this flag tells -overwrite=0 apart from no switch.
        EXPECT_EQ(rp.bOverwriteParams, c.overwriteGiven);
        EXPECT_EQ(rp.Overwrite, c.overwrite);
        EXPECT_EQ(rp.Silent, c.silent);
        // None of these switches touches the output fields, so they keep their empty defaults.
        EXPECT_TRUE(rp.OutDir.isEmpty());
        EXPECT_TRUE(rp.OutFile.isEmpty());
        // ASSERT so that the loop below runs only over the expected number of actions.
        ASSERT_EQ(r.Actions.size(), c.unknownSwitches);
        for (const TRunParamAction& a : r.Actions) {
            EXPECT_EQ(a.Kind, rpaNotTaken);
            EXPECT_TRUE(a.Reason.contains("unknown switch")) << a.Reason.toStdString();
        }
    }
}

// Here the raw list goes straight to ParseRunParams, so its first entry is taken as the program
// name. A lone -autoconvert therefore sets nothing and yields no action, and an empty list yields
// none either.
TEST_F(CommandLineTest, ProgramNameIsSkipped)
{
    TAppParams p;
    InitAppParams(p, m_root + "/app");
    EXPECT_TRUE(ParseRunParams({"-autoconvert"}, p).isEmpty());
    EXPECT_FALSE(p.RunParams.bAutoConvert);
    EXPECT_TRUE(ParseRunParams({}, p).isEmpty());
}

TEST_F(CommandLineTest, HtmlSwitchesBecomeOrderedActions)
{
    const struct {
        QStringList args;
        QList<bool> states;
    } cases[] = {
        {{"-html"}, {true}},
        {{"-HTML=1"}, {true}},
        {{"-html=True"}, {true}},
        {{"-html=0"}, {false}},
        {{"-Html=FALSE"}, {false}},
        {{"-html", "-html=0"}, {true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TParsed r = Parse(c.args);
        // Unlike the run switches, each accepted -html form yields its own rpaSetSaveHtml action
        // in order. So -html followed by -html=0 gives two actions, true then false, while the
        // field keeps the last value.
        ASSERT_EQ(r.Actions.size(), c.states.size());
        for (qsizetype i = 0; i < c.states.size(); ++i) {
            EXPECT_EQ(r.Actions[i].Kind, rpaSetSaveHtml);
            EXPECT_EQ(r.Actions[i].bValue, c.states[i]);
        }
        if (!c.states.isEmpty()) {
            EXPECT_EQ(r.Params.RunParams.bSaveHtml, c.states.last());
        }
    }
    // Other forms change nothing and are reported.
    const TParsed r = Parse({"-html=2", "-html=yes", "-htm"});
    ASSERT_EQ(r.Actions.size(), 3);
    for (const TRunParamAction& a : r.Actions)
        EXPECT_EQ(a.Kind, rpaNotTaken);
    // The field is still true after three rejected forms. Since none of them reached it, the
    // default must be true.
    EXPECT_TRUE(r.Params.RunParams.bSaveHtml);
}

TEST_F(CommandLineTest, OutputAndScriptValuesKeepTheirCase)
{
    // Quotes are stripped and a trailing slash or /. is dropped from -outdir, but the case of
    // every letter is kept. -savebat turns a relative name into an absolute one, -outfile keeps
    // its value as given, and an empty -savebat leaves the field empty without a report.
    const struct {
        QStringList args;
        QString outDir, outFile, saveBat;
    } cases[] = {
        {{"-outdir=\"/Media/Out Dir/\""}, "/Media/Out Dir", {}, {}},
        {{"-OUTDIR=/Media/Out/."}, "/Media/Out", {}, {}},
        {{"-OutFile=\"My Result.MP4\""}, {}, "My Result.MP4", {}},
        {{"-outfile=a.mp4", "-outfile=B.mp4"}, {}, "B.mp4", {}},
        {{"-savebat=/tmp/Run All.sh"}, {}, {}, "/tmp/Run All.sh"},
        {{"-SaveBat=\"rel/Job.BAT\""}, {}, {}, "@/rel/Job.BAT"},
        {{"-savebat="}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TParsed r = Parse(c.args);
        EXPECT_EQ(r.Params.RunParams.OutDir, c.outDir);
        EXPECT_EQ(r.Params.RunParams.OutFile, c.outFile);
        QString bat = c.saveBat;
        bat.replace("@", m_root);  // relative names are taken from the current folder
        EXPECT_EQ(r.Params.RunParams.SaveBatFile, bat);
        // None of these values is checked against the disk, so no action appears even for folders
        // that do not exist.
        EXPECT_TRUE(r.Actions.isEmpty());
    }
}

TEST_F(CommandLineTest, ToolSwitchesTakeOnlyExistingFiles)
{
    // The space in "bin dir" checks that quoted and unquoted values both keep it. The relative
    // -FFPLAY value resolves from the current folder, m_root.
    Touch(m_root + "/bin dir/ffmpeg");
    Touch(m_root + "/bin dir/ffplay");
    Touch(m_root + "/lib/libmediainfo.so.0");

    TParsed r = Parse({"-ffmpeg=\"" + m_root + "/bin dir/ffmpeg\"", "-FFPLAY=bin dir/ffplay",
        "-MediaInfo=" + m_root + "/lib/libmediainfo.so.0"});
    EXPECT_EQ(r.Params.ffmpeg, m_root + "/bin dir/ffmpeg");
    EXPECT_EQ(r.Params.ffplay, m_root + "/bin dir/ffplay");
    EXPECT_EQ(r.Params.MediaInfoDll, m_root + "/lib/libmediainfo.so.0");

    // A parse with no switches gives the defaults that rejected tool switches must leave in place.
    const TParsed before = Parse({});
    // Three ways to fail: a file that does not exist, an empty value, and a folder given where a
    // library file is expected.
    r = Parse({"-ffmpeg=/no/ffmpeg", "-ffplay=", "-mediainfo=" + m_root + "/lib"});
    EXPECT_EQ(r.Params.ffmpeg, before.Params.ffmpeg);
    EXPECT_EQ(r.Params.ffplay, before.Params.ffplay);
    EXPECT_EQ(r.Params.MediaInfoDll, before.Params.MediaInfoDll);
    // Each ignored switch is reported as given, so that a mistyped path is seen.
    ASSERT_EQ(r.Actions.size(), 3);
    const QStringList given = {"-ffmpeg=/no/ffmpeg", "-ffplay=", "-mediainfo=" + m_root + "/lib"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.Actions[i].Kind, rpaToolIgnored);
        // Path holds the whole switch as typed, name and value together, not only the value.
        EXPECT_EQ(r.Actions[i].Path, given[i]);
    }
    // ToolIgnoredLine joins the path and reason after a fixed prefix, giving the full line a user
    // would see.
    EXPECT_EQ(ToolIgnoredLine(r.Actions[0].Path, r.Actions[0].Reason),
              "Vexlor: ignored: -ffmpeg=/no/ffmpeg: no such file");
}

TEST_F(CommandLineTest, ToolsFolderSetsTheToolsFoundInIt)
{
    Touch(m_root + "/kit/FFmpeg/ffmpeg");
    Touch(m_root + "/kit/FFmpeg/ffplay");
    const TParsed before = Parse({});

    // The relative value kit/. resolves to m_root/kit, and ffmpeg and ffplay are then found in its
    // FFmpeg subfolder.
    TParsed r = Parse({"-tools=\"kit/.\""});
    EXPECT_EQ(r.Params.ToolsDir, m_root + "/kit");
    EXPECT_EQ(r.Params.ffmpeg, m_root + "/kit/FFmpeg/ffmpeg");
    EXPECT_EQ(r.Params.ffplay, m_root + "/kit/FFmpeg/ffplay");
    EXPECT_EQ(r.Params.MediaInfoDll, before.Params.MediaInfoDll);  // no library there

    // A folder that does not exist changes neither ToolsDir nor the tools, and it gives exactly
    // one rpaToolIgnored action.
    r = Parse({"-TOOLS=" + m_root + "/nokit"});
    EXPECT_EQ(r.Params.ToolsDir, before.Params.ToolsDir);
    EXPECT_EQ(r.Params.ffmpeg, before.Params.ffmpeg);
    ASSERT_EQ(r.Actions.size(), 1);
    EXPECT_EQ(r.Actions[0].Kind, rpaToolIgnored);
    EXPECT_EQ(r.Actions[0].Reason, "no such folder");
}

TEST_F(CommandLineTest, ProfilesAreFoundHereOrInTheProfilesFolder)
{
    const QString profiles = m_root + "/app/profiles";
    // Profiles placed in the profiles folder, in the current folder and in a subfolder of each,
    // plus an empty file and a binary file, cover the lookup rules below. Upper.INI has no [VIDEO]
    // section yet is accepted, so the content check does not require that section.
    Touch(profiles + "/MyProfile.ini", kProfile);
    Touch(profiles + "/Upper.INI", "[main]\nDisplayName=Upper\n");
    Touch(m_root + "/Local.ini", kProfile);
    Touch(m_root + "/sub/Other.ini", kProfile);
    Touch(profiles + "/sub/MyProfile.ini", kProfile);
    Touch(profiles + "/Empty.ini");
    Touch(profiles + "/Photo.ini", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));

    // A bare name without an extension gets .ini added, so MyProfile finds MyProfile.ini. The name
    // default, in any case, gives the default-settings action with no path.
    const struct {
        QString arg;
        QList<TRunParamAction> expected;
    } cases[] = {
        {"-profile=MyProfile", {{rpaLoadProfile, profiles + "/MyProfile.ini", false, {}}}},
        {"-Profile=\"MyProfile.ini\"", {{rpaLoadProfile, profiles + "/MyProfile.ini", false, {}}}},
        {"-profile=Upper.INI", {{rpaLoadProfile, profiles + "/Upper.INI", false, {}}}},
        {"-profile=Local", {{rpaLoadProfile, m_root + "/Local.ini", false, {}}}},
        {"-profile=sub/Other", {{rpaLoadProfile, m_root + "/sub/Other.ini", false, {}}}},
        // A folder part: not looked for elsewhere.
        {"-profile=sub/MyProfile", {{rpaBadProfile, "sub/MyProfile", false, "no such profile file"}}},
        {"-profile=Missing", {{rpaBadProfile, "Missing", false, "looked for Missing.ini here, in " + profiles}}},
        {"-profile=\"nosuch\"", {{rpaBadProfile, "nosuch", false, "no such profile file"}}},
        {"-profile=", {{rpaBadProfile, "", false, "no profile name given"}}},
        // Files that are no profile.
        {"-profile=Empty", {{rpaBadProfile, "Empty", false, "not a profile"}}},
        {"-profile=Photo", {{rpaBadProfile, "Photo", false, "not a profile"}}},
        {"-profile=default", {{rpaSetDefaultEncoderSettings, {}, false, {}}}},
        {"-PROFILE=\"Default\"", {{rpaSetDefaultEncoderSettings, {}, false, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg.toStdString());
        const TParsed r = Parse({c.arg});
        ASSERT_EQ(r.Actions.size(), c.expected.size());
        for (qsizetype i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(r.Actions[i].Kind, c.expected[i].Kind);
            EXPECT_EQ(r.Actions[i].Path, c.expected[i].Path);
            // contains() passes any reason when the expected fragment is empty. The next check
            // therefore also requires the reason to be empty exactly when none is expected.
            EXPECT_TRUE(r.Actions[i].Reason.contains(c.expected[i].Reason)) << r.Actions[i].Reason.toStdString();
            EXPECT_EQ(r.Actions[i].Reason.isEmpty(), c.expected[i].Reason.isEmpty());
        }
    }
}

TEST_F(CommandLineTest, FileNamesAddFilesOrLoadListsInOrder)
{
    // folder.mkv is a folder despite its extension, so the action kind follows what is on disk
    // rather than the name. The upper-case .LST still loads as a list.
    Touch(m_root + "/media/Film One.mkv");
    Touch(m_root + "/media/files.LST");
    Touch(m_root + "/media/more.lst");
    QDir().mkpath(m_root + "/media/folder.mkv");

    // Switches mixed among names keep their place. -html yields an action between the files,
    // -autoconvert yields none and only sets its field, and the empty argument adds nothing. So
    // nine arguments give seven actions, and media/./ resolves to m_root/media.
    const TParsed r = Parse({"media/Film One.mkv", "-html", m_root + "/media/files.LST", "missing.mkv",
        m_root + "/media/folder.mkv", "-autoconvert", "media/more.lst", "", "media/./"});
    const QList<QPair<TRunParamActionKind, QString>> expected {
        {rpaAddFile, m_root + "/media/Film One.mkv"},
        {rpaSetSaveHtml, ""},
        {rpaLoadFileList, m_root + "/media/files.LST"},
        {rpaNotTaken, "missing.mkv"},
        {rpaAddFolder, m_root + "/media/folder.mkv"},
        {rpaLoadFileList, m_root + "/media/more.lst"},
        {rpaAddFolder, m_root + "/media"},
    };
    ASSERT_EQ(r.Actions.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.Actions[i].Kind, expected[i].first) << i;
        EXPECT_EQ(r.Actions[i].Path, expected[i].second) << i;
    }
    EXPECT_EQ(r.Actions[3].Reason, "no such file or folder");
    EXPECT_TRUE(r.Params.RunParams.bAutoConvert);
}

// Each name that cannot be added says why in its own words.
TEST_F(CommandLineTest, NamesThatCannotBeTakenSayWhy)
{
    Touch(m_root + "/plain.mkv");
    // mkfifo creates a named pipe, which exists on disk but is neither a regular file nor a
    // folder.
    ASSERT_EQ(mkfifo(QFile::encodeName(m_root + "/pipe.mkv").constData(), 0600), 0);
    // longName is 304 characters, above the usual 255-character name limit. longPath repeats /d
    // 2100 times, 4200 characters, above the usual 4096-character path limit. Both must give the
    // same reason.
    const QString longName = QString(300, QLatin1Char('n')) + ".mkv";
    const QString longPath = m_root + QString("/d").repeated(2100) + "/x.mkv";
    const struct {
        QString arg;
        QString reason;
    } cases[] = {
        {"gone.mkv", "no such file or folder"},
        {m_root + "/plain.mkv/inner.mkv", "no such file or folder"},
        {"pipe.mkv", "a FIFO (named pipe), not a regular file"},
        {"/dev/null", "a device, not a regular file"},
        {longName, "the path is longer than the system allows"},
        {longPath, "the path is longer than the system allows"},
        {QString("bad") + QChar::ReplacementCharacter + ".mkv", "the name is not valid UTF-8"},
        {"-foo", "unknown switch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg.left(80).toStdString());
        const TParsed r = Parse({c.arg});
        ASSERT_EQ(r.Actions.size(), 1);
        EXPECT_EQ(r.Actions[0].Kind, rpaNotTaken);
        EXPECT_EQ(r.Actions[0].Path, c.arg);
        // startsWith is used because a reason may carry more text after its opening words.
        EXPECT_TRUE(r.Actions[0].Reason.startsWith(c.reason)) << r.Actions[0].Reason.toStdString();
    }
    EXPECT_EQ(
        NotTakenLine("/v/a.mkv", "no such file or folder"), "Vexlor: not added: /v/a.mkv: no such file or folder");
}

// -jobs sets the number of conversions side by side; a value that is no
// number from 1 to 8 (or auto) is said and leaves it automatic.
TEST_F(CommandLineTest, JobsSwitch)
{
    // Zero stands for automatic. A later -jobs=9 after -jobs=3 resets the value to 0 and is
    // reported, so an invalid switch does not leave the earlier valid value in force.
    const struct {
        QStringList args;
        int jobs;
        bool bNotTaken;
    } cases[] = {
        {{"-jobs=3"}, 3, false},
        {{"-JOBS=Auto"}, 0, false},
        {{"-jobs=8"}, 8, false},
        {{"-jobs=3", "-jobs=9"}, 0, true},
        {{"-jobs=many"}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const TParsed r = Parse(c.args);
        EXPECT_EQ(r.Params.Jobs, c.jobs);
        // Only the last action is checked, because a rejected -jobs adds its report at the end of
        // these short lists.
        const bool notTaken = !r.Actions.isEmpty() && r.Actions.last().Kind == rpaNotTaken;
        EXPECT_EQ(notTaken, c.bNotTaken);
        if (notTaken)
            EXPECT_TRUE(r.Actions.last().Reason.startsWith("-jobs takes Auto or a number from 1 to 8"));
    }
}

// EarlyRequestOf works on the raw list, where entry 0 is the program name and is never taken as a
// switch. Surrounding spaces and letter case are ignored, and help wins whenever both requests
// appear.
TEST(CommandLineEarly, HelpAndVersionAreFoundAnywhere)
{
    const struct {
        QStringList args;
        TEarlyRequest request;
    } cases[] = {
        {{"vexlor"}, erNone},
        {{"vexlor", "--help"}, erHelp},
        {{"vexlor", "-h"}, erHelp},
        {{"vexlor", "movie.mkv", " -H "}, erHelp},
        {{"vexlor", "--VERSION"}, erVersion},
        {{"vexlor", "--version", "--help"}, erHelp},  // help says more
        {{"--help"}, erNone},                         // the program name is not a switch
        {{"vexlor", "-help", "-version", "--helpme", "-v"}, erNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(EarlyRequestOf(c.args), c.request);
    }
    EXPECT_EQ(VersionText(), "Vexlor 1.2");
}

// Every switch the program takes (and the three reports) has exactly one
// line of its own in the help text.
TEST(CommandLineEarly, HelpListsEverySwitchOnOneLine)
{
    // Help lines are checked by their start after the two-space indent. FOLDER and LIST.lst stand
    // for the plain name arguments, and the trailing space in "--info " keeps it from matching
    // longer switches that begin the same way.
    const QStringList lines = CommandLineHelpText().split('\n');
    for (const char* sw : {"-ffmpeg=", "-ffplay=", "-mediainfo=", "-tools=", "-profile=", "-autoconvert", "-autoclose",
             "-silent", "-overwrite=", "-html", "-outdir=", "-outfile=", "-savebat=", "--info ", "--tools-info",
             "--check-update", "--help", "--version", "FOLDER", "LIST.lst"}) {
        SCOPED_TRACE(sw);
        const auto hits = std::count_if(lines.cbegin(), lines.cend(), [sw](const QString& l) {
            // The line that begins "  -h, " is read after that prefix, so the one line listing
            // both -h and --help counts once for --help.
            const QString name = l.startsWith("  -h, ") ? l.mid(6) : l.mid(2);
            return l.startsWith("  ") && name.startsWith(QLatin1String(sw));
        });
        EXPECT_EQ(hits, 1);
    }
    // No help line may exceed 120 characters.
    for (const QString& l : lines)
        EXPECT_LE(l.size(), 120) << l.toStdString();
}

}  // namespace

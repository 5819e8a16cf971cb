/*
 * Turns the process arguments into settings and an ordered list of actions for the caller.
 * ParseRunParams trims each argument after the first and hands it to ParseOne. ParseOne matches
 * switch prefixes on an upper-cased copy but reads values from the original text, so values keep
 * their letter case. Switches fill fields of TAppParams or append actions, and anything left
 * unmatched goes to TakeFileName, which tests the name on the file system. The remaining functions
 * build the one-line messages for actions that carry a reason, check the entries of file lists,
 * detect help and version requests, and build the help text.
 */
#include "app/CommandLine.h"

#include "encoding/Profiles.h"

#include "config/ToolSearch.h"
#include "filelist/ListFiles.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"
#include "support/PrintableText.h"
#include "support/RawNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#endif

namespace {

QString WithoutQuotes(QString s)
{
    // Every double quote is removed, not only a surrounding pair, so the text "a"b" becomes ab.
    s.remove(QLatin1Char('"'));
    return s;
}

bool IsFile(const QString& path)
{
    // An empty path is rejected before QFileInfo is asked about it.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool HasFolderPart(const QString& name)
{
    // On Windows a backslash or a drive colon also counts, so "C:fast.ini" is treated as having a
    // folder part and is never searched for in the profiles folders.
    if (name.contains(QLatin1Char('/')))
        return true;
#if defined(Q_OS_WIN)
    return name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':'));
#else
    return false;
#endif
}

// The value of a "-NAME=value" switch, or a null string when p is not one.
QString SwitchValue(const QString& p, const QString& upper, QLatin1String prefix)
{
    // The prefix is tested on the upper-cased text, but the value is cut from p, so
    // "-Profile=MyCut" gives "MyCut".
    if (!upper.startsWith(prefix))
        return {};
    const QString v = p.mid(prefix.size());
    // mid can give a null string when nothing follows the "=". Turning it into an empty non-null
    // string keeps "-outdir=" counted as a matched switch, so it does not fall through to the
    // file-name handling.
    return v.isNull() ? QStringLiteral("") : v;
}

// Sets field to the value when it names an existing file.
// A tool path that names no file is ignored (the tool found otherwise stays)
// and reported, so that a mistyped path does not go unnoticed.
void TakeToolPath(const QString& given, const QString& value, QString& field, QList<TRunParamAction>& actions)
{
    // The stored path is made absolute, so a relative value is resolved against the current folder
    // at parse time.
    const QString path = WithoutQuotes(value).trimmed();
    if (IsFile(path))
        field = QFileInfo(path).absoluteFilePath();
    else
        actions.append({rpaToolIgnored, given, false, QStringLiteral("no such file")});
}

void TakeToolsDir(const QString& given, const QString& value, TAppParams& params, QList<TRunParamAction>& actions)
{
    // Dropping a trailing "." and separator makes "tools/." and "tools/" both become "tools".
    const QString dir = DropTrailingDotAndSeparator(WithoutQuotes(value).trimmed());
    if (dir.isEmpty() || !DirExists(dir)) {
        actions.append({rpaToolIgnored, given, false, QStringLiteral("no such folder")});
        return;
    }
    params.ToolsDir = DropTrailingDotAndSeparator(QFileInfo(dir).absoluteFilePath());
    // The folder is stored even when it holds none of the three tools. A tool is taken from the
    // folder only when its default path there is an existing file; otherwise the path found
    // earlier is kept.
    const QString ffmpeg = DefaultToolPath(params.ToolsDir, QStringLiteral("ffmpeg"));
    const QString ffplay = DefaultToolPath(params.ToolsDir, QStringLiteral("ffplay"));
    const QString mediaInfo = DefaultToolPath(params.ToolsDir, QStringLiteral("MediaInfo"));
    if (IsFile(ffmpeg))
        params.ffmpeg = ffmpeg;
    if (IsFile(ffplay))
        params.ffplay = ffplay;
    if (IsFile(mediaInfo))
        params.MediaInfoDll = mediaInfo;
}

// Why a profile file cannot be loaded: empty when it reads and holds at
// least one of the sections a profile is made of.
QString ProfileFileProblem(const QString& path)
{
    TIniFile ini;
    // A file that cannot be loaded is reported before its sections are looked at; after that, any
    // one of the four sections is enough.
    if (!ini.Load(path))
        return QStringLiteral("cannot be read");
    for (const char* section : {"MAIN", "VIDEO", "AUDIO", "ADDITIONAL"})
        if (ini.SectionExists(QLatin1String(section)))
            return {};
    return QStringLiteral("not a profile (none of the sections [MAIN], [VIDEO], [AUDIO], [ADDITIONAL])");
}

// "default" asks for the encoder defaults; otherwise the profile file, with
// ".ini" added when missing and looked for in the profiles folder when the
// name has no folder part. A name of no such file, or of a file that is no
// profile, is reported (rpaBadProfile).
void TakeProfile(const QString& value, const TAppParams& params, QList<TRunParamAction>& actions)
{
    const QString given = WithoutQuotes(value);
    QString name = given;
    // This test is case-insensitive and runs before ".ini" is added, so "Default" always asks for
    // the encoder defaults and never for a file named default.ini.
    if (name.toUpper() == QStringLiteral("DEFAULT")) {
        actions.append({rpaSetDefaultEncoderSettings, {}, false, {}});
        return;
    }
    if (name.trimmed().isEmpty()) {
        actions.append({rpaBadProfile, given, false, QStringLiteral("no profile name given")});
        return;
    }
    // A name that already ends in ".ini" in any letter case is kept as it is; "fast" becomes
    // "fast.ini" and "fast.txt" becomes "fast.txt.ini".
    if (QFileInfo(name).suffix().toUpper() != QStringLiteral("INI"))
        name += QStringLiteral(".ini");
    // The profiles folders are searched only when the name is not a file relative to the current
    // folder and has no folder part, so "sub/fast" is only ever looked for relative to the current
    // folder.
    const bool lookInProfiles = !IsFile(name) && !HasFolderPart(name);
    if (lookInProfiles)
        name = FindProfileFile(name, params.ProfilesDir, params.ShippedProfilesDir);
    if (!IsFile(name)) {
        QString why = QStringLiteral("no such profile file");
        if (lookInProfiles) {
            QString where = QDir::toNativeSeparators(params.ProfilesDir);
            // The shipped folder is named in the message only when it is set and differs from the
            // user folder after path clean-up, so the same folder is not listed twice.
            if (!params.ShippedProfilesDir.isEmpty()
                && QDir::cleanPath(params.ShippedProfilesDir) != QDir::cleanPath(params.ProfilesDir))
                where += QStringLiteral(" and in ") + QDir::toNativeSeparators(params.ShippedProfilesDir);
            why += QStringLiteral(" (looked for %1 here, in %2)").arg(QFileInfo(name).fileName(), where);
        }
        actions.append({rpaBadProfile, given, false, why});
        return;
    }
    const QString problem = ProfileFileProblem(name);
    if (!problem.isEmpty()) {
        actions.append({rpaBadProfile, given, false, problem});
        return;
    }
    // A loaded profile carries its absolute path, while the rejected cases above carry the text as
    // given, with quotes removed.
    actions.append({rpaLoadProfile, QFileInfo(name).absoluteFilePath(), false, {}});
}

bool TakeOverwrite(const QString& upper, TRunParams& rp)
{
    // Each list is compared with the whole upper-cased argument, so "-overwrite=Skip" matches. A
    // value that is not listed returns false, and the argument then goes on through ParseOne to
    // TakeFileName, which reports it.
    static const QStringList rename {
        QStringLiteral("-OVERWRITE=0"), QStringLiteral("-OVERWRITE=FALSE"), QStringLiteral("-OVERWRITE=RENAME")};
    static const QStringList overwrite {
        QStringLiteral("-OVERWRITE=1"), QStringLiteral("-OVERWRITE=TRUE"), QStringLiteral("-OVERWRITE=OVERWRITE")};
    static const QStringList skip {QStringLiteral("-OVERWRITE=2"), QStringLiteral("-OVERWRITE=SKIP")};
    TOverwriteParams op;
    if (rename.contains(upper))
        op = opRename;
    else if (overwrite.contains(upper))
        op = opOverwrite;
    else if (skip.contains(upper))
        op = opSkip;
    else
        return false;
    // bOverwriteParams records that the command line chose the mode.
    rp.bOverwriteParams = true;
    rp.Overwrite = op;
    return true;
}

// A value that is no number of conversions is said; the number is then
// automatic.
void TakeJobs(const QString& Arg, const QString& Value, TAppParams& Params, QList<TRunParamAction>& Actions)
{
    // When JobsFromText accepts the text, the flag records that the command line chose the count.
    // A rejected value resets Jobs to 0, and the message takes its upper bound from MaxJobs.
    if (JobsFromText(Value, Params.Jobs)) {
        Params.RunParams.bJobsParams = true;
        return;
    }
    Params.Jobs = 0;
    Actions.append({rpaNotTaken, Arg, false, QStringLiteral("-jobs takes Auto or a number from 1 to %1").arg(MaxJobs)});
}

bool TakeSilent(const QString& upper, TRunParams& rp)
{
    // A bare "-SILENT" means level 1; any value not listed here returns false and the argument is
    // handled like an unmatched one.
    if (upper == QStringLiteral("-SILENT=0") || upper == QStringLiteral("-SILENT=FALSE"))
        rp.Silent = 0;
    else if (upper == QStringLiteral("-SILENT") || upper == QStringLiteral("-SILENT=1")
        || upper == QStringLiteral("-SILENT=TRUE"))
        rp.Silent = 1;
    else if (upper == QStringLiteral("-SILENT=2") || upper == QStringLiteral("-SILENT=NOERRORS"))
        rp.Silent = 2;
    else
        return false;
    return true;
}

bool TakeHtml(const QString& upper, TRunParams& rp, QList<TRunParamAction>& actions)
{
    bool on;
    if (upper == QStringLiteral("-HTML") || upper == QStringLiteral("-HTML=1") || upper == QStringLiteral("-HTML=TRUE"))
        on = true;
    else if (upper == QStringLiteral("-HTML=0") || upper == QStringLiteral("-HTML=FALSE"))
        on = false;
    else
        return false;
    // The state is stored in the run parameters and also queued as an action, so the windows apply
    // it in order with the other actions.
    rp.bSaveHtml = on;
    actions.append({rpaSetSaveHtml, {}, on, {}});
    return true;
}

// Anything that is not a switch: an existing file is loaded as a list
// (".lst") or added to the list, a folder is added as a dropped folder is;
// any other name is reported with the reason it cannot be taken.
void TakeFileName(const QString& p, QList<TRunParamAction>& actions)
{
#ifdef Q_OS_UNIX
    // A regular file whose name is not valid UTF-8 is added through an alias.
    struct stat st = {};
    // stat is given the kept raw bytes. Names ending in ".lst" and non-regular entries skip this
    // path and get a reason from WhyNotAFileOrFolder, since only regular files can be added
    // through an alias.
    if (HasRawBytes(p) && ::stat(NameBytes(p).constData(), &st) == 0 && S_ISREG(st.st_mode)
        && !p.endsWith(QStringLiteral(".lst"), Qt::CaseInsensitive)) {
        actions.append({rpaAddRawNamedFile, p, false, {}});
        return;
    }
#endif
    QString why = WhyNotAFileOrFolder(p);
    // The switch hint replaces the reason only for a name that starts with "-" and does not exist,
    // such as the typo "-autoclos". An existing FIFO named "-x" keeps its own reason.
    if (!why.isEmpty() && p.startsWith(QLatin1Char('-')) && !QFileInfo::exists(p))
        why = QStringLiteral("unknown switch, and no file of this name (see --help)");
    if (!why.isEmpty()) {
        actions.append({rpaNotTaken, p, false, why});
        return;
    }
    const QFileInfo fi(p);
    const QString path = fi.absoluteFilePath();
    if (fi.isDir()) {
        // The folder path is cleaned and its trailing separator dropped, so "media/./" becomes the
        // absolute path of "media".
        actions.append({rpaAddFolder, DropTrailingDotAndSeparator(QDir::cleanPath(path)), false, {}});
        return;
    }
    // The suffix is compared in upper case, so "LIST.LST" is also loaded as a list.
    const bool isList = fi.suffix().toUpper() == QStringLiteral("LST");
    actions.append({isList ? rpaLoadFileList : rpaAddFile, path, false, {}});
}

void ParseOne(const QString& p, TAppParams& params, QList<TRunParamAction>& actions)
{
    // The switches are tried in this order and the first match wins. The overwrite, silent and
    // html helpers both test and apply their switch, and return true only when they took the
    // argument.
    const QString u = p.toUpper();
    TRunParams& rp = params.RunParams;
    QString v;
    if (!(v = SwitchValue(p, u, QLatin1String("-FFMPEG="))).isNull())
        TakeToolPath(p, v, params.ffmpeg, actions);
    else if (!(v = SwitchValue(p, u, QLatin1String("-FFPLAY="))).isNull())
        TakeToolPath(p, v, params.ffplay, actions);
    else if (!(v = SwitchValue(p, u, QLatin1String("-MEDIAINFO="))).isNull())
        TakeToolPath(p, v, params.MediaInfoDll, actions);
    else if (!(v = SwitchValue(p, u, QLatin1String("-TOOLS="))).isNull())
        TakeToolsDir(p, v, params, actions);
    else if (u == QStringLiteral("-AUTOCONVERT"))
        rp.bAutoConvert = true;
    else if (u == QStringLiteral("-AUTOCLOSE"))
        rp.bAutoClose = true;
    else if (!(v = SwitchValue(p, u, QLatin1String("-PROFILE="))).isNull())
        TakeProfile(v, params, actions);
    else if (!(v = SwitchValue(p, u, QLatin1String("-JOBS="))).isNull())
        TakeJobs(p, v, params, actions);
    else if (TakeOverwrite(u, rp) || TakeSilent(u, rp) || TakeHtml(u, rp, actions))
        return;
    else if (!(v = SwitchValue(p, u, QLatin1String("-OUTDIR="))).isNull())
        rp.OutDir = DropTrailingDotAndSeparator(WithoutQuotes(v));
    else if (!(v = SwitchValue(p, u, QLatin1String("-OUTFILE="))).isNull())
        rp.OutFile = WithoutQuotes(v);
    // Added for unattended use: write the conversion script for the checked
    // rows to this file instead of converting, then close.
    else if (!(v = SwitchValue(p, u, QLatin1String("-SAVEBAT="))).isNull()) {
        // A value that is empty after trimming leaves SaveBatFile unchanged, and the argument is
        // still consumed without any report.
        const QString file = WithoutQuotes(v).trimmed();
        if (!file.isEmpty())
            rp.SaveBatFile = QFileInfo(file).absoluteFilePath();
    } else
        TakeFileName(p, actions);
}

}  // namespace

QList<TRunParamAction> ParseRunParams(const QStringList& arguments, TAppParams& params)
{
    QList<TRunParamAction> actions;
    // Index 0, the program, is skipped. Arguments that are blank after trimming are dropped
    // silently, and trimming means a name with leading or trailing spaces cannot be given.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString p = arguments.at(i).trimmed();
        if (!p.isEmpty())
            ParseOne(p, params, actions);
    }
    return actions;
}

QString NotTakenLine(const QString& Name, const QString& Reason)
{
    // The name is shown with native separators and passed through PrintableText; the reason is
    // inserted as it is.
    return QStringLiteral("Vexlor: not added: %1: %2").arg(PrintableText(QDir::toNativeSeparators(Name)), Reason);
}

QString ToolIgnoredLine(const QString& Switch, const QString& Reason)
{
    return QStringLiteral("Vexlor: ignored: %1: %2").arg(PrintableText(Switch), Reason);
}

QString BadProfileLine(const QString& Name, const QString& Reason)
{
    // Both the name and the reason are escaped here, since a reason from TakeProfile holds folder
    // paths and a file name.
    return QStringLiteral("Vexlor: profile not loaded: %1: %2").arg(PrintableText(Name), PrintableText(Reason));
}

QString WhyNotAFileOrFolder(const QString& Name)
{
    // A name that is not valid UTF-8 keeps its bytes (support/RawNames.h)
    // when the program decoded it; Qt's own decoding leaves replacement
    // characters. Either way the file cannot be opened through Qt's paths.
    const bool badUtf8 = HasRawBytes(Name) || Name.contains(QChar::ReplacementCharacter);
#ifdef Q_OS_UNIX
    struct stat st = {};
    // Names with raw bytes are given to stat as those bytes; all other names are given in Qt's
    // encoding for file names.
    if (::stat(HasRawBytes(Name) ? NameBytes(Name).constData() : QFile::encodeName(Name).constData(), &st) != 0) {
        // errno is copied at once, before any further call can change it.
        const int err = errno;
        switch (err) {
        case ENOENT:
        case ENOTDIR:
            // ENOTDIR is grouped with ENOENT because it means a part of the path is a file, as in
            // "a.mkv/x", so nothing of that name exists.
            return badUtf8 ? QStringLiteral("the name is not valid UTF-8 (no file of this name)")
                           : QStringLiteral("no such file or folder");
        case ENAMETOOLONG: return QStringLiteral("the path is longer than the system allows");
        case EACCES: return QStringLiteral("permission denied");
        case ELOOP: return QStringLiteral("too many levels of symbolic links");
        // Any other error is described by the system's own text, decoded from the local 8-bit
        // encoding.
        default: return QString::fromLocal8Bit(std::strerror(err));
        }
    }
    // An existing name that is not valid UTF-8 always gets a reason, even when it is a regular
    // file or a folder. The regular-file text speaks of a file list because TakeFileName has
    // already taken such files, apart from ".lst" names, before calling this.
    if (badUtf8)
        return S_ISDIR(st.st_mode)   ? QStringLiteral("a folder whose name is not valid UTF-8 (rename it to add its files)")
               : S_ISREG(st.st_mode) ? QStringLiteral("a file list whose name is not valid UTF-8 (rename it to load it)")
                                     : QStringLiteral("the name is not valid UTF-8 and it is no regular file");
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return {};
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a FIFO (named pipe), not a regular file");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket, not a regular file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("a device, not a regular file");
    return QStringLiteral("not a regular file");
#else
    // Without stat only QFileInfo is asked, so FIFOs, sockets and devices all get the same general
    // reason.
    const QFileInfo fi(Name);
    if (fi.isFile() || fi.isDir())
        return {};
    if (!fi.exists())
        return badUtf8 ? QStringLiteral("the name is not valid UTF-8 (no file of this name)")
                       : QStringLiteral("no such file or folder");
    return QStringLiteral("not a regular file");
#endif
}

QStringList ListFileProblemLines(const QString& LstFile)
{
    QStringList lines;
    QString error;
    // A list that cannot be read gives a single line; an empty error text is replaced with a
    // general reason.
    if (!ReadListFileLines(LstFile, lines, &error))
        return {
            QStringLiteral("Vexlor: file list not read: %1: %2")
                .arg(PrintableText(QDir::toNativeSeparators(LstFile)),
                    error.isEmpty() ? QStringLiteral("cannot be read") : PrintableText(error))};
    QStringList out;
    const QString where = QStringLiteral(" (listed in %1)").arg(PrintableText(QDir::toNativeSeparators(LstFile)));
    for (const QString& line : lines) {
        const QString path = ListLineToPath(line);
        // Entries for which ListLineToPath gives no path are skipped without any line.
        if (path.isEmpty())
            continue;
        QString why = WhyNotAFileOrFolder(path);
        // A folder is accepted on the command line, but as a list entry it gets a reason of its
        // own.
        if (why.isEmpty() && QFileInfo(path).isDir())
            why = QStringLiteral("a folder (a file list names files)");
        if (!why.isEmpty())
            out << NotTakenLine(path, why + where);
    }
    return out;
}

TEarlyRequest EarlyRequestOf(const QStringList& Arguments)
{
    // Help wins wherever it appears and returns at once, while a version request is only
    // remembered; "--version -h" therefore gives erHelp.
    TEarlyRequest request = erNone;
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString u = Arguments.at(i).trimmed().toUpper();
        if (u == QStringLiteral("-H") || u == QStringLiteral("--HELP"))
            return erHelp;
        if (u == QStringLiteral("--VERSION"))
            request = erVersion;
    }
    return request;
}

QString VersionText()
{
    // VEXLOR_VERSION must expand to a string literal, because it is joined to the text by literal
    // concatenation.
    return QStringLiteral("Vexlor " VEXLOR_VERSION);
}

QString CommandLineHelpText()
{
    // One line per switch; the name column is 24 wide.
    static const char* const kLines[][2] = {
        {"FILE", "add a media file to the list, checked"},
        {"FOLDER", "add the media files of a folder and its sub-folders, as a dropped folder"},
        {"LIST.lst", "add the files named in a file list"},
        {"-ffmpeg=PATH", "use this ffmpeg program"},
        {"-ffplay=PATH", "use this ffplay program"},
        {"-mediainfo=PATH", "use this MediaInfo library"},
        {"-tools=FOLDER", "take ffmpeg, ffplay and MediaInfo from this tools folder"},
        {"-profile=NAME", "load the encoder profile NAME[.ini] (here or in the profiles folder); default: defaults"},
        {"-autoconvert", "convert the checked files at start-up"},
        {"-autoclose", "close the program when the automatic conversion ends"},
        {"-jobs=N|auto", "run N conversions side by side (1-8); auto: by the cores and the settings"},
        {"-silent[=0|1|2]", "1: no progress window; 2: also no error window and no folder message"},
        {"-overwrite=0|1|2", "an existing output file is renamed (0, rename), overwritten (1) or skipped (2, skip)"},
        {"-html[=1|0]", "write (1) or do not write (0) an HTML report beside each output"},
        {"-outdir=FOLDER", "output folder of the automatic conversion (created when missing)"},
        {"-outfile=FILE", "output file name of the automatic conversion"},
        {"-savebat=FILE", "write the conversion script (.sh or .bat) of the checked files, then close"},
        {"--info FILE", "print the file information report of FILE and exit"},
        {"--tools-info", "print the tools information report and exit"},
        {"--check-update", "check for a newer version of Vexlor and exit"},
        {"-h, --help", "print this help and exit"},
        {"--version", "print the version and exit"},
    };
    QString text = QStringLiteral("Usage: vexlor [SWITCH]... [FILE | FOLDER | LIST.lst]...\n"
                                  "Converts Matroska and other media files to MP4 with ffmpeg.\n\n");
    for (const auto& line : kLines)
        text += QStringLiteral("  %1 %2\n").arg(QLatin1String(line[0]), -24).arg(QLatin1String(line[1]));
    // The exit status text only describes the codes here; it does not set them.
    text += QStringLiteral("\nSwitches are recognised in any letter case. Exit status: 0 done; 1 a file failed,\n"
                           "the run was aborted or could not start; 128 + N ended by signal N.\n");
    return text;
}

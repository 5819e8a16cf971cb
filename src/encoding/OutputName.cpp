#include "encoding/OutputName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "support/FileUtils.h"
#include "support/PrintableText.h"
#include "support/RawNameAlias.h"
#include "support/RawNames.h"
#include "support/TextUtils.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

constexpr QChar Sep = QLatin1Char('/');
constexpr int MaxFileNameBytes = 255;

QString ToInternal(const QString& path)
{
    return QDir::fromNativeSeparators(path);
}

// The row's path in "/" form with runs of separators made single (a Windows
// network path keeps its leading pair; a "/" before a drive letter, as a
// grid with an empty folder cell can give, is dropped).
QString NormalizeRowPath(const QString& path)
{
    QString s = ToInternal(path);
    QString lead;
#ifdef Q_OS_WIN
    if (s.size() >= 3 && s[0] == Sep && s[2] == QLatin1Char(':'))
        s.remove(0, 1);
    if (s.startsWith(QStringLiteral("//"))) {
        lead = QStringLiteral("/");
        s.remove(0, 1);
    }
#endif
    while (s.contains(QStringLiteral("//")))
        s.replace(QStringLiteral("//"), QStringLiteral("/"));
    return lead + s;
}

int NamePos(const QString& path)
{
    return path.lastIndexOf(Sep) + 1;
}

QString FileNameOf(const QString& path)
{
    return path.mid(NamePos(path));
}

// The folder of a path without its trailing separator ("/" for a file in
// the root, empty when the path has no folder).
QString FolderOf(const QString& path)
{
    const int cut = path.lastIndexOf(Sep);
    if (cut < 0)
        return QString();
    return cut == 0 ? QString(Sep) : path.left(cut);
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(Sep) ? folder + name : folder + Sep + name;
}

// Position of the extension's dot in the file-name part, -1 when none.
int ExtPos(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= NamePos(path) ? dot : -1;
}

QString RemoveExt(const QString& path)
{
    const int dot = ExtPos(path);
    return dot < 0 ? path : path.left(dot);
}

QString ExtOf(const QString& path)
{
    const int dot = ExtPos(path);
    return dot < 0 ? QString() : path.mid(dot);
}

QString ChangeExt(const QString& path, const QString& ext)
{
    return RemoveExt(path) + ext;
}

bool HasFolderPart(const QString& path)
{
#ifdef Q_OS_WIN
    return path.contains(Sep) || path.contains(QLatin1Char(':'));
#else
    return path.contains(Sep);
#endif
}

// Relative names are taken from the current folder now, so that a tool
// started in another working folder still writes where the user meant.
QString Absolute(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Control characters have no place in a file name the user must handle.
QString WithoutControlChars(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    return text;
}

// An extension the user typed: the part after the dot is cleaned like a
// name, so that it can never reach into another folder.
QString CleanExt(const QString& ext)
{
    if (ext.isEmpty())
        return ext;
    if (ext.startsWith(QLatin1Char('.')))
        return QLatin1Char('.') + WithoutControlChars(SafeFileName(ext.mid(1), QStringLiteral("_"), true));
    return WithoutControlChars(SafeFileName(ext, QStringLiteral("_"), true));
}

bool EntryExists(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

int Utf8Size(const QString& s)
{
    return s.toUtf8().size();
}

// Room kept for the numbered suffix of the rename rule ("_" and up to six
// digits) whenever a name has to be cut.
constexpr int NumberRoom = 7;

// Shortens text by whole characters from its end to at most maxBytes bytes
// of UTF-8.
QString CutToBytes(QString text, int maxBytes)
{
    while (!text.isEmpty() && Utf8Size(text) > maxBytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// Shortens base (by whole characters) until base + ext fits the file
// system's limit for one name. A name that has to be cut is cut so that the
// numbered suffix of the rename rule still fits after it.
QString FitNameLength(const QString& base, const QString& ext)
{
    if (Utf8Size(base + ext) <= MaxFileNameBytes)
        return base;
    return CutToBytes(base, MaxFileNameBytes - NumberRoom - Utf8Size(ext));
}

QString ChapterNumberText(int chapterNo)
{
    return QStringLiteral("%1").arg(chapterNo, 2, 10, QLatin1Char('0'));
}

// " - <title>" of a chapter output: the title, or "Chapter NN" without one,
// cleaned, and led by the chapter number unless it begins with a digit.
QString ChapterSuffix(const TRowChapter& chapter)
{
    const QString n = ChapterNumberText(chapter.ChapterNo);
    QString t = chapter.Title.trimmed();
    if (t.isEmpty())
        t = QStringLiteral("Chapter ") + n;
    t = SafeFileName(t, QStringLiteral("_"), true);
    const QString trimmed = t.trimmed();
    if (trimmed.isEmpty() || !IsDigitChar(trimmed.front()))
        t = n + QStringLiteral(" - ") + t;
    return QStringLiteral(" - ") + t;
}

// The output of a chapter row: stem (folder and name) + suffix + ext. When
// that is too long for one name, the input's name is cut rather than the
// chapter suffix (which tells the chapters apart), keeping room for the
// number of the rename rule; a suffix too long by itself is cut as well,
// leaving a part of the input's name.
QString ChapterOutputName(const QString& stem, QString suffix, const QString& ext)
{
    const QString dir = FolderOf(stem);
    QString base = FileNameOf(stem);
    if (Utf8Size(base + suffix + ext) > MaxFileNameBytes) {
        const int room = MaxFileNameBytes - NumberRoom - Utf8Size(ext);
        const int keepOfBase = qMin(Utf8Size(base), 32);
        if (Utf8Size(suffix) > room - keepOfBase)
            suffix = CutToBytes(suffix, room - keepOfBase);
        base = CutToBytes(base, room - Utf8Size(suffix));
    }
    const QString file = base + suffix + ext;
    return dir.isEmpty() && !stem.contains(Sep) ? file : JoinPath(dir, file);
}

// A file reached through an alias (its own name is not valid UTF-8): the
// alias's name in the real file's folder, so that an output "beside the
// input" goes beside the real file, not into the alias's private folder. A
// real folder whose name is not valid UTF-8 cannot be named: the alias is
// kept, and an output that would go beside it is refused (OutsideAliases).
QString BesideTheRealFile(const QString& in)
{
    if (!IsRawNameAlias(in))
        return in;
    const QString folder = RawNameAliasFolder(in);
    if (folder.isEmpty() || HasRawBytes(folder))
        return in;
    return JoinPath(ToInternal(folder), FileNameOf(in));
}

// False, with r.sErr set, for an output in the aliases' private folder.
bool OutsideAliases(const QString& name, const QString& in, TOutputNameResult& r)
{
    if (!ToInternal(name).startsWith(ToInternal(RawNameAliasRoot()) + Sep))
        return true;
    r.sErr = QStringLiteral("The folder of \"%1\" has a name that is not valid UTF-8: choose an output folder.")
                 .arg(PrintableText(RawNameAliasTarget(in)));
    return false;
}

// The name before the existing-output rule: folder, name and extension.
// Empty with r.sErr set when the command-line output folder cannot be made.
QString BaseOutputName(const QString& in, const QString& ext, const TEncoderControls& controls,
                       const TRunParams& run, const TOutputFolders& folders, TOutputNameResult& r)
{
    if (run.bAutoConvert && !run.OutFile.isEmpty()) {
        // The command line names the file, extension included.
        QString f = ToInternal(run.OutFile);
        if (!HasFolderPart(f))
            f = JoinPath(run.OutDir.isEmpty() ? FolderOf(in) : ToInternal(run.OutDir), f);
        return f;
    }
    if (run.bAutoConvert && !run.OutDir.isEmpty()) {
        const QString dir = Absolute(ToInternal(run.OutDir));
        if (!QFileInfo(dir).isDir())
            QDir().mkpath(dir);
        if (!QFileInfo(dir).isDir() && run.Silent < 2) {
            r.sErr = ExpandLangText(TextOr(Lang().Main.CantCreateDirectory, "Couldn't create directory \"%s\" !"),
                                    QDir::toNativeSeparators(dir));
            r.bCloseMainWindow = true;
            return QString();
        }
        return ChangeExt(JoinPath(dir, FileNameOf(in)), ext);
    }
    QString dir;
    switch (controls.cbOutDirMode.ItemIndex) {
    case odmDesktop: dir = folders.Desktop; break;
    case odmMyVideos: dir = folders.Videos; break;
    case odmMyDocuments: dir = folders.Documents; break;
    case odmCustom: dir = controls.cbOutDir.Text.trimmed(); break;
    default: break;
    }
    // Without a usable folder the output goes beside the input rather than
    // into the root folder.
    const QString name = dir.isEmpty() ? in : JoinPath(ToInternal(dir), FileNameOf(in));
    return ChangeExt(name, ext);
}

}  // namespace

TOutputFolders SystemOutputFolders()
{
    TOutputFolders f;
    f.Desktop = SpecialFolder(TSpecialFolder::Desktop);
    f.Videos = SpecialFolder(TSpecialFolder::Movies);
    f.Documents = SpecialFolder(TSpecialFolder::Documents);
    return f;
}

namespace {

// name itself, or the first of name_001, name_002... (sep and digits as
// given) that Taken does not hold; empty when every number is taken.
QString FirstFreeName(const QString& name, const QString& sep, int digits,
                      const std::function<bool(const QString&)>& Taken)
{
    if (!Taken(name))
        return name;
    const QString s = ToInternal(name);
    const QString folder = FolderOf(s);
    const QString base = FileNameOf(RemoveExt(s));
    const QString ext = ExtOf(s);
    for (int i = 1; i <= 100000; ++i) {
        const QString number = sep + PadLeft(QString::number(i), digits, QLatin1Char('0'));
        // The number always fits: the name before it is cut when needed.
        const QString file = CutToBytes(base, MaxFileNameBytes - Utf8Size(number + ext)) + number + ext;
        const QString candidate = s.contains(Sep) ? JoinPath(folder, file) : file;
        if (!Taken(candidate))
            return QDir::toNativeSeparators(candidate);
    }
    return QString();
}

}  // namespace

TOutputNameResult GetOutputFileName(const QString& fullFileName, const TRowChapter& chapter, const QString& ext,
                                    const TEncoderControls& controls, const TRunParams& run,
                                    const TOutputFolders& folders, const QString& status,
                                    const TOutputNameClaims* claims)
{
    const auto& m = Lang().Main;
    TOutputNameResult r;
    r.sStatus = status.isEmpty() ? TextOr(m.Done, "Done") : status;

    const QString in = NormalizeRowPath(fullFileName);
    const QString cleanExt = CleanExt(ext);
    QString name = BaseOutputName(BesideTheRealFile(in), cleanExt, controls, run, folders, r);
    if (name.isEmpty() || !OutsideAliases(Absolute(name), in, r))
        return r;

    if (chapter.IsChapter)
        name = ChapterOutputName(RemoveExt(name), ChapterSuffix(chapter), cleanExt);

    name = Absolute(name);
    ProcessFileName(name);
    name = ToInternal(name);

    if (EntryExists(name) || (claims && claims->IsOutput(name))) {
        const int rule = run.bOverwriteParams ? int(run.Overwrite) : controls.cbOutputExists.ItemIndex;
        QString chosen = name;
        if (rule == opSkip) {
            if (claims && claims->IsOutput(name)) {
                // An earlier row of this run (converted or skipped) has the
                // name: this row's own output is the next number no row has
                // claimed, skipped only when that file exists already (a
                // batch run again to finish it).
                chosen = FirstFreeName(name, QStringLiteral("_"), 3,
                                       [claims](const QString& path) { return claims->IsOutput(path); });
                r.bSkip = chosen.isEmpty() || EntryExists(chosen);
                r.bRenamed = !r.bSkip;
                if (r.bRenamed)
                    r.sStatus = TextOr(m.OK_Renamed, "OK - Renamed");
            } else {
                r.bSkip = true;
            }
        } else if (rule == opOverwrite) {
            r.sStatus = TextOr(m.OK_Overwritten, "OK - Overwritten");
            const bool bInput = IsSameFile(name, in);
            // Never write over a file the run reads (this row's input or any
            // other checked row's), nor over an output this run gave out
            // already; a folder of that name cannot be replaced by a file.
            const bool bOtherInput = !bInput && claims && (claims->IsInput(name) || claims->IsOutput(name));
            if (bInput || bOtherInput || QFileInfo(name).isDir()) {
                chosen = UniqueFileName(name, QStringLiteral("_"), 3, claims);
                r.bWasInputFile = bInput || (claims && claims->IsInput(name));
                r.bRenamed = true;
                r.sStatus = TextOr(m.OK_Renamed, "OK - Renamed");
            } else {
                r.bOverwritten = true;
            }
        } else {
            chosen = UniqueFileName(name, QStringLiteral("_"), 3, claims);
            r.sStatus = TextOr(m.OK_Renamed, "OK - Renamed");
            r.bRenamed = true;
        }
        if (chosen.isEmpty()) {
            // Every numbered name is taken: nothing can be written safely.
            r.bRenamed = false;
            r.bSkip = true;
        } else {
            name = ToInternal(chosen);
        }
        if (r.bSkip) {
            r.sStatus = TextOr(m.Skipped, "Skipped");
            r.sErr = OutputSkipMarker;
        }
    }
    r.FileName = QDir::toNativeSeparators(name);
    return r;
}

void ProcessFileName(QString& fileName)
{
    const QString s = ToInternal(fileName);
    const int cut = s.lastIndexOf(Sep);
    QString dir = FolderOf(s);
    if (dir.size() > 1 && dir.endsWith(QStringLiteral("/.")))
        dir.chop(2);
    const QString file = s.mid(cut + 1);
    const QString ext = ExtOf(file);
    QString base = RemoveExt(file);
    base = WithoutControlChars(SafeFileName(base, QStringLiteral("_"), true));
    base = FitNameLength(base, ext);
    const QString cleaned = cut >= 0 ? JoinPath(dir, base + ext) : base + ext;
    fileName = QDir::toNativeSeparators(cleaned);
}

QString UniqueFileName(const QString& name, const QString& sep, int digits)
{
    return UniqueFileName(name, sep, digits, nullptr);
}

QString UniqueFileName(const QString& name, const QString& sep, int digits, const TOutputNameClaims* claims)
{
    return FirstFreeName(name, sep, digits, [claims](const QString& path) {
        return EntryExists(path) || (claims && claims->IsOutput(path));
    });
}

bool IsSameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists())
        return false;
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    const QString ca = fa.canonicalFilePath();
    if (!ca.isEmpty() && ca.compare(fb.canonicalFilePath(), cs) == 0)
        return true;
#ifdef Q_OS_UNIX
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    return false;
}

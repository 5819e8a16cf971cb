/*
 * Produces freedesktop launcher files from the launcher text the package ships
 * (kInstalledLauncherText). ProgramLauncherEntry finds the path, folder and icon of the running
 * program. DesktopLauncherText rewrites the Exec, TryExec, Path and Icon keys of the main group
 * with those values. Escaping happens in two stages: ExecArgument applies the Exec quoting rules,
 * then EscapeValue applies the general string escapes. WriteDesktopLauncher writes a file only
 * when none of that name exists, and CreateProgramLaunchers calls it for the applications folder
 * and, on request, the desktop.
 */
#include "support/DesktopLauncher.h"

#include "LauncherTemplate.h"
#include "support/FileUtils.h"
#include "support/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Characters that make a desktop-entry argument need double quotes.
bool NeedsQuotes(const QString& arg)
{
    // An empty argument also needs quotes, so it becomes "" and still counts as one argument.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (arg.isEmpty())
        return true;
    for (const QChar c : arg)
        if (reserved.contains(c))
            return true;
    return false;
}

// One argument of the Exec key, before the general string escaping: quoted
// when needed ('"', '`', '$' and '\' escaped inside the quotes) and every
// '%' doubled, so no field code can hide in a path.
QString ExecArgument(const QString& arg)
{
    QString s;
    if (NeedsQuotes(arg)) {
        s += QLatin1Char('"');
        for (const QChar c : arg) {
            // Example: a$b contains '$', so it becomes "a\$b"; EscapeValue later doubles the
            // backslash, so the file holds "a\\$b".
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                s += QLatin1Char('\\');
            s += c;
        }
        s += QLatin1Char('"');
    } else {
        s = arg;
    }
    // Done after quoting, so "/tmp/50% off" ends up as "/tmp/50%% off" inside its quotes.
    s.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return s;
}

// The string escapes of a desktop-entry value: backslash, line breaks and tabs.
QString EscapeValue(const QString& value)
{
    QString s;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': s += QStringLiteral("\\\\"); break;
        case '\n': s += QStringLiteral("\\n"); break;
        case '\r': s += QStringLiteral("\\r"); break;
        case '\t': s += QStringLiteral("\\t"); break;
        default: s += c;
        }
    }
    return s;
}

bool IsKey(const QString& line, const char* key)
{
    // The key must be followed directly by '=', so "ExecFoo=" or a localised "Icon[de]=" does not
    // match, and such lines are copied as they are.
    const QString k = QLatin1String(key) + QLatin1Char('=');
    return line.startsWith(k);
}

}  // namespace

QString LauncherId()
{
    return QString::fromLatin1(kLauncherId);
}

QString DesktopShortcutFileName()
{
    return QStringLiteral("Vexlor.desktop");
}

TLauncherEntry ProgramLauncherEntry(const QString& programPath, const QString& shareDir)
{
    TLauncherEntry e;
    e.Program = QFileInfo(programPath).absoluteFilePath();
    e.WorkingDir = QFileInfo(e.Program).absolutePath();
    const QString svg = LauncherId() + QStringLiteral(".svg");
    // locate searches every data folder; a hit means the icon theme can resolve the plain id, so
    // no file path is needed.
    if (!QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, QStringLiteral("icons/hicolor/scalable/apps/") + svg)
             .isEmpty()) {
        e.Icon = LauncherId();
        return e;
    }
    const QStringList files {shareDir + QStringLiteral("/../icons/hicolor/scalable/apps/") + svg,
        shareDir + QStringLiteral("/icons/") + svg};
    for (const QString& f : files) {
        // With an empty shareDir the candidates would start at the file-system root
        // ("/../icons/..."), so they are not tried at all.
        if (!shareDir.isEmpty() && QFileInfo(f).isFile()) {
            // canonicalFilePath resolves the ".." and any links, giving an absolute path for the
            // Icon key.
            e.Icon = QFileInfo(f).canonicalFilePath();
            return e;
        }
    }
    e.Icon = LauncherId();
    return e;
}

QString DesktopLauncherText(const TLauncherEntry& entry)
{
    const QString icon = entry.Icon.isEmpty() ? LauncherId() : entry.Icon;
    const QString exec = ExecArgument(entry.Program) + QStringLiteral(" %F");
    QStringList out;
    bool inMain = false;
    bool pathWritten = false;
    const QStringList lines = QString::fromUtf8(kInstalledLauncherText).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            // Only keys in the [Desktop Entry] group are rewritten; lines in any other group, such
            // as actions, are copied unchanged.
            inMain = line.trimmed() == QLatin1String("[Desktop Entry]");
            out << line;
            continue;
        }
        if (!inMain) {
            out << line;
        } else if (IsKey(line, "Exec")) {
            out << QStringLiteral("Exec=") + EscapeValue(exec);
            // Path is written once, directly after the first Exec line, and only when a working
            // folder is known.
            if (!entry.WorkingDir.isEmpty() && !pathWritten) {
                out << QStringLiteral("Path=") + EscapeValue(entry.WorkingDir);
                pathWritten = true;
            }
        } else if (IsKey(line, "TryExec")) {
            out << QStringLiteral("TryExec=") + EscapeValue(entry.Program);
        } else if (IsKey(line, "Icon")) {
            out << QStringLiteral("Icon=") + EscapeValue(icon);
        } else if (!IsKey(line, "Path")) {
            out << line;
        }
    }
    // Trailing empty lines, including the one the split leaves after a final '\n', are removed so
    // the text ends in exactly one line break.
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool WriteDesktopLauncher(const QString& folder, const QString& fileName, const TLauncherEntry& entry, bool bExecutable)
{
    if (folder.isEmpty() || fileName.isEmpty() || entry.Program.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo existing(path);
    // isSymLink catches a dangling link, for which exists() is false; returning true leaves
    // whatever is there untouched, whatever its content.
    if (existing.exists() || existing.isSymLink())
        return true;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    const QFile::Permissions exec = bExecutable
                                        ? QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther
                                        : QFile::Permissions();
    return SafeWriteFile(path, DesktopLauncherText(entry).toUtf8(), nullptr, exec);
}

bool CreateProgramLaunchers(
    const TLauncherEntry& entry, const QString& applicationsDir, bool bOnDesktop, const QString& desktopDir)
{
    bool ok = WriteDesktopLauncher(applicationsDir, LauncherId() + QStringLiteral(".desktop"), entry);
    if (bOnDesktop)
        ok = WriteDesktopLauncher(desktopDir, DesktopShortcutFileName(), entry, true) && ok;
    return ok;
}

bool CreateProgramLaunchers(const TLauncherEntry& entry, bool bOnDesktop)
{
    // An empty writable location is passed on, and WriteDesktopLauncher returns false for it.
    return CreateProgramLaunchers(
        entry, QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation), bOnDesktop, DesktopDir());
}

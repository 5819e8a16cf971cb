#pragma once
// Freedesktop launcher entries (".desktop" files) that start this program:
// the entry in the user's applications folder (the desktop's menus) and the
// desktop shortcut. Both start from the launcher text the package installs,
// with the program path, working folder and icon of the running copy.
//
// Rules of the desktop shortcut: a launcher file that already exists is left
// alone (also when its content differs); every error is silent and reported
// only as false. Nothing here shows a message.
#include <QString>

// The reverse-DNS id of the program's launcher, icon and metadata
// ("org.vexlor.Vexlor"); the applications-folder entry is "<id>.desktop".
QString LauncherId();
// File name of the desktop shortcut ("Vexlor.desktop").
QString DesktopShortcutFileName();

struct TLauncherEntry {
    QString Program;     // absolute path of the executable the launcher starts
    QString WorkingDir;  // folder the program starts in; empty: none given
    QString Icon;        // icon theme name or absolute icon file; empty: LauncherId()
};

// The launcher for the running program: its executable, its folder as the
// working folder, and the icon: the theme name when an icon theme folder of
// the user's data folders holds it, else the first existing icon file among
// shareDir/../icons/hicolor/scalable/apps/<id>.svg and
// shareDir/icons/<id>.svg, else the theme name.
TLauncherEntry ProgramLauncherEntry(const QString& programPath, const QString& shareDir);

// The text of a launcher for entry: the installed launcher with "Exec"
// starting entry.Program (quoted and escaped by the desktop-entry rules,
// followed by "%F"), "TryExec" naming it, "Path" the working folder and
// "Icon" the icon. Every other key is the installed one.
QString DesktopLauncherText(const TLauncherEntry& entry);

// Writes the launcher for entry as folder/fileName, creating folder when
// missing. An existing file (or link) of that name is left alone. The file
// is written whole (temporary file, then rename); with bExecutable it is
// made executable (desktops trust only executable launchers on the desktop).
// True when the file was written or was already there; false on any error.
bool WriteDesktopLauncher(
    const QString& folder, const QString& fileName, const TLauncherEntry& entry, bool bExecutable = false);

// The shortcut command: writes "<id>.desktop" into applicationsDir and, when
// bOnDesktop, "Vexlor.desktop" (executable) into desktopDir. Empty folders
// count as errors. True when every asked launcher is there afterwards.
bool CreateProgramLaunchers(
    const TLauncherEntry& entry, const QString& applicationsDir, bool bOnDesktop, const QString& desktopDir);

// The same into the user's folders: the applications folder of the XDG data
// home and the Desktop folder.
bool CreateProgramLaunchers(const TLauncherEntry& entry, bool bOnDesktop);

#include "support/DesktopLauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of key in the [Desktop Entry] group, or a null string.
QString Value(const QString& text, const QString& key)
{
    for (const QString& line : text.split('\n'))
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    return {};
}

TEST(DesktopLauncher, TextStartsTheGivenProgramWithItsFolderAndIcon)
{
    const QString text = DesktopLauncherText({"/opt/vexlor/bin/vexlor", "/opt/vexlor/bin", "/opt/icons/v.svg"});
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_EQ(Value(text, "Exec"), "/opt/vexlor/bin/vexlor %F");
    EXPECT_EQ(Value(text, "TryExec"), "/opt/vexlor/bin/vexlor");
    EXPECT_EQ(Value(text, "Path"), "/opt/vexlor/bin");
    EXPECT_EQ(Value(text, "Icon"), "/opt/icons/v.svg");
    // The rest is the installed entry.
    EXPECT_EQ(Value(text, "Type"), "Application");
    EXPECT_EQ(Value(text, "Name"), "Vexlor");
    EXPECT_TRUE(Value(text, "MimeType").contains("video/x-matroska"));
    EXPECT_EQ(text.count("\nExec="), 1);
    EXPECT_EQ(text.count("\nPath="), 1);

    // No icon given: the theme name; no folder: no Path key.
    const QString bare = DesktopLauncherText({"/usr/bin/vexlor", "", ""});
    EXPECT_EQ(Value(bare, "Icon"), LauncherId());
    EXPECT_TRUE(Value(bare, "Path").isNull());
}

TEST(DesktopLauncher, ProgramPathsAreQuotedAndEscaped)
{
    // Desktop-entry rules: reserved characters need double quotes; inside
    // them '"', '`', '$' and '\' take a backslash; '%' is doubled; then the
    // value's own escaping doubles every backslash.
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/usr/bin/vexlor", "/usr/bin/vexlor %F"},
        {"/home/a b/vexlor", "\"/home/a b/vexlor\" %F"},
        {"/home/100%/vexlor", "/home/100%%/vexlor %F"},
        {"/x/$HOME`id`/vexlor", "\"/x/\\\\$HOME\\\\`id\\\\`/vexlor\" %F"},
        {"/x/say \"hi\"/vexlor", "\"/x/say \\\\\"hi\\\\\"/vexlor\" %F"},
        {"/x/a\\b/vexlor", "\"/x/a\\\\\\\\b/vexlor\" %F"},
        {"/x/it's;rm/vexlor", "\"/x/it's;rm/vexlor\" %F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(DesktopLauncherText({c.program, "", ""}), "Exec"), c.exec) << c.program;
}

TEST(DesktopLauncher, WritesOnceAndLeavesAnExistingFileAlone)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString apps = tmp.path() + "/share/applications";  // created on demand
    const QString desk = tmp.path() + "/Desktop";
    const TLauncherEntry entry {"/opt/v/vexlor", "/opt/v", ""};

    ASSERT_TRUE(CreateProgramLaunchers(entry, apps, true, desk));
    const QString menuFile = apps + "/" + LauncherId() + ".desktop";
    const QString deskFile = desk + "/Vexlor.desktop";
    EXPECT_EQ(ReadText(menuFile), DesktopLauncherText(entry));
    EXPECT_EQ(ReadText(deskFile), DesktopLauncherText(entry));
    EXPECT_TRUE(QFileInfo(deskFile).isExecutable());
    EXPECT_FALSE(QFileInfo(menuFile).isExecutable());

    // A second call, for another program, changes nothing.
    QFile(deskFile).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(CreateProgramLaunchers({"/elsewhere/vexlor", "", ""}, apps, true, desk));
    EXPECT_EQ(ReadText(deskFile), DesktopLauncherText(entry));
    EXPECT_FALSE(QFileInfo(deskFile).isExecutable());

    // Without the desktop request only the menu entry is written.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    EXPECT_TRUE(CreateProgramLaunchers(entry, other.path() + "/apps", false, other.path() + "/Desktop"));
    EXPECT_TRUE(QFileInfo::exists(other.path() + "/apps/" + LauncherId() + ".desktop"));
    EXPECT_FALSE(QFileInfo::exists(other.path() + "/Desktop"));
}

TEST(DesktopLauncher, ErrorsAreReportedAsFalseOnly)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const TLauncherEntry entry {"/opt/v/vexlor", "", ""};
    // A file where the folder should be: the folder cannot be created.
    QFile blocker(tmp.path() + "/Desktop");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(WriteDesktopLauncher(tmp.path() + "/Desktop", "Vexlor.desktop", entry));
    EXPECT_FALSE(CreateProgramLaunchers(entry, tmp.path() + "/apps", true, tmp.path() + "/Desktop"));
    // The menu entry was still written.
    EXPECT_TRUE(QFileInfo::exists(tmp.path() + "/apps/" + LauncherId() + ".desktop"));
    // No folder known, no program: false.
    EXPECT_FALSE(CreateProgramLaunchers(entry, "", false, ""));
    EXPECT_FALSE(WriteDesktopLauncher(tmp.path(), "x.desktop", {"", "", ""}));
}

TEST(DesktopLauncher, IconFileOfAnUninstalledCopy)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString share = tmp.path() + "/share/vexlor";
    ASSERT_TRUE(QDir().mkpath(share + "/icons"));
    const QString local = share + "/icons/" + LauncherId() + ".svg";
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Data folders that hold no icon theme with the program's icon.
    const QByteArray home = qgetenv("XDG_DATA_HOME"), dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", (tmp.path() + "/xdg-home").toUtf8());
    qputenv("XDG_DATA_DIRS", (tmp.path() + "/xdg-dirs").toUtf8());
    const TLauncherEntry e = ProgramLauncherEntry(tmp.path() + "/bin/../bin/vexlor", share);
    EXPECT_EQ(e.Program, tmp.path() + "/bin/vexlor");
    EXPECT_EQ(e.WorkingDir, tmp.path() + "/bin");
    EXPECT_EQ(e.Icon, QFileInfo(local).canonicalFilePath());
    EXPECT_EQ(ProgramLauncherEntry("/x/vexlor", tmp.path() + "/none").Icon, LauncherId());

    // Once the theme of a data folder holds it, the theme name.
    const QString themed = tmp.path() + "/xdg-dirs/icons/hicolor/scalable/apps";
    ASSERT_TRUE(QDir().mkpath(themed));
    ASSERT_TRUE(QFile::copy(local, themed + "/" + LauncherId() + ".svg"));
    EXPECT_EQ(ProgramLauncherEntry("/x/vexlor", share).Icon, LauncherId());
    qputenv("XDG_DATA_HOME", home);
    qputenv("XDG_DATA_DIRS", dirs);
}

}  // namespace

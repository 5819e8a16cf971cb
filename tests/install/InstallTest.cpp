// The installed program: `cmake --install` into a temporary prefix, the
// desktop files checked by their validators, the manual page rendered, the
// program run from a read-only prefix with a temporary home, and the Debian
// package built and listed.
//
// Read-only prefix: the installed files lose their write bits; when the test
// runs as root (which ignores them) the program additionally runs inside a
// private mount namespace where the prefix is bound read-only. In every case
// a listing of the prefix (paths, sizes, times, modes) taken before the run
// must equal the one taken after it.
#include "common/TestMedia.h"
#include "support/DesktopLauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kId = QStringLiteral("org.vexlor.Vexlor");
constexpr uid_t kNobody = 65534;

struct TRun {
    int Code = -1;
    bool bCrashed = false;
    bool bStarted = false;
    QString Out, Err;
};

TRun RunTool(const QString& program, const QStringList& args,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 180000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    TRun r;
    r.bStarted = p.waitForStarted(30000);
    if (!r.bStarted) {
        r.Err = p.errorString();
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    r.bCrashed = p.exitStatus() == QProcess::CrashExit;
    r.Code = p.exitCode();
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every file and folder under root with its size, modification time and mode.
QStringList Listing(const QString& root)
{
    QStringList rows;
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st { };
        if (lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        rows << QStringLiteral("%1 %2 %3.%4 %5")
                    .arg(path.mid(root.size()))
                    .arg(qint64(st.st_size))
                    .arg(qint64(st.st_mtim.tv_sec))
                    .arg(qint64(st.st_mtim.tv_nsec))
                    .arg(st.st_mode, 0, 8);
    }
    rows.sort();
    return rows;
}

// Clears or restores the write bits of everything under root.
void SetWritable(const QString& root, bool bWritable)
{
    QStringList paths {root};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : paths) {
        struct stat st { };
        const QByteArray p = QFile::encodeName(path);
        if (lstat(p.constData(), &st) != 0 || S_ISLNK(st.st_mode))
            continue;
        const mode_t w = S_IWUSR | S_IWGRP | S_IWOTH;
        chmod(p.constData(), bWritable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~w));
    }
}

// The environment of a user with a fresh home: no XDG variables (the
// program must fall back to the home's standard folders), no display.
QProcessEnvironment FreshUserEnv(const QString& home, const QString& tmp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys())
        if (key.startsWith(QLatin1String("XDG_")))
            env.remove(key);
    for (const char* key : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(key));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("TMPDIR"), tmp);
    return env;
}

// Reads the width and height of a PNG from its header; false when the file
// is no PNG.
bool PngSize(const QString& path, int& width, int& height)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = f.read(24);
    if (h.size() < 24 || !h.startsWith("\x89PNG\r\n\x1a\n") || h.mid(12, 4) != "IHDR")
        return false;
    const auto be32 = [&h](int at) {
        return (int(uchar(h[at])) << 24) | (int(uchar(h[at + 1])) << 16) | (int(uchar(h[at + 2])) << 8)
            | int(uchar(h[at + 3]));
    };
    width = be32(16);
    height = be32(20);
    return true;
}

// A tool the tests need; the test is skipped with a message when it is
// missing (scripts/deps.sh installs every one of them).
#define REQUIRE_TOOL(var, name)                                                                                        \
    const QString var = QStandardPaths::findExecutable(name);                                                          \
    if (var.isEmpty())                                                                                                 \
    GTEST_SKIP() << name << " is not installed (scripts/deps.sh installs it)"

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tmp.isValid());
        // Other users (the unprivileged runs below) must reach the files.
        chmod(QFile::encodeName(m_Tmp.path()).constData(), 0755);
        m_Prefix = m_Tmp.path() + "/prefix";
        const TRun r = RunTool(
            QStringLiteral(VEXLOR_CMAKE), {"--install", QStringLiteral(VEXLOR_BINARY_DIR), "--prefix", m_Prefix});
        ASSERT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
        ASSERT_TRUE(QFileInfo(m_Prefix + "/bin/vexlor").isExecutable());
    }

    void TearDown() override { SetWritable(m_Tmp.path(), true); }

    // Runs the installed program as the test's user, or, as root, in its own
    // mount namespace with the prefix bound read-only (when the system
    // allows it; m_bReadOnlyMount says whether it did).
    TRun RunInstalled(const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 180000)
    {
        const QString program = m_Prefix + "/bin/vexlor";
        if (getuid() != 0 || !ReadOnlyMountWorks())
            return RunTool(program, args, env, timeoutMs);
        m_bReadOnlyMount = true;
        const QString script
            = QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"");
        return RunTool(QStringLiteral("unshare"),
            QStringList {"--mount", "--propagation", "private", "--", "sh", "-c", script, "sh", m_Prefix, program}
                + args,
            env, timeoutMs);
    }

    bool ReadOnlyMountWorks()
    {
        const QString dir = m_Tmp.path() + "/probe";
        QDir().mkpath(dir);
        const TRun r = RunTool(QStringLiteral("unshare"),
            {"--mount", "--propagation", "private", "--", "sh", "-c",
                "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && ! touch \"$1/x\" 2>/dev/null", "sh",
                dir});
        return r.bStarted && r.Code == 0 && !QFileInfo::exists(dir + "/x");
    }

    QString Media()
    {
        const QString src = TestMedia::H264Aac(1.0);
        const QString dst = m_Tmp.path() + "/in/movie one.mkv";
        QDir().mkpath(QFileInfo(dst).absolutePath());
        if (src.isEmpty() || !QFile::copy(src, dst))
            return {};
        return dst;
    }

    QTemporaryDir m_Tmp;
    QString m_Prefix;
    bool m_bReadOnlyMount = false;
};

TEST_F(InstallTest, InstallsProgramDataAndDesktopFiles)
{
    const QStringList expected {
        "bin/vexlor",
        "share/vexlor/profiles/remux_copy.ini",
        "share/vexlor/profiles/h264_aac.ini",
        "share/applications/" + kId + ".desktop",
        "share/metainfo/" + kId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + kId + ".svg",
        "share/man/man1/vexlor.1",
    };
    for (const QString& f : expected)
        EXPECT_TRUE(QFileInfo(m_Prefix + "/" + f).isFile()) << f.toStdString();
    for (const char* dir : {"lang", "styles", "data", "profiles"})
        EXPECT_TRUE(QFileInfo(m_Prefix + "/share/vexlor/" + dir).isDir()) << dir;
    for (int size : {48, 64, 128, 256}) {
        const QString png = QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(m_Prefix).arg(size).arg(kId);
        int w = 0, h = 0;
        ASSERT_TRUE(PngSize(png, w, h)) << png.toStdString();
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
    // The shipped profiles come from the sources, not from the build tree's
    // copy, where a run of the built program leaves its own files.
    EXPECT_FALSE(QFileInfo::exists(m_Prefix + "/share/vexlor/profiles/__Last.ini"));

    QFile desktop(m_Prefix + "/share/applications/" + kId + ".desktop");
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(desktop.readAll());
    EXPECT_TRUE(text.contains("\nExec=vexlor %F\n"));
    EXPECT_TRUE(text.contains("\nIcon=" + kId + "\n"));
    EXPECT_TRUE(text.contains("\nMimeType=video/x-matroska;"));
}

TEST_F(InstallTest, LauncherAndMetadataPassTheirValidators)
{
    REQUIRE_TOOL(desktopValidate, "desktop-file-validate");
    REQUIRE_TOOL(appstream, "appstreamcli");

    TRun r = RunTool(desktopValidate, {m_Prefix + "/share/applications/" + kId + ".desktop"});
    EXPECT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
    EXPECT_TRUE(r.Out.trimmed().isEmpty()) << r.Out.toStdString();  // no hints or warnings either

    // The launchers the program writes for itself (menu entry, desktop
    // shortcut), here for a path that needs quoting.
    const TLauncherEntry entry = ProgramLauncherEntry(m_Prefix + "/bin/vexlor", m_Prefix + "/share/vexlor");
    EXPECT_EQ(
        entry.Icon, QFileInfo(m_Prefix + "/share/icons/hicolor/scalable/apps/" + kId + ".svg").canonicalFilePath());
    const QString odd = m_Tmp.path() + "/odd dir $x";
    ASSERT_TRUE(CreateProgramLaunchers(
        {odd + "/vexlor", odd, entry.Icon}, m_Tmp.path() + "/apps", true, m_Tmp.path() + "/Desktop"));
    for (const QString& f : {m_Tmp.path() + "/apps/" + kId + ".desktop", m_Tmp.path() + "/Desktop/Vexlor.desktop"}) {
        r = RunTool(desktopValidate, {f});
        EXPECT_EQ(r.Code, 0) << f.toStdString() << r.Out.toStdString() << r.Err.toStdString();
        EXPECT_TRUE(r.Out.trimmed().isEmpty()) << r.Out.toStdString();
    }

    r = RunTool(appstream, {"validate", "--no-net", m_Prefix + "/share/metainfo/" + kId + ".metainfo.xml"});
    EXPECT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
    EXPECT_TRUE(r.Out.contains("Validation was successful")) << r.Out.toStdString();
    EXPECT_FALSE(r.Out.contains("W: ")) << r.Out.toStdString();
    EXPECT_FALSE(r.Out.contains("I: ")) << r.Out.toStdString();
}

TEST_F(InstallTest, ManualPageRendersWithoutWarnings)
{
    REQUIRE_TOOL(man, "man");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANWIDTH", "80");
    env.insert("MANPAGER", "cat");
    env.insert("PAGER", "cat");
    env.insert("LC_ALL", "C.UTF-8");
    const TRun r = RunTool(man, {"--warnings", "-l", m_Prefix + "/share/man/man1/vexlor.1"}, env);
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    for (const char* part :
        {"VEXLOR(1)", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "FILES", "-profile=name", "-autoconvert", "-silent=2",
            "-savebat=script", "--help", "--version", "--info", "--tools-info", "--check-update", "Vexlor.ini"})
        EXPECT_TRUE(r.Out.contains(QLatin1String(part))) << part;
    for (const QString& line : r.Out.split('\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
}

TEST_F(InstallTest, ConvertsUnattendedFromAReadOnlyPrefixIntoTheUsersFolders)
{
    const QString input = Media();
    ASSERT_FALSE(input.isEmpty());
    const QString home = m_Tmp.path() + "/home";
    const QString tmp = m_Tmp.path() + "/tmp";
    const QString out = m_Tmp.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(tmp));
    SetWritable(m_Prefix, false);
    const QStringList before = Listing(m_Prefix);

    const QProcessEnvironment env = FreshUserEnv(home, tmp);
    TRun r = RunInstalled(
        {"-profile=remux_copy", "-autoconvert", "-autoclose", "-silent=2", "-outdir=" + out, input}, env);
    ASSERT_TRUE(r.bStarted) << r.Err.toStdString();
    EXPECT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains("cannot read")) << r.Err.toStdString();
    if (getuid() == 0)
        std::printf(
            "prefix bound read-only in a mount namespace: %s\n", m_bReadOnlyMount ? "yes" : "no (listing compared)");

    // The shipped profile copied both streams: same codecs, same length.
    const QString output = out + "/movie one.mp4";
    ASSERT_TRUE(QFileInfo(output).isFile()) << r.Out.toStdString();
    const TRun probe = RunTool(TestMedia::Tool("ffprobe"),
        {"-v", "error", "-show_entries", "stream=codec_name:format=duration", "-of", "csv=p=0", output});
    const QStringList lines = probe.Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << probe.Out.toStdString();
    EXPECT_EQ(lines[0].trimmed(), "h264");
    EXPECT_EQ(lines[1].trimmed(), "aac");
    EXPECT_NEAR(lines[2].toDouble(), 1.0, 0.15);

    // Nothing in the prefix changed; the user's files went to the home's
    // XDG folders (an automatic close keeps the settings file as it was,
    // the list file is written).
    EXPECT_EQ(Listing(m_Prefix), before);
    EXPECT_TRUE(QFileInfo(home + "/.local/share/Vexlor/data/directories.ini").isFile());
    EXPECT_TRUE(QFileInfo(home + "/.local/share/Vexlor/profiles").isDir());
    EXPECT_FALSE(QFileInfo::exists(home + "/.local/share/Vexlor/profiles/remux_copy.ini"));  // listed, not copied

    // A session that ends normally (a termination request) saves the
    // settings file and the previous-session profile there too, here with
    // the XDG folders named inside the home.
    QProcessEnvironment named = env;
    named.insert("XDG_CONFIG_HOME", home + "/cfg");
    named.insert("XDG_DATA_HOME", home + "/data");
    bool saved = false;
    for (int attempt = 1; attempt <= 3 && !saved; ++attempt) {
        QProcess p;
        p.setProcessEnvironment(named);
        p.start(m_Prefix + "/bin/vexlor", {});
        ASSERT_TRUE(p.waitForStarted(30000));
        // The profiles folder is made during start-up; the signal handler
        // exists shortly after.
        for (int i = 0; i < 300 && !QFileInfo(home + "/data/Vexlor/profiles").isDir(); ++i)
            QThread::msleep(100);
        QThread::msleep(1000 * attempt);
        ::kill(pid_t(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(60000));
        saved = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 128 + SIGTERM;
    }
    ASSERT_TRUE(saved);
    EXPECT_TRUE(QFileInfo(home + "/cfg/Vexlor/Vexlor.ini").isFile());
    EXPECT_TRUE(QFileInfo(home + "/data/Vexlor/profiles/__Last.ini").isFile());
    EXPECT_EQ(Listing(m_Prefix), before);
}

TEST_F(InstallTest, MissingOrUnreadableShareFolderFallsBackToBuiltInDefaults)
{
    const QString input = Media();
    ASSERT_FALSE(input.isEmpty());
    const QString home = m_Tmp.path() + "/home";
    const QString tmp = m_Tmp.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(tmp));
    const QString share = m_Prefix + "/share/vexlor";
    const QString moved = m_Prefix + "/share/vexlor.away";
    ASSERT_TRUE(QDir().rename(share, moved));

    // No share folder: the built-in encoder defaults still convert.
    const QProcessEnvironment env = FreshUserEnv(home, tmp);
    TRun r = RunTool(m_Prefix + "/bin/vexlor",
        {"-profile=default", "-autoconvert", "-autoclose", "-silent=2", "-outdir=" + m_Tmp.path() + "/out1", input},
        env);
    EXPECT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
    EXPECT_FALSE(r.bCrashed);
    EXPECT_TRUE(r.Err.contains("Vexlor: cannot read the folder " + share + ";")) << r.Err.toStdString();
    EXPECT_TRUE(QFileInfo(m_Tmp.path() + "/out1/movie one.mp4").isFile()) << r.Out.toStdString();
    // A shipped profile named on the command line is then simply not found.
    ASSERT_TRUE(QDir().rename(moved, share));

    // One folder of it unreadable. Root reads everything, so the program
    // then runs as an unprivileged user.
    const bool asRoot = getuid() == 0;
    if (asRoot && QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "setpriv is missing: the unreadable-folder run needs an unprivileged user";
    const QString styles = share + "/styles";
    ASSERT_EQ(chmod(QFile::encodeName(styles).constData(), 0), 0);
    // A home of its own: the first run made folders in the other one.
    const QString home2 = m_Tmp.path() + "/home2", tmp2 = m_Tmp.path() + "/tmp2";
    const QString out2 = m_Tmp.path() + "/out2";
    ASSERT_TRUE(QDir().mkpath(out2) && QDir().mkpath(home2) && QDir().mkpath(tmp2));
    QStringList args {"-profile=remux_copy", "-autoconvert", "-autoclose", "-silent=2", "-outdir=" + out2, input};
    QString program = m_Prefix + "/bin/vexlor";
    if (asRoot) {
        for (const QString& dir : {home2, tmp2, out2})
            ASSERT_EQ(chown(QFile::encodeName(dir).constData(), kNobody, kNobody), 0);
        args = QStringList {"--reuid=65534", "--regid=65534", "--clear-groups", "--", program} + args;
        program = QStandardPaths::findExecutable("setpriv");
    }
    r = RunTool(program, args, FreshUserEnv(home2, tmp2));
    chmod(QFile::encodeName(styles).constData(), 0755);
    EXPECT_EQ(r.Code, 0) << r.Out.toStdString() << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains("Vexlor: cannot read the folder " + styles + ";")) << r.Err.toStdString();
    EXPECT_FALSE(r.Err.contains("folder " + share + "/lang")) << r.Err.toStdString();
    EXPECT_TRUE(QFileInfo(out2 + "/movie one.mp4").isFile()) << r.Out.toStdString();
}

TEST_F(InstallTest, DebianPackageDeclaresItsDependenciesAndInstallsIntoUsr)
{
    REQUIRE_TOOL(dpkgDeb, "dpkg-deb");
    const QString pkgDir = m_Tmp.path() + "/deb";
    QProcess cpack;
    cpack.setWorkingDirectory(QStringLiteral(VEXLOR_BINARY_DIR));
    cpack.start(QStringLiteral(VEXLOR_CPACK), {"-G", "DEB", "-B", pkgDir});
    ASSERT_TRUE(cpack.waitForFinished(300000));
    ASSERT_EQ(cpack.exitCode(), 0) << cpack.readAll().toStdString();
    const QStringList debs = QDir(pkgDir).entryList({"*.deb"}, QDir::Files);
    ASSERT_EQ(debs.size(), 1);
    const QString deb = pkgDir + "/" + debs.first();

    const TRun list = RunTool(dpkgDeb, {"-c", deb});
    ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
    for (const QString& f : {QString("./usr/bin/vexlor"), "./usr/share/applications/" + kId + ".desktop",
             "./usr/share/metainfo/" + kId + ".metainfo.xml", "./usr/share/icons/hicolor/48x48/apps/" + kId + ".png",
             "./usr/share/icons/hicolor/128x128/apps/" + kId + ".png",
             "./usr/share/icons/hicolor/256x256/apps/" + kId + ".png",
             "./usr/share/icons/hicolor/scalable/apps/" + kId + ".svg", QString("./usr/share/man/man1/vexlor.1"),
             QString("./usr/share/vexlor/profiles/remux_copy.ini"), QString("./usr/share/vexlor/lang/")})
        EXPECT_TRUE(list.Out.contains(" " + f + "\n")) << f.toStdString();
    EXPECT_FALSE(list.Out.contains("/usr/local/"));

    const TRun depends = RunTool(dpkgDeb, {"-f", deb, "Depends"});
    for (const char* dep : {"ffmpeg", "libmediainfo0v5", "libqt6core6", "libqt6widgets6", "qt6-qpa-plugins"})
        EXPECT_TRUE(depends.Out.contains(QLatin1String(dep))) << dep << ": " << depends.Out.toStdString();
    const TRun name = RunTool(dpkgDeb, {"-f", deb, "Package", "Version"});
    EXPECT_TRUE(name.Out.contains("Package: vexlor")) << name.Out.toStdString();
    EXPECT_TRUE(name.Out.contains("Version: " VEXLOR_VERSION)) << name.Out.toStdString();
}

}  // namespace

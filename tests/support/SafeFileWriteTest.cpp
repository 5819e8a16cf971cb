// Every writer of the program on a full disk keeps the old file and says so;
// with room again it replaces the file whole.
#include "common/FullDisk.h"

#include "config/AppParams.h"
#include "app/SettingsFile.h"
#include "encoding/EncoderControls.h"
#include "encoding/Profiles.h"
#include "filelist/ListFiles.h"
#include "run/BatchScript.h"
#include "run/ErrorLog.h"
#include "run/HtmlReport.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"
#include "support/SafeFileWrite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

QByteArray ReadAll(const QString& File)
{
    QFile f(File);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteRaw(const QString& File, const QByteArray& Bytes)
{
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// A text well over one page, so that no writer fits it into a free corner.
QString BigText()
{
    QString t;
    for (int i = 0; i < 300; ++i)
        t += QStringLiteral("line %1 of a file that must not be lost\n").arg(i);
    return t;
}

struct TWriter {
    const char* Name;
    // Writes the file; false when the writer reports a failure. Error
    // receives the message where the writer gives one.
    std::function<bool(const QString& File, QString& Error)> Write;
};

QList<TWriter> Writers()
{
    return {
        {"SafeWriteFile", [](const QString& f, QString& e) { return SafeWriteFile(f, BigText().toUtf8(), &e); }},
        {"TIniFile::Save",
         [](const QString& f, QString& e) {
             TIniFile ini;
             for (int i = 0; i < 200; ++i)
                 ini.WriteString(QStringLiteral("MAIN"), QStringLiteral("Key%1").arg(i), BigText().left(60));
             return ini.Save(f, &e);
         }},
        {"settings file",
         [](const QString& f, QString& e) {
             TSettingsFile settings;
             TAppParams params;
             params.LanguageIni = BigText();
             return SaveSettingsToIni(f, settings, params, &e);
         }},
        {"profile",
         [](const QString& f, QString&) {
             TEncoderControls controls;
             return SaveProfile(controls, f, BigText().left(3000), QStringLiteral("1"));
         }},
        {"list file",
         [](const QString& f, QString& e) { return SaveTextToFile(f, BigText(), TTextEncoding::Utf8, &e); }},
        {"script",
         [](const QString& f, QString& e) {
             TBatchScript s(skShell);
             s.Begin();
             s.SetFFmpeg(BigText());
             s.End();
             return s.Save(f, &e);
         }},
        {"HTML report", [](const QString& f, QString&) { return WriteHtmlReportFile(f, BigText()); }},
        {"error log",
         [](const QString& f, QString& e) {
             TErrorLog log;
             log.AddErrorRecord(BigText(), 1);
             return log.SaveToFile(f, &e);
         }},
    };
}

}  // namespace

// The old file survives a full disk byte for byte, no temporary file is left
// behind, and the writer says it failed (with the file's name where it
// gives a message).
TEST(SafeFileWrite, FullDiskKeepsTheOldFile)
{
    TFullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const QByteArray old = QByteArray("[MAIN]\r\nold=1\r\n").repeated(200);  // about 3 KB
    for (const TWriter& w : Writers()) {
        SCOPED_TRACE(w.Name);
        const QString file = disk.Path(QStringLiteral("target.txt"));
        WriteRaw(file, old);
        ASSERT_TRUE(disk.Fill());
        QString error;
        EXPECT_FALSE(w.Write(file, error));
        EXPECT_EQ(ReadAll(file), old);
        if (!error.isEmpty()) {
            EXPECT_TRUE(error.contains(QStringLiteral("target.txt"))) << error.toStdString();
        }
        const QStringList left = QDir(disk.Dir()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, QStringList({QStringLiteral(".filler"), QStringLiteral("target.txt")}));

        // With room again the file is replaced whole.
        disk.Free();
        error.clear();
        EXPECT_TRUE(w.Write(file, error)) << error.toStdString();
        EXPECT_NE(ReadAll(file), old);
        EXPECT_GT(QFileInfo(file).size(), 0);
        QFile::remove(file);
    }
}

// An existing file keeps its permissions; a read-only folder refuses the
// write and keeps the file; a link stays a link to the rewritten file.
TEST(SafeFileWrite, PermissionsFoldersAndLinks)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = tmp.filePath(QStringLiteral("a.ini"));
    WriteRaw(file, "old");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, perms));
    const QFileDevice::Permissions before = QFileInfo(file).permissions();
    ASSERT_TRUE(SafeWriteFile(file, "new"));
    EXPECT_EQ(ReadAll(file), QByteArray("new"));
    EXPECT_EQ(QFileInfo(file).permissions(), before);

    const QString link = tmp.filePath(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(file, link));
    ASSERT_TRUE(SafeWriteFile(link, "via link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(file), QByteArray("via link"));

    QString error;
    EXPECT_FALSE(SafeWriteFile(tmp.path(), "x", &error));  // a folder
    EXPECT_FALSE(error.isEmpty());

    if (::geteuid() != 0) {  // root writes into read-only folders anyway
        const QString ro = tmp.filePath(QStringLiteral("ro"));
        ASSERT_TRUE(QDir().mkpath(ro));
        WriteRaw(ro + QStringLiteral("/b.ini"), "keep");
        ASSERT_TRUE(QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_FALSE(SafeWriteFile(ro + QStringLiteral("/b.ini"), "lost", &error));
        EXPECT_EQ(ReadAll(ro + QStringLiteral("/b.ini")), QByteArray("keep"));
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

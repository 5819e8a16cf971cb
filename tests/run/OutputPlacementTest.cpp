// Temporary and marked names of outputs, and the removal of stale ones.
#include "run/OutputPlacement.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

void Touch(const QString& File, qint64 AgeSecs = 0)
{
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    if (AgeSecs > 0) {
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-AgeSecs), QFileDevice::FileModificationTime));
    }
}

}  // namespace

TEST(OutputPlacement, IncompleteNameMarksBeforeTheExtension)
{
    const QList<QPair<QString, QString>> cases = {
        {"/v/movie.mp4", "/v/movie.incomplete.mp4"},
        {"/v/a.b.c.m4v", "/v/a.b.c.incomplete.m4v"},
        {"/v.dir/noext", "/v.dir/noext.incomplete"},
        {"/v/.hidden", "/v/.hidden.incomplete"},
        {"rel/x y.mp4", "rel/x y.incomplete.mp4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncompleteOutputName(c.first), c.second) << c.first.toStdString();
}

// Stale: the writer is gone, the id is not a number, or the file is older
// than the limit (any output's). Kept: a running writer's recent file, and
// other outputs' recent files.
TEST(OutputPlacement, StaleTemporaryFilesAreRemoved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("m.mp4"));
    const QString other = dir.filePath(QStringLiteral("other.mp4"));
    const qint64 parent = qint64(getppid());  // running for as long as this test
    const QString dead = TempOutputName(out, 999999999);
    const QString notANumber = TempOutputPrefix(out) + QStringLiteral("sh.part");
    const QString live = TempOutputName(out, parent);
    const QString otherLive = TempOutputName(other, parent);
    const QString otherOld = TempOutputName(other, parent + 1);
    for (const QString& f : {dead, notANumber, live, otherLive})
        Touch(f);
    Touch(otherOld, 2 * 24 * 3600);
    Touch(out);  // a finished output is never a temporary file

    EXPECT_TRUE(QFileInfo(live).fileName().startsWith(QStringLiteral(".m.mp4-")));
    EXPECT_EQ(RemoveStaleTempOutputs(out), 3);
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_FALSE(QFileInfo::exists(notANumber));
    EXPECT_FALSE(QFileInfo::exists(otherOld));
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(QFileInfo::exists(otherLive));
    EXPECT_TRUE(QFileInfo::exists(out));
}

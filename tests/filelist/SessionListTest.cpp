// The list kept between sessions: its file keeps any name, check and status;
// a damaged file gives no rows; the list follows the model's changes and is
// never overwritten by a session that did not change it.
#include <gtest/gtest.h>

#include "common/TestMedia.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "filelist/SessionList.h"
#include "support/RawNameAlias.h"
#include "support/RawNames.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool WaitForFile(const QString& Path, int TimeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(Path) && t.elapsed() < TimeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return QFile::exists(Path);
}

}  // namespace

TEST(SessionList, TheFileKeepsEveryNameCheckAndStatus)
{
    const QList<TSavedListRow> rows{
        {QStringLiteral("/media/plain.mkv"), true, 1, QStringLiteral("Done")},
        {QStringLiteral("/media/two\nlines\tand tab.mkv"), false, 3, QStringLiteral("Error\t(1)")},
        {QStringLiteral("/media/zażółć 100%.mkv"), true, 0, QString()},
        {NameFromBytes(QByteArray("/media/caf\xe9.mkv")), true, 0, QStringLiteral("Skipped")},
    };
    const QByteArray text = TSessionList::Format(rows);
    EXPECT_EQ(text.count('\n'), rows.size() + 1);  // one line per file
    QList<TSavedListRow> expected = rows;
    expected[1].Status = QStringLiteral("Error (1)");  // a status is one line without tabs
    EXPECT_EQ(TSessionList::Parse(text), expected);

    // Damaged or foreign text: no rows, or only the good lines.
    EXPECT_TRUE(TSessionList::Parse(QByteArray()).isEmpty());
    EXPECT_TRUE(TSessionList::Parse("/media/a.mkv\n/media/b.mkv\n").isEmpty());
    const QList<TSavedListRow> some = TSessionList::Parse(
        "Vexlor list 1\nx\t1\tDone\t/a.mkv\n1\tnan\tDone\t/b.mkv\n1\t1\tDone\trelative.mkv\n0\t2\tOK\t/c.mkv\n1\t1\n");
    ASSERT_EQ(some.size(), 1);
    EXPECT_EQ(some[0].Path, QStringLiteral("/c.mkv"));
    EXPECT_FALSE(some[0].bChecked);
    EXPECT_TRUE(TSessionList::Read(QStringLiteral("/nonexistent/list.txt")).isEmpty());
}

TEST(SessionList, FollowsTheListAndRestoresIt)
{
    QTemporaryDir dir;
    const QString listFile = dir.filePath(QStringLiteral("last-list.txt"));
    const QString a = TestMedia::H264Aac();
    ASSERT_FALSE(a.isEmpty());
    const QString b = dir.filePath(QStringLiteral("b.mkv"));
    ASSERT_TRUE(QFile::copy(a, b));

    TFileListAddParams params;
    params.FileAnalysis = faNone;
    {
        TFileListModel model;
        model.SetAddParams(params);
        TSessionList session(model);
        session.SetFile(listFile);
        session.Follow();
        // Nothing changed: nothing is written (the kept list stays as it was).
        EXPECT_TRUE(session.SaveIfChanged());
        EXPECT_FALSE(QFile::exists(listFile));

        ASSERT_EQ(model.AddToList(a, true), 1);
        ASSERT_EQ(model.AddToList(b, true), 1);
        ASSERT_TRUE(WaitForFile(listFile, 10000));  // written after the change, without a close
        model.SetChecked(1, false);
        model.SetStatus(0, QStringLiteral("Done"));
        model.SetStatusInt(0, 1);
        EXPECT_TRUE(session.SaveIfChanged());
    }
    const QList<TSavedListRow> kept = TSessionList::Read(listFile);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0], (TSavedListRow{a, true, 1, QStringLiteral("Done")}));
    EXPECT_EQ(kept[1].Path, b);
    EXPECT_FALSE(kept[1].bChecked);

    // Restored: rows, checks and statuses; a file gone since is left out.
    QFile::remove(b);
    TFileListModel model;
    model.SetAddParams(params);
    TSessionList session(model);
    EXPECT_EQ(session.Restore(kept), 1);
    ASSERT_EQ(model.RowCount(), 1);
    EXPECT_EQ(model.RowFilePath(0), a);
    EXPECT_TRUE(model.IsChecked(0));
    EXPECT_EQ(model.Row(0).Status, QStringLiteral("Done"));
    EXPECT_EQ(model.Row(0).StatusInt, 1);
}

// A file whose name is not valid UTF-8 sits on the list through an alias
// that ends with the session: the grid shows where the file really is, the
// kept list names the real file, and the next session reaches it through an
// alias of its own.
TEST(SessionList, AFileReachedThroughAnAliasIsShownAndKeptUnderItsRealName)
{
    QTemporaryDir dir;
    const QString a = TestMedia::H264Aac();
    ASSERT_FALSE(a.isEmpty());
    const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.mkv";
    QFile source(a);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    const QString realName = NameFromBytes(raw);

    TFileListAddParams params;
    params.FileAnalysis = faNone;
    QList<TSavedListRow> kept;
    {
        const QString alias = MakeRawNameAlias(realName);
        ASSERT_FALSE(alias.isEmpty());
        TFileListModel model;
        model.SetAddParams(params);
        ASSERT_EQ(model.AddToList(alias, true), 1);
        EXPECT_EQ(model.DisplayText(0, FileList::colDirectory), dir.path());
        EXPECT_EQ(model.DisplayText(0, FileList::colFullFileName), dir.path() + QStringLiteral("/caf\uFFFD.mkv"));
        TSessionList session(model);
        kept = TSessionList::Parse(TSessionList::Format(session.Rows()));
        RemoveRawNameAliases();
    }
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(NameBytes(kept[0].Path), raw);

    TFileListModel model;
    model.SetAddParams(params);
    TSessionList session(model);
    EXPECT_EQ(session.Restore(kept), 1);
    ASSERT_EQ(model.RowCount(), 1);
    EXPECT_TRUE(IsRawNameAlias(model.RowFilePath(0)));
    EXPECT_EQ(NameBytes(RawNameAliasTarget(model.RowFilePath(0))), raw);
    RemoveRawNameAliases();
}

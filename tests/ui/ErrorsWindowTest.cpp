// The error log window over the core error log: records, caption, clear,
// save (also of the user's edits) and a save that fails.
#include "lang/AppStrings.h"
#include "run/ErrorLog.h"
#include "run/RunReporter.h"
#include "ui/run/FormErrors.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

namespace {

QString ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

}  // namespace

class ErrorsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Lang().SetEN(); }
};

// Two failures of a run: both records in the window, numbered, each closed
// by the 69-hyphen line; the caption counts them; a new run resets it.
TEST_F(ErrorsWindowTest, TwoRecordsAndTheCaption)
{
    TErrorLog log;
    TFormErrors w(log);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Errors"));
    EXPECT_EQ(w.SaveButton()->text(), QStringLiteral("Save log..."));

    w.RunStarted(2, false);
    log.AddErrorRecord(QStringLiteral("File no 1 \"/a.mkv\" is probably damaged!\r\nExitCode: 1"), 1);
    log.AddErrorRecord(QStringLiteral("File no 2 \"/b.mkv\" is probably damaged!\r\nExitCode: 69"), 2);
    TRunSummary summary;
    summary.ErrorCount = 2;
    summary.Failed = 2;
    w.RunFinished(summary);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Errors (2)"));

    const QStringList lines = w.Memo()->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines, log.Lines());
    EXPECT_EQ(lines.count(QStringLiteral("Error # 1")), 1);
    EXPECT_EQ(lines.count(QStringLiteral("Error # 2")), 1);
    EXPECT_EQ(lines.count(QString(69, QLatin1Char('-'))), 2);
    EXPECT_TRUE(lines.contains(QStringLiteral("ExitCode: 69")));

    // A new run empties the log (the core clears it) and resets the caption.
    w.RunStarted(1, false);
    log.Clear();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Errors"));
    EXPECT_TRUE(w.Memo()->toPlainText().isEmpty());

    // A window made after records were written shows them too.
    log.AddErrorRecord(QStringLiteral("late"), 0);
    TFormErrors later(log);
    EXPECT_EQ(later.Memo()->toPlainText().split(QLatin1Char('\n')), log.Lines());
}

// Save writes the shown text, the user's edits included, lines ended by
// CR LF; a file that cannot be written leaves the text in the window; clear
// empties window and log.
TEST_F(ErrorsWindowTest, SaveClearAndFailedSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TErrorLog log;
    TFormErrors w(log);
    log.AddErrorRecord(QStringLiteral("first failure"), 1);
    w.Memo()->appendPlainText(QStringLiteral("my note"));

    const QString target = dir.filePath(QStringLiteral("Vexlor_Errors.log"));
    w.SetSaveFileChooser([&] { return target; });
    w.SaveAction()->trigger();
    const QString saved = ReadAll(target);
    EXPECT_TRUE(saved.contains(QStringLiteral("first failure\r\n")));
    EXPECT_TRUE(saved.contains(QStringLiteral("my note")));
    EXPECT_FALSE(saved.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    EXPECT_EQ(log.Lines().last(), QStringLiteral("my note"));

    // Cancelled dialog: nothing written.
    const QString other = dir.filePath(QStringLiteral("other.log"));
    w.SetSaveFileChooser([] { return QString(); });
    w.SaveAction()->trigger();
    EXPECT_FALSE(QFile::exists(other));

    // A folder that does not exist: the save fails, the text stays.
    const QString before = w.Memo()->toPlainText();
    EXPECT_FALSE(w.SaveLogTo(dir.filePath(QStringLiteral("no/such/dir/x.log"))));
    EXPECT_EQ(w.Memo()->toPlainText(), before);

    w.ClearButton()->click();
    EXPECT_TRUE(w.Memo()->toPlainText().isEmpty());
    EXPECT_TRUE(log.IsEmpty());
}

// A long record wraps at the window's edge, also a path without a blank in
// it: nothing is left to scroll to sideways.
TEST_F(ErrorsWindowTest, LongRecordsWrapInsteadOfScrollingSideways)
{
    TErrorLog log;
    TFormErrors w(log);
    w.resize(500, 300);
    w.show();
    const QString path = QStringLiteral("/media/") + QString(40, QLatin1Char('x')) + QStringLiteral("/")
        + QString(60, QLatin1Char('y')) + QStringLiteral(".mkv");
    log.AddErrorRecord(QStringLiteral("File no 1 \"") + path
            + QStringLiteral("\" was converted, but the output does not match what was asked for"),
        1);
    QCoreApplication::processEvents();
    QPlainTextEdit* memo = w.Memo();
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QTextBlock record = memo->document()->findBlock(memo->toPlainText().indexOf(path));
    ASSERT_TRUE(record.isValid());
    EXPECT_GE(record.layout()->lineCount(), 3);
    // The text itself is unchanged: no line breaks were put into it.
    EXPECT_TRUE(memo->toPlainText().contains(path));
}

// The modal form under the offscreen platform must not wait for anybody.
TEST_F(ErrorsWindowTest, ModalShowDoesNotBlockOffscreen)
{
    TErrorLog log;
    TFormErrors w(log);
    log.AddErrorRecord(QStringLiteral("x"), 1);
    w.ShowLog(TFormErrors::CountCaption(1), true);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Errors (1)"));
    EXPECT_FALSE(w.isVisible());
    w.ToggleVisible();
    EXPECT_TRUE(w.isVisible());
    w.CloseButton()->click();
    EXPECT_FALSE(w.isVisible());
}

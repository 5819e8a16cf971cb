/*
 * Checks TErrorLog and ErrorRecordLines, which turn a message into a numbered record. A record is
 * an "Error # N" heading, a ten-dash underline, a locale-formatted date line, the message split
 * into lines at CR LF or LF, and a 69-dash rule. RecordAdded hands each new record's text, joined
 * by CR LF, to listeners. SaveToFile ends every line with CR LF and reports a failure through an
 * optional message.
 */
#include "run/ErrorLog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

TEST(ErrorLog, NumberedRecordsEachClosedByTheRule)
{
    const QDateTime when(QDate(2024, 5, 6), QTime(13, 45, 7));
    // The expected date line uses the same default QLocale as the code under test, so the
    // expectation holds under any locale.
    const QString dateLine = QStringLiteral("Date & Time: ") + QLocale().toString(when.date(), QLocale::ShortFormat)
                           + QStringLiteral(" / ") + QLocale().toString(when.time(), QLocale::LongFormat);
    const QString rule(69, QLatin1Char('-'));

    TErrorLog log;
    QStringList added;
    QObject::connect(&log, &TErrorLog::RecordAdded, [&](const QString& text) { added << text; });
    // This message is split at CR LF and the next one at LF, and both give the same kind of
    // separate lines.
    log.AddErrorRecord(QStringLiteral("File no 2 \"/m/a.mkv\" is probably damaged!\r\nExitCode: 1\r\nout1\r\nout2"), 1, when);
    log.AddErrorRecord(QStringLiteral("second\nfailure"), 2, when);
    EXPECT_EQ(log.Lines(), (QStringList{"Error # 1", "----------", dateLine, "File no 2 \"/m/a.mkv\" is probably damaged!",
                                        "ExitCode: 1", "out1", "out2", rule, "Error # 2", "----------", dateLine, "second",
                                        "failure", rule}));
    ASSERT_EQ(added.size(), 2);
    EXPECT_TRUE(added[1].startsWith(QStringLiteral("Error # 2\r\n----------\r\n")));

    // Number 0: no heading lines.
    EXPECT_EQ(ErrorRecordLines(QStringLiteral("plain"), 0, when), (QStringList{dateLine, "plain", rule}));

    // Clear empties the lines and the joined text together.
    log.Clear();
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_TRUE(log.Text().isEmpty());
}

TEST(ErrorLog, SavesLinesEndedByCrLfAndReportsAFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TErrorLog log;
    log.SetText(QStringLiteral("one\ntwo ä"));
    const QString name = dir.filePath(QStringLiteral("Vexlor_Errors.log"));
    ASSERT_TRUE(log.SaveToFile(name));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The last line also gets CR LF, and the non-ASCII character is written as UTF-8.
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntwo \xC3\xA4\r\n"));

    QString err;
    // The "missing" subdirectory is never created, so the file cannot be opened and err receives a
    // message.
    EXPECT_FALSE(log.SaveToFile(dir.filePath(QStringLiteral("missing/x.log")), &err));
    EXPECT_FALSE(err.isEmpty());
}

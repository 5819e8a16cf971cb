// ffprobe's INI output: unescaping, the format/stream/chapter lists and their
// text form, and the chapter reading into the analysis record.
#include "media/FFProbe.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads a capture from the source tree's data directory. A file that fails to open is a test
// failure, but an empty string is returned so the caller's own checks still run.
QString FixtureText(const char* name)
{
    QFile f(QStringLiteral(VEXLOR_SOURCE_DIR "/tests/media/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

// Builds one chapter section in ffprobe's INI form. The id is n + 100, so an id differs from its
// position (n = 200 gives id 300). A null title means no tags section at all; a pointer to an
// empty string gives a tags section with an empty title.
QString ChapterSection(int n, const QString& start, const QString& end, const QString* title)
{
    // The two-argument arg fills %3 and %4 in one call.
    QString s = QStringLiteral("[chapters.chapter.%1]\nid=%2\ntime_base=1/1000\nstart_time=%3\nend_time=%4\n\n")
                    .arg(n)
                    .arg(n + 100)
                    .arg(start, end);
    if (title)
        s += QStringLiteral("[chapters.chapter.%1.tags]\ntitle=%2\n\n").arg(n).arg(*title);
    return s;
}

}  // namespace

TEST(UnescapeIniText, Replacements)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\:b", "a:b"},
        {"it\\'s", "it's"},
        {"say \\\"hi\\\"", "say \"hi\""},
        {"why\\?", "why?"},
        {"a\\=b \\#1", "a=b #1"},
        {"one\\ntwo", "one\r\ntwo"},
        {"one\\rtwo", "one\r\ntwo"},
        {"back\\\\slash", "back\\slash"},
        // One pass from left to right: an escaped backslash stays a backslash,
        // whatever follows it ("C:\\new" is a path, not a line break).
        {"C\\\\\\:x", "C\\:x"},
        {"C\\:\\\\new", "C:\\new"},
        {"a\\;b\\tc", "a;b\tc"},
        {"odd \\x and end\\", "odd \\x and end\\"},
        {"plain text", "plain text"},
        {"", ""},
    };
    // "\\n" and "\\r" both become CRLF and "\\t" a tab. An unknown escape or a trailing lone
    // backslash is passed through unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeIniText(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(FFProbeLists, FormatAndStreamsFromCapturedOutput)
{
    TFFFormat format;
    format.ParseIniString(FixtureText("ffprobe_format.ini"));
    ASSERT_FALSE(format.FormatInfo.isEmpty());
    // The format section's keys go to FormatInfo (10 entries, in printed order) and its tags to
    // the separate FormatTags list.
    EXPECT_EQ(format.FormatInfo.first(), TFFEntry(QStringLiteral("filename"), QStringLiteral("ac3_51_2lang.mkv")));
    EXPECT_EQ(format.FormatInfo.size(), 10);
    EXPECT_EQ(format.FormatTags, TFFEntryList({{QStringLiteral("ENCODER"), QStringLiteral("Lavf59.27.100")}}));

    TFFStreams streams;
    streams.ParseIniString(FixtureText("ffprobe_streams.ini"));
    ASSERT_EQ(streams.Items.size(), 3);
    const TFFStream& v = streams.Items[0];
    EXPECT_EQ(v.StreamInfo.first(), TFFEntry(QStringLiteral("index"), QStringLiteral("0")));
    // Values containing ":" such as "4:3" are kept whole; only the first "=" splits a line.
    EXPECT_TRUE(v.StreamInfo.contains(TFFEntry(QStringLiteral("display_aspect_ratio"), QStringLiteral("4:3"))));
    EXPECT_TRUE(v.StreamInfo.contains(TFFEntry(QStringLiteral("profile"), QStringLiteral("High 4:4:4 Predictive"))));
    // Disposition, info and tags are separate lists per stream, each in the order printed.
    EXPECT_EQ(v.StreamDisposition.first().first, QStringLiteral("default"));
    EXPECT_TRUE(streams.Items[1].StreamTags.contains(TFFEntry(QStringLiteral("language"), QStringLiteral("eng"))));
    EXPECT_TRUE(streams.Items[2].StreamTags.contains(TFFEntry(QStringLiteral("language"), QStringLiteral("ger"))));

    // Output that is not INI gives empty lists.
    streams.ParseIniString(QStringLiteral("No such file or directory\n[broken\nkey=value"));
    EXPECT_TRUE(streams.Items.isEmpty());
}

// The tool's output is read as printed: quotes stay, a key given twice is
// kept twice, "=" and line breaks escaped inside a value stay in it.
TEST(FFProbeLists, OutputReadRaw)
{
    const QString out = QStringLiteral(
        "[chapters.chapter.0]\n"
        "id=1\n"
        "start_time=0.000000\n"
        "end_time=1.000000\n"
        "[chapters.chapter.0.tags]\n"
        "title=\"Intro\"\n"
        "TITLE=second\n"
        "comment=a\\=b\\nnext line \n"
        "k\\=ey=v\n"
        "[CHAPTERS.CHAPTER.1]\n"
        "id=2\n"
        "start_time=1\n"
        "end_time=2\n");
    // The second section header is upper case and still makes a second chapter, so section names
    // match without regard to case. A key with an escaped "=" splits at the first unescaped one,
    // and the trailing space of a value stays.
    TFFChapters chapters;
    chapters.ParseIniString(out);
    ASSERT_EQ(chapters.Items.size(), 2);
    EXPECT_EQ(chapters.Items[0].ChapterTags,
              TFFEntryList({{"title", "\"Intro\""}, {"TITLE", "second"}, {"comment", "a=b\r\nnext line "},
                            {"k=ey", "v"}}));

    TVideoFileInfo info;
    ParseChaptersIni(out, info);
    ASSERT_EQ(info.ChapterCount, 2);
    EXPECT_EQ(info.Chapters[0].Title, QStringLiteral("\"Intro\""));  // the first of the repeated keys
    // end_time is in seconds and becomes milliseconds: 2 gives 2000.
    EXPECT_EQ(info.Chapters[1].EndTimeMs, 2000);
}

TEST(FFProbeLists, AsTextLayout)
{
    TFFProbe probe;
    probe.Format.FormatInfo = {{QStringLiteral("format_name"), QStringLiteral("matroska,webm")}};
    TFFStream s;
    s.StreamInfo = {{QStringLiteral("index"), QStringLiteral("0")}};
    s.StreamTags = {{QStringLiteral("language"), QStringLiteral("eng")}};
    probe.Streams.Items = {s};
    // A stream's lists are indented by twice the unit, and their entries by
    // twice that again.
    const QString expected = QStringLiteral(
        "FORMAT\r\n"
        "  FORMAT INFO\r\n"
        "    format_name=matroska,webm\r\n"
        "\r\n"
        "STREAMS (1) \r\n"
        "  STREAM 1\r\n"
        "    STREAM INFO\r\n"
        "        index=0\r\n"
        "    STREAM TAGS\r\n"
        "        language=eng\r\n"
        "\r\n");
    // Every line ends in CRLF, each block ends with an empty line, and the STREAMS header has a
    // space after its count.
    EXPECT_EQ(probe.AsText(QStringLiteral("  ")).toStdString(), expected.toStdString());

    TFFChapter c;
    c.ChapterInfo = {{QStringLiteral("id"), QStringLiteral("1")}};
    probe.Chapters.Items = {c};
    // The chapters block follows the streams block after one more empty line.
    EXPECT_EQ(probe.AsText(QStringLiteral("  ")).toStdString(),
              (expected + QStringLiteral("\r\nCHAPTERS (1) \r\n  CHAPTER 1\r\n    CHAPTER INFO\r\n        id=1\r\n\r\n")).toStdString());

    // Nothing read: the headers stay, with a count of 0.
    TFFProbe empty;
    // An empty FORMAT block prints no FORMAT INFO heading, only the header and an empty line.
    EXPECT_EQ(empty.AsText(QStringLiteral(" ")), QStringLiteral("FORMAT\r\n\r\nSTREAMS (0) \r\n"));
}

TEST(FFProbeChapters, TitlesFromCapturedOutput)
{
    TVideoFileInfo info;
    ParseChaptersIni(FixtureText("ffprobe_chapters.ini"), info);
    ASSERT_EQ(info.ChapterCount, 3);
    EXPECT_EQ(info.Chapters[0].Title, QStringLiteral("Intro: the =start; #1 \\ back"));
    EXPECT_EQ(info.Chapters[0].IDStr, QStringLiteral("1"));
    EXPECT_EQ(info.Chapters[0].StartTimeMs, 0);
    EXPECT_EQ(info.Chapters[0].EndTimeMs, 1000);
    // DurationMs is end minus start: 1000 - 0 = 1000. The time strings are kept as printed.
    EXPECT_EQ(info.Chapters[0].DurationMs, 1000);
    EXPECT_EQ(info.Chapters[0].StartTimeStr, QStringLiteral("0.000000"));
    EXPECT_EQ(info.Chapters[0].EndTimeStr, QStringLiteral("1.000000"));
    // A tags section with an empty title: the default title with the number.
    EXPECT_EQ(info.Chapters[1].Title, QStringLiteral("Chapter 2"));
    // No tags section at all: the title stays empty.
    EXPECT_TRUE(info.Chapters[2].Exists);
    EXPECT_TRUE(info.Chapters[2].Title.isEmpty());
    EXPECT_EQ(info.Chapters[2].StartTimeMs, 2000);
    // Slots past the count are marked as not existing, and StoredChapters agrees with
    // ChapterCount.
    EXPECT_FALSE(info.Chapters[3].Exists);
    EXPECT_EQ(StoredChapters(info), 3);
}

TEST(FFProbeChapters, DefaultTitleCountsAcceptedChapters)
{
    const QString empty;
    // Chapter 0 has no tags and so keeps an empty title. Chapters 1 and 2 have empty titles and
    // take "Chapter N", with N the 1-based number of the accepted chapter.
    const QString ini = ChapterSection(0, "0.0", "1.5", nullptr) + ChapterSection(1, "1.5", "2.0", &empty) +
                        ChapterSection(2, "2.0", "2.0004", &empty);
    TVideoFileInfo info;
    ParseChaptersIni(ini, info);
    ASSERT_EQ(info.ChapterCount, 3);
    EXPECT_EQ(info.Chapters[1].Title, QStringLiteral("Chapter 2"));
    EXPECT_EQ(info.Chapters[2].Title, QStringLiteral("Chapter 3"));
    // 2.0 - 1.5 s is 500 ms. The 0.4 ms of 2.0 to 2.0004 s becomes 0 below.
    EXPECT_EQ(info.Chapters[1].DurationMs, 500);
    EXPECT_EQ(info.Chapters[2].DurationMs, 0);

    // Reading the same record again counts afresh.
    ParseChaptersIni(ini, info);
    // 3 and not 6, since a second reading starts the count over.
    EXPECT_EQ(info.ChapterCount, 3);
}

TEST(FFProbeChapters, UnreadableTimeEndsTheList)
{
    const QString t = QStringLiteral("x");
    // The "N/A" end time of chapter 1 stops the reading, so the valid chapter 2 after it is
    // dropped as well.
    const QString ini = ChapterSection(0, "0", "1", &t) + ChapterSection(1, "1", "N/A", &t) +
                        ChapterSection(2, "2", "3", &t);
    TVideoFileInfo info;
    ParseChaptersIni(ini, info);
    EXPECT_EQ(info.ChapterCount, 1);
    EXPECT_TRUE(info.Chapters[0].Exists);
    EXPECT_FALSE(info.Chapters[1].Exists);
    EXPECT_EQ(StoredChapters(info), 1);

    // A gap in the numbering ends it too; garbage gives no chapters.
    TVideoFileInfo gap;
    // The list must start at section 0; starting at 1 gives no chapters.
    ParseChaptersIni(ChapterSection(1, "0", "1", &t), gap);
    EXPECT_EQ(gap.ChapterCount, 0);
    TVideoFileInfo garbage;
    ParseChaptersIni(QStringLiteral("\x01\x02[chapters.chapter.0\nstart_time=1\n=\n==\n[]"), garbage);
    EXPECT_EQ(garbage.ChapterCount, 0);
    // An unused slot keeps -1 as its start time.
    EXPECT_EQ(garbage.Chapters[0].StartTimeMs, -1);
}

TEST(FFProbeChapters, ThreeHundredChapters)
{
    QString ini;
    const QString title = QStringLiteral("Scene");
    for (int n = 0; n < 300; ++n)
        ini += ChapterSection(n, QString::number(n), QString::number(n + 1), &title);
    TVideoFileInfo info;
    ParseChaptersIni(ini, info);
    // Of 300 sections the record keeps 256. Slot 255 starts at 255 s, which is 255000 ms.
    EXPECT_EQ(info.ChapterCount, 256);
    EXPECT_EQ(StoredChapters(info), 256);
    EXPECT_EQ(info.Chapters[255].StartTimeMs, 255000);

    TFFChapters chapters;
    chapters.ParseIniString(ini);
    // The list parser keeps 201 items, its own limit apart from the record's 256.
    EXPECT_EQ(chapters.Items.size(), 201);
    EXPECT_EQ(chapters.Items.last().ChapterInfo.first().second, QStringLiteral("300"));  // id of n = 200
}

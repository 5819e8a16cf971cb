// The additional piece: time range, chapter rows and free parameters.
#include "common/EncodingFixtures.h"

#include "encoding/AdditionalParams.h"
#include "encoding/EncodingParams.h"

#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

// Aggregate initialisation in the cases below fills the fields in this order: start flag, start
// hours, minutes, seconds, ms, then end flag and the same four for the end; omitted trailing
// fields stay false or zero.
struct Range {
    bool start = false;
    int sh = 0, sm = 0, ss = 0, sms = 0;
    bool end = false;
    int eh = 0, em = 0, es = 0, ems = 0;
};

// Only the time boxes differ from the default controls, so each case tests the range alone.
TEncoderControls WithRange(const Range& r)
{
    TEncoderControls c = DefaultControls();
    c.chTimeStart = r.start;
    c.udTimeStartH = r.sh;
    c.udTimeStartM = r.sm;
    c.udTimeStartS = r.ss;
    c.udTimeStartMs = r.sms;
    c.chTimeEnd = r.end;
    c.udTimeEndH = r.eh;
    c.udTimeEndM = r.em;
    c.udTimeEndS = r.es;
    c.udTimeEndMs = r.ems;
    return c;
}

}  // namespace

// Worked case "start and end": the start is 1 min = 60000 ms and the end is 2 min 30 s = 150000
// ms, so the duration is 90000 ms and the piece is "-t 90.000". A start alone is recorded but
// emits no piece. A checked start of zero counts as no start (-1). An end before the start gives a
// zero duration.
TEST(AdditionalParams, TimeRange)
{
    struct Case {
        const char* name;
        Range range;
        const char* piece;
        int start, end, duration;
    } cases[] = {
        {"nothing", {}, "", -1, -1, -1},
        {"start only", {true, 0, 1, 5, 250}, "", 65250, -1, -1},
        {"start unchecked", {false, 0, 1, 5, 250}, "", -1, -1, -1},
        {"end only", {false, 0, 0, 0, 0, true, 0, 10, 0, 0}, "-t 600.000", -1, 600000, 600000},
        {"start and end", {true, 0, 1, 0, 0, true, 0, 2, 30, 0}, "-t 90.000", 60000, 150000, 90000},
        {"end left at zero", {false, 0, 0, 0, 0, true}, "-t 0.000", -1, 0, 0},
        {"end before start", {true, 0, 5, 0, 0, true, 0, 1, 0, 0}, "-t 0.000", 300000, 0, 0},
        {"start checked at zero", {true, 0, 0, 0, 0, true, 0, 0, 3, 0}, "-t 3.000", -1, 3000, 3000},
        {"hours", {true, 10, 0, 0, 1, true, 10, 60, 60, 999}, "-t 3660.998", 36000001, 39660999, 3660998},
    };
    // In "hours", the boxes are summed without carrying: 10 h + 60 min + 60 s + 999 ms = 39660999,
    // and minus the 36000001 start that leaves 3660998.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TEncodingParams ep;
        const QString piece = GetAdditionalParamsStr(ep, -1, WithRange(k.range), {});
        EXPECT_EQ(piece.toStdString(), k.piece);
        EXPECT_EQ(ep.StartOffsetMs, k.start);
        EXPECT_EQ(ep.EndOffsetMs, k.end);
        EXPECT_EQ(ep.DurationMs, k.duration);
    }
}

// The chapter spans 120000 to 300000 ms. The boxes act as offsets from its start: 10 s gives
// 130000 and 1 min gives 180000. An end past the chapter is clamped to 300000. A start past it is
// kept (420000), leaving "-t 0.000".
TEST(AdditionalParams, ChapterRows)
{
    TRowChapter chapter;
    chapter.IsChapter = true;
    chapter.ChapterNo = 2;
    chapter.StartMs = 120000;
    chapter.EndMs = 300000;
    struct Case {
        const char* name;
        Range range;
        int row;
        const char* piece;
        int start, end;
    } cases[] = {
        {"whole chapter", {}, 3, "-t 180.000", 120000, 300000},
        {"offsets inside", {true, 0, 0, 10, 0, true, 0, 1, 0, 0}, 3, "-t 50.000", 130000, 180000},
        {"end beyond the chapter", {false, 0, 0, 0, 0, true, 0, 8, 20, 0}, 3, "-t 180.000", 120000, 300000},
        {"start beyond the chapter", {true, 0, 5, 0, 0}, 3, "-t 0.000", 420000, 300000},
        {"no row: the boxes alone", {true, 0, 0, 10, 0}, -1, "", 10000, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TEncodingParams ep;
        EXPECT_EQ(GetAdditionalParamsStr(ep, k.row, WithRange(k.range), chapter).toStdString(), k.piece);
        EXPECT_EQ(ep.StartOffsetMs, k.start);
        EXPECT_EQ(ep.EndOffsetMs, k.end);
    }
}

TEST(AdditionalParams, ChapterRowSeeksToItsStart)
{
    TRowChapter chapter;
    chapter.IsChapter = true;
    chapter.StartMs = 120000;
    chapter.EndMs = 300000;
    // With the chapter row, the two -ss values (80 + 40 s) add up to the chapter start of 120 s,
    // and -t carries the chapter length of 180 s.
    const TEncodingParams ep =
        Encode(DefaultControls(), Source(640, 480, 25, 1000, 0.1), "a.mkv", "b.mp4", UnknownEncoders(), 4, chapter);
    EXPECT_TRUE(ep.Params_OnePass.startsWith("-y -ss 80.000 -i \"a.mkv\" -ss 40.000 -c:v libx264"));
    EXPECT_TRUE(ep.Params_OnePass.endsWith(" -t 180.000 -f mp4 \"b.mp4\""));
    EXPECT_EQ(ep.DurationMs, 180000);
}

// The free parameters follow the -t piece, separated by spaces. The empty entry leaves a double
// space, and the spaces at the outer ends are dropped.
TEST(AdditionalParams, FreeParametersComeLast)
{
    TEncoderControls c = WithRange({false, 0, 0, 0, 0, true, 0, 0, 5, 0});
    c.meParams = QStringList{"-movflags", "", "+faststart "};
    TEncodingParams ep;
    EXPECT_EQ(GetAdditionalParamsStr(ep, -1, c, {}), "-t 5.000 -movflags  +faststart");

    c = DefaultControls();
    c.meParams = QStringList{"  -metadata title=\"A B\""};
    EXPECT_EQ(GetAdditionalParamsStr(ep, -1, c, {}), "-metadata title=\"A B\"");
}

// With the trailing true, the checked boxes are ignored: the offsets already in ep stay, and only
// the free parameters are returned.
TEST(AdditionalParams, PreviewFromPercentKeepsItsRange)
{
    TEncodingParams ep;
    ep.StartOffsetMs = 710010;
    ep.EndOffsetMs = -1;
    ep.DurationMs = -1;
    TEncoderControls c = WithRange({true, 0, 0, 5, 0, true, 0, 0, 9, 0});
    c.meParams = QStringList{"-an"};
    EXPECT_EQ(GetAdditionalParamsStr(ep, -1, c, {}, true), "-an");
    EXPECT_EQ(ep.StartOffsetMs, 710010);
    EXPECT_EQ(ep.DurationMs, -1);
}

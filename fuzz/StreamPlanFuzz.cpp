// The stream plan over arbitrary analyses: the first bytes choose the
// settings (codec boxes, subtitle mode, track mode, a time range), the rest
// is read as the `ffmpeg -i` summary. The plan, the argument pieces built
// from it and its texts must come out for any input.
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/EncodingParams.h"
#include "encoding/ResolutionList.h"
#include "encoding/RowChapter.h"
#include "encoding/StreamPlanText.h"
#include "config/AppParams.h"
#include "media/AnalysisRun.h"
#include "media/EncoderProbe.h"
#include "media/FFmpegInfo.h"

#include <cstddef>
#include <cstdint>

namespace {

void Select(TComboState& box, int index)
{
    box.ItemIndex = index;
    box.Text = box.Items.value(index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const uint8_t video = data[0], audio = data[1], mode = data[2], range = data[3];
    static const TControlLists lists = GetControlLists(ResolutionDisplayItems(BuiltInResolutionEntries()));
    TEncoderControls c;
    PrepareControls(c, lists, {}, QStringLiteral("/tmp"));
    SetDefaultParams(c);
    Select(c.cbVideoCodec, video % 6 == 5 ? -1 : video % 6);
    Select(c.cbAudioCodec, audio % 6 == 5 ? -1 : audio % 6);
    Select(c.cbSubtitles, mode & 1);
    c.bAllAudioTracks = (mode & 2) != 0;
    c.bCopySameAudioCodec = (mode & 4) != 0;
    c.chFastStart = (mode & 8) != 0;
    c.cbAudioTrackNo.Items << "1" << "2" << "3";
    c.cbAudioTrackNo.ItemIndex = (mode >> 4) % 5 - 1;
    c.chTimeStart = (range & 1) != 0;
    c.udTimeStartS = range >> 2;

    const QByteArray bytes(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
    TVideoFileInfo info;
    ParseFFmpegSummary(SplitToolOutput(bytes), info);
    TEncoderList encoders;
    encoders.Known = (range & 2) != 0;
    encoders.Encoders = {"libx264", "libx265", "aac"};

    TAppParams app;
    TEncodingParams ep;
    ep.fIn = QStringLiteral("in.mkv");
    ep.fOut = QStringLiteral("out.mp4");
    TRowChapter chapter;
    if (range & 0x80)
        chapter = TRowChapter{true, 1, QStringLiteral("c"), int(range) * 100, int(range) * 100 + 900};
    GetEncodingParams(ep, chapter.IsChapter ? 0 : -1, c, info, chapter, app, encoders);
    (void)StreamPlanSummary(ep.Plan);
    (void)StreamPlanLines(ep.Plan);
    (void)StreamPlanNote(1, ep.fIn, ep.Plan);
    // Every kept stream has its place among the output streams of its kind.
    for (const TStreamDecision& d : ep.Plan.Streams)
        if ((d.Action == TStreamAction::Drop) != (d.OutputIndex < 0))
            __builtin_trap();
    return 0;
}

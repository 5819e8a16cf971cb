// Typed box texts and scaling entries through the piece builders and the
// argument assembly: no crash, and the argument list keeps its frame.
#include "encoding/AdditionalParams.h"
#include "encoding/AudioParams.h"
#include "encoding/CodecChoice.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/EncodingParams.h"
#include "encoding/FFmpegArguments.h"
#include "encoding/FilterParams.h"
#include "encoding/ResolutionList.h"
#include "encoding/RowChapter.h"
#include "encoding/VideoParams.h"
#include "media/EncoderProbe.h"
#include "media/VideoFileInfo.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Every run reads the text of the box entries, resolution lines and file names from the same
// lines, so one input drives the controls, the source record and the names together.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first two bytes choose the codecs; shorter inputs are skipped.
    if (size < 2)
        return 0;
    // The index runs from -1 to 4: byte 0 gives -1, byte 7 gives 0, byte 11 gives 4.
    const int video = data[0] % 6 - 1;
    const int audio = data[1] % 6 - 1;
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2))
                                  .split(QLatin1Char('\n'));

    TEncoderControls c;
    // The resolution list is built from the same lines, so arbitrary entries reach the resolution
    // box.
    PrepareControls(c, GetControlLists(ResolutionDisplayItems(lines)), {}, QStringLiteral("/tmp"));
    SetDefaultParams(c);
    c.cbVideoCodec.ItemIndex = video;
    c.cbAudioCodec.ItemIndex = audio;
    TComboState* typed[] = {&c.cbVideoBitrate, &c.cbVideoFPS, &c.cbVideoAspect, &c.cbVideoThreads, &c.cbAudioBitrate,
                            &c.cbAudioSampling, &c.cbAudioChannels, &c.cbRotate};
    int n = 0;
    // Each box loses its selection and takes the next line as typed text; value() gives an empty
    // string once the lines run out.
    for (TComboState* box : typed) {
        box->ItemIndex = -1;
        box->Text = lines.value(n++);
    }
    // Ranges over 0 to Items.size(), so the index one past the last item is tried too; with 4
    // items and size 10, 10 % 5 gives 0.
    c.cbResolution.ItemIndex = int(size % (c.cbResolution.Items.size() + 1));
    c.chRotate = c.chBrightness = c.chSaturation = (size % 2) == 0;
    c.udCropTop = int(size % 17);
    c.chTimeStart = c.chTimeEnd = (size % 3) == 0;
    c.udTimeStartS = int(size % 61);
    c.udTimeEndM = int(size % 7);
    c.meParams = lines.mid(n);

    TVideoFileInfo source;
    ClearFileInfo(source);
    // From 0 to 2 video and 0 to 3 audio streams.
    source.NumberOfVideoStreams = quint8(size % 3);
    source.NumberOfAudioStreams = quint8(size % 4);
    // The casts wrap: size 10000 gives 70000, stored as 4464.
    source.VideoStreams[0].Width = quint16(size * 7);
    source.VideoStreams[0].Height = quint16(size * 5);
    source.VideoStreams[0].FPS = double(size % 61) / 1.001;
    source.VideoStreams[0].Bitrate = int(size * 97);
    source.VideoStreams[0].BitsPerPixel = double(size % 9) / 10.0;

    TEncodingParams ep;
    ep.fIn = lines.value(0);
    ep.fOut = lines.value(1);
    // The conversion flags are set before the pieces are built, since each builder receives ep.
    ep.bVideoConvert = IsVideoEncoding(c);
    ep.bAudioConvert = IsAudioEncoding(c);
    TRowChapter chapter;
    chapter.IsChapter = (size % 5) == 0;
    chapter.StartMs = int(size * 1000);
    chapter.EndMs = int(size * 1500);
    ep.ParamsFilters = GetFiltersStr(ep, c, source);
    ep.ParamsVideo = GetVideoParamsStr(ep, c, source, 2);
    ep.ParamsAudio = GetAudioParamsStr(ep, c, source, TEncoderList{});
    ep.ParamsAdditional = GetAdditionalParamsStr(ep, 0, c, chapter);
    SplitStartOffset(ep);
    // Fills Args_1stPass, whose frame is checked below.
    AssembleArgumentLines(ep);

    const QStringList& args = ep.Args_1stPass;
    // Without a "-i", indexOf gives -1, so at(0) is compared and the check aborts unless the input
    // name argument is "-y".
    if (args.first() != QLatin1String("-y") || args.last() != FileNameArgument(ep.fOut)
        || args.at(args.indexOf(QLatin1String("-i")) + 1) != FileNameArgument(ep.fIn))
        std::abort();
    // A non-empty filter piece must split into exactly two parts; an empty one must give none.
    if (SplitArgumentPiece(ep.ParamsFilters).size() != (ep.ParamsFilters.isEmpty() ? 0 : 2))
        std::abort();
    for (const QString& line : lines)
        (void)ResolutionEntrySize(line, int(size), int(size / 2));
    return 0;
}

/*
 * Builds the inputs for encoder-settings tests and runs the settings builder on them.
 * DefaultControls gives a controls record, Select and Type change its combo boxes, and Source and
 * the two encoder lists describe the input and the build. Encode then passes all of these to
 * GetEncodingParams and returns the filled record.
 */
#include "EncodingFixtures.h"

#include "config/AppParams.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/ResolutionList.h"

namespace EncodingFixtures {

TEncoderControls DefaultControls()
{
    TEncoderControls c;
    // The control lists are built from the built-in resolution entries only, so the choices do not
    // depend on a saved list. PrepareControls runs first and SetDefaultParams second, on the same
    // record.
    PrepareControls(c, GetControlLists(ResolutionDisplayItems(BuiltInResolutionEntries())), {},
                    QStringLiteral("/home/user/Desktop"));
    SetDefaultParams(c);
    // The described argument lines: without "-movflags +faststart".
    c.chFastStart = false;
    return c;
}

void Select(TComboState& box, int index)
{
    box.ItemIndex = index;
    // QList::value returns an empty string for an index out of range, so Select(box, -1) or a
    // too-large index stores that index with an empty text.
    box.Text = box.Items.value(index);
}

void Type(TComboState& box, const QString& text)
{
    // An ItemIndex of -1 together with a free text is what sets a typed entry apart from one made
    // by Select.
    box.ItemIndex = -1;
    box.Text = text;
}

TVideoFileInfo Source(int width, int height, double fps, int videoKbps, double bitsPerPixel, int audioKbps,
                      int videoIndex, int audioIndex, const QString& scanType)
{
    TVideoFileInfo info;
    // Clearing first gives every field not set below its cleared value, so results do not depend
    // on leftovers.
    ClearFileInfo(info);
    info.NumberOfVideoStreams = 1;
    TVideoStreamInfo& v = info.VideoStreams[0];
    v.Exists = true;
    // The narrowing casts wrap values that are too large: a size above 65535 or a stream index
    // above 255 would not survive.
    v.Width = quint16(width);
    v.Height = quint16(height);
    v.FPS = fps;
    v.Bitrate = videoKbps;
    v.BitsPerPixel = bitsPerPixel;
    v.StreamIndex = quint8(videoIndex);
    v.ScanType = scanType;
    info.NumberOfAudioStreams = 1;
    TAudioStreamInfo& a = info.AudioStreams[0];
    a.Exists = true;
    a.Bitrate = audioKbps;
    a.StreamIndex = quint8(audioIndex);
    return info;
}

TEncoderList EncodersWithoutFdk()
{
    TEncoderList list;
    list.Known = true;
    list.Encoders = {"libx264", "libx265", "libxvid", "aac", "libmp3lame"};
    return list;
}

TEncoderList UnknownEncoders()
{
    // A value-initialised list, which the header describes as the case of a failed probe.
    return {};
}

TEncodingParams Encode(const TEncoderControls& c, const TVideoFileInfo& source, const QString& fIn,
                       const QString& fOut, const TEncoderList& encoders, int rowIndex, const TRowChapter& chapter)
{
    TAppParams app;
    TEncodingParams ep;
    ep.fIn = fIn;
    ep.fOut = fOut;
    TEncodingOptions options;
    // The count is fixed at two so the result does not depend on the machine that runs the tests.
    options.ProcessorCount = 2;
    // ep is filled in place, which is why fIn and fOut are set on it beforehand.
    GetEncodingParams(ep, rowIndex, c, source, chapter, app, encoders, options);
    return ep;
}

}  // namespace EncodingFixtures

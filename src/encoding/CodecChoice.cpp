/*
 * Turns the two codec box selections of a controls record into indices, yes/no checks and ffmpeg
 * encoder names, and reads the extension box. Every query goes through CodecIndex, so a missing or
 * unknown selection becomes -1. The encoding checks then count it as re-encoding, and the name
 * functions fall to their default branch, libx264 or the AAC encoder.
 */
#include "encoding/CodecChoice.h"

#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "media/EncoderProbe.h"

namespace {

// Accepts 0..4, the five entries each codec box list holds; -1 (no selection) or 7 both give -1.
int CodecIndex(int index)
{
    return (index >= 0 && index <= 4) ? index : -1;
}

}  // namespace

int VideoCodecIndex(const TEncoderControls& c)
{
    return CodecIndex(c.cbVideoCodec.ItemIndex);
}

int AudioCodecIndex(const TEncoderControls& c)
{
    return CodecIndex(c.cbAudioCodec.ItemIndex);
}

bool cvCopy(const TEncoderControls& c) { return VideoCodecIndex(c) == vciCopy; }
bool cvDontCopy(const TEncoderControls& c) { return VideoCodecIndex(c) == vciDontCopy; }
bool caCopy(const TEncoderControls& c) { return AudioCodecIndex(c) == aciCopy; }
bool caDontCopy(const TEncoderControls& c) { return AudioCodecIndex(c) == aciDontCopy; }

bool IsVideoEncoding(const TEncoderControls& c)
{
    return VideoCodecIndex(c) <= vciXvid;
}

bool IsAudioEncoding(const TEncoderControls& c)
{
    return AudioCodecIndex(c) <= aciMP3;
}

int EncoderVideoQuality(const TEncoderControls& c)
{
    const int codec = VideoCodecIndex(c);
    if (codec != vciH264 && codec != vciH265)
        return 0;
    return VideoQualityOfText(c.cbVideoBitrate.Text);
}

QString GetVideoCodecStr(const TEncoderControls& c)
{
    switch (VideoCodecIndex(c)) {
    case vciH265: return QStringLiteral("libx265");
    case vciXvid: return QStringLiteral("libxvid");
    case vciCopy: return QStringLiteral("copy");
    case vciDontCopy: return QString();
    default: return QStringLiteral("libx264");
    }
}

QString GetAudioCodecStr(const TEncoderControls& c, const TEncoderList& encoders)
{
    const QString fdk = QStringLiteral("libfdk_aac");
    // The built-in "aac" is taken only when the encoder list is known and lacks libfdk_aac; an
    // unknown list keeps libfdk_aac.
    const QString aac = (encoders.Known && !encoders.Encoders.contains(fdk)) ? QStringLiteral("aac") : fdk;
    const QString mp3 = QStringLiteral("libmp3lame");
    switch (AudioCodecIndex(c)) {
    case aciAuto: return VideoCodecIndex(c) == vciXvid ? mp3 : aac;
    case aciMP3: return mp3;
    case aciCopy: return QStringLiteral("copy");
    case aciDontCopy: return QString();
    default: return aac;
    }
}

QString GetExt(const TEncoderControls& c, bool bIncludeDot)
{
    QString ext = c.cbOutputExt.Text;
    // Only one leading dot goes: "..mp4" becomes ".mp4".
    if (!bIncludeDot && ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return ext;
}

/*
 * Stores one reading's values compactly. A value whose parameter, kind and stream number fit a
 * 32-bit key lives in a key-sorted slot list that points into one shared UTF-8 buffer; anything
 * else falls back to a hash keyed by its full name. Set and Value both call SlotKey first, so a
 * value is always read back from the store it was written to. Empty texts are kept in neither
 * store. Squeeze gives back spare room once filling is done.
 */
#include "media/MediaInfoValues.h"

#include <QLatin1String>

#include <algorithm>
#include <array>

namespace {

// The parameters the record mapping reads (MediaInfo.cpp), numbered by their
// place here. A parameter missing from the list still works (it is kept
// under its name), it only takes more room.
constexpr std::array<const char*, 33> kParameters = {
    "StreamCount", "Format", "Format/Info", "Format_Version", "Format_Profile", "OverallBitRate",
    "Encoded_Application", "Encoded_Library", "Encoded_Library/String", "CodecID", "CodecID/Hint", "CodecID/Info",
    "BitRate", "BitRate_Mode", "Width", "Height", "DisplayAspectRatio", "DisplayAspectRatio/String", "FrameRate",
    "FrameCount", "Bits-(Pixel*Frame)", "ScanType/String", "StreamSize", "StreamSize/String", "Duration",
    "Channel(s)", "Channel(s)_Original", "Channel(s)/String", "SamplingRate", "BitDepth", "SamplingCount",
    "Video_Delay", "Language/String",
};

// Key: stream kind in 3 bits, parameter number in 6, stream number in 23.
constexpr int kKindBits = 3;
constexpr int kParameterBits = 6;
// 23 bits remain for the stream number, so stream numbers 0 to 8388607 get a slot key.
constexpr int kNumberBits = 32 - kKindBits - kParameterBits;
static_assert(kParameters.size() < (1u << kParameterBits));

int ParameterNumber(const QString& parameter)
{
    for (size_t i = 0; i < kParameters.size(); ++i)
        if (parameter == QLatin1String(kParameters[i]))
            return static_cast<int>(i);
    return -1;
}

}  // namespace

bool TMediaInfoValues::SlotKey(int streamKind, int streamNumber, const QString& parameter, quint32& key)
{
    // Only kinds 0 to 7 and numbered parameters get a key; a false result sends the caller to the
    // named hash.
    if (streamKind < 0 || streamKind >= (1 << kKindBits) || streamNumber < 0 || streamNumber >= (1 << kNumberBits))
        return false;
    const int number = ParameterNumber(parameter);
    if (number < 0)
        return false;
    // The kind sits in the top 3 bits, then the parameter, then the stream number: audio (2),
    // "Format" (1), stream 0 gives 0x40800000. Sorting by key therefore groups values by kind and
    // then by parameter.
    key = (quint32(streamKind) << (kParameterBits + kNumberBits)) | (quint32(number) << kNumberBits)
          | quint32(streamNumber);
    return true;
}

QString TMediaInfoValues::NamedKey(int streamKind, int streamNumber, const QString& parameter)
{
    return QString::number(streamKind) + QLatin1Char('/') + QString::number(streamNumber) + QLatin1Char('/')
           + parameter;
}

void TMediaInfoValues::Set(int streamKind, int streamNumber, const QString& parameter, const QString& text)
{
    quint32 key = 0;
    if (!SlotKey(streamKind, streamNumber, parameter, key)) {
        if (text.isEmpty())
            m_Named.remove(NamedKey(streamKind, streamNumber, parameter));
        else
            m_Named.insert(NamedKey(streamKind, streamNumber, parameter), text);
        return;
    }
    // Binary search over the sorted slots; at is also the insertion point that keeps them sorted.
    const auto at = std::lower_bound(m_Slots.begin(), m_Slots.end(), key,
                                     [](const TSlot& s, quint32 k) { return s.Key < k; });
    const bool exists = at != m_Slots.end() && at->Key == key;
    if (text.isEmpty()) {
        if (exists)
            m_Slots.erase(at);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // Offset is the buffer's length before the append, in bytes, and Length is the UTF-8 byte
    // count, not a count of characters.
    const TSlot slot{key, quint32(m_Texts.size()), quint32(utf8.size())};
    m_Texts += utf8;
    if (exists)
        *at = slot;  // the old text stays behind unused: a replaced value is rare
    else
        m_Slots.insert(at, slot);
}

QString TMediaInfoValues::Value(int streamKind, int streamNumber, const QString& parameter) const
{
    quint32 key = 0;
    if (!SlotKey(streamKind, streamNumber, parameter, key))
        return m_Named.value(NamedKey(streamKind, streamNumber, parameter));
    const auto at = std::lower_bound(m_Slots.cbegin(), m_Slots.cend(), key,
                                     [](const TSlot& s, quint32 k) { return s.Key < k; });
    if (at == m_Slots.cend() || at->Key != key)
        return {};
    // Decodes just this slot's byte range from the shared buffer.
    return QString::fromUtf8(m_Texts.constData() + at->Offset, qsizetype(at->Length));
}

void TMediaInfoValues::Squeeze()
{
    m_Slots.squeeze();
    m_Texts.squeeze();
    m_Report.squeeze();
}

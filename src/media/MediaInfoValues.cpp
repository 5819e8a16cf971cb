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

bool TMediaInfoValues::SlotKey(int StreamKind, int StreamNumber, const QString& Parameter, quint32& Key)
{
    if (StreamKind < 0 || StreamKind >= (1 << kKindBits) || StreamNumber < 0 || StreamNumber >= (1 << kNumberBits))
        return false;
    const int parameter = ParameterNumber(Parameter);
    if (parameter < 0)
        return false;
    Key = (quint32(StreamKind) << (kParameterBits + kNumberBits)) | (quint32(parameter) << kNumberBits)
          | quint32(StreamNumber);
    return true;
}

QString TMediaInfoValues::NamedKey(int StreamKind, int StreamNumber, const QString& Parameter)
{
    return QString::number(StreamKind) + QLatin1Char('/') + QString::number(StreamNumber) + QLatin1Char('/')
           + Parameter;
}

void TMediaInfoValues::Set(int StreamKind, int StreamNumber, const QString& Parameter, const QString& Text)
{
    quint32 key = 0;
    if (!SlotKey(StreamKind, StreamNumber, Parameter, key)) {
        if (Text.isEmpty())
            m_Named.remove(NamedKey(StreamKind, StreamNumber, Parameter));
        else
            m_Named.insert(NamedKey(StreamKind, StreamNumber, Parameter), Text);
        return;
    }
    const auto at = std::lower_bound(m_Slots.begin(), m_Slots.end(), key,
                                     [](const TSlot& s, quint32 k) { return s.Key < k; });
    const bool exists = at != m_Slots.end() && at->Key == key;
    if (Text.isEmpty()) {
        if (exists)
            m_Slots.erase(at);
        return;
    }
    const QByteArray utf8 = Text.toUtf8();
    const TSlot slot{key, quint32(m_Texts.size()), quint32(utf8.size())};
    m_Texts += utf8;
    if (exists)
        *at = slot;  // the old text stays behind unused: a replaced value is rare
    else
        m_Slots.insert(at, slot);
}

QString TMediaInfoValues::Value(int StreamKind, int StreamNumber, const QString& Parameter) const
{
    quint32 key = 0;
    if (!SlotKey(StreamKind, StreamNumber, Parameter, key))
        return m_Named.value(NamedKey(StreamKind, StreamNumber, Parameter));
    const auto at = std::lower_bound(m_Slots.cbegin(), m_Slots.cend(), key,
                                     [](const TSlot& s, quint32 k) { return s.Key < k; });
    if (at == m_Slots.cend() || at->Key != key)
        return {};
    return QString::fromUtf8(m_Texts.constData() + at->Offset, qsizetype(at->Length));
}

void TMediaInfoValues::Squeeze()
{
    m_Slots.squeeze();
    m_Texts.squeeze();
    m_Report.squeeze();
}

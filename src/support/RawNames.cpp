/*
 * Converts between file-name bytes and QString without losing a byte. NameFromBytes walks the
 * bytes, decodes each longest run of valid UTF-8 sequences with QString::fromUtf8, and maps the
 * next invalid byte to U+DC00 + byte. NameBytes reverses this by encoding the text between escapes
 * as UTF-8 and writing each escape back as its single byte.
 */
#include "support/RawNames.h"

namespace {

bool IsEscapedByte(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

// Length of the valid UTF-8 sequence at p (of at most n bytes), 0 when
// there is none: overlong forms, surrogates and values over U+10FFFF are
// invalid.
int Utf8SequenceLength(const unsigned char* p, qsizetype n)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    // Sequence length, the lowest value it may carry, the lead byte's bits.
    struct TLead {
        unsigned char Mask, Value;
        int Length;
        uint Min;
    };
    // Example: C3 A9 matches the first entry (length 2, lead bits 0x03), giving cp = (3 << 6) |
    // 0x29 = 0xE9, which is at least 0x80, so the sequence is valid. C0 80 gives cp 0, below 0x80,
    // so this overlong form is rejected. A continuation byte (0x80..0xBF) or F8..FF as lead
    // matches no entry.
    static constexpr TLead kLeads[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    int len = 0;
    uint min = 0;
    uint cp = 0;
    for (const TLead& lead : kLeads) {
        if ((b & lead.Mask) == lead.Value) {
            len = lead.Length;
            min = lead.Min;
            cp = b & uint(~lead.Mask & 0xFF);
        }
    }
    if (len == 0)
        return 0;
    // A sequence cut short by the end of the data is invalid, and its bytes are escaped one by
    // one.
    if (n < len)
        return 0;
    for (int k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

}  // namespace

QString NameFromBytes(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype run = i;
        while (run < n) {
            const int len = Utf8SequenceLength(p + run, n - run);
            if (len == 0)
                break;
            run += len;
        }
        if (run > i)
            out += QString::fromUtf8(bytes.constData() + i, run - i);
        if (run < n) {
            // ASCII bytes always form a valid sequence, so only bytes from 0x80 reach here and
            // every escape stays within U+DC80..U+DCFF.
            out += QChar(ushort(0xDC00 + p[run]));
            ++run;
        }
        i = run;
    }
    return out;
}

QByteArray NameBytes(const QString& name)
{
    if (!HasRawBytes(name))
        return name.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    // i runs up to name.size() inclusive so that the text after the last escape is flushed too.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsEscapedByte(name.at(i)))
            continue;
        out += QStringView(name).mid(start, i - start).toUtf8();
        if (i < name.size())
            out += char(name.at(i).unicode() - 0xDC00);
        start = i + 1;
    }
    return out;
}

bool HasRawBytes(const QString& name)
{
    for (const QChar c : name)
        if (IsEscapedByte(c))
            return true;
    return false;
}

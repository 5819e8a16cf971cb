/*
 * Reads Windows program file headers from a byte buffer. The offset stored at byte 60 leads to an
 * NE signature or a PE signature, then to the 20-byte file header and the optional header, whose
 * magic gives the word size. Has checks every range before ReadLE touches it, so offsets and sizes
 * taken from the file never reach past the buffer. ReadPeFileHeaders reads at most kReadLimit
 * bytes and passes them to ReadPeFile.
 */
#include "dialogs/PeFile.h"

#include <QFile>

namespace {

// 1 MiB. Headers lying beyond this prefix count as missing.
constexpr qint64 kReadLimit = 1024 * 1024;

// Tests size against n - offset instead of adding offset + size, so a huge offset cannot wrap
// around. An offset of 0xFFFFFFFF on a 100-byte buffer fails the first test.
bool Has(const QByteArray& b, quint64 offset, quint64 size)
{
    const quint64 n = quint64(b.size());
    return offset <= n && size <= n - offset;
}

// Reads 1 to 4 bytes as little-endian. The loop starts at the last byte so that it ends up most
// significant: bytes 4C 01 give 0x014C. Callers check the range with Has first.
quint32 ReadLE(const QByteArray& b, quint64 offset, int size)
{
    quint32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(qsizetype(offset) + i));
    return v;
}

}  // namespace

QString PeMachineName(quint16 machine)
{
    switch (machine) {
    case 0x0: return QStringLiteral("Unknown (0)");
    case 0x14C: return QStringLiteral("Intel 386");
    case 0x14D: return QStringLiteral("Intel 486");
    case 0x14E: return QStringLiteral("Intel 586");
    case 0x160: return QStringLiteral("MIPS big-endian");
    case 0x162: return QStringLiteral("MIPS little-endian R3000");
    case 0x166: return QStringLiteral("MIPS little-endian R4000");
    case 0x168: return QStringLiteral("MIPS little-endian R10000");
    case 0x169: return QStringLiteral("MIPS little-endian WCE v2");
    case 0x184: return QStringLiteral("Alpha_AXP");
    case 0x1A2: return QStringLiteral("Hitachi SH3 little-endian");
    case 0x1A3: return QStringLiteral("Hitachi SH3 DSP");
    case 0x1A4: return QStringLiteral("SH3E little-endian");
    case 0x1A6: return QStringLiteral("Hitachi SH4 little-endian");
    case 0x1A8: return QStringLiteral("Hitachi SH5");
    case 0x1C0: return QStringLiteral("ARM little-endian");
    case 0x1C2: return QStringLiteral("ARM or Thumb");
    case 0x1D3: return QStringLiteral("Matsushita AM33");
    case 0x1F0: return QStringLiteral("IBM PowerPC little-endian");
    case 0x1F1: return QStringLiteral("IBM PowerPC with floating point support");
    case 0x200: return QStringLiteral("Intel Itanium 64");
    case 0x266: return QStringLiteral("MIPS16");
    case 0x284: return QStringLiteral("ALPHA64");
    case 0x366: return QStringLiteral("MIPS with FPU");
    case 0x466: return QStringLiteral("MIPS16 with FPU");
    case 0x520: return QStringLiteral("Infineon");
    case 0xCEF: return QStringLiteral("CEF");
    case 0xEBC: return QStringLiteral("EFI byte code");
    case 0x8664: return QStringLiteral("AMD64");
    case 0x9041: return QStringLiteral("Mitsubishi M32R little-endian");
    case 0xC0EE: return QStringLiteral("CEE");
    default: return QStringLiteral("UNKNOWN (%1)").arg(machine);
    }
}

TPeFileInfo ReadPeFile(const QByteArray& b)
{
    TPeFileInfo info;
    if (!Has(b, 0, 64))
        return info;
    // The 4-byte offset comes from the file and may point anywhere, so it is checked before any
    // byte there is read.
    const quint64 sigAt = ReadLE(b, 60, 4);
    if (!Has(b, sigAt, 4))
        return info;
    if (b.at(qsizetype(sigAt)) == 'N' && b.at(qsizetype(sigAt) + 1) == 'E' && b.at(qsizetype(sigAt) + 2) == 0x05 &&
        b.at(qsizetype(sigAt) + 3) == 0x0A) {
        // An NE image stops here with Bits 16 but bValid still false, so callers that test bValid
        // treat it as unreadable.
        info.Bits = 16;
        info.InfoStr = QStringLiteral("Win16 NE");
        return info;
    }
    if (b.mid(qsizetype(sigAt), 4) != QByteArray("PE\0\0", 4))
        return info;
    const quint64 fileHeaderAt = sigAt + 4;
    const quint64 optAt = fileHeaderAt + 20;
    if (!Has(b, fileHeaderAt, 20) || !Has(b, optAt, 2))
        return info;
    const quint16 machine = quint16(ReadLE(b, fileHeaderAt, 2));
    const quint16 sections = quint16(ReadLE(b, fileHeaderAt + 2, 2));
    const quint16 characteristics = quint16(ReadLE(b, fileHeaderAt + 18, 2));
    const quint16 magic = quint16(ReadLE(b, optAt, 2));
    QString magicText;
    if (magic == 0x10B) {
        magicText = QStringLiteral("PE32");
        info.Bits = 32;
    } else if (magic == 0x20B) {
        magicText = QStringLiteral("PE32+");
        info.Bits = 64;
    }
    // The optional header must be whole: 224 bytes for PE32, 240 otherwise. An unknown magic
    // leaves Bits 0 and is checked against 240. On failure Bits is reset, so an invalid result
    // never carries a word size.
    if (!Has(b, optAt, info.Bits == 32 ? 224 : 240)) {
        info.Bits = 0;
        return info;
    }
    QString d;
    // When both flags are set, the library flag decides.
    if (characteristics & 0x2000)
        d = QStringLiteral("Library");
    else if (characteristics & 0x0002)
        d = QStringLiteral("Executable");
    if (!magicText.isEmpty())
        d += QStringLiteral(" / Win ") + magicText;
    // The machine name is added only when there is already text. A file with neither flag and an
    // unknown magic ends up valid with an empty InfoStr.
    if (!d.isEmpty())
        d += QStringLiteral(" / ") + PeMachineName(machine);
    info.InfoStr = d;
    Q_UNUSED(sections);  // section headers add nothing to the description
    info.bValid = true;
    return info;
}

TPeFileInfo ReadPeFileHeaders(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ReadPeFile(f.read(kReadLimit));
}

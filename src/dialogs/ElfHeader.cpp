/*
 * Reads the ELF header from a file's first bytes: kind, 32 or 64 bits, byte order, machine, and
 * whether a program header requests an interpreter. ReadElfHeaderFile reads at most kReadLimit
 * bytes and passes them to ReadElfHeader. That function bounds-checks with TReader::Has and reads
 * fields with TReader::Read in the file's byte order. Description joins KindText, ClassText and
 * ElfMachineName into one line.
 */
#include "dialogs/ElfHeader.h"

#include <QFile>

namespace {

constexpr int kIdentSize = 16;
constexpr quint32 kPtInterp = 3;
constexpr qint64 kReadLimit = 64 * 1024;

class TReader {
public:
    TReader(const QByteArray& bytes, bool littleEndian) : m_bytes(bytes), m_little(littleEndian) {}

    // False when [offset, offset + size) is not inside the bytes.
    bool Has(quint64 offset, quint64 size) const
    {
        const quint64 n = quint64(m_bytes.size());
        // Written as size <= n - offset so that a huge offset plus size cannot wrap around.
        return offset <= n && size <= n - offset;
    }
    quint64 Read(quint64 offset, int size) const
    {
        quint64 v = 0;
        for (int i = 0; i < size; ++i) {
            // Reads no bounds itself; callers check Has first. Little-endian bytes 3E 00 are taken
            // high byte first, 00 then 3E, giving 62.
            const quint64 b = quint8(m_bytes.at(qsizetype(offset) + (m_little ? size - 1 - i : i)));
            v = (v << 8) | b;
        }
        return v;
    }

private:
    const QByteArray& m_bytes;
    bool m_little;
};

}  // namespace

QString TElfHeaderInfo::KindText() const
{
    switch (Type) {
    case 1: return QStringLiteral("Object file");
    case 2: return QStringLiteral("Executable");
    // A type-3 file counts as an executable when it requests an interpreter, otherwise as a
    // library.
    case 3: return bHasInterpreter ? QStringLiteral("Executable") : QStringLiteral("Library");
    case 4: return QStringLiteral("Core dump");
    default: return {};
    }
}

QString TElfHeaderInfo::ClassText() const
{
    return Bits == 64 ? QStringLiteral("ELF64") : QStringLiteral("ELF32");
}

QString TElfHeaderInfo::Description() const
{
    QString d = KindText();
    if (!d.isEmpty())
        d += QStringLiteral(" / ");
    return d + ClassText() + QStringLiteral(" / ") + ElfMachineName(Machine);
}

QString ElfMachineName(quint16 machine)
{
    switch (machine) {
    case 0: return QStringLiteral("None (0)");
    case 2: return QStringLiteral("SPARC");
    case 3: return QStringLiteral("Intel 386");
    case 8: return QStringLiteral("MIPS");
    case 20: return QStringLiteral("PowerPC");
    case 21: return QStringLiteral("PowerPC64");
    case 22: return QStringLiteral("IBM S/390");
    case 40: return QStringLiteral("ARM");
    case 43: return QStringLiteral("SPARC V9");
    case 50: return QStringLiteral("Intel Itanium 64");
    case 62: return QStringLiteral("x86-64");
    case 183: return QStringLiteral("AArch64");
    case 243: return QStringLiteral("RISC-V");
    case 258: return QStringLiteral("LoongArch");
    default: return QStringLiteral("UNKNOWN (%1)").arg(machine);
    }
}

TElfHeaderInfo ReadElfHeader(const QByteArray& bytes)
{
    TElfHeaderInfo info;
    if (bytes.size() < kIdentSize || !bytes.startsWith("\x7F" "ELF"))
        return info;
    const int cls = quint8(bytes.at(4));
    const int data = quint8(bytes.at(5));
    if ((cls != 1 && cls != 2) || (data != 1 && data != 2))
        return info;
    const bool is64 = cls == 2;
    const TReader r(bytes, data == 1);
    const int headerSize = is64 ? 64 : 52;
    // One check covers every fixed header field read below.
    if (!r.Has(0, quint64(headerSize)))
        return info;

    info.Bits = is64 ? 64 : 32;
    info.bLittleEndian = data == 1;
    info.Type = quint16(r.Read(16, 2));
    info.Machine = quint16(r.Read(18, 2));
    const quint64 phoff = is64 ? r.Read(32, 8) : r.Read(28, 4);
    const quint64 phentsize = r.Read(is64 ? 54 : 42, 2);
    const quint64 phnum = r.Read(is64 ? 56 : 44, 2);
    // Each entry's first four bytes hold its type; entries beyond the bytes read end the scan, so
    // the interpreter then goes unreported while the header stays valid.
    if (phoff != 0 && phoff <= quint64(bytes.size()) && phentsize >= 4) {
        for (quint64 i = 0; i < phnum; ++i) {
            const quint64 at = phoff + i * phentsize;
            if (!r.Has(at, 4))
                break;
            if (r.Read(at, 4) == kPtInterp) {
                info.bHasInterpreter = true;
                break;
            }
        }
    }
    info.bValid = true;
    return info;
}

TElfHeaderInfo ReadElfHeaderFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ReadElfHeader(f.read(kReadLimit));
}

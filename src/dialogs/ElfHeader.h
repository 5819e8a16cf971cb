#pragma once
// A small reader of ELF file headers (Linux and other Unix program files):
// word size, byte order, the kind of file and the machine it is built for.
// It reads only the file header and the program headers, never more than
// needed, and never trusts an offset or count from the file.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct TElfHeaderInfo {
    bool bValid = false;        // a readable ELF header with a known class and byte order
    int Bits = 0;               // 32 or 64
    bool bLittleEndian = true;
    quint16 Type = 0;           // e_type: 1 relocatable, 2 executable, 3 shared object, 4 core
    quint16 Machine = 0;        // e_machine
    bool bHasInterpreter = false;  // a PT_INTERP program header: a program, also when position-independent

    // "Executable", "Library", "Object file", "Core dump" or "" (other types).
    QString KindText() const;
    // "ELF32" or "ELF64".
    QString ClassText() const;
    // Kind, class and machine joined by " / ", e.g. "Executable / ELF64 / x86-64".
    QString Description() const;
};

// The machine name of an e_machine value: 62 "x86-64", 183 "AArch64", 3
// "Intel 386" ...; other values "UNKNOWN (n)" with n in decimal.
QString ElfMachineName(quint16 machine);

// Reads the header from the start of a file's bytes (the program headers
// are looked at only when they lie within bytes). Invalid for anything that
// is not a whole ELF header.
TElfHeaderInfo ReadElfHeader(const QByteArray& bytes);

// Reads the header of a file (at most the first 64 KiB are read). Invalid
// when the file cannot be read or is not an ELF file.
TElfHeaderInfo ReadElfHeaderFile(const QString& fileName);

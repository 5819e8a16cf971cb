#pragma once
// A reader of Windows program file headers (PE images), plain byte parsing
// that works on any platform, so the tools information can describe Windows
// builds of the tools too.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct TPeFileInfo {
    bool bValid = false;   // a readable PE image
    int Bits = 0;          // 32 (PE32), 64 (PE32+), 16 (Win16 NE, not valid) or 0
    QString InfoStr;       // e.g. "Executable / Win PE32+ / AMD64"; "Win16 NE" for NE files
};

// The machine name of the file header's machine field: 0x8664 "AMD64",
// 0x14C "Intel 386" ...; other values "UNKNOWN (n)" with n in decimal.
QString PeMachineName(quint16 machine);

// Reads the headers from a file's bytes (all of them, or at least the
// headers). Never reads outside bytes.
TPeFileInfo ReadPeFile(const QByteArray& bytes);

// Reads the headers of a file (at most the first 1 MiB is read).
TPeFileInfo ReadPeFileHeaders(const QString& fileName);

/*
 * Loads arbitrary bytes as an INI file, reads every key as an integer, writes one key, and reloads
 * the resulting text, checking only that nothing crashes.
 */
#include "support/IniFile.h"

#include <cstdint>
#include <cstddef>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIniFile ini;
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const QString& s : ini.Sections())
        for (const QString& k : ini.Keys(s))
            (void)ini.ReadInteger(s, k, 0);
    ini.WriteString(QStringLiteral("MAIN"), QStringLiteral("Key"), QStringLiteral("v"));
    TIniFile again;
    again.LoadFromText(ini.ToText());
    return 0;
}

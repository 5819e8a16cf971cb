#include "lang/AppStrings.h"
#include "lang/LangFileReader.h"
#include "lang/LangText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    TLangFileReader reader(bytes);
    for (const QString& section : reader.Sections()) {
        for (const QString& key : reader.Keys(section)) {
            // Every listed key must be found again under its own name.
            if (!reader.ValueExists(section, key))
                __builtin_trap();
            (void)ExpandLangText(reader.ReadString(section, key), QStringLiteral("%s"), QStringLiteral("x"));
        }
    }

    // The same bytes through the string table's loading path, over a copy of
    // the English table (made once: resetting and walking all the texts each
    // run cost four times the loading itself). The texts the file sets were
    // expanded above.
    static const TAppStrings english = [] {
        TAppStrings s;
        s.SetEN();
        return s;
    }();
    TAppStrings strings = english;
    strings.LoadFromBytes(bytes);
    return 0;
}

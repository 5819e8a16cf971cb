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

    // The same bytes through the string table's loading path.
    static TAppStrings strings;
    strings.SetEN();
    strings.LoadFromBytes(bytes);
    strings.ForEachText([](const char*, const char*, QString& text) { (void)ExpandLangText(text, "a", "b"); });
    return 0;
}

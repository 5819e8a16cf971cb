// Applies arbitrary bytes as a profile to a controls record at its defaults,
// then writes the record back and lists the result.
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/Profiles.h"
#include "encoding/ResolutionList.h"
#include "support/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TControlLists lists = GetControlLists(ResolutionDisplayItems(BuiltInResolutionEntries()));
    TEncoderControls c;
    PrepareControls(c, lists, {}, QStringLiteral("/desk"));
    SetDefaultParams(c);

    TIniFile ini;
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    ApplyProfile(ini, c);
    // Loading the same profile again must not grow the lists again.
    const auto sizes = [&c] {
        return c.cbVideoBitrate.Items.size() + c.cbVideoFPS.Items.size() + c.cbAudioBitrate.Items.size() +
               c.cbAudioSampling.Items.size();
    };
    const auto before = sizes();
    ApplyProfile(ini, c);
    if (sizes() != before)
        std::abort();

    TIniFile out;
    WriteProfile(c, out, QStringLiteral("fuzz"), ProfileTypeUser, QString());
    TIniFile again;
    again.LoadFromText(out.ToText());
    ApplyProfile(again, c);
    (void)ParseProfileItemLook(ini.ReadString(QStringLiteral("MAIN"), QStringLiteral("DisplayName")));
    return 0;
}

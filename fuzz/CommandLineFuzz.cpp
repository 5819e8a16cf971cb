#include "config/AppParams.h"
#include "app/CommandLine.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One argument per line; the first stands for the program.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList args = text.split(QLatin1Char('\n'));
    TAppParams params;
    params.ProfilesDir = QStringLiteral("/nonexistent-profiles");
    const QList<TRunParamAction> actions = ParseRunParams(args, params);
    if (params.RunParams.Silent < 0 || params.RunParams.Silent > 2)
        __builtin_trap();
    for (const TRunParamAction& a : actions) {
        if (a.Kind != rpaSetDefaultEncoderSettings && a.Kind != rpaSetSaveHtml && a.Path.isEmpty())
            __builtin_trap();
    }
    return 0;
}

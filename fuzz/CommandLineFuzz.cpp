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
    // An action that adds or loads something carries its path; one that
    // reports a name it did not take says why (the name itself may be empty,
    // as for "-profile=").
    for (const TRunParamAction& a : actions) {
        switch (a.Kind) {
        case rpaSetDefaultEncoderSettings:
        case rpaSetSaveHtml: break;
        case rpaLoadProfile:
        case rpaLoadFileList:
        case rpaAddFile:
        case rpaAddFolder:
            if (a.Path.isEmpty())
                __builtin_trap();
            break;
        case rpaNotTaken:
        case rpaBadProfile:
        case rpaToolIgnored:
            if (a.Reason.isEmpty())
                __builtin_trap();
            break;
        }
    }
    return 0;
}

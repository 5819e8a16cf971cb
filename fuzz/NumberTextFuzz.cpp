// Number and text routines on arbitrary input: no crash, no hang, and the
// round trips they promise hold.
#include "support/NumberText.h"
#include "support/TextUtils.h"
#include "support/TimeText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    bool parsed = true;
    int value = 0;
    // TextToInt reports text it cannot read by throwing std::invalid_argument; the catch turns
    // that into parsed being false.
    try {
        value = TextToInt(text);
    } catch (const std::invalid_argument&) {
        parsed = false;
    }
    // IsIntText must agree exactly with whether TextToInt threw.
    if (parsed != IsIntText(text))
        std::abort();
    // A parsed value must survive the trip through IntToText and back unchanged.
    if (parsed && TextToInt(IntToText(value)) != value)
        std::abort();

    // Whatever the text holds, the result, or the 0.5 fallback, must be finite.
    const double real = TextToFloatDef(text, 0.5);
    if (!std::isfinite(real))
        std::abort();
    const QString shortText = FloatToShortText(real, 3, QStringLiteral("."));
    // A result with a decimal point may not end in a zero or in the point itself: "2.50" or "2."
    // aborts.
    if (shortText.contains(QLatin1Char('.'))
        && (shortText.endsWith(QLatin1Char('0')) || shortText.endsWith(QLatin1Char('.'))))
        std::abort();
    (void)IsFloatText(text);
    (void)SizeToText(RoundHalfEven(real));
    (void)GroupThousands(RoundHalfEven(real));
    (void)MsToClockText(value, (size & 1) != 0);
    (void)MsToSecondsText(value, int(size % 8));

    QStringList parts;
    SplitTrimmed(text, QStringLiteral(","), parts);
    // Every part SplitTrimmed gives must already be trimmed.
    for (const QString& p : parts)
        if (p != p.trimmed())
            std::abort();
    (void)SafeFileName(text, QStringLiteral("_"), true);
    return 0;
}

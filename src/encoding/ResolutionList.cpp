/*
 * Fills the resolution box and turns a chosen text back into a size. LoadResolutionItems reads the
 * entries of a text file, or falls back to BuiltInResolutionEntries, and passes them through
 * ResolutionDisplayText, which rewrites the bracket forms into prefixed texts and skips blank and
 * "//" lines. ResolutionEntrySize later parses exactly those display texts: a "W x H" frame, a
 * "P%" share of the source, or the "+", "|" and "-" prefixed scale forms. Parsed numbers are
 * clamped to ±100000000, so the size arithmetic stays far from int overflow.
 */
#include "encoding/ResolutionList.h"

#include "support/NumberText.h"
#include "support/TextUtils.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Keeps arithmetic on typed or hand-written sizes far from int overflow.
constexpr int kSizeLimit = 100000000;

// Clamps before narrowing, so a typed 99999999999 becomes 100000000 instead of wrapping when cast
// to int.
int ClampSize(qint64 v)
{
    return int(qBound(qint64(-kSizeLimit), v, qint64(kSizeLimit)));
}

// The integer value of text, or def when it is not one.
int IntOr(const QString& text, int def)
{
    return IsIntText(text) ? ClampSize(TextToInt(text)) : def;
}

// Odd sides go up by one (481 to 482, -3 to -2); even ones, zero included, stay as they are.
int RaiseToEven(int v)
{
    return (v % 2 != 0) ? v + 1 : v;
}

// The text after the first "=" without its last character.
QString BracketValue(const QString& entry)
{
    // For "[scaleH=720]" the text after "=" is "720]" and the chop removes the bracket, giving
    // "720". Without "=", eq is -1 and the whole entry minus its last character is returned;
    // nothing is chopped when "=" is the last character.
    const int eq = entry.indexOf(QLatin1Char('='));
    return entry.mid(eq + 1).chopped(entry.size() > eq + 1 ? 1 : 0);
}

// An unopenable file gives an empty list; when called from LoadResolutionItems the file has
// already been found to exist.
QStringList ReadLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    // UTF-8 unless the file carries another byte-order mark.
    auto encoding = QStringConverter::encodingForData(data);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    QString text = decoder(data);
    // A leading U+FEFF left in the text would stay glued to the first entry and spoil its prefix
    // test.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CRLF is turned into LF before lone CRs are; in the other order each CRLF would become two
    // breaks and leave a blank line between entries.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A final line break yields a trailing empty string, which ResolutionDisplayText skips like
    // any blank line.
    return text.split(QLatin1Char('\n'));
}

}  // namespace

// Raw entries in the order the box shows them: heights, widths, "200% of original", shares from
// 190% down to 10% with 100% absent, then the fixed frame sizes.
QStringList BuiltInResolutionEntries()
{
    QStringList list;
    for (int n : {200, 240, 480, 576, 600, 720, 768, 854, 960, 1024, 1050, 1080, 1200, 1440, 1600, 1800, 2048, 2160})
        list << QStringLiteral("[scaleH=%1]").arg(n);
    for (int n : {320, 352, 640, 720, 768, 800, 854, 1024, 1152, 1280, 1400, 1440, 1600, 1680, 1920, 2048, 2560,
                  3200, 3840})
        list << QStringLiteral("[scaleW=%1]").arg(n);
    list << QStringLiteral("200% of original");
    for (int p : {190, 180, 170, 160, 150, 140, 130, 120, 110, 90, 80, 70, 60, 50, 40, 30, 20, 10})
        list << QStringLiteral("%1%").arg(p);
    list << QStringLiteral("128 x 96 - 12 288 pixels - 16:9 (1.78) - SQCIF")
         << QStringLiteral("160 x 120 - 19 200 pixels - 4:3 (1.33) - QQVGA")
         << QStringLiteral("176 x 144 - 25 344 pixels - 11:9 (1.22) - QCIF")
         << QStringLiteral("320 x 200 - 64 000 pixels - 16:10 (1.6) - CGA")
         << QStringLiteral("320 x 240 - 76 800 pixels - 4:3 (1.33) - QVGA")
         << QStringLiteral("352 x 288 - 101 376 pixels - 11:9 (1.22) - CIF")
         << QStringLiteral("640 x 350 - 224 000 pixels - 64:35 (1.83) - EGA")
         << QStringLiteral("640 x 480 - 307 200 pixels - 4:3 (1.33) - VGA")
         << QStringLiteral("720 x 480 - 345 600 pixels - 3:2 (1.5) - NTSC")
         << QStringLiteral("704 x 576 - 405 504 pixels - 11:9 (1.22) - 4CIF")
         << QStringLiteral("854 x 480 - 409 920 pixels - 16:9 (1.78) - WVGA")
         << QStringLiteral("768 x 576 - 442 368 pixels - 4:3 (1.33) - PAL")
         << QStringLiteral("800 x 600 - 480 000 pixels - 4:3 (1.33) - SVGA")
         << QStringLiteral("1024 x 768 - 786 432 pixels - 4:3 (1.33) - XGA")
         << QStringLiteral("1152 x 768 - 884 736 pixels - 3:2 (1.5)")
         << QStringLiteral("1280 x 720 - 921 600 pixels - 16:9 (1.78) - HD 720")
         << QStringLiteral("1280 x 854 - 1.09 Mp - 3:2 (1.5)")
         << QStringLiteral("1280 x 960 - 1.23 Mp - 4:3 (1.33)")
         << QStringLiteral("1280 x 1024 - 1.31 Mp - 5:4 (1.25) - SXGA")
         << QStringLiteral("1440 x 960 - 1.38 Mp - 3:2 (1.5)")
         << QStringLiteral("1400 x 1050 - 1.47 Mp - 4:3 (1.33) - SXGA+")
         << QStringLiteral("1680 x 1050 - 1.76 Mp - 16:10 (1.6) - WSXGA+")
         << QStringLiteral("1600 x 1200 - 1.92 Mp - 4:3 (1.33) - UXGA")
         << QStringLiteral("1920 x 1080 - 2.07 Mp - 16:9 (1.78) - HD 1080")
         << QStringLiteral("1920 x 1200 - 2.30 Mp - 16:10 (1.6) - WUXGA")
         << QStringLiteral("2048 x 1536 - 3.15 Mp - 4:3 (1.33) - QXGA")
         << QStringLiteral("2560 x 1440 - 3.69 Mp - 16:9 (1.78) - QHD")
         << QStringLiteral("2560 x 1600 - 4.10 Mp - 16:10 (1.6) - WQXGA")
         << QStringLiteral("2560 x 2048 - 5.24 Mp - 5:4 (1.25) - QSXGA")
         << QStringLiteral("3200 x 1800 - 5.76 Mp - 16:9 (1.78) - QHD+")
         << QStringLiteral("3840 x 2160 - 8.29 Mp - 16:9 (1.78) - UHD 4K")
         << QStringLiteral("5120 x 2880 - 14.75 Mp - 16:9 (1.78) - UHD+")
         << QStringLiteral("7680 x 4320 - 33.18 Mp - 16:9 (1.78) - UHD 8K")
         << QStringLiteral("15360 x 8640 - 132.71 Mp - 16:9 (1.78) - QUHD");
    return list;
}

QString ResolutionDisplayText(const QString& entry)
{
    const QString e = entry.trimmed();
    if (e.isEmpty() || e.startsWith(QLatin1String("//")))
        return QString();
    // The prefix test runs on an upper-cased copy while BracketValue reads the original, so the
    // value keeps its own text.
    const QString upper = e.toUpper();
    if (upper.startsWith(QLatin1String("[SCALEH=")))
        return QStringLiteral("| Scale to height: ") + BracketValue(e);
    if (upper.startsWith(QLatin1String("[SCALEW=")))
        return QStringLiteral("- Scale to width: ") + BracketValue(e);
    if (upper.startsWith(QLatin1String("[SCALE=")))
        return QStringLiteral("+ Scalling: ") + BracketValue(e);
    return e;
}

QStringList ResolutionDisplayItems(const QStringList& entries)
{
    QStringList items;
    for (const QString& entry : entries) {
        const QString text = ResolutionDisplayText(entry);
        if (!text.isEmpty())
            items << text;
    }
    return items;
}

QStringList LoadResolutionItems(const QString& resolutionTxt)
{
    // An empty or missing path selects the built-in list; an existing file with no usable lines
    // gives an empty list, not the built-in one.
    if (!resolutionTxt.isEmpty() && QFile::exists(resolutionTxt))
        return ResolutionDisplayItems(ReadLines(resolutionTxt));
    return ResolutionDisplayItems(BuiltInResolutionEntries());
}

QSize ResolutionEntrySize(const QString& text, int sourceWidth, int sourceHeight)
{
    // Both sides start at 2; a side that no parse below sets stays 2 until the RoundToMultiple
    // step with 8.
    int d = 2;
    int e = 2;
    // After RemoveSpaces and lower-casing, all later tests see one compact form; the prefixed
    // forms keep their leading "+", "|" or "-".
    QString s = RemoveSpaces(text).trimmed().toLower();

    // A frame size "W x H - description".
    if (s.contains(QLatin1Char('x'))) {
        // Cutting at the first dash drops the description, so "1280 x 720 - HD 720" leaves "1280"
        // and "720" for IntOr; a part that is not an integer stays 2.
        const int dash = s.indexOf(QLatin1Char('-'));
        if (dash >= 0)
            s = s.left(dash).trimmed();
        const int x = s.indexOf(QLatin1Char('x'));
        if (x >= 0) {
            d = IntOr(s.left(x), 2);
            s = s.mid(x + 1);
            e = IntOr(s, 2);
        }
    }
    // A share of the source size "P%".
    const int percent = s.indexOf(QLatin1Char('%'));
    // Only a share whose digits form an integer counts: for a 1366 x 768 source "50%" gives 683,
    // raised to 684, and 384, each side rounded half to even first.
    if (percent >= 0) {
        s = s.left(percent);
        if (IsIntText(s)) {
            const double p = ClampSize(TextToInt(s));
            d = RaiseToEven(ClampSize(RoundHalfEven(sourceWidth * p / 100.0)));
            e = RaiseToEven(ClampSize(RoundHalfEven(sourceHeight * p / 100.0)));
        }
    }
    QSize result(RoundToMultiple(d, 8), RoundToMultiple(e, 8));

    // The forms of the entries from the file: "+ Scalling: W:H",
    // "| Scale to height: H" and "- Scale to width: W".
    const QString afterColon = s.mid(s.indexOf(QLatin1Char(':')) + 1);
    // afterColon is the whole text when there is no colon, because indexOf returns -1, and then no
    // integer is found. "+ Scalling: 1280:720" sets both sides; "+ Scalling: 1280" sets only the
    // width and keeps the height from above.
    if (s.startsWith(QLatin1Char('+'))) {
        const int colon = afterColon.indexOf(QLatin1Char(':'));
        const QString w = colon >= 0 ? afterColon.left(colon) : afterColon;
        const QString h = colon >= 0 ? afterColon.mid(colon + 1) : QString();
        if (IsIntText(w))
            result.setWidth(ClampSize(TextToInt(w)));
        if (IsIntText(h))
            result.setHeight(ClampSize(TextToInt(h)));
    } else if (s.startsWith(QLatin1Char('|'))) {
        // The "|" and "-" forms replace the whole size and discard the value computed above.
        if (IsIntText(afterColon))
            result = QSize(-2, ClampSize(TextToInt(afterColon)));
    } else if (s.startsWith(QLatin1Char('-'))) {
        if (IsIntText(afterColon))
            result = QSize(ClampSize(TextToInt(afterColon)), -2);
    }
    return result;
}

/*
 * Builds error messages from string-table templates with one typed value spliced in, and collects
 * them in the encoding parameters' error list.
 */
#include "encoding/PieceErrors.h"

#include "encoding/EncodingParams.h"
#include "lang/LangText.h"

QString ExpandWithValue(const QString& text, const QString& value)
{
    const int at = text.indexOf(QLatin1String("%s"));
    if (at < 0)
        return ExpandLangText(text);
    // Only the two halves of the template go through ExpandLangText, so escapes inside the value
    // itself stay as typed.
    return ExpandLangText(text.left(at)) + value + ExpandLangText(text.mid(at + 2));
}

void ReportPieceError(TEncodingParams& ep, const QString& messageTemplate,
                      const QString& boxText)
{
    const QString message = ExpandWithValue(messageTemplate, boxText);
    ep.Errors << message;
}

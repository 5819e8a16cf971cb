#pragma once
// Reporting of invalid typed values found while building the pieces.
#include <QString>

struct TEncodingParams;

// Expands the message template with the box text and adds it to ep.Errors
// (the caller decides how the user is told).
void ReportPieceError(TEncodingParams& ep, const QString& messageTemplate,
                      const QString& boxText);

// A string-table text with "\n" and "\t" expanded and its first "%s"
// replaced by value, taken literally (a "%s" inside value stays).
QString ExpandWithValue(const QString& text, const QString& value);

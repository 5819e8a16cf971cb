#pragma once
// The texts of the list's rows that were made from the string table (the
// status, the scan type, "Channels:" in the audio summary), put into another
// language: a language switch while rows are listed re-texts them. Values
// not made from the table (names, codecs, numbers) stay as they are.
#include <QString>

class TAppStrings;
class TFileListModel;

// A status written in language from, as language to writes it: a text of
// from's [MAIN] section, one of its "%s" forms ("Done with 3 decoding
// errors") or an error text with its code ("Error (1)", "Error = 255").
// Any other text is returned as it is.
QString TranslatedStatus(const QString& status, const TAppStrings& from, const TAppStrings& to);

// Every row of model: status, scan type and audio summary from from into to.
// Rows whose texts do not change are left alone (no dataChanged).
void TranslateRowTexts(TFileListModel& model, const TAppStrings& from, const TAppStrings& to);

#pragma once
// The scaling list of the resolution box: entries from the file
// "resolutions.txt" or the built-in ones, their display texts, and the
// parser that turns a display text back into a target size.
#include <QSize>
#include <QString>
#include <QStringList>

// The built-in entries (raw form: "[scaleH=720]", "50%", "1280 x 720 - ...").
QStringList BuiltInResolutionEntries();

// The display text of one entry: "[scaleH=N]" gives "| Scale to height: N",
// "[scaleW=N]" "- Scale to width: N", "[scale=W:H]" "+ Scalling: W:H" (the
// prefixes compared without regard to case); anything else is shown as it is
// (trimmed). Empty for an entry that is skipped: empty or a "//" comment.
QString ResolutionDisplayText(const QString& entry);

// The display texts of the entries that are not skipped, in order.
QStringList ResolutionDisplayItems(const QStringList& entries);

// The display texts of the file resolutionTxt (one entry per line) when it
// exists, else of the built-in entries.
QStringList LoadResolutionItems(const QString& resolutionTxt);

// The target size of a display text for a source of sourceWidth x
// sourceHeight. A side of -2 means: derived from the other one keeping the
// aspect ratio; 0 x 0 (a text of no known form) means the input size.
QSize ResolutionEntrySize(const QString& text, int sourceWidth, int sourceHeight);

#pragma once
// Which files count as media files, and which the list accepts.
#include <QString>
#include <QStringList>

// The media extensions, upper case without dot, in their table order.
const QStringList& MediaFileExts();

// The extension of fileName, upper-cased, without its dot, is a media
// extension.
bool IsMediaFile(const QString& fileName);

// The list accepts a file when acceptAllMediaFiles is on and it is a media
// file, or, with it off, when its extension is MKV.
bool IsAcceptedFile(const QString& fileName, bool acceptAllMediaFiles);

// The filter of the open-files dialog: filterText + "|" + "*.mkv", or, when
// all media files are accepted, filterText + "|" + every "*.ext" in lower
// case joined by ";".
QString OpenFilesDialogFilter(const QString& filterText, bool acceptAllMediaFiles);

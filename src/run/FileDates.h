#pragma once
// The dates of a file (creation, last access, last write), copied from an
// input to its converted output when the user keeps the dates.
#include "support/FileUtils.h"

#include <QString>

// Reads the dates of Path. False when they cannot be read.
bool ReadFileDates(const QString& Path, TFileTimes& Dates);
// Sets the dates on Path. False when they could not all be set (on Linux the
// creation time cannot be set and is not counted).
bool WriteFileDates(const QString& Path, const TFileTimes& Dates);

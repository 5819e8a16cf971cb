/*
 * Thin wrappers over GetFileTimes and SetFileTimes; a failed read leaves Dates unchanged.
 */
#include "run/FileDates.h"

bool ReadFileDates(const QString& Path, TFileTimes& Dates)
{
    TFileTimes times;
    if (!GetFileTimes(Path, times))
        return false;
    Dates = times;
    return true;
}

bool WriteFileDates(const QString& Path, const TFileTimes& Dates)
{
    return SetFileTimes(Path, Dates);
}

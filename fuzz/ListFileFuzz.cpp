/*
 * Reads arbitrary bytes as a list file, once as a folder list and once as a plain list, writes the
 * records out as text and reads that back, then tries duplicate removal and turning each line into
 * a path.
 */
#include "filelist/ListFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (bool isDirList : {true, false}) {
        QList<TListFileRec> recs;
        LoadListFileRecsFromBytes(bytes, recs, isDirList);
        const QString text = ListFileRecsText(recs, true, isDirList, DirectoryListComment());
        QList<TListFileRec> again;
        LoadListFileRecsFromBytes(text.toUtf8(), again, isDirList);
        // Every entry of a plain list reads back as it was written.
        if (!isDirList && again.size() != recs.size())
            __builtin_trap();
        // Runs on the first reading, after its text has been written.
        RemoveDuplicateDirs(recs, true);
    }
    for (const QString& line : ListFileLinesFromBytes(bytes))
        (void)ListLineToPath(line);
    return 0;
}

#include "media/VideoFileInfo.h"

void ClearFileInfo(TVideoFileInfo& Info)
{
    // The member defaults are the cleared state (chapter times -1).
    Info = TVideoFileInfo{};
}

int StoredChapters(const TVideoFileInfo& Info)
{
    int n = 0;
    while (n < MaxChapters && Info.Chapters[n].Exists)
        ++n;
    return n;
}

#include "app/StartingControls.h"

#include "config/AppParams.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/Profiles.h"
#include "encoding/ResolutionList.h"
#include "filelist/ListFiles.h"
#include "support/FileUtils.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder offered for converted files until the user names one: the
// user's video folder, or the home folder when there is none.
QString DefaultOutputDir()
{
    const QString videos = SpecialFolder(TSpecialFolder::Movies, QString());
    return DirExists(videos) ? QDir::toNativeSeparators(videos) : QDir::toNativeSeparators(QDir::homePath());
}

}  // namespace

void LoadStartingControls(TEncoderControls& Controls, TAppParams& Params)
{
    LoadListFiles(Params);
    PrepareControls(Controls, GetControlLists(LoadResolutionItems(Params.ResolutionTxt)),
        Params.ArrListOutputDirectories, DefaultOutputDir());
    SetDefaultParams(Controls);
    if (QFileInfo(Params.LastProfileFile).isFile())
        LoadProfile(Params.LastProfileFile, Controls);
}

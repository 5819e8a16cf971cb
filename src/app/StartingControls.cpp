#include "app/StartingControls.h"

#include "config/AppParams.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/Profiles.h"
#include "encoding/ResolutionList.h"
#include "filelist/ListFiles.h"
#include "support/FileUtils.h"

#include <QFileInfo>

void LoadStartingControls(TEncoderControls& Controls, TAppParams& Params)
{
    LoadListFiles(Params);
    PrepareControls(Controls, GetControlLists(LoadResolutionItems(Params.ResolutionTxt)),
                    Params.ArrListOutputDirectories, DesktopDir());
    SetDefaultParams(Controls);
    if (QFileInfo(Params.LastProfileFile).isFile())
        LoadProfile(Params.LastProfileFile, Controls);
}

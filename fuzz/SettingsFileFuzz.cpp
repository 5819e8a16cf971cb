#include "config/AppParams.h"
#include "app/SettingsFile.h"
#include "support/IniFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Tools that exist, so only keys naming other paths start a search; no
    // program folder, so the search does not walk the file system.
    TAppParams params;
    params.ffmpeg = params.ffplay = params.ffprobe = params.MediaInfoDll = QStringLiteral("/bin/sh");
    params.StyleName = QStringLiteral("Windows");

    TIniFile ini;
    ini.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TMainWindowSettings main;
    ReadMainSettings(ini, main, params, QSize(1920, 1080));
    TProgressSettings progress;
    ReadProgressSettings(ini, progress, params);
    if (main.RowHeight < 12 || main.RowHeight > 50 || main.ListFontSize < 6 || main.ListFontSize > 20)
        __builtin_trap();

    TSettingsFile settings;
    settings.Main = main;
    settings.Progress = progress;
    WriteSettings(ini, settings, params);
    TIniFile again;
    again.LoadFromText(ini.ToText());
    TMainWindowSettings reread;
    ReadMainSettings(again, reread, params, QSize(1920, 1080));
    if (reread.RowHeight != main.RowHeight || reread.ListFontSize != main.ListFontSize)
        __builtin_trap();
    return 0;
}

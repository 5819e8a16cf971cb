/*
 * Handles the --plan switch before any window exists. RunPlanSwitchIfAsked turns argv into strings
 * and returns -1 unless HasPlanSwitch finds the switch after the program name. RunPlanSwitch
 * prepares the application parameters and parses the remaining arguments into an ordered list of
 * actions. It checks that ffmpeg is a file, loads the starting encoder controls and replays the
 * actions over them, so a later profile or default reset overrides an earlier one. Each collected
 * file is then probed and its stream plan printed, and every error line except an ignored tool
 * sets the exit code to 1.
 */
#include "app/PlanSwitch.h"

#include "app/CommandLine.h"
#include "app/CommandLineReports.h"
#include "app/StartingControls.h"
#include "config/AppParams.h"
#include "config/StartUp.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/EncodingAssembly.h"
#include "encoding/EncodingParams.h"
#include "encoding/Profiles.h"
#include "encoding/RowChapter.h"
#include "encoding/StreamPlanText.h"
#include "media/EncoderProbe.h"
#include "media/FFmpegInfo.h"
#include "support/PrintableText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// One line, its control characters escaped (app/CommandLineReports.h).
void PrintLine(FILE* f, const QString& Text)
{
    PrintReport(f, Text + QLatin1Char('\n'));
}

bool IsPlanSwitch(const QString& Arg)
{
    // The whole argument is compared, ignoring case: "--PLAN" matches, "--plan=x" does not.
    return Arg.compare(QLatin1String("--plan"), Qt::CaseInsensitive) == 0;
}

// Prints one file's plan; false when it cannot be read as media.
bool PrintPlan(const QString& File, const TEncoderControls& Controls, TAppParams& Params,
               const TEncoderList& Encoders, FILE* Out, FILE* Err)
{
    TVideoFileInfo info;
    GetFileInfo_FFmpeg(File, Params.ffmpeg, Params.MediaInfoDll, info);
    const QString shown = PrintableText(QDir::toNativeSeparators(File));
    // A file in which neither a video nor an audio stream was found is reported as not media, and
    // the other files go on.
    if (info.NumberOfVideoStreams == 0 && info.NumberOfAudioStreams == 0) {
        PrintLine(Err, QStringLiteral("vexlor: cannot read as media: ") + shown);
        return false;
    }
    TEncodingParams ep;
    ep.fIn = File;
    // The output name is set to the input name as well; the plan is only printed and nothing is
    // converted.
    ep.fOut = File;
    GetEncodingParams(ep, -1, Controls, info, TRowChapter(), Params, Encoders);
    PrintLine(Out, shown);
    for (const QString& line : StreamPlanLines(ep.Plan))
        PrintLine(Out, QStringLiteral("  ") + line);
    return true;
}

}  // namespace

bool HasPlanSwitch(const QStringList& Args)
{
    // Starts at 1 because Args[0] is the program, so a program path spelled --plan is not taken
    // for the switch.
    for (int i = 1; i < Args.size(); ++i)
        if (IsPlanSwitch(Args[i]))
            return true;
    return false;
}

int RunPlanSwitch(const QStringList& Args, FILE* Out, FILE* Err, const QString& AppDir)
{
    TAppParams params;
    PrepareAppParams(params, AppDir.isEmpty() ? ProgramDir() : AppDir);
    // Every --plan is removed before parsing, so ParseRunParams sees only the other switches and
    // the file names.
    QStringList args;
    for (const QString& a : Args)
        if (!IsPlanSwitch(a))
            args << a;
    const QList<TRunParamAction> actions = ParseRunParams(args, params);
    if (params.ffmpeg.isEmpty() || !QFileInfo(params.ffmpeg).isFile()) {
        PrintLine(Err, QStringLiteral("vexlor: ffmpeg was not found"));
        return 1;
    }
    TEncoderControls controls;
    LoadStartingControls(controls, params);
    QStringList files;
    int code = 0;
    for (const TRunParamAction& a : actions) {
        switch (a.Kind) {
        case rpaSetDefaultEncoderSettings: SetDefaultParams(controls); break;
        case rpaLoadProfile: LoadProfile(a.Path, controls); break;
        case rpaAddFile: files << a.Path; break;
        case rpaNotTaken: PrintLine(Err, NotTakenLine(a.Path, a.Reason)); code = 1; break;
        case rpaBadProfile: PrintLine(Err, BadProfileLine(a.Path, a.Reason)); code = 1; break;
        case rpaToolIgnored: PrintLine(Err, ToolIgnoredLine(a.Path, a.Reason)); break;
        default: break;
        }
    }
    // Encoders are probed once, after all actions, and the same list is shared by every file's
    // plan.
    const TEncoderList encoders = TEncoderProbe::Instance().Encoders(params.ffmpeg);
    for (const QString& f : files)
        if (!PrintPlan(f, controls, params, encoders, Out, Err))
            code = 1;
    return code;
}

int RunPlanSwitchIfAsked(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!HasPlanSwitch(args))
        return -1;
    // Built only after the check, so a run without --plan creates no QCoreApplication here.
    QCoreApplication app(argc, argv);
    return RunPlanSwitch(args, stdout, stderr);
}

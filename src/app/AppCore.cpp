#include "app/AppCore.h"

#include "app/StartUp.h"
#include "app/ToolSearch.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/Profiles.h"
#include "encoding/ResolutionList.h"
#include "filelist/FileAnalyzer.h"
#include "filelist/FileListModel.h"
#include "filelist/ListFiles.h"
#include "lang/AppStrings.h"
#include "lang/LangStartup.h"
#include "media/EncoderProbe.h"
#include "run/ConversionJob.h"
#include "run/ErrorLog.h"
#include "support/Desktop.h"
#include "support/FileUtils.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

static void ReportFileNotAdded(const QString& Path, bool bAcceptAll);

namespace {

// Selects item Index of a box (its text follows); an index outside the list
// leaves the box without a selection and its text alone.
void SelectItem(TComboState& Box, int Index)
{
    Box.ItemIndex = (Index >= 0 && Index < Box.Items.size()) ? Index : -1;
    if (Box.ItemIndex >= 0)
        Box.Text = Box.Items.at(Box.ItemIndex);
}

QString ErrorsCaption(int ErrorCount)
{
    const QString errors = Lang().Main.Errors.isEmpty() ? QStringLiteral("Errors") : Lang().Main.Errors;
    return errors + QStringLiteral(" (") + QString::number(ErrorCount) + QLatin1Char(')');
}

}  // namespace

TAfterRunAction AfterRunAction(const TRunSummary& Summary, const TRunParams& Run, int AfterConversionIndex)
{
    TAfterRunAction a;
    if (Summary.bBatchMode)
        return a;
    if (Run.bAutoClose) {
        // Nobody may be needed to end an automatic run: it closes also
        // after an early end.
        if (Summary.ErrorCount >= 1 && Run.Silent != 2) {
            a.ErrorCaption = ErrorsCaption(Summary.ErrorCount);
            a.bShowErrorWindow = !Summary.bAbortForce;
            a.bErrorWindowModal = a.bShowErrorWindow;
        }
        a.bCloseProgram = true;
        return a;
    }
    if (Summary.bEndedEarly)
        return a;
    if (Summary.ErrorCount > 0) {
        a.ErrorCaption = ErrorsCaption(Summary.ErrorCount);
        a.bShowErrorWindow = !Summary.bAbortForce;
    }
    if (Summary.CheckedCount > 0 && !Summary.bAborted && Summary.ErrorCount == 0) {
        if (AfterConversionIndex == acCloseApplication) {
            a.bCloseProgram = true;
        } else if (AfterConversionIndex == acCloseWindows) {
            a.bPowerOff = true;
            a.bCloseProgram = true;
        }
    }
    return a;
}

TAppCore::TAppCore(QObject* Parent)
    : QObject(Parent)
    , m_Model(std::make_unique<TFileListModel>())
    , m_ErrorLog(std::make_unique<TErrorLog>())
{
    m_Job = std::make_unique<TConversionJob>(*m_Model, m_Controls, AppParams(), *m_ErrorLog);
    connect(m_Job.get(), &TConversionJob::Finished, this, &TAppCore::OnJobFinished);
}

TAppCore::~TAppCore() = default;

TAppParams& TAppCore::Params()
{
    return AppParams();
}

void TAppCore::Start(const QStringList& Args, const TAppStartOptions& Options)
{
    m_Options = Options;
    TAppParams& params = AppParams();

    // Application defaults and the tool search.
    PrepareAppParams(params, Options.AppDir.isEmpty() ? ProgramDir() : Options.AppDir);

    // The string table and the language.
    Lang().SetEN();
    m_bFirstRun = CheckIniFile(params.IniName);
    const TLangChoice lang
        = ChooseStartupLanguage(ListLangDir(params.LangDir), params.LanguageIni, m_bFirstRun, Options.SystemLanguage);
    if (lang.bSetLanguageIni)
        params.LanguageIni = lang.FileName;
    if (!lang.FileName.isEmpty())
        LoadLanguage(Lang(), params.LangDir + QLatin1Char('/') + lang.FileName);

    // The output folder list, the value lists and the encoder defaults.
    LoadListFiles(params);
    PrepareControls(m_Controls, GetControlLists(LoadResolutionItems(params.ResolutionTxt)),
        params.ArrListOutputDirectories, DesktopDir());
    SetDefaultParams(m_Controls);
    params.MonospaceFont = ChooseMonospaceFont(Options.FontFamilies, Options.SystemFixedFamily);

    // The encoder settings of the previous run, then the settings file.
    PrepareProfilesDir(params);
    if (QFileInfo(params.LastProfileFile).isFile())
        LoadProfile(params.LastProfileFile, m_Controls);
    CollectSettingsFromControls();
    const QString languageBefore = params.LanguageIni;
    m_bSettingsLoaded = LoadSettingsFromIni(params.IniName, m_Settings.Main, params, Options.Screen);
    if (m_bSettingsLoaded) {
        ApplySettingsToControls();
        if (!params.LanguageIni.isEmpty() || languageBefore != params.LanguageIni) {
            const QString file = ResolveLangFile(params.LangDir, params.LanguageIni);
            LoadLanguage(Lang(), file);
        }
    }
    RefreshProfiles();

    // Last the command line: it overrides everything above. The file list
    // works with the final tool paths and options.
    const QList<TRunParamAction> actions = ParseRunParams(Args, params);
    DeriveFromParams();
    m_Model->SetPooledAnalysis(Options.bPooledAnalysis);
    for (const TRunParamAction& a : actions) {
        switch (a.Kind) {
        case rpaSetDefaultEncoderSettings: SetDefaultParams(m_Controls); break;
        case rpaLoadProfile: LoadProfile(a.Path, m_Controls); break;
        case rpaSetSaveHtml: m_Controls.chSaveHtml = a.bValue; break;
        case rpaLoadFileList: m_Model->LoadFileList(a.Path); break;
        case rpaAddFile:
            if (m_Model->AddToList(a.Path, true) == 0 && !m_Model->IsFileOnList(a.Path))
                ReportFileNotAdded(a.Path, params.AcceptAllMediaFiles);
            break;
        }
    }
    m_Model->RenumNg();
    m_Model->CalcFooter();

    if (Options.bProbeEncoders && !params.ffmpeg.isEmpty())
        TEncoderProbe::Instance().Encoders(params.ffmpeg);
    m_bStarted = true;
}

// A file named on the command line that did not reach the list: say why on
// standard error, so an unattended run that converts nothing is explained.
static void ReportFileNotAdded(const QString& Path, bool bAcceptAll)
{
    const QFileInfo fi(Path);
    QString why;
    if (!fi.exists())
        why = QStringLiteral("no such file");
    else if (!fi.isFile())
        why = QStringLiteral("not a regular file");
    else if (!bAcceptAll)
        why = QStringLiteral("not a Matroska file (other media files are accepted when "
                             "\"AcceptAllMediaFiles=1\" is set in the settings file)");
    else
        why = QStringLiteral("not a media file");
    const QByteArray text
        = QStringLiteral("Vexlor: not added: %1: %2\n").arg(QDir::toNativeSeparators(Path), why).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

void TAppCore::DeriveFromParams()
{
    m_Model->SetAnalyzer(DefaultFileAnalyzer());
    m_Model->SetAddParams(FileListAddParamsFrom(AppParams()));
}

void TAppCore::ApplyOptions(const TAppParams& Params, const TMainWindowSettings& Main)
{
    TAppParams& params = AppParams();
    const QString languageBefore = params.LanguageIni;
    const QString styleBefore = params.StyleName;
    const QString ffmpegBefore = params.ffmpeg;
    const TRunParams run = params.RunParams;
    params = Params;
    params.RunParams = run;  // the command line is not an option
    m_Settings.Main = Main;
    DeriveFromParams();
    if (params.ffmpeg != ffmpegBefore && !params.ffmpeg.isEmpty() && m_Options.bProbeEncoders)
        TEncoderProbe::Instance().Encoders(params.ffmpeg);
    emit OptionsChanged();
    if (params.LanguageIni != languageBefore)
        SetLanguage(params.LanguageIni);
    if (params.StyleName != styleBefore)
        SetStyle(params.StyleName);
}

void TAppCore::SetLanguage(const QString& LangFile)
{
    TAppParams& params = AppParams();
    params.LanguageIni = LangFile;
    Lang().SetEN();
    if (!LangFile.isEmpty())
        LoadLanguage(Lang(), ResolveLangFile(params.LangDir, LangFile));
    m_Model->SetStrings(&Lang());
    emit LanguageChanged();
}

void TAppCore::SetStyle(const QString& StyleName)
{
    AppParams().StyleName = StyleName;
    emit StyleChanged(StyleName);
}

void TAppCore::RefreshProfiles()
{
    const TAppParams& params = AppParams();
    m_Profiles = GetProfiles(params.ProfilesDir, params.LastProfileFile);
}

bool TAppCore::IsAutomaticRun() const
{
    const TRunParams& run = AppParams().RunParams;
    return run.bAutoConvert || !run.SaveBatFile.isEmpty();
}

bool TAppCore::RunsWithoutWindow() const
{
    const TRunParams& run = AppParams().RunParams;
    return !run.SaveBatFile.isEmpty() || (run.bAutoConvert && run.bAutoClose && run.Silent == 2);
}

bool TAppCore::RunAutomatic(TRunReporter* Reporter)
{
    TRunParams& run = AppParams().RunParams;
    if (m_Model->IsAnalysing() && (run.bAutoConvert || !run.SaveBatFile.isEmpty())) {
        // The run needs the analyses of the files it converts: it starts
        // when the last one is in (or the user stopped them).
        auto* once = new QObject(this);
        connect(m_Model.get(), &TFileListModel::analysisFinished, once, [this, once, Reporter]() {
            once->deleteLater();
            QObject::disconnect(m_Model.get(), nullptr, once, nullptr);
            RunAutomatic(Reporter);
        });
        return true;
    }
    if (!run.SaveBatFile.isEmpty()) {
        // The script holds the output names an automatic conversion would
        // use: -outdir, -outfile and -overwrite apply.
        run.bAutoConvert = true;
        const TRunSummary s = SaveBatchScript(run.SaveBatFile, Reporter);
        m_ExitCode = s.ExitCode;
        emit CloseRequested(m_ExitCode);
        return true;
    }
    if (run.bAutoConvert) {
        StartConversion(Reporter);
        return true;
    }
    return false;
}

bool TAppCore::StartConversion(TRunReporter* Reporter)
{
    if (m_Job->IsRunning())
        return false;
    emit ConversionStarted();
    return m_Job->Start(Reporter);
}

TRunSummary TAppCore::SaveBatchScript(const QString& FileName, TRunReporter* Reporter)
{
    return m_Job->WriteScript(FileName, Reporter);
}

bool TAppCore::AbortConversion()
{
    return m_Job->Abort();
}

bool TAppCore::IsConverting() const
{
    return m_Job->IsRunning();
}

void TAppCore::OnJobFinished(const TRunSummary& Summary)
{
    emit ConversionFinished(Summary);
    if (Summary.bBatchMode)
        return;
    const TRunParams& run = AppParams().RunParams;
    const TAfterRunAction a = AfterRunAction(Summary, run, m_Controls.cbAfterConversion.ItemIndex);
    if (a.bShowErrorWindow)
        emit ErrorWindowRequested(a.ErrorCaption, a.bErrorWindowModal);
    if (a.bPowerOff)
        PowerOff();
    if (a.bCloseProgram) {
        // The described program always ends with 0; an unattended run ends
        // with 1 when a file failed, the run was aborted or stopped for an
        // error, so that scripts calling it can tell.
        m_ExitCode = run.bAutoClose ? Summary.ExitCode : 0;
        emit CloseRequested(m_ExitCode);
    }
}

bool TAppCore::Close()
{
    if (m_Job->IsRunning())
        return false;
    if (!m_bStarted)
        return true;
    TAppParams& params = AppParams();
    // A run that closes by itself leaves the user's settings as they were.
    const bool unattended = params.RunParams.bAutoClose || !params.RunParams.SaveBatFile.isEmpty();
    CollectSettingsFromControls();
    if (!unattended)
        SaveSettingsToIni(params.IniName, m_Settings, params);
    SaveListFiles(params);
    if (!params.BatPreview.isEmpty() && QFileInfo::exists(params.BatPreview))
        ForceDeleteFile(params.BatPreview);
    if (!unattended)
        SaveProfile(m_Controls, params.LastProfileFile, ProfileTypeLast, QString());
    m_bStarted = false;
    return true;
}

void TAppCore::ApplySettingsToControls()
{
    const TMainWindowSettings& m = m_Settings.Main;
    SelectItem(m_Controls.cbOutputExists, m.cbOutputExists);
    SelectItem(m_Controls.cbAfterConversion, m.cbAfterConversion);
    SelectItem(m_Controls.cbOutDirMode, m.OutDirMode);
    m_Controls.cbOutDir.Text = m.OutDir;
    m_Controls.chKeepDates = m.KeepFileDates;
    m_Controls.chSaveHtml = m.SaveHtml;
    SelectItem(m_Controls.cbOutputExt, m.OutputExtIndex);
}

void TAppCore::CollectSettingsFromControls()
{
    TMainWindowSettings& m = m_Settings.Main;
    m.cbOutputExists = m_Controls.cbOutputExists.ItemIndex;
    m.cbAfterConversion = m_Controls.cbAfterConversion.ItemIndex;
    m.OutDirMode = m_Controls.cbOutDirMode.ItemIndex;
    m.OutDir = m_Controls.cbOutDir.Text;
    m.KeepFileDates = m_Controls.chKeepDates;
    m.SaveHtml = m_Controls.chSaveHtml;
    m.OutputExtIndex = qMax(0, m_Controls.cbOutputExt.ItemIndex);
    m.OutputExt = m_Controls.cbOutputExt.Text;
}

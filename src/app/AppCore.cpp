#include "app/AppCore.h"

#include "app/StartingControls.h"

#include "config/StartUp.h"
#include "config/ToolSearch.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/EncodingParams.h"
#include "encoding/Profiles.h"
#include "encoding/ResolutionList.h"
#include "filelist/FileAnalyzer.h"
#include "filelist/FileListModel.h"
#include "filelist/SessionList.h"
#include "filelist/ListFiles.h"
#include "lang/AppStrings.h"
#include "lang/LangStartup.h"
#include "lang/LangText.h"
#include "media/EncoderProbe.h"
#include "media/FileInfoReport.h"
#include "media/VideoFileInfo.h"
#include "run/ConversionJob.h"
#include "run/PreviewRunner.h"
#include "run/ErrorLog.h"
#include "support/Desktop.h"
#include "support/FileUtils.h"
#include "support/RawNameAlias.h"
#include "support/SafeFileWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>

#include <algorithm>
#include <cstdio>

static void ReportFileNotAdded(const QString& Path, bool bAcceptAll);
static void PrintError(const QString& Line);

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

namespace {

// One line on standard error (nothing for an empty text).
void ReportLine(const QString& Line)
{
    if (Line.isEmpty())
        return;
    const QByteArray text = (QStringLiteral("Vexlor: ") + Line + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

}  // namespace

TAppCore::TAppCore(QObject* Parent)
    : QObject(Parent)
    , m_Model(std::make_unique<TFileListModel>())
    , m_ErrorLog(std::make_unique<TErrorLog>())
{
    m_Job = std::make_unique<TConversionJob>(*m_Model, m_Controls, AppParams(), *m_ErrorLog);
    m_Preview = std::make_unique<TPreviewRunner>();
    m_SessionList = std::make_unique<TSessionList>(*m_Model);
    connect(m_SessionList.get(), &TSessionList::WriteFailed, this, &TAppCore::WriteFailed);
    // The progress window closes after a run unless the settings say otherwise.
    m_Settings.Progress.CloseAfterConversion = true;
    connect(m_Job.get(), &TConversionJob::Finished, this, &TAppCore::OnJobFinished);
}

TAppCore::~TAppCore()
{
    // The links made for names that are not valid UTF-8 (named on the
    // command line, or restored with the last list) go with the session.
    RemoveRawNameAliases();
}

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
    m_LangList = PrepareLangIniList(params.LangDir);
    TLangLoadReport langReport;
    if (!lang.FileName.isEmpty())
        langReport = LoadLanguage(Lang(), params.LangDir + QLatin1Char('/') + lang.FileName);
    // The styles folder in effect now (a StylesDir read later does not list again).
    m_Styles = TVisualStyles(params.StylesDir);

    params.MonospaceFont = ChooseMonospaceFont(Options.FontFamilies, Options.SystemFixedFamily);

    // The output folder list, the value lists, the encoder defaults and the
    // encoder settings of the previous run, then the settings file.
    PrepareProfilesDir(params);
    LoadStartingControls(m_Controls, params);
    CollectSettingsFromControls();
    const QString languageBefore = params.LanguageIni;
    m_bSettingsLoaded = LoadSettingsFromIni(params.IniName, m_Settings.Main, params, Options.Screen);
    LoadProgressSettings(params.IniName, m_Settings.Progress, params);
    if (m_bSettingsLoaded) {
        ApplySettingsToControls();
        if (!params.LanguageIni.isEmpty() || languageBefore != params.LanguageIni) {
            const QString file = ResolveLangFile(params.LangDir, params.LanguageIni);
            // The value lists were filled in the language before: their
            // entries from the string table follow the one now loaded.
            const QStringList resolutions = LoadResolutionItems(params.ResolutionTxt);
            const TControlLists before = GetControlLists(resolutions);
            langReport = LoadLanguage(Lang(), file);
            RefreshControlLists(m_Controls, before, GetControlLists(resolutions));
        }
    }
    ReportLine(LangLoadProblem(langReport));
    if (m_Styles.FolderFound())
        for (const QString& problem : m_Styles.Problems())
            ReportLine(problem);
    ActivateStyle(params.StyleName);
    RefreshProfiles();

    // Last the command line: it overrides everything above. The file list
    // works with the final tool paths and options.
    const QList<TRunParamAction> actions = ParseRunParams(Args, params);
    DeriveFromParams();
    m_Model->SetPooledAnalysis(Options.bPooledAnalysis);
    // Links left by killed sessions go before this one makes its own.
    if (std::any_of(actions.cbegin(), actions.cend(), [](const TRunParamAction& a) { return a.Kind == rpaAddRawNamedFile; }))
        RemoveStaleRawNameAliases();
    // Every named input that gives no row and every profile that is not
    // loaded says why on standard error.
    for (const TRunParamAction& a : actions) {
        switch (a.Kind) {
        case rpaSetDefaultEncoderSettings: SetDefaultParams(m_Controls); break;
        case rpaLoadProfile:
            if (!LoadProfile(a.Path, m_Controls)) {
                PrintError(BadProfileLine(a.Path, QStringLiteral("cannot be read")));
                m_bProfileFailed = true;
            }
            break;
        case rpaBadProfile:
            PrintError(BadProfileLine(a.Path, a.Reason));
            m_bProfileFailed = true;
            break;
        case rpaSetSaveHtml: m_Controls.chSaveHtml = a.bValue; break;
        case rpaLoadFileList:
            m_bInputsNamed = true;
            for (const QString& line : ListFileProblemLines(a.Path)) {
                PrintError(line);
                m_bInputNotTaken = true;
            }
            m_Model->LoadFileList(a.Path);
            break;
        case rpaAddFile:
            m_bInputsNamed = true;
            if (m_Model->AddToList(a.Path, true) == 0 && !m_Model->IsFileOnList(a.Path)) {
                ReportFileNotAdded(a.Path, params.AcceptAllMediaFiles);
                m_bInputNotTaken = true;
            }
            break;
        case rpaAddRawNamedFile: {
            m_bInputsNamed = true;
            QString why;
            const QString alias = MakeRawNameAlias(a.Path, &why);
            if (alias.isEmpty()) {
                PrintError(NotTakenLine(a.Path, QStringLiteral("no alias for a name that is not valid UTF-8: ") + why));
                m_bInputNotTaken = true;
            } else if (m_Model->AddToList(alias, true) == 0 && !m_Model->IsFileOnList(alias)) {
                ReportFileNotAdded(alias, params.AcceptAllMediaFiles);
                m_bInputNotTaken = true;
            }
            break;
        }
        case rpaAddFolder: {
            // As a dropped folder: same rules, recursion and order.
            m_bInputsNamed = true;
            const int before = m_Model->RowCount();
            if (!params.DragAcceptDirectories) {
                PrintError(NotTakenLine(a.Path, QStringLiteral("a folder, and folders are not added "
                                                               "(\"DragAcceptDirectories=0\" in the settings file)")));
                m_bInputNotTaken = true;
            } else if (m_Model->AddDroppedPaths({a.Path}) == 0 && m_Model->RowCount() == before) {
                PrintError(NotTakenLine(a.Path, QStringLiteral("no file in this folder was added")));
                m_bInputNotTaken = true;
            }
            break;
        }
        case rpaNotTaken:
            m_bInputsNamed = true;
            m_bInputNotTaken = true;
            PrintError(NotTakenLine(a.Path, a.Reason));
            break;
        case rpaToolIgnored: PrintError(ToolIgnoredLine(a.Path, a.Reason)); break;
        }
    }
    m_Model->RenumNg();
    m_Model->CalcFooter();
    m_SessionList->SetFile(params.LastListFile);

    if (Options.bProbeEncoders && !params.ffmpeg.isEmpty())
        TEncoderProbe::Instance().Encoders(params.ffmpeg);
    m_bStarted = true;
}

// A file named on the command line that did not reach the list: say why on
// standard error, so an unattended run that converts nothing is explained.
static void ReportFileNotAdded(const QString& Path, bool bAcceptAll)
{
    QString why = WhyNotAFileOrFolder(Path);
    if (why.isEmpty())
        why = bAcceptAll ? QStringLiteral("not a media file")
                         : QStringLiteral("not a Matroska file (other media files are accepted when "
                                          "\"AcceptAllMediaFiles=1\" is set in the settings file)");
    PrintError(NotTakenLine(Path, why));
}

static void PrintError(const QString& Line)
{
    const QByteArray text = (Line + QLatin1Char('\n')).toUtf8();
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
        ReportLine(LangLoadProblem(LoadLanguage(Lang(), ResolveLangFile(params.LangDir, LangFile))));
    m_Model->SetStrings(&Lang());
    emit LanguageChanged();
}

void TAppCore::SetStyle(const QString& StyleName)
{
    AppParams().StyleName = StyleName;
    ActivateStyle(StyleName);
    emit StyleChanged(StyleName);
}

void TAppCore::ActivateStyle(const QString& StyleName)
{
    if (m_Styles.SetStyle(StyleName))
        return;
    m_Styles.SetWindowsStyle();
    if (StyleName.trimmed().isEmpty())
        return;
    if (!m_Styles.FolderFound())
        ReportLine(m_Styles.Problems().value(0) + QStringLiteral(" (asked for \"%1\")").arg(StyleName.trimmed()));
    else
        ReportLine(QStringLiteral("the visual style \"%1\" is not in the styles folder; the platform look is used.")
                       .arg(StyleName.trimmed()));
}

void TAppCore::RefreshProfiles()
{
    const TAppParams& params = AppParams();
    m_Profiles = GetProfiles(params.ProfilesDir, params.LastProfileFile, params.ShippedProfilesDir);
}

bool TAppCore::StartPreview(int Row, TPreviewKind Kind, int Percent, QString* Error)
{
    const auto fail = [Error](const QString& Text) {
        if (Error)
            *Error = Text;
        return false;
    };
    m_Preview->ClosePreview();
    if (IsConverting() || !m_Model->IsValidRowIndex(Row))
        return false;
    const QString file = m_Model->RowFilePath(Row);
    if (!QFileInfo(file).isFile())
        return fail(ExpandLangText(Lang().Main.FileNotFound, QDir::toNativeSeparators(file)));
    TAppParams& params = AppParams();
    const TEncoderList encoders = TEncoderProbe::Instance().Encoders(FindFFmpeg(params));
    TPreviewStart start;
    start.bFromPercent = Percent >= 0;
    start.Percent = qMax(0, Percent);
    TVideoFileInfo analysis;
    const TEncodingParams ep = PreviewParams(Kind, m_Controls, *m_Model, Row, params, encoders, start, &analysis);
    if (!ep.ffmpeg.isEmpty() && FileInfoHasNoStreams(analysis))
        return fail(ExpandLangText(Lang().Main.PreviewNotMedia, QDir::toNativeSeparators(file)));
    const bool started
        = Kind == TPreviewKind::Encoding ? m_Preview->StartEncoding(ep, params.BatPreview) : m_Preview->StartFilters(ep);
    return started || fail(m_Preview->LastError());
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
    // A profile that was not loaded, or named inputs of which none reached
    // the list: the automatic run does not start and the program ends with 1.
    if (IsAutomaticRun() && (m_bProfileFailed || (m_bInputsNamed && m_Model->RowCount() == 0))) {
        PrintError(QStringLiteral("Vexlor: the automatic run does not start: %1")
                       .arg(m_bProfileFailed ? QStringLiteral("the profile was not loaded")
                                             : QStringLiteral("none of the named files was added to the list")));
        m_ExitCode = 1;
        if (run.bAutoClose || !run.SaveBatFile.isEmpty())
            emit CloseRequested(m_ExitCode);
        return true;
    }
    if (m_Model->IsAnalysing() && !run.SaveBatFile.isEmpty()) {
        // The script needs the analyses of every file: it is written when
        // the last one is in (or the user stopped them). A conversion starts
        // at once and waits at each row for that row's analysis.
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
    m_Preview->ClosePreview();
    emit ConversionStarted();
    m_Job->SetSimultaneous(AppParams().Jobs);
    return m_Job->Start(Reporter);
}

TRunSummary TAppCore::SaveBatchScript(const QString& FileName, TRunReporter* Reporter)
{
    // -jobs on the command line: a shell script gets a job list beside it
    // for running that many at a time.
    const TAppParams& params = AppParams();
    return m_Job->WriteScript(FileName, Reporter, params.RunParams.bJobsParams ? params.Jobs : 1);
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
    m_Preview->ClosePreview();
    if (!m_bStarted)
        return true;
    TAppParams& params = AppParams();
    // A run that closes by itself leaves the user's settings as they were.
    const bool unattended = params.RunParams.bAutoClose || !params.RunParams.SaveBatFile.isEmpty();
    CollectSettingsFromControls();
    // A file that cannot be written (a full disk) keeps its old content; the
    // user is told which.
    QStringList failures;
    QString error;
    if (!unattended && !params.IniName.isEmpty() && !SaveSettingsToIni(params.IniName, m_Settings, params, &error))
        failures << (error.isEmpty() ? SafeWriteErrorText(params.IniName, QString()) : error);
    if (!params.ListFile_Directories.isEmpty() && !SaveListFiles(params))
        failures << SafeWriteErrorText(params.ListFile_Directories, QString());
    if (!params.BatPreview.isEmpty() && QFileInfo::exists(params.BatPreview))
        ForceDeleteFile(params.BatPreview);
    if (!m_SessionList->SaveIfChanged(&error))
        failures << error;
    if (!unattended && !params.LastProfileFile.isEmpty() && !SaveProfile(m_Controls, params.LastProfileFile, ProfileTypeLast, QString()))
        failures << SafeWriteErrorText(params.LastProfileFile, QString());
    for (const QString& f : failures) {
        // The window layer shows it; without a receiver it goes to standard
        // error.
        if (isSignalConnected(QMetaMethod::fromSignal(&TAppCore::WriteFailed)))
            emit WriteFailed(f);
        else
            fprintf(stderr, "%s\n", f.toLocal8Bit().constData());
    }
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
    m_Controls.chFastStart = m.FastStart;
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
    m.FastStart = m_Controls.chFastStart;
    m.SaveHtml = m_Controls.chSaveHtml;
    m.OutputExtIndex = qMax(0, m_Controls.cbOutputExt.ItemIndex);
    m.OutputExt = m_Controls.cbOutputExt.Text;
}

// Vexlor: batch conversion of Matroska and other media to MP4 through ffmpeg.
#include "app/AppCore.h"
#include "app/InfoSwitch.h"
#include "app/PlanSwitch.h"
#include "app/CommandLine.h"
#include "app/TerminationSignals.h"
#include "run/ConsoleReporter.h"
#include "run/ErrorLog.h"
#include "ui/app/FormMain.h"
#include "app/CommandLineReports.h"
#include "net/CheckUpdateCommand.h"
#include "support/PrintableText.h"
#include "support/RawNames.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

// Without a desktop session the program runs on Qt's offscreen platform, so
// command-line automation works on machines without a display.
void ChooseOffscreenWhenHeadless()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool IsHeadless()
{
    return qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"));
}

// Without a display only the program's own lines reach standard error: Qt's
// debug, information and warning messages (platform chatter such as the
// XDG_RUNTIME_DIR notice) are dropped; critical and fatal messages stay.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    const QByteArray text = (QStringLiteral("Vexlor: Qt: ") + PrintableText(message, true) + QLatin1Char('\n')).toUtf8();
    fwrite(text.constData(), 1, size_t(text.size()), stderr);
    fflush(stderr);
}

void PrintText(FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    fflush(to);
}

// --help and --version are answered before any window or platform exists.
bool AnswerEarlyRequest(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    switch (EarlyRequestOf(args)) {
    case erHelp: PrintText(stdout, CommandLineHelpText()); return true;
    case erVersion: PrintText(stdout, VersionText() + QLatin1Char('\n')); return true;
    case erNone: break;
    }
    return false;
}

bool IsOffscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

TAppStartOptions StartOptions()
{
    TAppStartOptions o;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        o.Screen = screen->size();
    o.FontFamilies = QFontDatabase::families();
    o.SystemFixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    // Added files are analysed off the user-interface thread: the window is
    // up at once, whatever the command line names.
    o.bPooledAnalysis = true;
    return o;
}

// Prints the error log to standard error (the error window that nobody
// could see or close on a machine without a display).
void PrintErrorLog(TAppCore& core, const QString& caption)
{
    const QByteArray text
        = (PrintableText(caption + QLatin1Char('\n') + core.ErrorLog().Text(), true) + QLatin1Char('\n')).toUtf8();
    fwrite(text.constData(), 1, size_t(text.size()), stderr);
    fflush(stderr);
}

// "--tools-info" and "--check-update" print their report to standard output
// and end the program, without windows. -1 when neither switch is given.
int RunReportSwitches(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const bool checkUpdate = HasReportSwitch(args, kCheckUpdateSwitch);
    const bool toolsInfo = HasReportSwitch(args, kToolsInfoSwitch);
    if (!checkUpdate && !toolsInfo)
        return -1;
    QCoreApplication app(argc, argv);
    const TReportSetup setup = ReadReportSetup(QCoreApplication::arguments(), ProgramDir());
    LoadReportLanguage(setup.Params);
    if (toolsInfo) {
        PrintReport(stdout, ToolsInfoReportText(setup.Params));
        if (!checkUpdate)
            return 0;
    }
    TCheckUpdateCommand command(stdout);
    QObject::connect(&command, &TCheckUpdateCommand::Done, &app, [&app](int code) { app.exit(code); });
    command.Start(QUrl(setup.Web.UpdateUrl));
    return app.exec();
}

// The arguments left after Qt took its own (argc and argv as QApplication
// left them). A name that is not valid UTF-8 keeps its bytes, so that it can
// be told apart from a missing file and shown as it is.
QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(NameFromBytes(QByteArray(argv[i])));
    return args;
}

}  // namespace

int main(int argc, char* argv[])
{
    // --help and --version; --info FILE, --tools-info and --check-update print
    // their reports. None of them opens a window.
    if (AnswerEarlyRequest(argc, argv))
        return 0;
    if (const int infoCode = RunInfoSwitchIfAsked(argc, argv); infoCode >= 0)
        return infoCode;
    if (const int planCode = RunPlanSwitchIfAsked(argc, argv); planCode >= 0)
        return planCode;
    if (const int code = RunReportSwitches(argc, argv); code >= 0)
        return code;
    ChooseOffscreenWhenHeadless();
    if (IsHeadless() && !qEnvironmentVariableIsSet("VEXLOR_QT_MESSAGES"))
        qInstallMessageHandler(QuietQtMessages);
    QApplication app(argc, argv);
    // Ctrl+C or a termination request: a running conversion is aborted the
    // normal way (the file in progress is finished by ffmpeg and marked
    // "Aborted"), then the program ends with 128 + the signal number.
    // Installed first, so that a request during the start is kept too.
    TTerminationSignals termination;
    int endSignal = 0;
    QApplication::setApplicationName(QStringLiteral("Vexlor"));
    QApplication::setApplicationVersion(QStringLiteral(VEXLOR_VERSION));
    // The icon lives in the window library's resources, linked statically.
    Q_INIT_RESOURCE(vexlor);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vexlor.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vexlor.Vexlor"));

    TAppCore core;
    core.Start(ProgramArguments(argc, argv), StartOptions());

    // The program ends when a run asks for it (automatic closing, the
    // after-conversion choice, -savebat). Queued: a request made before the
    // event loop runs takes effect as soon as it does.
    QObject::connect(
        &core, &TAppCore::CloseRequested, &app, [&app](int code) { app.exit(code); }, Qt::QueuedConnection);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &core, [&core]() { core.Close(); });

    // The run's own end (automatic closing) may come first once the abort
    // is done: the signal's code wins all the same.
    QObject::connect(&termination, &TTerminationSignals::Requested, &app, [&app, &core, &endSignal](int sig) {
        if (endSignal != 0)
            return;
        endSignal = sig;
        if (core.IsConverting()) {
            QObject::connect(
                &core, &TAppCore::ConversionFinished, &app, [&app, sig]() { app.exit(128 + sig); },
                Qt::QueuedConnection);
            core.AbortConversion();
        } else {
            app.exit(128 + sig);
        }
    });

    // Nobody can close a window on the offscreen platform: an automatic run
    // there ends the program when it is done, as with -autoclose.
    if (IsOffscreen() && core.IsAutomaticRun())
        core.Params().RunParams.bAutoClose = true;

    // No progress window in an automatic run with -silent, and none at all
    // without a display: a console reporter shows the results instead.
    const TRunParams& run = core.Params().RunParams;
    const bool quietRun = core.IsAutomaticRun() && (run.Silent > 0 || IsOffscreen() || !run.SaveBatFile.isEmpty());
    std::unique_ptr<TConsoleReporter> console;
    if (quietRun)
        console = std::make_unique<TConsoleReporter>(stdout, TConsoleReporter::IsTerminal(stdout));

    if (core.RunsWithoutWindow()) {
        QObject::connect(&core, &TAppCore::ErrorWindowRequested, &app,
            [&core](const QString& caption, bool) { PrintErrorLog(core, caption); });
        core.RunAutomatic(console.get());
        const int code = app.exec();
        if (endSignal != 0)
            return 128 + endSignal;
        return code != 0 ? code : core.ExitCode();
    }

    TFormMain form(core);
    form.show();
    // The window closes itself (and saves) when a run asks for it; its error
    // window prints to standard error where nobody could see it.
    // The automatic conversion runs once the window exists, before the user
    // can act: with the progress window as its display, or the console
    // reporter when it runs quietly.
    if (core.IsAutomaticRun()) {
        TRunReporter* reporter = quietRun ? static_cast<TRunReporter*>(console.get()) : form.RunReporter();
        QTimer::singleShot(0, &core, [&core, reporter]() { core.RunAutomatic(reporter); });
    }
    // The window closing itself ends the event loop with 0 before the
    // queued exit with the run's code is seen: the run's code still counts.
    const int code = app.exec();
    if (endSignal != 0)
        return 128 + endSignal;
    return code != 0 ? code : core.ExitCode();
}

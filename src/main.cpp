// Vexlor: batch conversion of Matroska and other media to MP4 through ffmpeg.
#include "app/AppCore.h"
#include "app/TerminationSignals.h"
#include "run/ConsoleReporter.h"
#include "run/ErrorLog.h"
#include "ui/app/FormMain.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>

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
    const QByteArray text = (caption + QLatin1Char('\n') + core.ErrorLog().Text() + QLatin1Char('\n')).toUtf8();
    fwrite(text.constData(), 1, size_t(text.size()), stderr);
    fflush(stderr);
}

}  // namespace

int main(int argc, char* argv[])
{
    ChooseOffscreenWhenHeadless();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlor"));
    QApplication::setApplicationVersion(QStringLiteral(VEXLOR_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vexlor.png")));

    TAppCore core;
    core.Start(QCoreApplication::arguments(), StartOptions());

    // The program ends when a run asks for it (automatic closing, the
    // after-conversion choice, -savebat). Queued: a request made before the
    // event loop runs takes effect as soon as it does.
    QObject::connect(&core, &TAppCore::CloseRequested, &app, [&app](int code) { app.exit(code); },
                     Qt::QueuedConnection);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &core, [&core]() { core.Close(); });

    // Ctrl+C or a termination request: a running conversion is aborted the
    // normal way (the file in progress is finished by ffmpeg and marked
    // "Aborted"), then the program ends with 128 + the signal number.
    TTerminationSignals termination;
    QObject::connect(&termination, &TTerminationSignals::Requested, &app, [&app, &core](int sig) {
        if (core.IsConverting()) {
            QObject::connect(&core, &TAppCore::ConversionFinished, &app, [&app, sig]() { app.exit(128 + sig); },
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
        return app.exec();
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
    return code != 0 ? code : core.ExitCode();
}

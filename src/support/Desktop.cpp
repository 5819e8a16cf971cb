/*
 * Sends message boxes to the installed presenter or, when none is installed, to standard error. It
 * also runs the power-off action, which is either a replacement handler or the system command.
 */
#include "support/Desktop.h"

#include <cstdio>

#include <QProcess>

namespace {

TMessagePresenter* g_presenter = nullptr;

std::function<bool()>& PowerOffHandler()
{
    // Created on first use, so setting or reading the handler never depends on the order in which
    // globals are initialised.
    static std::function<bool()> handler;
    return handler;
}

bool SystemPowerOff()
{
    QProcess process;
    process.start(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
    // Waits up to 10 seconds for the command to start and 60 seconds for it to end; a timeout, a
    // crash or a non-zero exit code each give false.
    if (!process.waitForStarted(10000))
        return false;
    if (!process.waitForFinished(60000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

void SetMessagePresenter(TMessagePresenter* presenter)
{
    g_presenter = presenter;
}

TMessagePresenter* CurrentMessagePresenter()
{
    return g_presenter;
}

TMessageResult ShowMessageBox(const QString& text, const QString& caption, QObject* owner,
                              TMessageIcon icon, TMessageButtons buttons)
{
    if (g_presenter)
        return g_presenter->Show(text, caption, owner, icon, buttons);
    // Without a caption only the text is printed; otherwise the line is "caption: text", for
    // example "Title: Disk full".
    const QByteArray line = (caption.isEmpty() ? text : caption + QStringLiteral(": ") + text).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
    // The Yes/No kinds answer Yes, while Ok and OkCancel fall through to Ok, so this path never
    // returns Cancel or No.
    switch (buttons) {
    case TMessageButtons::YesNo:
    case TMessageButtons::YesNoCancel:
        return TMessageResult::Yes;
    case TMessageButtons::Ok:
    case TMessageButtons::OkCancel:
        break;
    }
    return TMessageResult::Ok;
}

TMessageResult ShowWarning(const QString& text, const QString& caption, QObject* owner)
{
    return ShowMessageBox(text, caption, owner, TMessageIcon::Warning, TMessageButtons::Ok);
}

void ShowInfoDialog(const QString& text)
{
    ShowMessageBox(text, AppCaption(), nullptr, TMessageIcon::None, TMessageButtons::Ok);
}

bool PowerOff()
{
    const auto& handler = PowerOffHandler();
    // An empty function counts as no handler, which is how passing an empty function to
    // SetPowerOffHandler restores the system command.
    return handler ? handler() : SystemPowerOff();
}

void SetPowerOffHandler(std::function<bool()> handler)
{
    PowerOffHandler() = std::move(handler);
}

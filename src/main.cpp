// Vexlor: batch conversion of Matroska and other media to MP4 through ffmpeg.
#include "ui/app/FormMain.h"

#include <QApplication>
#include <QIcon>

#include <cstdlib>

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

}  // namespace

int main(int argc, char* argv[])
{
    ChooseOffscreenWhenHeadless();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexlor"));
    QApplication::setApplicationVersion(QStringLiteral(VEXLOR_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vexlor.png")));

    TFormMain form;
    form.show();
    return app.exec();
}

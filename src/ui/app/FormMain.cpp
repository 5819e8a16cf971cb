#include "FormMain.h"

TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vexlor %1  [%2-bit]")
                       .arg(QStringLiteral(VEXLOR_VERSION))
                       .arg(QT_POINTER_SIZE * 8));
    resize(1000, 680);
}

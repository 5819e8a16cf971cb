/*
 * Starts from the system's fixed-pitch font, replacing the family only for a non-blank name and
 * the point size only when it is above zero.
 */
#include "ui/controls/MonospaceFont.h"

#include <QFontDatabase>

QFont MonospaceFont(const TFontParams& fp)
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!fp.Name.trimmed().isEmpty()) {
        mono.setFamily(fp.Name.trimmed());
        // The Monospace hint steers font matching toward a fixed-pitch face if the named family is
        // not installed.
        mono.setStyleHint(QFont::Monospace);
    }
    if (fp.Size > 0)
        mono.setPointSize(fp.Size);
    return mono;
}

#pragma once
// The program's monospace font for text areas (tool output, logs), else the
// system's fixed-pitch font.
#include "config/AppParams.h"

#include <QFont>

QFont MonospaceFont(const TFontParams& fp);

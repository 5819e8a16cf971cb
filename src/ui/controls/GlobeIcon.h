#pragma once
// A small globe (a circle with its meridian and parallels) for commands that
// open a web page, drawn in one colour so that it follows the tool bar's
// text colour in every style.
#include <QColor>
#include <QIcon>

QIcon GlobeIcon(const QColor& color);

#pragma once
// The style sheet of a named style, built from its look (style/StyleLook.h).
// The sheets shipped in the styles folder are written by this routine (see
// the README, "Visual styles"), so that the sheet and the colours the windows
// paint themselves come from the one colour table. The sheet sits on Qt's
// Fusion style and styles windows, menus, tool bars, grids and their headers,
// panels, group boxes, buttons, combo and edit boxes, spin boxes, check
// boxes, tabs, scroll bars, splitters, progress bars and tool tips.
#include <QString>

struct TStyleLook;

QString BuildStyleSheet(const QString& styleName, const TStyleLook& look);

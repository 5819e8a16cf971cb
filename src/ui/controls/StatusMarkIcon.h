#pragma once
// Small one-colour marks for what became of a file, drawn beside its status
// in the file list: a check mark, a cross, a skip arrow (an arrow over a
// bar) and an exclamation mark. Drawn, not loaded, so that they take the
// status colour of every style.
#include <QColor>
#include <QIcon>

enum class TStatusMark { Check, Cross, Skip, Exclamation };

// The mark in color at 16, 20, 24 and 32 pixels.
QIcon StatusMarkIcon(TStatusMark mark, const QColor& color);

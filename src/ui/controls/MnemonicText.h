#pragma once
// Texts with an accelerator letter, as menus and buttons write them: "&File"
// shows "File" with the F underlined (Alt+F), "&&" shows one "&".
#include <QString>

// The text as shown, without the marker: "Save &file" -> "Save file",
// "A && B" -> "A & B" (window titles, tool tips).
QString WithoutMnemonic(const QString& text);
// A text that is to be shown as it is inside a caption with a marker (a
// folder name): every "&" doubled.
QString EscapedForMnemonic(const QString& text);

#pragma once
// FFmpeg's console noise: banner, library versions and harmless warnings that
// are removed from the collected output before it is shown or logged.
#include <QString>
#include <QStringList>

class TConsoleLines;

// True for a line the filter removes: blank after trimming, or one of the
// known noise phrases.
bool IsConsoleNoiseLine(const QString& Line);

// Removes blank and noise lines. Lines already checked by an earlier call
// (and not replaced since) are not checked again.
void FilterConsoleNoise(TConsoleLines& Lines);
// The same on a plain list.
void FilterConsoleNoise(QStringList& Lines);

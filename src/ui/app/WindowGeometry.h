#pragma once
// A top-level window's place and size as the settings file keeps them.
#include <QRect>
#include <QSize>

class QWidget;

// Puts Window at Saved, its size at least the window's minimum and at most
// the primary screen's free area; maximised when bMaximized.
void RestoreWindowGeometry(QWidget* Window, QRect Saved, bool bMaximized);
// Gives Window the size Size, at most the primary screen's free area (a
// first start, nothing saved).
void FitWindowSize(QWidget* Window, QSize Size);
// The window's place and size when not maximised (what is saved).
QRect NormalWindowGeometry(const QWidget* Window);

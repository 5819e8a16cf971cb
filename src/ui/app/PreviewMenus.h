#pragma once
// The "Start from N%" menus of the two preview buttons of the tool bar: 0 %
// to 90 % in steps of 10, captions from the string table (following a
// language change of core). Picking an entry calls run(encoding, percent).
#include <functional>

class QAction;
class QToolBar;
class TAppCore;

void AddPreviewStartMenus(QToolBar* bar, QAction* filters, QAction* encoding, TAppCore& core,
    const std::function<void(bool encoding, int percent)>& run);

#pragma once
// How message boxes reach the user. The core library has no widgets: the
// window layer installs a presenter with SetMessagePresenter (Desktop.h).
#include <QString>

class QObject;

enum class TMessageIcon { None, Information, Warning, Error, Question };
enum class TMessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TMessageResult { Ok, Cancel, Yes, No };

class TMessagePresenter {
public:
    virtual ~TMessagePresenter() = default;
    // Shows a topmost modal message box and returns the button chosen.
    // owner is the window the box belongs to (a QWidget), or nullptr.
    virtual TMessageResult Show(const QString& text, const QString& caption, QObject* owner,
                                TMessageIcon icon, TMessageButtons buttons) = 0;
};

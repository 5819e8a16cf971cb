#pragma once
// The command-line window: the complete ffmpeg command line (or the two lines
// of a two-pass conversion) that the current settings give for the selected
// row, read-only, for reading and copying. The text comes from a source the
// main window installs (BuildCommandLineText over the core's records); the
// window refreshes it when the selection or a setting changes while shown.
#include <QDialog>

#include <functional>

class QAction;
class QPlainTextEdit;
class QTimer;

class TFormCmdLine : public QDialog {
    Q_OBJECT
public:
    explicit TFormCmdLine(QWidget* parent = nullptr);

    using TTextSource = std::function<QString()>;
    // Builds the text on demand (called by Refresh).
    void SetTextSource(TTextSource source) { m_Source = std::move(source); }

    // F2: toggles the window; when it is now shown the text is built anew.
    void ToggleVisible();
    // How long a change waits before the text is built (a burst of changes,
    // such as typing in a box, builds it once).
    static constexpr int RefreshDelayMs = 150;
    // The selection or a setting changed: when shown, builds the text anew
    // after RefreshDelayMs.
    void Refresh();
    // Shows text as it is (without asking the source).
    void SetText(const QString& text);
    QString Text() const;
    QPlainTextEdit* Memo() const { return me; }

    void SetLang();
    void SetStyleColors(const QString& styleName);

private:
    QPlainTextEdit* me = nullptr;
    void Rebuild();

    QAction* actEsc = nullptr;
    QTimer* tmRefresh = nullptr;
    TTextSource m_Source;
};

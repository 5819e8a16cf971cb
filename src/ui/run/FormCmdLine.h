#pragma once
// The command-line window: the complete ffmpeg command line (or the two lines
// of a two-pass conversion) that the current settings give for the selected
// row, read-only, for reading and copying. The text comes from a source the
// main window installs (CommandLineText over the core's records); the
// window refreshes it when the selection or a setting changes while shown.
// Esc hides it; its main-window command (F2) toggles it, also from here.
#include "ui/controls/AuxDialog.h"

#include <functional>

class QPlainTextEdit;
class QTimer;

class TFormCmdLine : public TAuxDialog {
    Q_OBJECT
public:
    explicit TFormCmdLine(const TAppParams* params = nullptr, QWidget* parent = nullptr);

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

    void SetLang() override;
    void SetStyleColors(const QString& styleName) override;
    void Summon() override { ToggleVisible(); }
    void TakeCommand(QAction* command) override { addAction(command); }

private:
    QPlainTextEdit* me = nullptr;
    void Rebuild();

    QTimer* tmRefresh = nullptr;
    TTextSource m_Source;
};

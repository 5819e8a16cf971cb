#pragma once
// The tools information window: the plain-text report on ffmpeg, ffplay,
// ffprobe, the MediaInfo library and the FFmpeg libraries, read-only, in the
// monospace font, with Close, Esc and Ctrl+A (select all). Its command
// builds the report of the tools the parameters name at that moment.
#include "dialogs/ToolsInfoReport.h"
#include "ui/controls/AuxDialog.h"

class QPlainTextEdit;

class TFormToolsInfo : public TAuxDialog {
    Q_OBJECT
public:
    explicit TFormToolsInfo(const TAppParams* params = nullptr, QWidget* parent = nullptr);

    // Rebuilds the report from the tool paths, puts it into the text box and
    // shows the window.
    void ShowReport(const TToolPaths& tools);
    // Puts a report text (CR LF or LF line ends) into the text box.
    void SetReportText(const QString& text);

    void SetLang() override;
    // The report of the tools the parameters name.
    void Summon() override;

    QPlainTextEdit* Memo() const { return me; }
    QAction* SelectAllAction() const { return actSelectAll; }

private:
    QPlainTextEdit* me = nullptr;
    QAction* actSelectAll = nullptr;
};

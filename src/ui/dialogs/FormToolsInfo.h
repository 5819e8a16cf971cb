#pragma once
// The tools information window: the plain-text report on ffmpeg, ffplay,
// ffprobe, the MediaInfo library and the FFmpeg libraries, read-only, in the
// monospace font, with Close, Esc and Ctrl+A (select all).
#include "dialogs/ToolsInfoReport.h"

#include <QDialog>

class QAction;
class QFrame;
class QPlainTextEdit;
class QPushButton;

class TFormToolsInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormToolsInfo(QWidget* parent = nullptr);

    // Rebuilds the report from the tool paths, puts it into the text box and
    // shows the window.
    void ShowReport(const TToolPaths& tools);
    // Puts a report text (CR LF or LF line ends) into the text box.
    void SetReportText(const QString& text);

    void SetLang();
    void SetStyleColors(const QString& styleName);

    QPlainTextEdit* Memo() const { return me; }
    QAction* SelectAllAction() const { return actSelectAll; }
    QPushButton* CloseButton() const { return btnClose; }

private:
    QPlainTextEdit* me = nullptr;
    QFrame* pnBottom = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* actClose = nullptr;
    QAction* actEsc = nullptr;
    QAction* actSelectAll = nullptr;
};

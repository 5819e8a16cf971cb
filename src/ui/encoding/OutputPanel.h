#pragma once
// The "Output" settings panel: output folder mode and folder, extension,
// existing-file rule, file dates, HTML report and the after-conversion step.
#include "ui/encoding/EncoderPanel.h"

class QToolButton;

class TOutputPanel : public TEncoderPanel {
    Q_OBJECT
public:
    explicit TOutputPanel(QWidget* parent = nullptr);

    void ApplyControls(const TEncoderControls& c) override;
    void CollectControls(TEncoderControls& c) const override;
    void SetLang() override;

    // The three folder commands are the window's actions; the panel shows
    // them as buttons.
    void SetFolderActions(QAction* editList, QAction* browse, QAction* explore);
    QComboBox* OutDirBox() const { return cbOutDir; }

private:
    QLabel* lblOutputDir = nullptr;
    QComboBox* cbOutDirMode = nullptr;
    QComboBox* cbOutDir = nullptr;
    QToolButton* btnEditOutputDirList = nullptr;
    QToolButton* btnBrowseOutDir = nullptr;
    QToolButton* btnExploreOutDir = nullptr;
    QLabel* lblOutputFileExt = nullptr;
    QComboBox* cbOutputExt = nullptr;
    QLabel* lblIfOutputExists = nullptr;
    QComboBox* cbOutputExists = nullptr;
    QCheckBox* chKeepDates = nullptr;
    QCheckBox* chSaveHtml = nullptr;
    QCheckBox* chFastStart = nullptr;  // MP4 index before the media data
    QLabel* lblAfterConversion = nullptr;
    QComboBox* cbAfterConversion = nullptr;
};

#pragma once
// The "Additional settings" panel: the time range and the free FFmpeg
// parameters.
#include "config/AppParams.h"
#include "ui/encoding/EncoderPanel.h"

#include <array>

class QGroupBox;
class QPlainTextEdit;
class QToolButton;

class TAdditionalPanel : public TEncoderPanel {
    Q_OBJECT
public:
    // font: the program's monospace font for the parameters box.
    explicit TAdditionalPanel(const TFontParams& font = {}, QWidget* parent = nullptr);

    void ApplyControls(const TEncoderControls& c) override;
    void CollectControls(TEncoderControls& c) const override;
    void SetLang() override;

    // The "INFO" button of the parameter group (the window connects it).
    QToolButton* ParamsInfoButton() const { return btnParamsInfo; }

private:
    QGroupBox* gbTimeRange = nullptr;
    QCheckBox* chTimeStart = nullptr;
    QCheckBox* chTimeEnd = nullptr;
    std::array<QSpinBox*, 4> udTimeStart{};  // h, m, s, ms
    std::array<QSpinBox*, 4> udTimeEnd{};
    std::array<QLabel*, 8> lblTime{};         // unit labels, start row then end row
    QGroupBox* gbFFmpegParams = nullptr;
    QPlainTextEdit* meParams = nullptr;
    QToolButton* btnParamsInfo = nullptr;
};

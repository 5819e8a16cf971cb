/*
 * Declares the Video page of the encoding settings as a TEncoderPanel subclass with three
 * overrides: ApplyControls reads a const TEncoderControls, CollectControls writes into one the
 * caller owns, and SetLang resets texts. Every widget pointer starts as nullptr and is set by the
 * private page builders. The tab widget that holds both pages is exposed through Pages.
 */
#pragma once
// The "Video" settings panel: two pages, the encoder settings and the video
// filters.
#include "ui/encoding/EncoderPanel.h"

class QGroupBox;
class QTabWidget;

class TVideoPanel : public TEncoderPanel {
    Q_OBJECT
public:
    explicit TVideoPanel(QWidget* parent = nullptr);

    void ApplyControls(const TEncoderControls& c) override;
    void CollectControls(TEncoderControls& c) const override;
    void SetLang() override;

    // Returns the stored tab widget without giving up ownership; the result is nullptr while
    // pcVideo has not been assigned.
    QTabWidget* Pages() const { return pcVideo; }

private:
    QWidget* BuildSettingsPage();
    QWidget* BuildFiltersPage();
    // The bitrate box holds bitrates and quality items: its label says which.
    void ShowBitrateLabel();

    QTabWidget* pcVideo = nullptr;
    // Video settings.
    QLabel* lblVideoCodec = nullptr;
    QComboBox* cbVideoCodec = nullptr;
    QLabel* lblVideoBitrate = nullptr;
    QComboBox* cbVideoBitrate = nullptr;
    QLabel* lblVideoFPS = nullptr;
    QComboBox* cbVideoFPS = nullptr;
    QLabel* lblVideoAspect = nullptr;
    QComboBox* cbVideoAspect = nullptr;
    QCheckBox* chVideo2Pass = nullptr;
    QLabel* lblVideoThreads = nullptr;
    QComboBox* cbVideoThreads = nullptr;
    QLabel* lblVideoPreset = nullptr;
    QComboBox* cbVideoPreset = nullptr;
    QLabel* lblVideoProfile = nullptr;
    // The two profile boxes share the single lblVideoProfile label; level and tune follow the same
    // pattern below.
    QComboBox* cbx264Profile = nullptr;
    QComboBox* cbx265Profile = nullptr;
    QLabel* lblVideoLevel = nullptr;
    QComboBox* cbx264Level = nullptr;
    QComboBox* cbx265Level = nullptr;
    QLabel* lblVideoTune = nullptr;
    QComboBox* cbx264Tune = nullptr;
    QComboBox* cbx265Tune = nullptr;
    // Video filters.
    QGroupBox* gbInterlacing = nullptr;
    QComboBox* cbInterlacing = nullptr;
    QGroupBox* gbResolution = nullptr;
    QComboBox* cbResolution = nullptr;
    QLabel* edResWidth = nullptr;
    QSpinBox* udResWidth = nullptr;
    QLabel* lblResX = nullptr;
    QLabel* edResHeight = nullptr;
    QSpinBox* udResHeight = nullptr;
    QGroupBox* gbCropping = nullptr;
    QLabel* edCropTop = nullptr;
    QSpinBox* udCropTop = nullptr;
    QLabel* edCropBottom = nullptr;
    QSpinBox* udCropBottom = nullptr;
    QLabel* edCropLeft = nullptr;
    QSpinBox* udCropLeft = nullptr;
    QLabel* edCropRight = nullptr;
    QSpinBox* udCropRight = nullptr;
    QCheckBox* chConvertColors = nullptr;
    QComboBox* cbConvertColors = nullptr;
    QCheckBox* chBrightness = nullptr;
    // Each slider comes with a check box that turns it on and a label that shows its value.
    QSlider* tbBrightness = nullptr;
    QLabel* lblBrightnessValue = nullptr;
    QCheckBox* chSaturation = nullptr;
    QSlider* tbSaturation = nullptr;
    QLabel* lblSaturationValue = nullptr;
    QCheckBox* chFlipHorizontal = nullptr;
    QCheckBox* chFlipVertical = nullptr;
    QCheckBox* chNegative = nullptr;
    QCheckBox* chRotate = nullptr;
    QComboBox* cbRotate = nullptr;
};

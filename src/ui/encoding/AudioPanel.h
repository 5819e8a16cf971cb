#pragma once
// The "Audio" settings panel: encoder, bitrate, sampling, channels, volume,
// the audio track, the subtitle choice and the burn-in of forced picture
// subtitles.
#include "ui/encoding/EncoderPanel.h"

class QGroupBox;
class QToolButton;

class TAudioPanel : public TEncoderPanel {
    Q_OBJECT
public:
    explicit TAudioPanel(QWidget* parent = nullptr);

    void ApplyControls(const TEncoderControls& c) override;
    void CollectControls(TEncoderControls& c) const override;
    void SetLang() override;

    // The "Info" button beside the bitrate box (the window connects it).
    QToolButton* BitrateInfoButton() const { return btnAudioBitrateInfo; }

private:
    QLabel* lblAudioCodec = nullptr;
    QComboBox* cbAudioCodec = nullptr;
    QLabel* lblAudioBitrate = nullptr;
    QComboBox* cbAudioBitrate = nullptr;
    QToolButton* btnAudioBitrateInfo = nullptr;
    QLabel* lblAudioSampling = nullptr;
    QComboBox* cbAudioSampling = nullptr;
    QLabel* lblAudioChannels = nullptr;
    QComboBox* cbAudioChannels = nullptr;
    QLabel* lblAudioVolumeCaption = nullptr;
    QSlider* tbAudioVolume = nullptr;
    QLabel* lblAudioVolume = nullptr;  // the factor ("1.00x")
    QGroupBox* gbAudioTrackNo = nullptr;
    QComboBox* cbAudioTrackNo = nullptr;
    QLabel* lblSubtitles = nullptr;
    QComboBox* cbSubtitles = nullptr;
    QCheckBox* chBurnForcedSubtitles = nullptr;
};

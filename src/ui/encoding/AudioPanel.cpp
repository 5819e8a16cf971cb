/*
 * Edits the audio part of a TEncoderControls: codec, bitrate with an Info button, sampling,
 * channels, a volume slider with a value label, the audio track, the subtitles and burning of
 * forced subtitles. The six combo boxes go to and from the record through ApplyComboState and
 * CollectComboState, and the check box and slider are copied directly. The slider's label is
 * derived text, set both while dragging and on apply, and never read back. The bitrate Info button
 * is created here but not connected here.
 */
#include "ui/encoding/AudioPanel.h"

#include "encoding/AudioParams.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"
#include "ui/encoding/ComboBoxState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

TAudioPanel::TAudioPanel(QWidget* parent)
    : TEncoderPanel(parent)
{
    lblAudioCodec = AddLabel(QStringLiteral("lblAudioCodec"));
    cbAudioCodec = AddCombo(QStringLiteral("cbAudioCodec"), false);
    lblAudioBitrate = AddLabel(QStringLiteral("lblAudioBitrate"));
    cbAudioBitrate = AddCombo(QStringLiteral("cbAudioBitrate"), true);
    btnAudioBitrateInfo = new QToolButton(this);
    btnAudioBitrateInfo->setObjectName(QStringLiteral("btnAudioBitrateInfo"));
    btnAudioBitrateInfo->setText(QStringLiteral("Info"));
    lblAudioSampling = AddLabel(QStringLiteral("lblAudioSampling"));
    cbAudioSampling = AddCombo(QStringLiteral("cbAudioSampling"), true);
    lblAudioChannels = AddLabel(QStringLiteral("lblAudioChannels"));
    cbAudioChannels = AddCombo(QStringLiteral("cbAudioChannels"), false);
    lblAudioVolumeCaption = AddLabel(QStringLiteral("lblAudioVolumeCaption"));
    // Slider range 0 to 300, stepping by 10 on page keys or track clicks.
    tbAudioVolume = AddTrackBar(QStringLiteral("tbAudioVolume"), 0, 300);
    tbAudioVolume->setPageStep(10);
    lblAudioVolume = AddLabel(QStringLiteral("lblAudioVolume"));
    // Width reserved for a sample text "0.00x" plus 4 pixels, so the label has room for the value
    // text.
    lblAudioVolume->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0.00x")) + 4);
    connect(tbAudioVolume, &QSlider::valueChanged, this,
            [this](int value) { lblAudioVolume->setText(VolumeLabelText(value)); });

    gbAudioTrackNo = new QGroupBox(this);
    gbAudioTrackNo->setObjectName(QStringLiteral("gbAudioTrackNo"));
    cbAudioTrackNo = AddCombo(QStringLiteral("cbAudioTrackNo"), false);
    // A track entry is often wider than the box: its hint shows it whole.
    connect(cbAudioTrackNo, &QComboBox::currentTextChanged, cbAudioTrackNo, &QWidget::setToolTip);
    auto* tl = new QVBoxLayout(gbAudioTrackNo);
    tl->addWidget(cbAudioTrackNo);
    lblSubtitles = AddLabel(QStringLiteral("lblSubtitles"));
    cbSubtitles = AddCombo(QStringLiteral("cbSubtitles"), false);
    chBurnForcedSubtitles = AddCheck(QStringLiteral("chBurnForcedSubtitles"));

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    grid->addWidget(lblAudioCodec, 0, 0);
    // Labels go in column 0 and boxes in the stretching column 1; column 2 holds only the bitrate
    // Info button, and the other boxes span columns 1 and 2 so their right edges line up with it.
    grid->addWidget(cbAudioCodec, 0, 1, 1, 2);
    grid->addWidget(lblAudioBitrate, 1, 0);
    grid->addWidget(cbAudioBitrate, 1, 1);
    grid->addWidget(btnAudioBitrateInfo, 1, 2);
    grid->addWidget(lblAudioSampling, 2, 0);
    grid->addWidget(cbAudioSampling, 2, 1, 1, 2);
    grid->addWidget(lblAudioChannels, 3, 0);
    grid->addWidget(cbAudioChannels, 3, 1, 1, 2);
    auto* volume = new QHBoxLayout;
    volume->addWidget(tbAudioVolume, 1);
    volume->addWidget(lblAudioVolume);
    grid->addWidget(lblAudioVolumeCaption, 4, 0);
    grid->addLayout(volume, 4, 1, 1, 2);
    grid->addWidget(lblSubtitles, 5, 0);
    grid->addWidget(cbSubtitles, 5, 1, 1, 2);
    // The check box sits under the subtitles box with no label of its own.
    grid->addWidget(chBurnForcedSubtitles, 6, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addLayout(grid);
    // The audio track group goes below the grid.
    layout->addWidget(gbAudioTrackNo);
    SetLang();
}

void TAudioPanel::ApplyControls(const TEncoderControls& c)
{
    ApplyComboState(cbAudioCodec, c.cbAudioCodec);
    ApplyComboState(cbAudioBitrate, c.cbAudioBitrate);
    ApplyComboState(cbAudioSampling, c.cbAudioSampling);
    ApplyComboState(cbAudioChannels, c.cbAudioChannels);
    ApplyComboState(cbAudioTrackNo, c.cbAudioTrackNo);
    ApplyComboState(cbSubtitles, c.cbSubtitles);
    chBurnForcedSubtitles->setChecked(c.chBurnForcedSubtitles);
    tbAudioVolume->setValue(c.tbAudioVolume);
    // Set explicitly because setValue emits valueChanged only when the value changes; with the
    // slider already at the applied value, the label would otherwise keep its old or empty text.
    lblAudioVolume->setText(VolumeLabelText(c.tbAudioVolume));
}

void TAudioPanel::CollectControls(TEncoderControls& c) const
{
    CollectComboState(cbAudioCodec, c.cbAudioCodec);
    CollectComboState(cbAudioBitrate, c.cbAudioBitrate);
    CollectComboState(cbAudioSampling, c.cbAudioSampling);
    CollectComboState(cbAudioChannels, c.cbAudioChannels);
    CollectComboState(cbAudioTrackNo, c.cbAudioTrackNo);
    // Called once the track box's state has been stored in c.
    ReadAudioTrackMode(c);
    CollectComboState(cbSubtitles, c.cbSubtitles);
    c.chBurnForcedSubtitles = chBurnForcedSubtitles->isChecked();
    // Only the slider value is stored; the label text is derived from it on apply.
    c.tbAudioVolume = tbAudioVolume->value();
}

void TAudioPanel::SetLang()
{
    const TMainModuleStrings& s = Lang().Main;
    lblAudioCodec->setText(s.lblAudioCodec);
    lblAudioBitrate->setText(s.lblAudioBitrate);
    lblAudioSampling->setText(s.lblAudioSampling);
    lblAudioChannels->setText(s.lblAudioChannels);
    // The caption label takes the string-table text; lblAudioVolume shows the value and is not
    // translated.
    lblAudioVolumeCaption->setText(s.lblAudioVolume);
    gbAudioTrackNo->setTitle(s.gbAudioTrackNo);
    lblSubtitles->setText(s.lblSubtitles);
    chBurnForcedSubtitles->setText(s.chBurnForcedSubtitles);
}

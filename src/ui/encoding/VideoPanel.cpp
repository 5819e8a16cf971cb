/*
 * The video panel of the settings pane. It has two tabs: basic settings (codec, bitrate or
 * quality, frame rate, aspect, two passes, threads, preset, and the x264 and x265 profile, level
 * and tune boxes) and filters (interlacing, resolution, cropping, colours, brightness, saturation,
 * flips, negative, rotation). The constructor builds both pages and then fills in their texts.
 * ApplyControls copies the encoder controls record onto the widgets field by field, and
 * CollectControls reads the same fields back. The bitrate label changes between its bitrate and
 * quality texts while the bitrate box's text changes.
 */
#include "ui/encoding/VideoPanel.h"

#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"
#include "ui/encoding/ComboBoxState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// SetLang must come last because it writes onto widgets that the two Build methods create. The
// settings page is tab 0 and the filters page is tab 1, which matches the indexes SetLang passes
// to setTabText.
TVideoPanel::TVideoPanel(QWidget* parent)
    : TEncoderPanel(parent)
{
    pcVideo = new QTabWidget(this);
    pcVideo->setObjectName(QStringLiteral("pcVideo"));
    pcVideo->addTab(BuildSettingsPage(), QString());
    pcVideo->addTab(BuildFiltersPage(), QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pcVideo);
    SetLang();
}

// The widgets come from the base panel's Add helpers. Adding them to the grid, which is installed
// on the page, makes the page their parent.
QWidget* TVideoPanel::BuildSettingsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsVideoSettings"));
    lblVideoCodec = AddLabel(QStringLiteral("lblVideoCodec"));
    cbVideoCodec = AddCombo(QStringLiteral("cbVideoCodec"), false);
    lblVideoBitrate = AddLabel(QStringLiteral("lblVideoBitrate"));
    cbVideoBitrate = AddCombo(QStringLiteral("cbVideoBitrate"), true);
    // Each edit or pick in the bitrate box relabels the row at once. A text that
    // VideoQualityOfText rates above 0 gets the quality label.
    connect(cbVideoBitrate, &QComboBox::currentTextChanged, this, [this] { ShowBitrateLabel(); });
    lblVideoFPS = AddLabel(QStringLiteral("lblVideoFPS"));
    cbVideoFPS = AddCombo(QStringLiteral("cbVideoFPS"), true);
    lblVideoAspect = AddLabel(QStringLiteral("lblVideoAspect"));
    cbVideoAspect = AddCombo(QStringLiteral("cbVideoAspect"), true);
    chVideo2Pass = AddCheck(QStringLiteral("chVideo2Pass"));
    lblVideoThreads = AddLabel(QStringLiteral("lblVideoThreads"));
    cbVideoThreads = AddCombo(QStringLiteral("cbVideoThreads"), true);
    lblVideoPreset = AddLabel(QStringLiteral("lblVideoPreset"));
    cbVideoPreset = AddCombo(QStringLiteral("cbVideoPreset"), false);
    lblVideoProfile = AddLabel(QStringLiteral("lblVideoProfile"));
    cbx264Profile = AddCombo(QStringLiteral("cbx264Profile"), false);
    cbx265Profile = AddCombo(QStringLiteral("cbx265Profile"), false);
    lblVideoLevel = AddLabel(QStringLiteral("lblVideoLevel"));
    cbx264Level = AddCombo(QStringLiteral("cbx264Level"), false);
    cbx265Level = AddCombo(QStringLiteral("cbx265Level"), false);
    lblVideoTune = AddLabel(QStringLiteral("lblVideoTune"));
    cbx264Tune = AddCombo(QStringLiteral("cbx264Tune"), false);
    cbx265Tune = AddCombo(QStringLiteral("cbx265Tune"), false);
    // The x265 boxes sit in the same grid cells as the x264 boxes, because addRow passes them as
    // the alternative. They start hidden so that the two boxes of a pair do not overlap.
    cbx265Profile->hide();
    cbx265Level->hide();
    cbx265Tune->hide();

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(4);
    int row = 0;
    // This captures row by reference, so each call fills the next row. Codec goes to row 0,
    // bitrate to 1, frame rate to 2, aspect to 3, threads to 5, preset to 6, profile to 7, level
    // to 8 and tune to 9.
    auto addRow = [&](QLabel* label, QWidget* field, QWidget* alternative = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (alternative)
            grid->addWidget(alternative, row, 1);  // placed exactly over the first one
        ++row;
    };
    addRow(lblVideoCodec, cbVideoCodec);
    addRow(lblVideoBitrate, cbVideoBitrate);
    addRow(lblVideoFPS, cbVideoFPS);
    addRow(lblVideoAspect, cbVideoAspect);
    // The two-pass check has no label. It takes row 4 in the field column, and row++ keeps the
    // count right for the rows that follow.
    grid->addWidget(chVideo2Pass, row++, 1);
    addRow(lblVideoThreads, cbVideoThreads);
    addRow(lblVideoPreset, cbVideoPreset);
    addRow(lblVideoProfile, cbx264Profile, cbx265Profile);
    addRow(lblVideoLevel, cbx264Level, cbx265Level);
    addRow(lblVideoTune, cbx264Tune, cbx265Tune);
    // Column 1 gets all the spare width. The stretch on the empty row after the last one (row 10)
    // pushes the rows to the top of the page.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    return page;
}

QWidget* TVideoPanel::BuildFiltersPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsVideoFilters"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    // Interlacing and resolution side by side.
    gbInterlacing = new QGroupBox(page);
    gbInterlacing->setObjectName(QStringLiteral("gbInterlacing"));
    cbInterlacing = AddCombo(QStringLiteral("cbInterlacing"), false);
    auto* il = new QVBoxLayout(gbInterlacing);
    il->addWidget(cbInterlacing);
    il->addStretch(1);

    gbResolution = new QGroupBox(page);
    gbResolution->setObjectName(QStringLiteral("gbResolution"));
    cbResolution = AddCombo(QStringLiteral("cbResolution"), false);
    // Qt sizes the resolution box for at least 10 characters, whatever its items are.
    cbResolution->setMinimumContentsLength(10);
    edResWidth = AddLabel(QStringLiteral("edResWidth"));
    udResWidth = AddSpin(QStringLiteral("udResWidth"), 2, 150000, 2);
    lblResX = AddLabel(QStringLiteral("lblResX"));
    // The "x" between width and height is fixed, and SetLang leaves it as it is.
    lblResX->setText(QStringLiteral("x"));
    edResHeight = AddLabel(QStringLiteral("edResHeight"));
    udResHeight = AddSpin(QStringLiteral("udResHeight"), 2, 150000, 2);
    auto* rl = new QGridLayout(gbResolution);
    // The resolution box spans all three columns. Below it, each caption sits above its spin box,
    // with the "x" in column 1 between them.
    rl->addWidget(cbResolution, 0, 0, 1, 3);
    rl->addWidget(edResWidth, 1, 0);
    rl->addWidget(edResHeight, 1, 2);
    rl->addWidget(udResWidth, 2, 0);
    rl->addWidget(lblResX, 2, 1);
    rl->addWidget(udResHeight, 2, 2);

    auto* top = new QHBoxLayout;
    // The stretch factors share the spare width: 2 parts to interlacing and 3 parts to resolution.
    top->addWidget(gbInterlacing, 2);
    top->addWidget(gbResolution, 3);
    layout->addLayout(top);

    // Cropping.
    gbCropping = new QGroupBox(page);
    gbCropping->setObjectName(QStringLiteral("gbCropping"));
    auto* cl = new QGridLayout(gbCropping);
    // The label and spin parameters are references to the member pointers, so each call sets the
    // panel's fields. Every crop edge gets its own column, with the caption in row 0 and the spin
    // box in row 1. Top is column 0, bottom 1, left 2 and right 3.
    auto addCrop = [&](QLabel*& label, QSpinBox*& spin, const char* labelName, const char* spinName, int col) {
        label = AddLabel(QLatin1String(labelName));
        spin = AddSpin(QLatin1String(spinName), 0, 5000, 8);
        cl->addWidget(label, 0, col);
        cl->addWidget(spin, 1, col);
    };
    addCrop(edCropTop, udCropTop, "edCropTop", "udCropTop", 0);
    addCrop(edCropBottom, udCropBottom, "edCropBottom", "udCropBottom", 1);
    addCrop(edCropLeft, udCropLeft, "edCropLeft", "udCropLeft", 2);
    addCrop(edCropRight, udCropRight, "edCropRight", "udCropRight", 3);
    layout->addWidget(gbCropping);

    // Colour, brightness, saturation, flips, negative, rotation.
    chConvertColors = AddCheck(QStringLiteral("chConvertColors"));
    cbConvertColors = AddCombo(QStringLiteral("cbConvertColors"), false);
    chBrightness = AddCheck(QStringLiteral("chBrightness"));
    tbBrightness = AddTrackBar(QStringLiteral("tbBrightness"), -20, 20);
    lblBrightnessValue = AddLabel(QStringLiteral("lblBrightnessValue"));
    chSaturation = AddCheck(QStringLiteral("chSaturation"));
    tbSaturation = AddTrackBar(QStringLiteral("tbSaturation"), 1, 30);
    lblSaturationValue = AddLabel(QStringLiteral("lblSaturationValue"));
    chFlipHorizontal = AddCheck(QStringLiteral("chFlipHorizontal"));
    chFlipVertical = AddCheck(QStringLiteral("chFlipVertical"));
    chNegative = AddCheck(QStringLiteral("chNegative"));
    chRotate = AddCheck(QStringLiteral("chRotate"));
    cbRotate = AddCombo(QStringLiteral("cbRotate"), true);
    // Each value label is at least as wide as the text "-0.00" in the panel's font. This keeps the
    // label column from getting narrower than that.
    lblBrightnessValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.00")));
    lblSaturationValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0.00")));

    auto* fl = new QGridLayout;
    fl->setVerticalSpacing(2);
    fl->addWidget(chConvertColors, 0, 0);
    fl->addWidget(cbConvertColors, 0, 1, 1, 2);
    fl->addWidget(chBrightness, 1, 0);
    fl->addWidget(tbBrightness, 1, 1);
    fl->addWidget(lblBrightnessValue, 1, 2);
    fl->addWidget(chSaturation, 2, 0);
    fl->addWidget(tbSaturation, 2, 1);
    fl->addWidget(lblSaturationValue, 2, 2);
    fl->addWidget(chRotate, 3, 0);
    fl->addWidget(cbRotate, 3, 1, 1, 2);
    auto* flips = new QHBoxLayout;
    flips->addWidget(chFlipHorizontal);
    flips->addWidget(chFlipVertical);
    flips->addWidget(chNegative);
    flips->addStretch(1);
    // The flip and negative checks share row 4 across all three columns, and the stretch keeps
    // them at the left.
    fl->addLayout(flips, 4, 0, 1, 3);
    fl->setColumnStretch(1, 1);
    layout->addLayout(fl);
    // The stretch keeps the filter groups at the top of the page.
    layout->addStretch(1);
    return page;
}

// The checks, sliders and spin boxes are set in the order the record lists them. QSpinBox and
// QSlider clamp values outside their ranges, so such a value comes back changed from
// CollectControls. If the bitrate box's text changes here, the connection made in
// BuildSettingsPage also relabels its row.
void TVideoPanel::ApplyControls(const TEncoderControls& c)
{
    ApplyComboState(cbVideoCodec, c.cbVideoCodec);
    ApplyComboState(cbVideoBitrate, c.cbVideoBitrate);
    ApplyComboState(cbVideoFPS, c.cbVideoFPS);
    ApplyComboState(cbVideoAspect, c.cbVideoAspect);
    ApplyComboState(cbVideoThreads, c.cbVideoThreads);
    ApplyComboState(cbVideoPreset, c.cbVideoPreset);
    ApplyComboState(cbx264Profile, c.cbx264Profile);
    ApplyComboState(cbx265Profile, c.cbx265Profile);
    ApplyComboState(cbx264Level, c.cbx264Level);
    ApplyComboState(cbx265Level, c.cbx265Level);
    ApplyComboState(cbx264Tune, c.cbx264Tune);
    ApplyComboState(cbx265Tune, c.cbx265Tune);
    chVideo2Pass->setChecked(c.chVideo2Pass);

    ApplyComboState(cbInterlacing, c.cbInterlacing);
    ApplyComboState(cbResolution, c.cbResolution);
    udResWidth->setValue(c.udResWidth);
    udResHeight->setValue(c.udResHeight);
    udCropTop->setValue(c.udCropTop);
    udCropBottom->setValue(c.udCropBottom);
    udCropLeft->setValue(c.udCropLeft);
    udCropRight->setValue(c.udCropRight);
    chConvertColors->setChecked(c.chConvertColors);
    ApplyComboState(cbConvertColors, c.cbConvertColors);
    chBrightness->setChecked(c.chBrightness);
    tbBrightness->setValue(c.tbBrightness);
    chSaturation->setChecked(c.chSaturation);
    tbSaturation->setValue(c.tbSaturation);
    chFlipHorizontal->setChecked(c.chFlipHorizontal);
    chFlipVertical->setChecked(c.chFlipVertical);
    chNegative->setChecked(c.chNegative);
    chRotate->setChecked(c.chRotate);
    ApplyComboState(cbRotate, c.cbRotate);
}

// This mirrors ApplyControls field for field. A field added to only one of the two is not carried
// between the record and the widgets in both directions. The x264 and x265 boxes are both
// collected whether or not they are shown, so the record keeps the values of both.
void TVideoPanel::CollectControls(TEncoderControls& c) const
{
    CollectComboState(cbVideoCodec, c.cbVideoCodec);
    CollectComboState(cbVideoBitrate, c.cbVideoBitrate);
    CollectComboState(cbVideoFPS, c.cbVideoFPS);
    CollectComboState(cbVideoAspect, c.cbVideoAspect);
    CollectComboState(cbVideoThreads, c.cbVideoThreads);
    CollectComboState(cbVideoPreset, c.cbVideoPreset);
    CollectComboState(cbx264Profile, c.cbx264Profile);
    CollectComboState(cbx265Profile, c.cbx265Profile);
    CollectComboState(cbx264Level, c.cbx264Level);
    CollectComboState(cbx265Level, c.cbx265Level);
    CollectComboState(cbx264Tune, c.cbx264Tune);
    CollectComboState(cbx265Tune, c.cbx265Tune);
    c.chVideo2Pass = chVideo2Pass->isChecked();

    CollectComboState(cbInterlacing, c.cbInterlacing);
    CollectComboState(cbResolution, c.cbResolution);
    c.udResWidth = udResWidth->value();
    c.udResHeight = udResHeight->value();
    c.udCropTop = udCropTop->value();
    c.udCropBottom = udCropBottom->value();
    c.udCropLeft = udCropLeft->value();
    c.udCropRight = udCropRight->value();
    c.chConvertColors = chConvertColors->isChecked();
    CollectComboState(cbConvertColors, c.cbConvertColors);
    c.chBrightness = chBrightness->isChecked();
    c.tbBrightness = tbBrightness->value();
    c.chSaturation = chSaturation->isChecked();
    c.tbSaturation = tbSaturation->value();
    c.chFlipHorizontal = chFlipHorizontal->isChecked();
    c.chFlipVertical = chFlipVertical->isChecked();
    c.chNegative = chNegative->isChecked();
    c.chRotate = chRotate->isChecked();
    CollectComboState(cbRotate, c.cbRotate);
}

// The label text depends only on the bitrate box's current text. That is why both the box's text
// signal and SetLang use this method.
void TVideoPanel::ShowBitrateLabel()
{
    const TMainModuleStrings& s = Lang().Main;
    lblVideoBitrate->setText(VideoQualityOfText(cbVideoBitrate->currentText()) > 0 ? s.lblVideoQuality
                                                                                   : s.lblVideoBitrate);
    // The label column was fitted to the text it had; a switched text that
    // is a little longer stays on one line.
    const int advance = lblVideoBitrate->fontMetrics().horizontalAdvance(lblVideoBitrate->text()) + 4;
    // The label is widened only when it wraps, already has a minimum width, and the new text is
    // wider than that minimum. For example, a minimum of 80 and a text 92 wide give 92 + 4 = 96.
    // The minimum width never shrinks here.
    if (lblVideoBitrate->wordWrap() && lblVideoBitrate->minimumWidth() > 0 && advance > lblVideoBitrate->minimumWidth())
        lblVideoBitrate->setMinimumWidth(advance);
}

// The bitrate row goes through ShowBitrateLabel because its text depends on the current box value
// and not only on the language.
void TVideoPanel::SetLang()
{
    const TMainModuleStrings& s = Lang().Main;
    pcVideo->setTabText(0, s.VideoBasicSettings);
    pcVideo->setTabText(1, s.VideoFilters);
    lblVideoCodec->setText(s.lblVideoCodec);
    ShowBitrateLabel();
    lblVideoFPS->setText(s.lblVideoFPS);
    lblVideoAspect->setText(s.lblVideoAspect);
    chVideo2Pass->setText(s.chVideo2Pass);
    lblVideoThreads->setText(s.lblVideoThreads);
    lblVideoPreset->setText(s.lblVideoPreset);
    lblVideoProfile->setText(s.lblVideoProfile);
    lblVideoLevel->setText(s.lblVideoLevel);
    lblVideoTune->setText(s.lblVideoTune);
    gbInterlacing->setTitle(s.gbInterlacing);
    gbResolution->setTitle(s.gbResolution);
    edResWidth->setText(s.edResWidth);
    edResHeight->setText(s.edResHeight);
    gbCropping->setTitle(s.gbCropping);
    edCropTop->setText(s.edCropTop);
    edCropBottom->setText(s.edCropBottom);
    edCropLeft->setText(s.edCropLeft);
    edCropRight->setText(s.edCropRight);
    chConvertColors->setText(s.chConvertColors);
    chBrightness->setText(s.chBrightness);
    chSaturation->setText(s.chSaturation);
    chFlipHorizontal->setText(s.chFlipHorizontal);
    chFlipVertical->setText(s.chFlipVertical);
    chNegative->setText(s.chNegative);
    chRotate->setText(s.chRotate);
}

/*
 * Creates the named child widgets of a settings panel and routes each one's value-change signal
 * into the panel's Changed signal. A subclass that builds its controls through these helpers needs
 * no signal wiring of its own. Each widget is parented to the panel, which therefore owns it.
 */
#include "ui/encoding/EncoderPanel.h"

#include "ui/encoding/ComboBoxState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

TEncoderPanel::TEncoderPanel(QWidget* parent)
    : QWidget(parent)
{
}

QComboBox* TEncoderPanel::AddCombo(const QString& name, bool editable)
{
    QComboBox* box = NewComboBox(name, editable, this);
    connect(box, &QComboBox::currentIndexChanged, this, &TEncoderPanel::Changed);
    // Typing into an editable box changes only its text, not its index, so the text signal is
    // needed as well.
    if (editable)
        connect(box, &QComboBox::editTextChanged, this, &TEncoderPanel::Changed);
    return box;
}

QCheckBox* TEncoderPanel::AddCheck(const QString& name)
{
    auto* check = new QCheckBox(this);
    check->setObjectName(name);
    connect(check, &QCheckBox::toggled, this, &TEncoderPanel::Changed);
    return check;
}

QSpinBox* TEncoderPanel::AddSpin(const QString& name, int minimum, int maximum, int step)
{
    auto* spin = new QSpinBox(this);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setAccelerated(true);
    connect(spin, &QSpinBox::valueChanged, this, &TEncoderPanel::Changed);
    return spin;
}

QSlider* TEncoderPanel::AddTrackBar(const QString& name, int minimum, int maximum)
{
    auto* bar = new QSlider(Qt::Horizontal, this);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    // The page step is a tenth of the range and at least 1: 0..200 gives 20, 0..5 gives 1.
    bar->setPageStep(qMax(1, (maximum - minimum) / 10));
    connect(bar, &QSlider::valueChanged, this, &TEncoderPanel::Changed);
    return bar;
}

QLabel* TEncoderPanel::AddLabel(const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    return label;
}

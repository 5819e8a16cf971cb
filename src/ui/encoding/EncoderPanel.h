#pragma once
// Common frame of the settings panels: each panel copies its part of the
// encoder controls record onto its widgets and back, takes its texts from the
// string table and reports every user change through Changed().
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
struct TEncoderControls;

class TEncoderPanel : public QWidget {
    Q_OBJECT
public:
    explicit TEncoderPanel(QWidget* parent = nullptr);

    virtual void ApplyControls(const TEncoderControls& c) = 0;
    virtual void CollectControls(TEncoderControls& c) const = 0;
    virtual void SetLang() = 0;

signals:
    // A control was changed (the receiver ignores it while it sets values).
    void Changed();

protected:
    // Named widgets whose change signals end in Changed().
    QComboBox* AddCombo(const QString& name, bool editable);
    QCheckBox* AddCheck(const QString& name);
    QSpinBox* AddSpin(const QString& name, int minimum, int maximum, int step = 1);
    QSlider* AddTrackBar(const QString& name, int minimum, int maximum);
    QLabel* AddLabel(const QString& name);
};

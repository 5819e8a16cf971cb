#pragma once
// A horizontal progress bar whose fill changes colour in levels: the first
// level up to 70 per cent, the second up to 90, the third above. Each level
// is drawn as a vertical gradient between two colours; the percentage is
// drawn centred on the bar, in one colour over the fill and in another over
// the empty part (a light fill and a dark bar need different text).
#include <QColor>
#include <QWidget>

#include <array>

// The colours of the bar; the defaults are those of the plain platform look.
struct TStackedProgressBarColors {
    QColor Background{0xF7, 0xF7, 0xF7};
    QColor Border{0xB1, 0xAB, 0x9E};
    QColor Font {0x00, 0x00, 0x00};  // the percentage where the bar is empty
    // The percentage over the fill of levels 0, 1 and 2.
    std::array<QColor, 3> LevelFont {QColor(0x00, 0x00, 0x00), QColor(0x00, 0x00, 0x00), QColor(0x00, 0x00, 0x00)};
    // Start and end colour of levels 0, 1 and 2.
    std::array<QColor, 3> LevelStart{QColor(0xF3, 0xE6, 0xAF), QColor(0xEE, 0xDA, 0x88), QColor(0xEA, 0xCD, 0x5B)};
    std::array<QColor, 3> LevelEnd{QColor(0xF1, 0xE0, 0x9C), QColor(0xEA, 0xCD, 0x5B), QColor(0xDC, 0xB6, 0x1F)};
    bool operator==(const TStackedProgressBarColors&) const = default;
};

class TStackedProgressBar : public QWidget {
    Q_OBJECT
public:
    // Percentages at which the fill moves to the next level.
    static constexpr int Level1Threshold = 70;
    static constexpr int Level2Threshold = 90;

    explicit TStackedProgressBar(QWidget* parent = nullptr);

    int Position() const { return m_position; }
    // Clamped to 0..100.
    void SetPosition(int percent);

    // The level the current position is drawn in: 0 below 70 per cent, 1 from
    // 70 up to 89, 2 from 90.
    int Level() const { return LevelOf(m_position); }
    static int LevelOf(int percent);
    // The end colour of the current level (the colour the fill is seen in).
    QColor CurrentColor() const;

    bool ShowPercent() const { return m_showPercent; }
    void SetShowPercent(bool show);

    const TStackedProgressBarColors& Colors() const { return m_colors; }
    void SetColors(const TStackedProgressBarColors& colors);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_position = 0;
    bool m_showPercent = true;
    TStackedProgressBarColors m_colors;
};

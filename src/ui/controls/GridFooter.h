#pragma once
// The footer row under a table view: one caption per column, drawn in line
// with the view's header sections (it follows resizing, moving, hiding and
// horizontal scrolling). The captions come from the model's header data in
// a given role.
#include <QColor>
#include <QSet>
#include <QWidget>

class QTableView;

class TGridFooter : public QWidget {
    Q_OBJECT
public:
    // view must outlive the footer; captionRole is read with
    // headerData(col, Qt::Horizontal, captionRole).
    TGridFooter(QTableView* view, int captionRole, QWidget* parent = nullptr);

    // The caption drawn under a column (empty when nothing is drawn, also
    // for a hidden column).
    QString CaptionAt(int column) const;

    // Background of the row, and of the columns listed in SetNumericColumns.
    void SetColors(const QColor& background, const QColor& numericBackground, const QColor& border,
                   const QColor& text);
    void SetNumericColumns(const QSet<int>& columns);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* m_view;
    int m_role;
    QSet<int> m_numeric;
    QColor m_background{0xE2, 0xE2, 0xE2};
    QColor m_numericBackground{0xFF, 0xFF, 0xFF};
    QColor m_border{0xD2, 0xD2, 0xD2};
    QColor m_text;
};

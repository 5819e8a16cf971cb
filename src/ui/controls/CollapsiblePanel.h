#pragma once
// A settings panel with a clickable header that shows or hides its body.
// The body is an ordinary widget: put a layout on Body() and fill it.
#include <QColor>
#include <QString>
#include <QWidget>

class QToolButton;

class TCollapsiblePanel : public QWidget {
    Q_OBJECT
public:
    explicit TCollapsiblePanel(const QString& caption = QString(), QWidget* parent = nullptr);

    QWidget* Body() const { return m_Body; }
    QToolButton* HeaderButton() const { return m_Header; }

    QString Caption() const;
    void SetCaption(const QString& caption);

    bool IsExpanded() const { return m_bExpanded; }
    // Shows or hides the body; emits ExpandedChanged only on a change.
    void SetExpanded(bool expanded);
    void Expand() { SetExpanded(true); }
    void Collapse() { SetExpanded(false); }

    // Colours of the header strip (an invalid colour keeps the platform's).
    void SetHeaderColors(const QColor& background, const QColor& text);

signals:
    void ExpandedChanged(bool expanded);

private:
    void UpdateHeader();

    QToolButton* m_Header = nullptr;
    QWidget* m_Body = nullptr;
    bool m_bExpanded = true;
};

/*
 * A panel made of a bold header tool button over a body widget; clicking the header flips the
 * expanded state. SetExpanded is the single place that changes the state: it shows or hides the
 * body, updates the header and emits ExpandedChanged.
 */
#include "ui/controls/CollapsiblePanel.h"

#include <QToolButton>
#include <QVBoxLayout>

TCollapsiblePanel::TCollapsiblePanel(const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    m_Header = new QToolButton(this);
    m_Header->setObjectName(QStringLiteral("btnPanelHeader"));
    m_Header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_Header->setAutoRaise(false);
    m_Header->setText(caption);
    QFont f = m_Header->font();
    f.setBold(true);
    m_Header->setFont(f);
    connect(m_Header, &QToolButton::clicked, this, [this]() { SetExpanded(!m_bExpanded); });

    m_Body = new QWidget(this);
    m_Body->setObjectName(QStringLiteral("pnPanelBody"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_Header);
    layout->addWidget(m_Body);
    // The panel starts expanded. SetExpanded would return early here with no change, so the header
    // arrow is set directly.
    UpdateHeader();
}

QString TCollapsiblePanel::Caption() const
{
    return m_Header->text();
}

void TCollapsiblePanel::SetCaption(const QString& caption)
{
    m_Header->setText(caption);
}

void TCollapsiblePanel::SetExpanded(bool expanded)
{
    // Equal values return before the signal, so repeated calls never emit ExpandedChanged twice.
    if (expanded == m_bExpanded)
        return;
    m_bExpanded = expanded;
    m_Body->setVisible(expanded);
    UpdateHeader();
    emit ExpandedChanged(expanded);
}

void TCollapsiblePanel::SetHeaderColors(const QColor& background, const QColor& text)
{
    // When both colours are invalid, the style sheet is cleared and the header returns to the
    // platform look. Otherwise only the valid colours are written; for example, a valid background
    // alone gives a sheet with background-color but no color.
    if (!background.isValid() && !text.isValid()) {
        m_Header->setStyleSheet(QString());
        return;
    }
    QString sheet = QStringLiteral("QToolButton { text-align: left; padding: 3px; border: none;");
    if (background.isValid())
        sheet += QStringLiteral(" background-color: %1;").arg(background.name());
    if (text.isValid())
        sheet += QStringLiteral(" color: %1;").arg(text.name());
    sheet += QLatin1Char('}');
    m_Header->setStyleSheet(sheet);
}

void TCollapsiblePanel::UpdateHeader()
{
    // Down while expanded, right while collapsed.
    m_Header->setArrowType(m_bExpanded ? Qt::DownArrow : Qt::RightArrow);
    m_Header->setChecked(m_bExpanded);
}

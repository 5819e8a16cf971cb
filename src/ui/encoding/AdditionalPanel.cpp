/*
 * Edits the time range (start and end, each optional and split into hours, minutes, seconds and
 * milliseconds) and the free FFmpeg parameter lines of a TEncoderControls. ApplyControls copies
 * the record into the widgets and CollectControls reads them back, field for field in the same h,
 * m, s, ms order. Edits to the parameter box emit Changed. The "INFO" button is only created here;
 * the window wires it up through ParamsInfoButton.
 */
#include "ui/encoding/AdditionalPanel.h"
#include "ui/controls/MonospaceFont.h"
#include "config/AppParams.h"

#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Index order h, m, s, ms, shared by both spinner arrays, the labels and the fields; the suffix
// completes object names, so "udTimeStart" plus "Ms" gives "udTimeStartMs".
const char* const kUnitNames[4] = {"H", "M", "S", "Ms"};
// Upper bound of each spinner, all starting at 0: 10, 60, 60 and 999.
const int kUnitMaximum[4] = {10, 60, 60, 999};

}  // namespace

TAdditionalPanel::TAdditionalPanel(const TFontParams& font, QWidget* parent)
    : TEncoderPanel(parent)
{
    gbTimeRange = new QGroupBox(this);
    gbTimeRange->setObjectName(QStringLiteral("gbTimeRange"));
    chTimeStart = AddCheck(QStringLiteral("chTimeStart"));
    chTimeEnd = AddCheck(QStringLiteral("chTimeEnd"));
    auto* tl = new QGridLayout(gbTimeRange);
    tl->setHorizontalSpacing(2);
    tl->addWidget(chTimeStart, 0, 0);
    tl->addWidget(chTimeEnd, 1, 0);
    // Column 0 holds the check box; unit i puts its spinner in column 1 + 2i and its label in 2 +
    // 2i, so milliseconds (i = 3) use columns 7 and 8.
    for (int i = 0; i < 4; ++i) {
        udTimeStart[i] = AddSpin(QStringLiteral("udTimeStart") + QLatin1String(kUnitNames[i]), 0, kUnitMaximum[i]);
        udTimeEnd[i] = AddSpin(QStringLiteral("udTimeEnd") + QLatin1String(kUnitNames[i]), 0, kUnitMaximum[i]);
        lblTime[i] = AddLabel(QStringLiteral("lblTimeStart") + QLatin1String(kUnitNames[i]));
        // Labels 0 to 3 belong to the start row, 4 to 7 to the end row.
        lblTime[4 + i] = AddLabel(QStringLiteral("lblTimeEnd") + QLatin1String(kUnitNames[i]));
        tl->addWidget(udTimeStart[i], 0, 1 + 2 * i);
        tl->addWidget(lblTime[i], 0, 2 + 2 * i);
        tl->addWidget(udTimeEnd[i], 1, 1 + 2 * i);
        tl->addWidget(lblTime[4 + i], 1, 2 + 2 * i);
    }
    // The empty column 9 takes the spare width, keeping the spinners packed to the left.
    tl->setColumnStretch(9, 1);

    gbFFmpegParams = new QGroupBox(this);
    gbFFmpegParams->setObjectName(QStringLiteral("gbFFmpegParams"));
    meParams = new QPlainTextEdit(gbFFmpegParams);
    meParams->setObjectName(QStringLiteral("meParams"));
    meParams->setLineWrapMode(QPlainTextEdit::NoWrap);
    meParams->setFont(MonospaceFont(font));
    // Height for four lines plus 12 pixels of frame; a line spacing of 15 gives 72.
    meParams->setFixedHeight(meParams->fontMetrics().lineSpacing() * 4 + 12);
    connect(meParams, &QPlainTextEdit::textChanged, this, &TEncoderPanel::Changed);
    btnParamsInfo = new QToolButton(gbFFmpegParams);
    btnParamsInfo->setObjectName(QStringLiteral("btnParamsInfo"));
    // Fixed text; SetLang does not change it.
    btnParamsInfo->setText(QStringLiteral("INFO"));
    auto* pl = new QHBoxLayout(gbFFmpegParams);
    pl->addWidget(meParams, 1);
    pl->addWidget(btnParamsInfo, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(gbTimeRange);
    layout->addWidget(gbFFmpegParams);
    SetLang();
}

void TAdditionalPanel::ApplyControls(const TEncoderControls& c)
{
    chTimeStart->setChecked(c.chTimeStart);
    chTimeEnd->setChecked(c.chTimeEnd);
    // Same h, m, s, ms order as the spinner arrays.
    const int start[4] = {c.udTimeStartH, c.udTimeStartM, c.udTimeStartS, c.udTimeStartMs};
    const int end[4] = {c.udTimeEndH, c.udTimeEndM, c.udTimeEndS, c.udTimeEndMs};
    for (int i = 0; i < 4; ++i) {
        udTimeStart[i]->setValue(start[i]);
        udTimeEnd[i]->setValue(end[i]);
    }
    // Lines are joined with LF; the text is set only when it differs, since setPlainText emits
    // textChanged and, through it, Changed.
    const QString text = c.meParams.join(QLatin1Char('\n'));
    if (meParams->toPlainText() != text)
        meParams->setPlainText(text);
}

void TAdditionalPanel::CollectControls(TEncoderControls& c) const
{
    c.chTimeStart = chTimeStart->isChecked();
    c.chTimeEnd = chTimeEnd->isChecked();
    c.udTimeStartH = udTimeStart[0]->value();
    c.udTimeStartM = udTimeStart[1]->value();
    c.udTimeStartS = udTimeStart[2]->value();
    c.udTimeStartMs = udTimeStart[3]->value();
    c.udTimeEndH = udTimeEnd[0]->value();
    c.udTimeEndM = udTimeEnd[1]->value();
    c.udTimeEndS = udTimeEnd[2]->value();
    c.udTimeEndMs = udTimeEnd[3]->value();
    const QString text = meParams->toPlainText();
    // An empty box yields an empty list rather than one empty line; "a\nb" gives two entries, and
    // a trailing LF adds an empty last entry.
    c.meParams = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TAdditionalPanel::SetLang()
{
    const TMainModuleStrings& s = Lang().Main;
    gbTimeRange->setTitle(s.gbTimeRange);
    chTimeStart->setText(s.chTimeStart);
    chTimeEnd->setText(s.chTimeEnd);
    // Both rows show the same unit captions.
    const QString units[4] = {s.lblTimeH, s.lblTimeM, s.lblTimeS, s.lblTimeMs};
    for (int i = 0; i < 4; ++i) {
        lblTime[i]->setText(units[i]);
        lblTime[4 + i]->setText(units[i]);
    }
    gbFFmpegParams->setTitle(s.gbFFmpegParams);
}

/*
 * Builds and drives the progress window of a conversion run. It takes the run reporter's calls,
 * updates its labels, bars and output area, and then passes each call on to the next reporter when
 * one is set. Output lines collect in m_shown with noise lines left out; MarkDirty records the
 * first changed line and starts a single-shot 50 ms timer, and FlushOutput rewrites the document
 * only from that line on, or shows a wait text while output is hidden. Queue figures are stored
 * with the time they came, and a one-second timer ages them so the queue line keeps moving between
 * reports. m_running is set by a start outside batch mode and cleared by RunFinished; it decides
 * whether several reports touch the widgets, what the Abort command says, and whether Esc or Abort
 * may hide the window.
 */
#include "ui/run/FormProgress.h"
#include "ui/controls/MonospaceFont.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/SettingsFile.h"
#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "run/ConsoleNoise.h"
#include "run/ConversionJob.h"
#include "run/RunNotice.h"
#include "style/ColorContrast.h"
#include "style/StyleName.h"
#include "support/ColorUtils.h"
#include "support/Desktop.h"
#include "ui/controls/StackedProgressBar.h"
#include "ui/style/StyleColors.h"

namespace {

// Client size of the window and its minimum.
constexpr int kDefaultWidth = 774;
constexpr int kDefaultHeight = 383;
constexpr int kMinWidth = 600;
constexpr int kMinHeight = 300;
// The output area is refreshed at most this often while lines arrive.
constexpr int kOutputRefreshMs = 50;

// A right-aligned caption in column 0 of the bottom grid, to the left of the value it names.
QLabel* MakeDescLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// A value label; a wide one (paths, status line) must not widen the window
// and is cut at its edge, a short one (figures) keeps room for its text.
QLabel* MakeValueLabel(QWidget* parent, const char* name, bool wide)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // The user can select and copy the value with the mouse, but cannot edit it.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (wide) {
        // The Ignored horizontal policy lets the layout shrink the label below its text width. The
        // 20-pixel minimum keeps it from collapsing to nothing.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumWidth(20);
    }
    return l;
}

// The batch's share done: by the time estimate when there is one, else by
// the files done.
int BatchPercent(const TQueueEtaFigures& f)
{
    // Example: 30000 ms elapsed and 90000 ms remaining give 100*30000/120000 = 25. Without an
    // estimate, 3 of 12 files done also give 25. A batch with no files gives 0, so there is no
    // division by zero.
    if (f.HasEstimate() && f.ElapsedMs + f.RemainingMs > 0)
        return int(100 * f.ElapsedMs / (f.ElapsedMs + f.RemainingMs));
    return f.FileCount > 0 ? 100 * f.FilesDone / f.FileCount : 0;
}

}  // namespace

// m_params may be null; Params() then falls back to the window's own record, so the font, colours
// and scroll option always have a source.
TFormProgress::TFormProgress(TAppParams* params, QWidget* parent)
    : TAuxDialog("FormProgress", params, parent, TCloseBy::Own)
    , m_params(params)
{
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kDefaultWidth, kDefaultHeight);

    // Order matters: CreateCommands parents its buttons to pnBottom, so the bottom strip must
    // exist first, and LayOutBottomStrip places widgets that all earlier steps created.
    CreateTopStrip();
    CreateOutputArea();
    CreateBottomStrip();
    CreateCommands();
    LayOutBottomStrip();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnTop);
    // Stretch factor 1 gives the output area all extra height, while the two strips keep their
    // natural height.
    layout->addWidget(me, 1);
    layout->addWidget(pnBottom);

    // Single-shot and started only when idle, so a burst of lines costs one refresh per 50 ms
    // instead of one per line.
    m_outputTimer.setSingleShot(true);
    m_outputTimer.setInterval(kOutputRefreshMs);
    connect(&m_outputTimer, &QTimer::timeout, this, &TFormProgress::FlushOutput);
    connect(chHideEncoderOutput, &QCheckBox::toggled, this, &TFormProgress::OnHideOutputToggled);
    // Ticks once a second only while queue figures are held. QueueProgress starts it; ResetValues
    // and RunFinished stop it.
    m_queueTimer.setInterval(1000);
    connect(&m_queueTimer, &QTimer::timeout, this, &TFormProgress::ShowQueueEta);

    // The program's monospace font on the output area, else the system's.
    me->setFont(MonospaceFont(Params().MonospaceFont));

    // Starts from empty values, then applies the captions of the current language and the colours
    // of the current style.
    ResetValues();
    SetLang();
    SetStyleColors(Params().StyleName);
}

TFormProgress::~TFormProgress() = default;

// The output's heading and its two check boxes.
void TFormProgress::CreateTopStrip()
{
    pnTop = new QFrame(this);
    pnTop->setObjectName(QStringLiteral("pnTop"));
    lblEncoderOutput = new QLabel(pnTop);
    lblEncoderOutput->setObjectName(QStringLiteral("lblEncoderOutput"));
    chHideEncoderOutput = new QCheckBox(pnTop);
    chHideEncoderOutput->setObjectName(QStringLiteral("chHideEncoderOutput"));
    chCloseAfterConversion = new QCheckBox(pnTop);
    chCloseAfterConversion->setObjectName(QStringLiteral("chCloseAfterConversion"));
    // Closing after the conversion is on by default; ApplySettings may change it from the saved
    // settings.
    chCloseAfterConversion->setChecked(true);
    auto* top = new QHBoxLayout(pnTop);
    top->setContentsMargins(8, 4, 8, 4);
    top->addWidget(lblEncoderOutput);
    top->addStretch(1);
    top->addWidget(chHideEncoderOutput);
    top->addSpacing(16);
    top->addWidget(chCloseAfterConversion);
}

// ffmpeg's output, light on dark.
void TFormProgress::CreateOutputArea()
{
    // Read-only, unwrapped and without undo history, so appending many lines builds no undo stack
    // and long lines scroll sideways instead of wrapping.
    me = new QPlainTextEdit(this);
    me->setObjectName(QStringLiteral("me"));
    me->setReadOnly(true);
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    me->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    me->setUndoRedoEnabled(false);
    {
        // The same colours go into both the palette and a style sheet keyed on the object name me,
        // so the dark background holds whichever of the two the active style honours.
        QPalette pal = me->palette();
        pal.setColor(QPalette::Base, QColor(53, 53, 53));
        pal.setColor(QPalette::Text, QColor(218, 214, 205));
        me->setPalette(pal);
        me->setStyleSheet(QStringLiteral("QPlainTextEdit#me { background-color: rgb(53,53,53); color: rgb(218,214,205); }"));
    }
}

// The figures of the file and the batch.
void TFormProgress::CreateBottomStrip()
{
    pnBottom = new QFrame(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    pnBottom->setMinimumHeight(143);
    lblStatusDesc = MakeDescLabel(pnBottom);
    lblStatus = MakeValueLabel(pnBottom, "lblStatus", true);
    lblInputFileDesc = MakeDescLabel(pnBottom);
    lblInputFile = MakeValueLabel(pnBottom, "lblInputFile", true);
    lblOutputFileDesc = MakeDescLabel(pnBottom);
    lblOutputFile = MakeValueLabel(pnBottom, "lblOutputFile", true);
    {
        QFont f = lblOutputFile->font();
        f.setBold(true);
        lblOutputFile->setFont(f);
    }
    lblTimeDesc = MakeDescLabel(pnBottom);
    // false here: figures keep room for their text, and LayOutBottomStrip also gives them minimum
    // widths.
    lblTime = MakeValueLabel(pnBottom, "lblTime", false);
    lblSizeDesc = MakeDescLabel(pnBottom);
    lblSize = MakeValueLabel(pnBottom, "lblSize", false);
    lblBitrateDesc = MakeDescLabel(pnBottom);
    lblBitrate = MakeValueLabel(pnBottom, "lblBitrate", false);
    lblSpeedDesc = MakeDescLabel(pnBottom);
    lblSpeed = MakeValueLabel(pnBottom, "lblSpeed", false);  // in the style's speed colour
    lblProgress = MakeDescLabel(pnBottom);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblQueueDesc = MakeDescLabel(pnBottom);
    lblQueue = MakeValueLabel(pnBottom, "lblQueue", true);
    // Has no caption of its own and stays hidden until ShowRunningFiles sees more than one file
    // running.
    lblRunning = new QLabel(pnBottom);
    lblRunning->setObjectName(QStringLiteral("lblRunning"));
    lblRunning->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblRunning->hide();
    lblBatchDesc = MakeDescLabel(pnBottom);
    pbBatch = new QProgressBar(pnBottom);
    pbBatch->setObjectName(QStringLiteral("pbBatch"));
    // A 0..100 scale, matching BatchPercent's result. The text is hidden because the queue line
    // carries the figures.
    pbBatch->setRange(0, 100);
    pbBatch->setMaximumHeight(14);
    pbBatch->setTextVisible(false);
    lblFileCount = new QLabel(pnBottom);
    lblFileCount->setObjectName(QStringLiteral("lblFileCount"));
    // The file's bar gets its colours from the style in SetStyleColors.
    pbFile = new TStackedProgressBar(pnBottom);
    pbFile->setObjectName(QStringLiteral("pbFile"));
    pbFile->setMinimumHeight(22);
}

// Abort and Pause: actions (the main window's menus and the tray reach
// them) behind the buttons.
void TFormProgress::CreateCommands()
{
    // The button triggers the action rather than the slot directly, so the button, the menus and
    // the tray all end in actAbortExecute.
    actAbort = new QAction(this);
    actAbort->setObjectName(QStringLiteral("actAbort"));
    connect(actAbort, &QAction::triggered, this, &TFormProgress::actAbortExecute);
    btnAbort = new QPushButton(pnBottom);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnAbort->setMinimumWidth(100);
    // With autoDefault off, pressing Enter in the dialog does not press Abort.
    btnAbort->setAutoDefault(false);
    connect(btnAbort, &QPushButton::clicked, actAbort, &QAction::trigger);
    btnPause = new QPushButton(pnBottom);
    btnPause->setObjectName(QStringLiteral("btnPause"));
    btnPause->setAutoDefault(false);
    // Pause starts disabled. SetPauseCaption enables the button and the action only during a run
    // that has a job.
    btnPause->setEnabled(false);
    actPause = new QAction(this);
    actPause->setObjectName(QStringLiteral("actPause"));
    actPause->setEnabled(false);
    connect(actPause, &QAction::triggered, this, &TFormProgress::PauseClicked);
    connect(btnPause, &QPushButton::clicked, actPause, &QAction::trigger);
}

void TFormProgress::LayOutBottomStrip()
{
    // Column 0 holds captions and columns 1..7 hold values. Wide values span all seven columns,
    // while row 3 alternates four captions and figures across columns 0..7.
    auto* grid = new QGridLayout(pnBottom);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(lblStatusDesc, 0, 0);
    grid->addWidget(lblStatus, 0, 1, 1, 7);
    grid->addWidget(lblInputFileDesc, 1, 0);
    grid->addWidget(lblInputFile, 1, 1, 1, 7);
    grid->addWidget(lblOutputFileDesc, 2, 0);
    grid->addWidget(lblOutputFile, 2, 1, 1, 7);
    grid->addWidget(lblTimeDesc, 3, 0);
    grid->addWidget(lblTime, 3, 1);
    grid->addWidget(lblSizeDesc, 3, 2);
    grid->addWidget(lblSize, 3, 3);
    grid->addWidget(lblBitrateDesc, 3, 4);
    grid->addWidget(lblBitrate, 3, 5);
    grid->addWidget(lblSpeedDesc, 3, 6);
    grid->addWidget(lblSpeed, 3, 7);
    grid->addWidget(lblQueueDesc, 4, 0);
    grid->addWidget(lblQueue, 4, 1, 1, 7);
    grid->addWidget(lblRunning, 5, 1, 1, 7);
    grid->addWidget(lblBatchDesc, 6, 0);
    grid->addWidget(pbBatch, 6, 1, 1, 7);
    grid->addWidget(lblProgress, 7, 0);
    // Row 7 nests a box so the file's bar stretches while the count and the two buttons keep their
    // widths.
    auto* barRow = new QHBoxLayout;
    barRow->setSpacing(8);
    barRow->addWidget(pbFile, 1);
    barRow->addWidget(lblFileCount);
    barRow->addWidget(btnPause);
    barRow->addWidget(btnAbort);
    grid->addLayout(barRow, 7, 1, 1, 7);
    // The figures get room for their usual texts ("00:00:00.00 / 00:00:00").
    const QFontMetrics fm(lblTime->font());
    lblTime->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00:00:00.00 / 00:00:00")) + 4);
    lblSize->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000.00 MB")) + 4);
    lblBitrate->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00000.0 kbits/s")) + 4);
    lblSpeed->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00.0x")) + 4);
    // Only the value columns stretch, all equally, so the caption columns stay at their text
    // width.
    for (int c : {1, 3, 5, 7})
        grid->setColumnStretch(c, 1);
}

// m_ownParams is mutable, so this const method can still hand out a writable reference when no
// parameters were given.
TAppParams& TFormProgress::Params() const
{
    return m_params ? *m_params : m_ownParams;
}

// ---- Settings -----------------------------------------------------------------------------------

void TFormProgress::ApplySettings(const TProgressSettings& s)
{
    chHideEncoderOutput->setChecked(s.DontShowEncoderOutput);
    chCloseAfterConversion->setChecked(s.CloseAfterConversion);
    // A zero or negative size means none was saved, and the default size stays. Smaller saved
    // sizes are raised to the minimum, e.g. 500×250 becomes 600×300.
    if (s.Width > 0 && s.Height > 0)
        resize(qMax(s.Width, kMinWidth), qMax(s.Height, kMinHeight));
}

void TFormProgress::CollectSettings(TProgressSettings& s) const
{
    s.DontShowEncoderOutput = chHideEncoderOutput->isChecked();
    s.CloseAfterConversion = chCloseAfterConversion->isChecked();
    s.Left = x();
    s.Top = y();
    s.Width = width();
    s.Height = height();
}

bool TFormProgress::HideEncoderOutput() const
{
    return chHideEncoderOutput->isChecked();
}

void TFormProgress::SetHideEncoderOutput(bool hide)
{
    chHideEncoderOutput->setChecked(hide);
}

bool TFormProgress::IsCloseAfterConversion() const
{
    return chCloseAfterConversion->isChecked();
}

void TFormProgress::SetCloseAfterConversion(bool close)
{
    chCloseAfterConversion->setChecked(close);
}

bool TFormProgress::ScrollToBottom() const
{
    // Kept in the parameters, not in the window, so SetScrollToBottom writes through to whichever
    // record Params() returns.
    return Params().ScrollProgressToBottom;
}

void TFormProgress::SetScrollToBottom(bool on)
{
    Params().ScrollProgressToBottom = on;
}

// ---- Texts and colours -------------------------------------------------------------------------

void TFormProgress::SetLang()
{
    const TProgressModuleStrings& p = Lang().Progress;
    // While a run shows a percentage, the title holds the progress caption set by Progress and is
    // left alone; otherwise the plain caption is set.
    if (!m_running || m_percent <= 0)
        setWindowTitle(p.Caption);
    lblEncoderOutput->setText(p.lblEncoderOutput);
    chHideEncoderOutput->setText(p.chHideEncoderOutput);
    chCloseAfterConversion->setText(p.chCloseAfterConversion);
    lblStatusDesc->setText(p.lblStatus);
    lblInputFileDesc->setText(p.lblInputFile);
    lblOutputFileDesc->setText(p.lblOutputFile);
    lblTimeDesc->setText(p.lblTime);
    lblSizeDesc->setText(p.lblSize);
    lblBitrateDesc->setText(p.lblBitrate);
    lblSpeedDesc->setText(p.lblSpeed);
    lblProgress->setText(p.lblProgress);
    lblQueueDesc->setText(p.lblQueue);
    lblBatchDesc->setText(p.lblBatch);
    SetPauseCaption();
    // The queue line is redrawn in the new language only once figures exist.
    if (m_hasQueueEta)
        ShowQueueEta();
    SetAbortCaption();
    // The wait text depends on the language, so it is replaced when the output area is showing it.
    if (m_showingWait)
        me->setPlainText(Lang().Main.PleaseWait);
}

void TFormProgress::SetStyleColors(const QString& styleName)
{
    // Both label colours pass through ReadableOnWindow so they stand out from the window's
    // background. The status colour follows the stored m_statusKind.
    m_look = GetStyleLook(styleName);
    SetLabelColor(lblSpeed, ReadableOnWindow(m_look.Speed));
    SetLabelColor(lblStatus, StatusColor(m_statusKind));
    pbFile->SetColors(ProgressBarColorsForStyle(styleName));
    // Only the platform look gives the two strips a frame.
    const bool framed = IsPlatformLookStyle(styleName);
    for (QFrame* f : {pnTop, pnBottom}) {
        f->setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
        f->setFrameShadow(QFrame::Plain);
    }
}

void TFormProgress::SetAbortCaption()
{
    // One command aborts a running job and closes the window otherwise, so its caption follows
    // m_running.
    const QString text = m_running ? Lang().Main.Abort : Lang().Main.Close;
    actAbort->setText(text);
    btnAbort->setText(text);
}

// ---- Commands -------------------------------------------------------------------------------------

void TFormProgress::SetPauseCaption()
{
    // With no job the caption is Pause and both controls are disabled.
    const bool paused = m_job && m_job->IsPaused();
    btnPause->setText(paused ? Lang().Progress.btnResume : Lang().Progress.btnPause);
    btnPause->setEnabled(m_running && m_job);
    actPause->setText(btnPause->text());
    actPause->setEnabled(btnPause->isEnabled());
}

// Pause stops every running ffmpeg and the queue; Resume goes on.
void TFormProgress::PauseClicked()
{
    // A trigger from a menu or the tray is ignored while no run or job exists.
    if (!m_running || !m_job)
        return;
    if (m_job->IsPaused())
        m_job->Resume();
    else
        m_job->Pause();
    // Reads the job's new state, so Pause becomes Resume and back.
    SetPauseCaption();
}

void TFormProgress::actAbortExecute()
{
    // While running, Abort only asks the job to stop and leaves the window open; the end arrives
    // through RunFinished. While idle, the command hides the window.
    if (m_running) {
        if (m_job)
            m_job->Abort();
        return;
    }
    hide();
}

void TFormProgress::closeEvent(QCloseEvent* event)
{
    // Closing the window during a run aborts the run.
    if (m_running && m_job)
        m_job->Abort();
    // The event is accepted in every case, so the window closes even while a run is being aborted.
    event->accept();
}

void TFormProgress::Summon()
{
    // raise brings the window to the front when it was already shown.
    show();
    raise();
}

// While a run goes on, Esc does nothing; only Abort or closing the window stops the run.
void TFormProgress::reject()
{
    // Esc hides the window only while nothing runs (no accidental abort).
    if (!m_running)
        TAuxDialog::reject();
}

// ---- Output area ------------------------------------------------------------------------------------

void TFormProgress::MarkDirty(int from)
{
    // Keeps the smallest changed index since the last flush, clamped at 0. For example, dirty from
    // 10 and then a change at 7 flushes from 7.
    m_dirtyFrom = qMin(m_dirtyFrom, qMax(0, from));
    ScheduleOutput();
}

void TFormProgress::ScheduleOutput()
{
    // Starting only when idle keeps the first change's deadline, so steady output cannot put the
    // refresh off for ever.
    if (!m_outputTimer.isActive())
        m_outputTimer.start();
}

void TFormProgress::FlushOutput()
{
    // Stopped first because OutputText and others flush directly; a pending tick would otherwise
    // flush again for nothing.
    m_outputTimer.stop();
    // With output hidden, the wait text stays until the file is complete (100 percent or a final
    // summary seen). The document then no longer matches m_shown, so both markers are reset for a
    // full rewrite later.
    if (HideEncoderOutput() && !(m_percent >= 100 || m_finalSummary)) {
        if (!m_showingWait) {
            me->setPlainText(Lang().Main.PleaseWait);
            m_showingWait = true;
        }
        m_dirtyFrom = 0;  // everything is rewritten when the output shows again
        m_docLines = 0;
        return;
    }
    const int count = static_cast<int>(m_shown.size());
    // Leaving the wait text means the document holds none of m_shown.
    if (m_showingWait) {
        m_showingWait = false;
        m_dirtyFrom = 0;
        m_docLines = 0;
    }
    // Nothing changed: every line is written, and the document holds exactly as many lines.
    if (m_dirtyFrom >= count && m_docLines == count)
        return;
    // Lines the document does not hold yet must be inserted, not replaced, so patching starts no
    // later than m_docLines.
    m_dirtyFrom = qMin(m_dirtyFrom, m_docLines);
    QTextDocument* doc = me->document();
    if (m_dirtyFrom <= 0 || m_docLines == 0) {
        me->setPlainText(m_shown.join(QLatin1Char('\n')));
    } else {
        QTextCursor c(doc);
        c.beginEditBlock();
        // Block n is line n, because the document holds the lines joined by newlines.
        const QTextBlock from = doc->findBlockByNumber(m_dirtyFrom);
        if (from.isValid()) {
            // From the end of the block before: its line break goes as well.
            c.setPosition(from.position() - 1);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        } else {
            // When m_dirtyFrom equals the document's line count there is no block to remove, so
            // new lines are appended after the last one.
            c.movePosition(QTextCursor::End);
        }
        // Nothing is inserted when the tail was only removed, e.g. after a shown line was replaced
        // by noise. The leading newline restores the break removed above.
        if (m_dirtyFrom < count)
            c.insertText(QStringLiteral("\n") + m_shown.mid(m_dirtyFrom).join(QLatin1Char('\n')));
        c.endEditBlock();
    }
    // From here the document matches m_shown exactly.
    m_dirtyFrom = count;
    m_docLines = count;
    if (ScrollToBottom())
        ScrollMemoToBottom();
}

QString TFormProgress::OutputText()
{
    // Flushes first, so the returned text includes lines still waiting for the timer.
    FlushOutput();
    return me->toPlainText();
}

void TFormProgress::ScrollMemoToBottom()
{
    // Setting the scroll bar to its maximum brings the last line into view.
    if (QScrollBar* sb = me->verticalScrollBar())
        sb->setValue(sb->maximum());
}

void TFormProgress::OnHideOutputToggled(bool)
{
    // A toggle either way forces a full rewrite: hiding shows the wait text, and showing replaces
    // it with all lines.
    m_dirtyFrom = 0;
    FlushOutput();
}

void TFormProgress::ShowAllLines()
{
    // Called once a file with hidden output completes, so all collected lines replace the wait
    // text at once.
    m_dirtyFrom = 0;
    FlushOutput();
}

// ---- Reports of the run --------------------------------------------------------------------------------

void TFormProgress::ResetValues()
{
    // Clears every value label, the queue figures and their timer, both bars and the running-file
    // list. The output area is left to the caller.
    for (QLabel* l :
         {lblStatus, lblInputFile, lblOutputFile, lblTime, lblSize, lblBitrate, lblSpeed, lblFileCount, lblQueue})
        SetValueLabel(l, QString());
    m_hasQueueEta = false;
    m_queueTimer.stop();
    pbFile->SetPosition(0);
    pbBatch->setValue(0);
    m_runningFiles.Clear();
    ShowRunningFiles();
    m_percent = 0;
    m_finalSummary = false;
}

// With several files converting at once, one line each.
void TFormProgress::ShowRunningFiles()
{
    // With one file running, or none, the label is hidden.
    const bool several = m_runningFiles.Count() > 1;
    lblRunning->setVisible(several);
    if (several)
        SetValueLabel(lblRunning, m_runningFiles.Lines().join(QLatin1Char('\n')));
}

void TFormProgress::SetValueLabel(QLabel* label, const QString& text)
{
    // Setting the same text again would still relayout and repaint.
    if (label->text() == text)
        return;
    label->setText(text);
    // Texts over 40 characters also go to the tooltip, since wide labels may be cut at the
    // window's edge. Shorter texts clear the tooltip.
    label->setToolTip(text.size() > 40 ? text : QString());
}

// The OK and error colours of the settings (the style's where they are
// unset), moved just far enough to be read on this window's background.
QColor TFormProgress::StatusColor(TRunStatusKind kind) const
{
    // A zero colour in the parameters counts as unset, and the style's colour is used. Normal
    // falls through to the window's own text colour.
    switch (kind) {
    case TRunStatusKind::OK: return ReadableOnWindow(Params().ColorOK ? Params().ColorOK : m_look.StatusOk);
    case TRunStatusKind::Error: return ReadableOnWindow(Params().ColorError ? Params().ColorError : m_look.StatusError);
    // Warning has no parameter of its own and always uses the style's colour.
    case TRunStatusKind::Warning: return ReadableOnWindow(m_look.StatusWarning);
    case TRunStatusKind::Normal: break;
    }
    return palette().color(QPalette::WindowText);
}

// The window's own background decides: under the platform look it is the
// desktop's, which may be dark or light whatever the colour set says.
QColor TFormProgress::ReadableOnWindow(quint32 color) const
{
    // The background comes from the live palette and is packed into RGB for ReadableTextColor; the
    // result is turned back into a QColor.
    const QColor window = palette().color(QPalette::Window);
    return ToQColor(ReadableTextColor(color, MakeRGB(window.red(), window.green(), window.blue())));
}

void TFormProgress::SetLabelColor(QLabel* label, const QColor& color)
{
    // Sets WindowText, the role a QLabel draws its text with, on a copy of the label's palette.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

void TFormProgress::RunStarted(int CheckedCount, bool bBatchMode)
{
    // A start in batch mode leaves the window and m_running as they are and is only passed on.
    // Otherwise everything from the last run is cleared, and the window is shown if SetShowOnRun
    // allows it.
    if (!bBatchMode) {
        m_running = true;
        ResetValues();
        m_shown.clear();
        m_anyLine = false;
        m_lastLineShown = false;
        m_dirtyFrom = 0;
        // The document is cleared directly and m_docLines set to 0, so the next flush writes from
        // scratch.
        me->clear();
        m_docLines = 0;
        m_showingWait = false;
        setWindowTitle(Lang().Progress.Caption);
        SetAbortCaption();
        SetPauseCaption();
        if (m_showOnRun) {
            show();
            raise();
        }
    }
    // Each report is passed on after this window's own handling, whether or not it was running.
    if (m_next)
        m_next->RunStarted(CheckedCount, bBatchMode);
}

void TFormProgress::FileStarted(const TRunFileInfo& File)
{
    // Clears the previous file's figures and resets its bar. The count line ends in the file's
    // number and the checked count, e.g. "2 / 5".
    if (m_running) {
        SetValueLabel(lblInputFile, QDir::toNativeSeparators(File.Input));
        SetValueLabel(lblOutputFile, QString());
        for (QLabel* l : {lblTime, lblSize, lblBitrate, lblSpeed})
            SetValueLabel(l, QString());
        SetValueLabel(lblFileCount, Lang().Progress.ConvertingFile + QLatin1Char(' ') + QString::number(File.FileNo)
                                        + QStringLiteral(" / ") + QString::number(File.CheckedCount));
        pbFile->SetPosition(0);
        m_percent = 0;
        m_finalSummary = false;
    }
    if (m_next)
        m_next->FileStarted(File);
}

void TFormProgress::FileEnded(const TRunFileInfo& File, const QString& Status, TRunStatusKind Kind)
{
    if (m_running) {
        // Removes the file from the running list, so the side-by-side lines shrink.
        m_runningFiles.Ended(File.FileNo);
        ShowRunningFiles();
    }
    if (m_next)
        m_next->FileEnded(File, Status, Kind);
}

void TFormProgress::OutputRenamed(const TRunFileInfo& File)
{
    if (m_running)
        SetValueLabel(lblOutputFile, QDir::toNativeSeparators(File.Output));
    if (m_next)
        m_next->OutputRenamed(File);
}

void TFormProgress::PassStarted(const TRunFileInfo& File)
{
    if (m_running) {
        m_runningFiles.Started(File);
        ShowRunningFiles();
        SetValueLabel(lblOutputFile, QDir::toNativeSeparators(File.Output));
        // The collected output starts anew with every pass.
        m_shown.clear();
        m_anyLine = false;
        m_lastLineShown = false;
        m_percent = 0;
        m_finalSummary = false;
        pbFile->SetPosition(0);
        // MarkDirty(0) forces a full rewrite at the next refresh, which wipes the previous pass's
        // lines.
        MarkDirty(0);
    }
    if (m_next)
        m_next->PassStarted(File);
}

void TFormProgress::OutputLine(const QString& Line, bool bReplaced)
{
    // Noise lines are never kept, but they still count as the latest line, so a following
    // replacement knows what it replaces.
    const bool shown = !IsConsoleNoiseLine(Line);
    // A replacing line takes the previous line's place: shown over shown replaces the last entry,
    // noise over shown removes it, shown over noise appends, and noise over noise changes nothing.
    if (bReplaced && m_anyLine) {
        if (m_lastLineShown && shown) {
            m_shown.last() = Line;
            // Dirty from the replaced line; with 10 lines, index 9 is rewritten.
            MarkDirty(static_cast<int>(m_shown.size()) - 1);
        } else if (m_lastLineShown) {
            m_shown.removeLast();
            // Dirty from the new size, so the flush removes the old last line and inserts nothing.
            MarkDirty(static_cast<int>(m_shown.size()));
        } else if (shown) {
            m_shown.append(Line);
            MarkDirty(static_cast<int>(m_shown.size()) - 1);
        }
    } else if (shown) {
        m_shown.append(Line);
        MarkDirty(static_cast<int>(m_shown.size()) - 1);
    }
    // Set for every line, so the first line of a pass is never treated as a replacement.
    m_anyLine = true;
    m_lastLineShown = shown;
    if (m_next)
        m_next->OutputLine(Line, bReplaced);
}

void TFormProgress::Progress(const TProgressSnapshot& Snapshot, const TRunFileInfo& File)
{
    // Every snapshot feeds the running-file list, frozen or not and whatever the run state.
    m_runningFiles.Progress(File, Snapshot);
    ShowRunningFiles();
    // A frozen snapshot changes nothing else here.
    if (!Snapshot.bFrozen) {
        // Only a positive percentage moves the bar and resets the status to Normal, so an earlier
        // status colour survives snapshots that carry no percentage.
        if (Snapshot.Percent > 0) {
            m_percent = Snapshot.Percent;
            pbFile->SetPosition(Snapshot.Percent);
            m_statusKind = TRunStatusKind::Normal;
            SetLabelColor(lblStatus, StatusColor(m_statusKind));
            SetValueLabel(lblStatus, Snapshot.StatusText);
            setWindowTitle(Snapshot.CaptionText);
            emit AppTitleChanged(Snapshot.AppTitleText);
        }
        // Each figure changes only when the snapshot found it, so a missing field keeps its last
        // value.
        if (Snapshot.bTimeFound)
            SetValueLabel(lblTime, Snapshot.TimeLabel);
        if (Snapshot.bSizeFound)
            SetValueLabel(lblSize, Snapshot.SizeText);
        if (Snapshot.bBitrateFound)
            SetValueLabel(lblBitrate, Snapshot.BitrateText);
        if (Snapshot.bSpeedFound)
            SetValueLabel(lblSpeed, Snapshot.SpeedText);
        // Once seen, the final summary stays set until the next file or pass resets it.
        m_finalSummary = m_finalSummary || Snapshot.bFinalSummary;
        // With the output hidden, the whole output shows once the file is done.
        if (HideEncoderOutput() && m_showingWait && (m_finalSummary || m_percent >= 100))
            ShowAllLines();
    }
    if (m_next)
        m_next->Progress(Snapshot, File);
}

void TFormProgress::QueueProgress(const TQueueEtaFigures& Figures)
{
    if (m_running) {
        pbBatch->setValue(BatchPercent(Figures));
        m_queueEta = Figures;
        m_hasQueueEta = true;
        // Restarts the age clock, so ShowQueueEta counts from this report.
        m_queueEtaAge.start();
        ShowQueueEta();
        if (!m_queueTimer.isActive())
            m_queueTimer.start();
    }
    if (m_next)
        m_next->QueueProgress(Figures);
}

// The last figures aged by the time since they came: elapsed counts up, the
// time left counts down (never below zero).
void TFormProgress::ShowQueueEta()
{
    if (!m_hasQueueEta)
        return;
    // Works on a copy so the stored figures stay as reported. Example: 60 s elapsed and 120 s
    // left, reported 5 s ago, show as 65 s and 115 s.
    TQueueEtaFigures f = m_queueEta;
    // Only a running queue ages its figures.
    const qint64 age = m_running ? m_queueEtaAge.elapsed() : 0;
    f.ElapsedMs += age;
    if (f.HasEstimate())
        f.RemainingMs = qMax<qint64>(0, f.RemainingMs - age);
    SetValueLabel(lblQueue, QueueEtaText(f, Lang().Progress));
    // Every redraw, including the tick once a second, also refreshes the batch summary for
    // listeners.
    emit BatchSummaryChanged(BatchSummary());
}

// The batch in a few lines: its percentage, the files running and the
// queue's times.
QString TFormProgress::BatchSummary() const
{
    // The first line carries the batch bar's current value. Running-file lines are added only when
    // more than one file runs, matching lblRunning.
    QStringList lines{QStringLiteral("Vexlor: %1%").arg(pbBatch->value())};
    if (m_runningFiles.Count() > 1)
        lines << m_runningFiles.Lines();
    if (!lblQueue->text().isEmpty())
        lines << lblQueue->text();
    return lines.join(QLatin1Char('\n'));
}

void TFormProgress::StatusText(const QString& Text, TRunStatusKind Kind)
{
    // The kind is stored, so SetStyleColors can recolour the line after a style change.
    m_statusKind = Kind;
    SetLabelColor(lblStatus, StatusColor(Kind));
    SetValueLabel(lblStatus, Text);
    if (m_next)
        m_next->StatusText(Text, Kind);
}

void TFormProgress::RowStatus(int Row, const QString& Text, TRunStatusKind Kind)
{
    // A file that ended Done is whole, also when its length was unknown
    // (no percentage was ever reported) or the last statistics line fell
    // short of the end.
    if (m_running && Kind == TRunStatusKind::OK) {
        // Row and Text are not shown here; they are only passed on.
        m_percent = 100;
        pbFile->SetPosition(100);
    }
    if (m_next)
        m_next->RowStatus(Row, Text, Kind);
}

void TFormProgress::OutputArea(const QStringList& Lines)
{
    // Replaces the collected lines wholesale. The last line counts as shown, so a following
    // replacing line overwrites it.
    m_shown = Lines;
    m_anyLine = !Lines.isEmpty();
    m_lastLineShown = m_anyLine;
    m_dirtyFrom = 0;
    // A full rewrite now, not on the timer.
    FlushOutput();
    if (m_next)
        m_next->OutputArea(Lines);
}

void TFormProgress::ErrorRecord(const QString& Text, int Count)
{
    // Error records are not shown in this window, only passed on.
    if (m_next)
        m_next->ErrorRecord(Text, Count);
}

// The run is over when this comes: the box is the window layer's own, shown
// through the message presenter (standard error without a display).
void TFormProgress::Warning(const QString& Text)
{
    // The box belongs to this window while it is visible and to its parent otherwise, so a hidden
    // window is never its owner.
    QObject* owner = isVisible() ? static_cast<QObject*>(this) : parent();
    ShowWarning(Text, AppCaption(), owner);
    if (m_next)
        m_next->Warning(Text);
}

void TFormProgress::RunNote(const QString& Text)
{
    // Notes are not shown in this window, only passed on.
    if (m_next)
        m_next->RunNote(Text);
}

void TFormProgress::RunFinished(const TRunSummary& Summary)
{
    // Taken before m_running is cleared. A finish without a matching start outside batch mode only
    // passes the call on and emits RunEnded.
    const bool wasRunning = m_running;
    // The queue line keeps the run's final figures.
    ShowQueueEta();
    m_queueTimer.stop();
    m_running = false;
    SetAbortCaption();
    SetPauseCaption();
    if (wasRunning) {
        // The end says how the whole batch went and fills the batch's bar;
        // the file's bar keeps where the last file ended.
        const TRunNotice notice = RunEndNotice(Summary, TRunNoticeContext(), Lang().Progress);
        SetValueLabel(lblFileCount, notice.Title + QStringLiteral(": ") + notice.Text);
        pbBatch->setValue(100);
        m_runningFiles.Clear();
        ShowRunningFiles();
        // Flushes, so pending lines appear even if the timer has not fired yet.
        FlushOutput();
        setWindowTitle(Lang().Progress.Caption);
        emit AppTitleChanged(QString());
        emit BatchSummaryChanged(QString());
        // Hides only when the option is checked; otherwise the window stays open to show the
        // result.
        if (IsCloseAfterConversion())
            hide();
    }
    if (m_next)
        m_next->RunFinished(Summary);
    // Emitted on every finish, after the call is passed on, whether or not this window was
    // running.
    emit RunEnded(Summary);
}

bool TFormProgress::CloseAfterConversion() const
{
    // Answers the reporter's question from the check box's current state.
    return IsCloseAfterConversion();
}

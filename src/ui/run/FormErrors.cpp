/*
 * Shows the error log's lines in an editable memo and keeps it in step with the log. New records
 * are appended through RecordAdded with CRLF turned into LF, and Cleared empties the memo.
 * CommitText writes the memo back only when it differs from the log. Saving takes a file name from
 * the installed chooser or a QFileDialog, then goes through SaveLogTo, which commits the edits
 * first. Under the offscreen platform, a modal show prints the text to standard error and the save
 * dialog is skipped. As a run reporter, the window sets its caption when a non-batch run starts
 * and shows the failure count when a run ends with errors.
 */
#include "ui/run/FormErrors.h"
#include "ui/controls/MonospaceFont.h"

#include <QAction>
#include <QLayout>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

#include "config/AppParams.h"
#include "lang/AppStrings.h"
#include "run/ErrorLog.h"
#include "support/Desktop.h"

namespace {

constexpr int kDefaultWidth = 646;
constexpr int kDefaultHeight = 349;
constexpr int kMinWidth = 400;
constexpr int kMinHeight = 200;

bool IsOffscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

}  // namespace

TFormErrors::TFormErrors(TErrorLog& log, const TAppParams* params, QWidget* parent)
    : TAuxDialog("FormErrors", params, parent)
    , m_log(log)
{
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kDefaultWidth, kDefaultHeight);

    me = new QPlainTextEdit(this);
    me->setObjectName(QStringLiteral("me"));
    // Long records (paths, ffmpeg's lines) wrap at the window's edge, at a
    // blank where there is one, so that nothing hides to the right.
    me->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    me->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    me->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    me->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        // The selection stays visible when the text loses the focus.
        QPalette pal = me->palette();
        // The Inactive highlight colours are copied from the Active group.
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::HighlightedText));
        me->setPalette(pal);
    }
    me->setFont(MonospaceFont(Params().MonospaceFont));

    actClearLog = NewAction("actClearLog");
    // Both the core log and the memo are emptied.
    connect(actClearLog, &QAction::triggered, this, [this] {
        m_log.Clear();
        me->clear();
    });
    actSaveLog = NewAction("actSaveLog");
    connect(actSaveLog, &QAction::triggered, this, &TFormErrors::actSaveLogExecute);

    btnClearLog = AddBarButton("btnClearLog", actClearLog);
    btnSaveLog = AddBarButton("btnSaveLog", actSaveLog);
    AddCloseButton();
    QFrame* pnBottom = ButtonBar();
    pnBottom->setFixedHeight(41);
    pnBottom->layout()->setContentsMargins(8, 4, 8, 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(me, 1);
    layout->addWidget(pnBottom);

    // Each new record is appended to the memo instead of reloading the whole log, so text already
    // in the memo, edits included, stays as it is.
    connect(&m_log, &TErrorLog::RecordAdded, this, [this](const QString& recordText) {
        QString t = recordText;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        me->appendPlainText(t);
    });
    connect(&m_log, &TErrorLog::Cleared, me, &QPlainTextEdit::clear);

    // The memo starts with the records already in the log; later ones arrive through RecordAdded.
    ReloadText();
    SetLang();
    SetStyleColors(Params().StyleName);
}

QString TFormErrors::CountCaption(int count)
{
    // With a Main.Errors string of "Errors" and a count of 3, this gives "Errors (3)".
    return Lang().Main.Errors + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

void TFormErrors::ReloadText()
{
    me->setPlainText(m_log.Lines().join(QLatin1Char('\n')));
}

void TFormErrors::CommitText()
{
    const QString text = me->toPlainText();
    // The log is replaced only when the memo differs from its lines joined by LF, so an unchanged
    // memo leaves the log untouched.
    if (text != m_log.Lines().join(QLatin1Char('\n')))
        m_log.SetText(text);
}

void TFormErrors::ShowLog(const QString& caption, bool modal)
{
    // An empty caption keeps the current title.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (modal) {
        if (IsOffscreen()) {
            // Nobody can see a window here: the text goes where a user can read it.
            const QByteArray text = me->toPlainText().toUtf8();
            std::fprintf(stderr, "%s\n", text.constData());
            std::fflush(stderr);
            return;
        }
        // exec() blocks until the user closes the window.
        exec();
        return;
    }
    // Non-modal: the window is brought to the front and given the focus.
    show();
    raise();
    activateWindow();
}

void TFormErrors::ToggleVisible()
{
    if (isVisible())
        hide();
    else
        ShowLog(QString(), false);
}

bool TFormErrors::SaveLogTo(const QString& fileName)
{
    // CommitText runs first so that edits made in the memo are what gets written.
    CommitText();
    QString error;
    if (m_log.SaveToFile(fileName, &error))
        return true;
    // When the core gives no error text, the warning shows the file's path in native separators.
    ShowWarning(error.isEmpty() ? QDir::toNativeSeparators(fileName) : error, AppCaption(), this);
    return false;
}

void TFormErrors::actSaveLogExecute()
{
    QString fileName;
    // An installed chooser takes precedence over the dialog, and it also works under the offscreen
    // platform.
    if (m_chooser) {
        fileName = m_chooser();
    } else {
        if (IsOffscreen())
            return;  // no dialog can be answered here
        QFileDialog dlg(this);
        dlg.setObjectName(QStringLiteral("dlgSaveLog"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("log"));
        dlg.setNameFilter(Lang().Errors.dlgSaveLogFilter + QStringLiteral(" (*.log)"));
        // The dialog starts in the AppDir parameter, or in the program folder when AppDir is
        // empty.
        dlg.setDirectory(Params().AppDir.isEmpty() ? ProgramDir() : Params().AppDir);
        dlg.selectFile(QStringLiteral("Vexlor_Errors.log"));
        // A cancelled dialog, or one with no selected file, saves nothing.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return;
        fileName = dlg.selectedFiles().first();
    }
    // An empty name from the chooser means cancel.
    if (!fileName.isEmpty())
        SaveLogTo(fileName);
}

void TFormErrors::SetLang()
{
    const TErrorsModuleStrings& e = Lang().Errors;
    setWindowTitle(e.Caption);
    actClearLog->setText(e.actClearLog);
    actSaveLog->setText(e.actSaveLog);
    btnClearLog->setText(e.actClearLog);
    btnSaveLog->setText(e.actSaveLog);
    SetCloseText(e.actClose);
}

void TFormErrors::RunStarted(int CheckedCount, bool bBatchMode)
{
    (void)CheckedCount;
    // In batch mode the caption is left as it is.
    if (!bBatchMode)
        setWindowTitle(Lang().Errors.Caption);
}

void TFormErrors::RunFinished(const TRunSummary& Summary)
{
    // A run without failures keeps the caption; only one with failures gets the count.
    if (Summary.ErrorCount > 0)
        setWindowTitle(CountCaption(Summary.ErrorCount));
}

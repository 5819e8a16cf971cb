/*
 * Runs the main window's file-dialog commands: the constructor connects each command's action to a
 * slot, and each slot builds a Qt dialog filter from the string table, shows the dialog and hands
 * the chosen path to the list model, the settings pane or the core. The adding commands share
 * m_bStopped: they clear it on start and give the model a Stopped hook that reads it, while their
 * other hooks pump the event loop so the window keeps answering during long adds. m_LastDir
 * follows each chosen file or folder, so the next list or file dialog opens there; the profile
 * dialogs use the profiles folder instead. OfferLastList, called from the window's constructor,
 * either restores the previous session's rows or shows a label and a button in the status bar
 * until one is clicked or rows arrive.
 */
#include "ui/app/FileCommands.h"

#include "app/AppCore.h"
#include "filelist/FileListModel.h"
#include "filelist/ListFiles.h"
#include "filelist/MediaFiles.h"
#include "filelist/SessionList.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "support/Desktop.h"
#include "ui/app/FormMain.h"
#include "ui/controls/MnemonicText.h"
#include "ui/encoding/SettingsPane.h"
#include "ui/filelist/FileGrid.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStandardPaths>

namespace {

// A file dialog filter from a description ("Ini files (*.INI)") and its
// patterns ("*.ini"): the description's own pattern part is replaced.
QString DialogFilter(const QString& description, const QString& patterns)
{
    // Worked case: "Ini files (*.INI)" with "*.ini" finds '(' at 10, cuts to "Ini files" and gives
    // "Ini files (*.ini)". A description with no pattern part, or one that starts with '(' (p ==
    // 0), is kept whole and the patterns are appended.
    QString d = description.trimmed();
    // lastIndexOf drops only the final bracketed group, so "Lists (saved) (*.lst)" keeps "Lists
    // (saved)".
    const int p = d.lastIndexOf(QLatin1Char('('));
    if (p > 0 && d.endsWith(QLatin1Char(')')))
        d = d.left(p).trimmed();
    return d + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

// "Description|*.a;*.b" (the string table's dialog form) as a Qt filter.
QString DialogFilterFromPipe(const QString& pipeFilter)
{
    const int p = pipeFilter.indexOf(QLatin1Char('|'));
    // Text without '|' is taken as already being in Qt's form and is returned unchanged.
    if (p < 0)
        return pipeFilter;
    QString patterns = pipeFilter.mid(p + 1);
    // "Video|*.mkv;*.webm" becomes the patterns "*.mkv *.webm" and then "Video (*.mkv *.webm)".
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return DialogFilter(pipeFilter.left(p), patterns);
}

// A chosen name without an extension gets ext.
QString WithSuffix(const QString& file, const QString& ext)
{
    // Any suffix counts: "run" gets ext, but "run.sh" chosen under another filter stays "run.sh".
    return QFileInfo(file).suffix().isEmpty() ? file + ext : file;
}

// The script dialog's filters: shell script, batch file, job list (one
// complete command per line, for GNU parallel or xargs -P).
struct TScriptFilters {
    QString Sh;
    QString Bat;
    QString Job;
};

// SaveScript compares the dialog's selected filter with these exact strings, so both sides must be
// built from the same language texts.
TScriptFilters ScriptFilters()
{
    const TMainModuleStrings& s = Lang().Main;
    return {DialogFilter(s.dlgSaveScript_Filter, QStringLiteral("*.sh")),
        DialogFilter(s.dlgSaveBAT_Filter, QStringLiteral("*.bat")),
        DialogFilter(s.dlgSaveJobList_Filter, QStringLiteral("*.txt"))};
}

QString ErrorText(const QString& fileName)
{
    // The generic failure text: the language's error word, ": ", and the path in native
    // separators.
    return Lang().Main.Error + QStringLiteral(": ") + QDir::toNativeSeparators(fileName);
}

}  // namespace

QString OpenFilesDialogFilters(bool acceptAllMediaFiles)
{
    const QString matroska = DialogFilterFromPipe(OpenFilesDialogFilter(Lang().Main.dlgOpen_Filter1, false));
    // With acceptAllMediaFiles set, the all-media filter comes first and ";;" joins it to the
    // Matroska one.
    if (!acceptAllMediaFiles)
        return matroska;
    return DialogFilterFromPipe(OpenFilesDialogFilter(Lang().Main.dlgOpen_FilterAllMedia, true)) + QStringLiteral(";;")
        + matroska;
}

TFileCommands::TFileCommands(TFormMain& owner)
    : QObject(&owner)
    , m_Owner(owner)
{
    // The file dialogs start in the user's video folder unless the settings
    // name another (an installed program's folder is no place for lists).
    m_LastDir = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // Falls back to the home folder when the platform names no video folder or that folder does
    // not exist.
    if (m_LastDir.isEmpty() || !QFileInfo(m_LastDir).isDir())
        m_LastDir = QDir::homePath();
    // Connects an action's triggered signal to a slot. The owner's actions must already exist, so
    // this object is created after the window has built them.
    const auto on = [this](TMainAction action, void (TFileCommands::*handler)()) {
        connect(m_Owner.Action(action), &QAction::triggered, this, handler);
    };
    on(TMainAction::AddFiles, &TFileCommands::AddFiles);
    on(TMainAction::AddFolder, &TFileCommands::AddFolder);
    on(TMainAction::SaveBAT, &TFileCommands::SaveScript);
    on(TMainAction::LoadFileList, &TFileCommands::LoadFileList);
    on(TMainAction::SaveFileList, &TFileCommands::SaveFileList);
    on(TMainAction::LoadProfile, &TFileCommands::LoadProfile);
    on(TMainAction::SaveProfile, &TFileCommands::SaveProfile);
}

void TFileCommands::AddFiles()
{
    const QString filter = OpenFilesDialogFilters(m_Owner.Core().Params().AcceptAllMediaFiles);
    const QStringList files =
        QFileDialog::getOpenFileNames(&m_Owner, WithoutMnemonic(Lang().Main.actAddFiles), m_LastDir, filter);
    // A cancelled dialog returns an empty list, and nothing changes.
    if (files.isEmpty())
        return;
    m_LastDir = QFileInfo(files.first()).absolutePath();
    // Runs before adding, because afterwards every new file would be on the list and would be
    // reported too.
    ReportListedFiles(files);
    // Cleared on each start so that an earlier StopAdding does not cut this add short.
    m_bStopped = false;
    TFileListAddHooks hooks;
    hooks.Stopped = [this]() { return m_bStopped; };
    // Pumping events between batches keeps the window drawn and lets a close reach StopAdding
    // while the add is still running.
    hooks.BeforeFileBatch = [](int) { QCoreApplication::processEvents(); };
    hooks.KeepAnswering = [] { QCoreApplication::processEvents(); };
    m_Owner.Core().Model().AddFiles(files, hooks);
    m_Owner.AfterListChange();
}

void TFileCommands::AddFolder()
{
    const QString dir
        = QFileDialog::getExistingDirectory(&m_Owner, WithoutMnemonic(Lang().Main.actAddFolder), m_LastDir);
    if (dir.isEmpty())
        return;
    m_LastDir = dir;
    m_bStopped = false;
    TFileListAddHooks hooks;
    hooks.Stopped = [this]() { return m_bStopped; };
    hooks.ScanProgress = [](int) { QCoreApplication::processEvents(); };
    hooks.BeforeFileBatch = [](int) { QCoreApplication::processEvents(); };
    m_Owner.Core().Model().AddFolder(dir, hooks);
    // Brings the newly added rows into view.
    m_Owner.Grid()->ScrollToLastRow();
    m_Owner.AfterListChange();
}

void TFileCommands::AddDroppedPaths(const QStringList& paths)
{
    // Drops are ignored while a conversion runs; an empty drop does nothing.
    if (m_Owner.Core().IsConverting() || paths.isEmpty())
        return;
    m_bStopped = false;
    TFileListAddHooks hooks;
    hooks.Stopped = [this]() { return m_bStopped; };
    hooks.ScanProgress = [](int) { QCoreApplication::processEvents(); };
    // Scrolls before each batch so the rows being added stay visible.
    hooks.BeforeFileBatch = [this](int) {
        m_Owner.Grid()->ScrollToLastRow();
        QCoreApplication::processEvents();
    };
    hooks.KeepAnswering = [] { QCoreApplication::processEvents(); };
    // A dropped file list that cannot be read says so (the list adds nothing of it).
    for (const QString& p : paths) {
        QStringList lines;
        QString error;
        // Reads ".lst" names (any case) only to find an unreadable one and warn; the lines are
        // thrown away, and the model does the adding.
        if (p.endsWith(QLatin1String(".lst"), Qt::CaseInsensitive) && !ReadListFileLines(p, lines, &error))
            ShowWarning(error, AppCaption(), &m_Owner);
    }
    ReportListedFiles(paths);
    m_Owner.Core().Model().AddDroppedPaths(paths, hooks);
    m_Owner.Grid()->ScrollToLastRow();
    m_Owner.AfterListChange();
}

void TFileCommands::ReportListedFiles(const QStringList& paths)
{
    // With five listed files the names read "a, b, c, (+2)".
    constexpr int kNamesShown = 3;
    const TFileListModel& model = m_Owner.Core().Model();
    QStringList names;
    int listed = 0;
    for (const QString& p : paths) {
        const QFileInfo fi(p);
        // Folders and paths that do not exist are skipped; a file is matched by its cleaned
        // absolute path.
        if (!fi.isFile() || !model.IsFileOnList(QDir::cleanPath(fi.absoluteFilePath())))
            continue;
        if (++listed <= kNamesShown)
            names << fi.fileName();
    }
    // When nothing is on the list already, the status bar is left alone.
    if (listed == 0)
        return;
    if (listed > kNamesShown)
        names << QStringLiteral("(+%1)").arg(listed - kNamesShown);
    m_Owner.ShowStatus(ExpandLangText(Lang().Main.AlreadyOnList, names.join(QStringLiteral(", "))));
}

bool TFileCommands::SaveBatFile(const QString& fileName)
{
    if (m_Owner.Core().IsConverting() || fileName.isEmpty())
        return false;
    // The first call copies the pane's current values into the core's controls, so the script is
    // built from what is on screen; the second refreshes the states afterwards.
    m_Owner.InitControls();
    const TRunSummary summary = m_Owner.Core().SaveBatchScript(fileName, m_Owner.RunReporter());
    m_Owner.InitControls();
    // False both when the script was not written and when the call was refused (conversion running
    // or empty name).
    return summary.bScriptWritten;
}

QStringList TFileCommands::ScriptDialogFilters()
{
    const TScriptFilters f = ScriptFilters();
#ifdef Q_OS_WIN
    // The platform's own form is first, and SaveScript preselects the first entry.
    return {f.Bat, f.Sh, f.Job};
#else
    return {f.Sh, f.Bat, f.Job};
#endif
}

void TFileCommands::SaveScript()
{
    const TScriptFilters f = ScriptFilters();
    const QStringList all = ScriptDialogFilters();
    const QString filters = all.join(QStringLiteral(";;"));
    // Preset to the first filter; the dialog writes back the one the user picked.
    QString selected = all.first();
    const QString file = QFileDialog::getSaveFileName(
        &m_Owner, WithoutMnemonic(Lang().Main.actSaveBAT), m_LastDir, filters, &selected);
    if (file.isEmpty())
        return;
    // The extension comes from the picked filter only when the name has none: "run" under the job
    // list filter becomes "run.txt".
    SaveBatFile(WithSuffix(file,
        selected == f.Bat       ? QStringLiteral(".bat")
            : selected == f.Job ? QStringLiteral(".txt")
                                : QStringLiteral(".sh")));
}

void TFileCommands::LoadFileList()
{
    const QString filter = DialogFilter(Lang().Main.dlgOpenFileList_Filter, QStringLiteral("*.lst"));
    const QString file
        = QFileDialog::getOpenFileName(&m_Owner, WithoutMnemonic(Lang().Main.actLoadFileList), m_LastDir, filter);
    if (file.isEmpty())
        return;
    m_LastDir = QFileInfo(file).absolutePath();
    LoadFileListFile(file);
}

bool TFileCommands::LoadFileListFile(const QString& fileName)
{
    QString error;
    TFileListAddHooks hooks;
    // The event-loop hook keeps the window answering while a long list loads.
    hooks.Stopped = [this]() { return m_bStopped; };
    hooks.KeepAnswering = [] { QCoreApplication::processEvents(); };
    const bool ok = m_Owner.Core().Model().LoadFileList(fileName, hooks, &error);
    if (!ok)
        ShowWarning(error.isEmpty() ? ErrorText(fileName) : error, AppCaption(), &m_Owner);
    // The list is refreshed whether or not loading succeeded.
    m_Owner.AfterListChange();
    return ok;
}

void TFileCommands::SaveFileList()
{
    const QString filter = DialogFilter(Lang().Main.dlgSaveFileList_Filter, QStringLiteral("*.lst"));
    const QString file
        = QFileDialog::getSaveFileName(&m_Owner, WithoutMnemonic(Lang().Main.actSaveFileList), m_LastDir, filter);
    if (!file.isEmpty())
        SaveFileListFile(WithSuffix(file, QStringLiteral(".lst")));
}

bool TFileCommands::SaveFileListFile(const QString& fileName)
{
    // Failure gives only the generic error with the path.
    if (m_Owner.Core().Model().SaveFileList(fileName))
        return true;
    ShowWarning(ErrorText(fileName), AppCaption(), &m_Owner);
    return false;
}

void TFileCommands::LoadProfile()
{
    const QString filter = DialogFilter(Lang().Main.dlgOpenProfile_Filter, QStringLiteral("*.ini"));
    // The profile dialogs start in the profiles folder and neither read nor change m_LastDir.
    const QString dir = m_Owner.Core().Params().ProfilesDir;
    const QString file
        = QFileDialog::getOpenFileName(&m_Owner, WithoutMnemonic(Lang().Main.actLoadProfile), dir, filter);
    if (!file.isEmpty())
        m_Owner.Pane().LoadProfileFile(file);
}

void TFileCommands::SaveProfile()
{
    const QString filter = DialogFilter(Lang().Main.dlgSaveProfile_Filter, QStringLiteral("*.ini"));
    const QString dir = m_Owner.Core().Params().ProfilesDir;
    const QString file
        = QFileDialog::getSaveFileName(&m_Owner, WithoutMnemonic(Lang().Main.actSaveProfile), dir, filter);
    if (!file.isEmpty())
        m_Owner.Pane().SaveProfileFile(WithSuffix(file, QStringLiteral(".ini")));
}

void TFileCommands::OfferLastList()
{
    TAppCore& core = m_Owner.Core();
    TSessionList& session = core.SessionList();
    // Returns at once for an automatic run or when the session list is already being followed.
    if (core.IsAutomaticRun() || session.IsFollowing())
        return;  // an unattended run leaves the kept list alone
    // The saved rows are read only when the list is empty; otherwise the empty result means
    // nothing is offered.
    const QList<TSavedListRow> rows
        = core.Model().RowCount() == 0 ? TSessionList::Read(session.File()) : QList<TSavedListRow>();
    // Following starts even when nothing will be restored or offered.
    session.Follow();
    if (rows.isEmpty())
        return;
    // This setting restores the rows without asking.
    if (core.Params().RestoreLastList) {
        session.Restore(rows);
        return;
    }
    const TMainModuleStrings& s = Lang().Main;
    // Twelve saved rows put "12" into the question text.
    m_RestoreLabel = new QLabel(ExpandLangText(s.RestoreLastListQuestion, QString::number(rows.size())));
    m_RestoreButton = new QPushButton(s.btnRestoreLastList);
    m_RestoreButton->setObjectName(QStringLiteral("btnRestoreLastList"));
    // addWidget reparents both widgets into the status bar, so they live there until withdraw
    // deletes them.
    m_Owner.statusBar()->addWidget(m_RestoreLabel);
    m_Owner.statusBar()->addWidget(m_RestoreButton);
    // The QPointer members turn null if the widgets are deleted elsewhere, hence the checks.
    // deleteLater is used because withdraw can run inside the button's own clicked handler.
    auto withdraw = [this] {
        if (m_RestoreLabel)
            m_RestoreLabel->deleteLater();
        if (m_RestoreButton)
            m_RestoreButton->deleteLater();
        m_RestoreLabel = nullptr;
        m_RestoreButton = nullptr;
    };
    // rows is captured by value, so the restore still has the rows after OfferLastList returns.
    connect(m_RestoreButton, &QPushButton::clicked, this, [this, rows, withdraw] {
        withdraw();
        m_Owner.Core().SessionList().Restore(rows);
    });
    // A list the user starts otherwise is the one kept: the offer goes.
    connect(&core.Model(), &QAbstractItemModel::rowsInserted, m_RestoreButton, withdraw);
}

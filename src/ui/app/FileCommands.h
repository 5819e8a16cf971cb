#pragma once
// The main window's commands that go through a file dialog: add files, add
// a folder, load and save a file list, load and save a profile, save the
// script of the checked rows; and the files and folders dropped on the
// window. The dialogs start in the last folder used (kept in the settings
// file) or, for profiles, in the profiles folder. What a command reads or
// writes ends in the functions below, which the tests call directly.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

class TFormMain;

// The filters of the open-files dialog in Qt's form (";;" between filters):
// the Matroska filter ("MKV files (*.mkv)"), and, when the list accepts
// every media file, before it "All media files" with every media extension
// the list accepts ("*.webm *.avi ..."), which is then the one selected.
// Texts from the string table.
QString OpenFilesDialogFilters(bool acceptAllMediaFiles);

class TFileCommands : public QObject {
    Q_OBJECT
public:
    // Connects the commands of owner, which must outlive this object.
    explicit TFileCommands(TFormMain& owner);

    // The folder the file dialogs start in.
    const QString& LastDir() const { return m_LastDir; }
    void SetLastDir(const QString& dir) { m_LastDir = dir; }

    // File lists: one that cannot be read or written is said in a message box.
    bool LoadFileListFile(const QString& fileName);
    bool SaveFileListFile(const QString& fileName);
    // Writes the script of the checked rows (".sh", ".bat" or a ".txt" job
    // list by the name).
    bool SaveBatFile(const QString& fileName);
    // Adds dropped files and folders as the list's drop rules say; a dropped
    // list file that cannot be read is said in a message box.
    void AddDroppedPaths(const QStringList& paths);
    // The filters of the script dialog in the current language, the
    // platform's own script form first: shell script, batch file, job list.
    static QStringList ScriptDialogFilters();
    // The list of the last session (an interactive start with an empty
    // list): restored at once when the settings say so, otherwise offered
    // in the status bar until the list changes. From here on the list is
    // kept for the next session.
    void OfferLastList();
    // The offer's button (null when nothing is offered).
    QPushButton* RestoreListButton() const { return m_RestoreButton; }
    // Stops files and folders being added (the window closes).
    void StopAdding() { m_bStopped = true; }

private:
    // Says in the status bar which of paths (files, not folders or lists)
    // are on the list already: adding skips them. Called before adding.
    void ReportListedFiles(const QStringList& paths);
    void AddFiles();
    void AddFolder();
    void SaveScript();
    void LoadFileList();
    void SaveFileList();
    void LoadProfile();
    void SaveProfile();

    TFormMain& m_Owner;
    QString m_LastDir;
    bool m_bStopped = false;
    QPointer<QLabel> m_RestoreLabel;
    QPointer<QPushButton> m_RestoreButton;
};

#pragma once
// The output directory list editor: a modal window with a grid of numbered
// rows (active flag and directory), a toolbar and context menu of seven
// commands, folders dropped from the file manager, loading and saving of
// ".dirlist" files, and OK/Cancel. The rows and their rules live in
// TDirectoryListEdit (dialogs/DirectoryListEdit.h). It is run by the
// main window's "Edit output directory list..." (EditOutputDirList below).
#include "config/ListFileRec.h"
#include "dialogs/DirectoryListEdit.h"
#include "ui/controls/AuxDialog.h"

#include <QList>

#include <functional>

class QAbstractItemView;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class TDirListView;

class TFormDirectoryList : public TAuxDialog {
    Q_OBJECT
public:
    explicit TFormDirectoryList(QWidget* parent = nullptr);

    void LoadGridData(const QList<TListFileRec>& arr, const QString& currentValue);
    QList<TListFileRec> SaveGridData() const;
    bool AddDirectoryToList(const QString& dir);
    void InitControls();

    // Where the folder browser starts (when the folder exists) and where the
    // list dialogs start.
    void SetOutputDir(const QString& dir) { m_outputDir = dir; }
    void SetDataDir(const QString& dir) { m_dataDir = dir; }

    // Replace the dialogs (tests): each returns the chosen path, empty to cancel.
    using TChooser = std::function<QString()>;
    void SetFolderChooser(TChooser chooser) { m_folderChooser = std::move(chooser); }
    void SetOpenFileChooser(TChooser chooser) { m_openChooser = std::move(chooser); }
    void SetSaveFileChooser(TChooser chooser) { m_saveChooser = std::move(chooser); }

    // Takes the first of the dropped local paths; a folder is added.
    bool DropPaths(const QStringList& paths);

    void SetLang() override;
    void SetStyleColors(const QString& styleName) override;

    TDirectoryListEdit* Model() const { return m_model; }
    QAbstractItemView* Grid() const;
    QAction* Command(const QString& objectName) const;
    QPushButton* OkButton() const { return btnOk; }
    QPushButton* CancelButton() const { return btnCancel; }
    int SelectedRowCount() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The window is at least as wide as its tool bar with every command on
    // it (in the language and style of the moment): none goes into the
    // tool bar's overflow menu.
    void FitToCommands();
    QAction* NewCommand(const char* name);
    void actAddNewRowExecute();
    void actAddNewFolderExecute();
    void actRemoveSelectedExecute();
    void actLoadListExecute();
    void actSaveListExecute();

    TDirectoryListEdit* m_model = nullptr;
    TDirListView* ng = nullptr;
    QToolBar* tbMain = nullptr;
    QMenu* pmGrid = nullptr;
    QFrame* pnBottom = nullptr;
    QLabel* lblDragInfo = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QAction* actAddNewRow = nullptr;
    QAction* actAddNewFolder = nullptr;
    QAction* actRemoveSelected = nullptr;
    QAction* actLoadList = nullptr;
    QAction* actSaveList = nullptr;
    QAction* actSelectAll = nullptr;
    QAction* actUnselectAll = nullptr;
    bool m_bUpdatingControls = false;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_sortColumn = -1;
    QString m_outputDir;
    QString m_dataDir;
    QString m_lastFolder;
    TChooser m_folderChooser;
    TChooser m_openChooser;
    TChooser m_saveChooser;
};

// The edit flow of the main window's "Edit output directory list...":
// duplicates removed, the editor loaded with the list and the output folder
// box's text and shown modally; with OK the rows replace the list and
// duplicates are removed again. True when the list was replaced.
bool EditOutputDirList(TFormDirectoryList& editor, QList<TListFileRec>& list, const QString& currentText);

#pragma once
// The file information window: general values, one chosen video and one
// chosen audio stream, the ffmpeg stream lines, the MediaInfo text and a
// tree of the ffprobe output of one file, with Save and Copy of the plain
// text report. The texts and the report come from media/FileInfoReport.
//
// The window follows the file list: the main window installs the source of
// the current file (SetFileSource) and calls FollowSelection when the
// selection changes; while shown, the window then fills itself after
// FollowDelayMs (a burst of changes gives one analysis). Its main-window
// command (F10) toggles it, also from here; Close and Esc hide it.
#include <QList>
#include <QStringList>

#include <array>
#include <functional>

#include "lang/AppStrings.h"
#include "media/FileInfoReport.h"
#include "ui/controls/AuxDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QTreeWidget;
struct TAppParams;

class TFormFileInfo : public TAuxDialog {
    Q_OBJECT
public:
    // Delay between a change of the list's selection (or F10) and the analysis.
    static constexpr int FollowDelayMs = 100;

    // params names the tools (read at each analysis); it must outlive the window.
    explicit TFormFileInfo(const TAppParams& params, QWidget* parent = nullptr);

    using TFileSource = std::function<QString()>;
    // The full path of the list's current file (empty when there is none).
    void SetFileSource(TFileSource source) { m_Source = std::move(source); }

    // F10: toggles the window; when it is now shown it is filled for the
    // current file after FollowDelayMs (a missing ffmpeg is reported then).
    void ToggleVisible();
    // The list's selection changed: when shown, filled after FollowDelayMs.
    void FollowSelection();
    // Analyses FileName and shows it with the first streams selected. A file
    // that no longer exists empties the window and says so in it.
    void ShowFile(const QString& FileName);

    // Shows a record; stream numbers are 1-based, below 1 means 1.
    void UpdateList(const TVideoFileInfo& vfi, int AudioStreamNo, int VideoStreamNo);
    void FillDetailList(const QList<TInfoTreeNode>& tree, const QString& text);
    void ClearAll();

    // The report of the shown file (analysed anew), empty when none is shown.
    QString GetInfoAsText();
    // Save: the file chosen (the dialog proposes <shown path>_info.txt).
    bool SaveReportTo(const QString& fileName);
    void CopyReport();
    // Replaces the save dialog (tests): gets the proposed name, returns the
    // chosen one, empty to cancel.
    void SetSaveFileChooser(std::function<QString(const QString&)> chooser) { m_Chooser = std::move(chooser); }

    // The shown file (empty when none) and the message shown instead of it.
    QString ShownFile() const;
    QString MessageText() const;

    void SetLang() override;
    void SetStyleColors(const QString& styleName) override;
    void Summon() override { ToggleVisible(); }
    void TakeCommand(QAction* command) override { addAction(command); }

    // Widgets, for the tests and the main window.
    QLabel* ValueLabel(const QString& name) const;
    QComboBox* VideoSelector() const { return cbVideoStreamNo; }
    QComboBox* AudioSelector() const { return cbAudioStreamNo; }
    QTableWidget* DataStreamsGrid() const { return ng; }
    QTreeWidget* DetailsTree() const { return ngDetails; }
    QPlainTextEdit* MediaInfoMemo() const { return meMediaInfo; }
    QTabWidget* Pages() const { return pc; }
    QPushButton* SaveButton() const { return btnSave; }
    QPushButton* CopyButton() const { return btnCopy; }

private:
    struct TRow {
        QString Name;              // value label name (lbl...); the caption label is Name + "Desc"
        QString TFileInfoModuleStrings::*Text = nullptr;  // caption text
        QLabel* Caption = nullptr;
        QLabel* Value = nullptr;
    };
    QGroupBox* MakeGroup(const char* name, QList<TRow>& rows, QComboBox* selector);
    void OnFollowTimer();
    void OnStreamChosen();
    void actSaveExecute();
    void SetMessage(const QString& text);
    void SetLinks(const QString& fullPath);

    const TAppParams& m_Params;
    TFileSource m_Source;
    std::function<QString(const QString&)> m_Chooser;
    QTimer* tmFollow = nullptr;
    bool m_bReportMissingFFmpeg = false;
    bool m_bUpdatingSelectors = false;
    bool m_bKeepDetails = false;   // a stream choice keeps the ffprobe page
    QString m_FilePath;            // the shown file
    QString m_LinkPath;            // the file named by the two links
    TFileInfoGeneral m_General;    // the general labels as shown
    QString m_DetailsText;         // meDetails: the ffprobe text for the report
    QString m_StyleName;

    QLabel* lblFileNameDesc = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblDirectoryDesc = nullptr;
    QLabel* lblDirectory = nullptr;
    QLabel* lblMessage = nullptr;
    QTabWidget* pc = nullptr;
    QWidget* tsBasic = nullptr;
    QWidget* tsMediaInfo = nullptr;
    QWidget* tsFFprobe = nullptr;
    QGroupBox* pnGeneralInfo = nullptr;
    QGroupBox* pnVideoStream = nullptr;
    QGroupBox* pnAudioStream = nullptr;
    QComboBox* cbVideoStreamNo = nullptr;
    QComboBox* cbAudioStreamNo = nullptr;
    QList<TRow> m_GeneralRows;
    QList<TRow> m_VideoRows;
    QList<TRow> m_AudioRows;
    QLabel* lblDataStreams = nullptr;
    QTableWidget* ng = nullptr;
    QPlainTextEdit* meMediaInfo = nullptr;
    QTreeWidget* ngDetails = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnClose = nullptr;
    QAction* actSave = nullptr;
    QAction* actCopyToClipboard = nullptr;
};

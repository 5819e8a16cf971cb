#pragma once
// The options window: interface language, visual style, the look and
// behaviour of the main file list (font, font size, row height, row and
// column moving, grid lines, footer, row indicator, opening a file from its
// icon), the file analysis mode, chapter splitting, which files the list
// accepts (Matroska only, or every media file) and the desktop launcher.
// There is no OK or Cancel: every change goes at once through the
// application core, which re-derives what start-up copied and tells every
// window (OptionsChanged, LanguageChanged, StyleChanged); the values are
// saved with the settings file at shutdown. The window is created at
// start-up, only shown and hidden, and shows the live state each time it
// becomes active.
#include "ui/controls/AuxDialog.h"

#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TAppCore;
struct TAppParams;
struct TMainWindowSettings;

class TFormOptions : public TAuxDialog {
    Q_OBJECT
public:
    explicit TFormOptions(TAppCore& core, QWidget* parent = nullptr);

    // Texts of the string table onto the controls (the analysis entries are
    // replaced in place, the selection kept).
    void SetLang() override;
    // Header panel colours of the style (slots 33 to 35 of its colour set).
    void SetStyleColors(const QString& styleName) override;
    // Every control from the live state.
    void InitControls();
    // The language list's native names, the current language selected (the
    // first when LanguageIni is not in the list); a single "English" without
    // a language folder or language files.
    void InitCbLanguage();
    // The style names, sorted, the active style selected; empty without a
    // styles folder.
    void InitCbVisualStyles();

    // Designed client size; the window does not grow beyond it.
    static constexpr int kDesignedWidth = 518;
    static constexpr int kDesignedHeight = 393;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();

    // Change handlers (nothing happens while the controls are being set).
    void cbLanguageChange();
    void cbVisualStylesChange();
    void cbFileListFontSelect();
    void udFileListFontSizeClick();
    void udFileListRowHeightClick();
    void chFileListOptionClick();
    void chFileListIconClickOpenClick();
    void cbFileListFileAnalysisChange();
    void cbSimultaneousChange();
    void chSplitChaptersClick();
    void chAcceptAllMediaFilesClick();
    void btnCreateShortcutOnDesktopClick();

    // Changes the list options of the settings and hands them to the core.
    void ChangeListOptions(const std::function<void(TMainWindowSettings&)>& change);
    // Changes application options and hands them to the core.
    void ChangeParams(const std::function<void(TAppParams&)>& change);

    TAppCore& m_Core;
    bool m_bUpdatingControls = false;
    bool m_bPlacedOnce = false;

    QFrame* pnFileList = nullptr;
    QLabel* pnFileListHeader = nullptr;
    QLabel* lblFileListFontName = nullptr;
    QFontComboBox* cbFileListFont = nullptr;
    QLabel* lblFileListFontSize = nullptr;
    QSpinBox* edFileListFontSize = nullptr;
    QLabel* lblFileListRowHeight = nullptr;
    QSpinBox* edFileListRowHeight = nullptr;
    QCheckBox* chFileListAllowRowMoving = nullptr;
    QCheckBox* chFileListAllowColumnMoving = nullptr;
    QCheckBox* chFileListGridLines = nullptr;
    QCheckBox* chFileListFooter = nullptr;
    QCheckBox* chFileListRowIndicator = nullptr;
    QCheckBox* chFileListIconClickOpen = nullptr;
    QLabel* lblFileAnalysis = nullptr;
    QComboBox* cbFileListFileAnalysis = nullptr;
    QLabel* lblSimultaneous = nullptr;
    QComboBox* cbSimultaneous = nullptr;
    QCheckBox* chSplitChapters = nullptr;
    QCheckBox* chAcceptAllMediaFiles = nullptr;
    QGroupBox* gbLanguage = nullptr;
    QComboBox* cbLanguage = nullptr;
    QLabel* lblVisualStyle = nullptr;
    QComboBox* cbVisualStyles = nullptr;
    QPushButton* btnCreateShortcutOnDesktop = nullptr;
    QFrame* pnBottom = nullptr;
    QPushButton* btnOK = nullptr;
};

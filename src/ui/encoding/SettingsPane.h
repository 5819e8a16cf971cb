#pragma once
// The settings pane on the right of the main window ("pnNav"): a strip with
// the show/hide button and one button per panel, and the five collapsible
// settings panels (output, profile, video, audio, additional) in a scroll
// area. It copies the core's encoder controls record onto the panels'
// widgets and back, keeps the boxes' value lists in the current language
// and runs the commands of its panels: the output folder commands, the
// profile box, the defaults, the help pages of the audio and additional
// panels, and showing, hiding and folding the panels. The pane sits in a
// splitter; hiding it narrows the splitter's last part to the strip.
//
// After it changed the controls record itself (a profile, the defaults, a
// folder) it emits StatesOutdated: the owner derives the control states
// again. Every change of a panel's widget gives ValuesChanged. The file
// list's stream plans (its "Plan" column and row tooltips) follow every
// change of the settings.
#include "encoding/ControlLists.h"

#include <QFutureWatcher>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QScrollArea;
class QTimer;
class QToolButton;
class TAdditionalPanel;
class TAppCore;
class TAudioPanel;
class TCollapsiblePanel;
class TEncoderPanel;
class TFormDirectoryList;
class TOutputPanel;
class TProfilePanel;
class TVideoPanel;
struct TEncoderControls;
struct TMainWindowSettings;

// The main window's commands that belong to the pane: its buttons trigger
// them and the pane carries them out.
struct TSettingsPaneActions {
    QAction* ShowHide = nullptr;
    std::array<QAction*, 5> ShowPanel {};  // one per panel, in TPanelIndex order
    QAction* Expand = nullptr;
    QAction* Collapse = nullptr;
    QAction* EditOutputDirList = nullptr;
    QAction* BrowseOutDir = nullptr;
    QAction* ExploreOutDir = nullptr;
    QAction* LoadSelectedProfile = nullptr;
    QAction* LoadProfile = nullptr;
    QAction* SaveProfile = nullptr;
    QAction* SetDefaultEncoderSettings = nullptr;
};

class TSettingsPane : public QWidget {
    Q_OBJECT
public:
    // The five panels, in their order on the screen.
    enum TPanelIndex { piOutput = 0, piProfile, piVideo, piAudio, piAdditional, PanelCount };
    // The pane's width as built, before its texts are known.
    static constexpr int BuiltWidth = 370;

    // dirEditor edits the output folder list; it and the actions must
    // outlive the pane.
    TSettingsPane(TAppCore& core, const TSettingsPaneActions& actions, TFormDirectoryList& dirEditor, QWidget* parent);

    // The controls record onto the widgets (no ValuesChanged is handled as
    // a user's change meanwhile: IsApplying), and back.
    void ApplyControls(const TEncoderControls& c);
    void CollectControls(TEncoderControls& c) const;
    bool IsApplying() const { return m_bApplying; }

    // The current row of the file list (-1 for none), read by the audio
    // track list.
    void SetRowSource(std::function<int()> source) { m_RowSource = std::move(source); }
    // The audio track box lists the tracks of the current row's file; a file
    // not analysed yet is read on a worker thread and the box follows later.
    void UpdateAudioTracks();

    // Profiles: the file is loaded into the controls (false when it cannot
    // be read), or the controls are saved into it (a failure is said in a
    // message box); a profile saved into the profiles folder is listed and
    // selected.
    bool LoadProfileFile(const QString& fileName);
    bool SaveProfileFile(const QString& fileName);
    // Lists the profiles folder again and selects the last session entry.
    void RefreshProfiles();
    void RefreshProfileBox(int selectIndex = 0);

    TCollapsiblePanel* Panel(int index) const { return m_Panels.at(index); }
    bool IsHidden() const { return m_bHidden; }
    void SetHidden(bool hidden);
    void ShowOnePanel(int index);
    void SetAllPanels(bool expanded);

    // The panels' folding and the pane's hiding from the settings, and back.
    void ApplySettings(const TMainWindowSettings& m);
    void CollectSettings(TMainWindowSettings& m) const;

    void SetLang();
    void SetStyleColors(const QString& styleName);
    // The width the shown pane needs for its panels in the current language
    // and style: the widest panel (folded ones too) and the scroll bar. The
    // pane is never narrower while shown; labels wrap rather than widen it.
    int ContentWidth() const;

signals:
    void ValuesChanged();
    void StatesOutdated();

private:
    QWidget* CreateStrip();
    QWidget* CreatePanels();
    void ConnectCommands();
    void OnPanelChanged();
    // The file list's plan column and tooltips follow these settings.
    void ShowPlansFor(const TEncoderControls& c);
    void SetDefaultEncoderSettings();
    void LoadSelectedProfile();
    void BrowseOutDir();
    void ExploreOutDir();
    void EditOutputDirList();
    void OpenAudioBitratesPage();
    void OpenFFmpegHelp();
    void FixControlPos();
    void FitSplitter(int paneWidth);
    // Makes the shown pane at least ContentWidth() wide (texts, fonts or the
    // style changed).
    void FitToContent();

protected:
    void changeEvent(QEvent* event) override;

private:
    TAppCore& m_Core;
    TSettingsPaneActions m_Actions;
    TFormDirectoryList& m_DirEditor;
    std::function<int()> m_RowSource;
    QToolButton* btnExpander = nullptr;
    std::array<QToolButton*, PanelCount> m_PanelButtons {};
    QToolButton* btnPanelsCollapse = nullptr;
    QToolButton* btnPanelsExpand = nullptr;
    QScrollArea* m_PanelScroll = nullptr;
    std::array<TCollapsiblePanel*, PanelCount> m_Panels {};
    TOutputPanel* m_OutputPanel = nullptr;
    TProfilePanel* m_ProfilePanel = nullptr;
    TAudioPanel* m_AudioPanel = nullptr;
    TAdditionalPanel* m_AdditionalPanel = nullptr;
    QList<TEncoderPanel*> m_EncoderPanels;
    QTimer* tmFixControlPos = nullptr;
    // The reading behind the audio-track list of the current row, when it
    // was not kept yet (created on first use).
    QFutureWatcher<void>* m_AudioTrackReading = nullptr;
    QStringList m_ResolutionItems;
    TControlLists m_Lists;  // the lists in the language the boxes show
    bool m_bApplying = false;
    bool m_bHidden = false;
};

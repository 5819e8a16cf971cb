#pragma once
// The owner of the secondary windows of the main window. They are created
// once, in the order of the start sequence, live until the main window goes,
// and are only hidden when closed. Each window connects itself to the core's
// language, style and option signals (or is connected here when it predates
// them); the main window reaches them through the typed accessors.
//
// Adding a window: a member, an accessor and one line in Create().
#include <QList>
#include <QObject>

class QWidget;
class TAppCore;
class TFormCmdLine;
class TFormAbout;
class TFormCheckUpdate;
class TFormDirectoryList;
class TFormErrors;
class TFormOptions;
class TFormFileInfo;
class TFormProgress;
class TFormToolsInfo;

class TSecondaryWindows : public QObject {
    Q_OBJECT
public:
    // Owner is the main window (the windows' parent, so they stay above it).
    TSecondaryWindows(TAppCore& Core, QWidget* Owner);
    ~TSecondaryWindows() override;

    TFormOptions* Options() const { return m_Options; }
    TFormProgress* Progress() const { return m_Progress; }
    TFormErrors* Errors() const { return m_Errors; }
    TFormFileInfo* FileInfo() const { return m_FileInfo; }
    TFormCmdLine* CmdLine() const { return m_CmdLine; }
    TFormAbout* About() const { return m_About; }
    TFormToolsInfo* ToolsInfo() const { return m_ToolsInfo; }
    TFormDirectoryList* DirectoryList() const { return m_DirectoryList; }
    TFormCheckUpdate* CheckUpdate() const { return m_CheckUpdate; }

    // Every window, in creation order.
    const QList<QWidget*>& All() const { return m_All; }
    // Hides every visible window (the main window closes).
    void HideAll();
    // Sets the stay-on-top flag of the windows again after the main window's
    // flag changed, so that they stay above it.
    void RaiseAboveOwner();

private:
    void Create();
    template <class TWindow> TWindow* Add(TWindow* Window, const char* ObjectName);

    TAppCore& m_Core;
    QWidget* m_Owner;
    QList<QWidget*> m_All;
    TFormOptions* m_Options = nullptr;
    TFormProgress* m_Progress = nullptr;
    TFormErrors* m_Errors = nullptr;
    TFormFileInfo* m_FileInfo = nullptr;
    TFormCmdLine* m_CmdLine = nullptr;
    TFormAbout* m_About = nullptr;
    TFormToolsInfo* m_ToolsInfo = nullptr;
    TFormDirectoryList* m_DirectoryList = nullptr;
    TFormCheckUpdate* m_CheckUpdate = nullptr;
};

#include "ui/app/SecondaryWindows.h"

#include "app/AppCore.h"
#include "ui/media/FormFileInfo.h"
#include "ui/run/FormCmdLine.h"
#include "ui/run/FormErrors.h"
#include "ui/run/FormProgress.h"
#include "ui/dialogs/FormOptions.h"
#include "ui/dialogs/FormAbout.h"
#include "ui/dialogs/FormCheckUpdate.h"
#include "ui/dialogs/FormDirectoryList.h"
#include "ui/dialogs/FormToolsInfo.h"

#include <QWidget>

TSecondaryWindows::TSecondaryWindows(TAppCore& Core, QWidget* Owner)
    : QObject(Owner)
    , m_Core(Core)
    , m_Owner(Owner)
{
    Create();
}

TSecondaryWindows::~TSecondaryWindows() = default;

template <class TWindow> TWindow* TSecondaryWindows::Add(TWindow* Window, const char* ObjectName)
{
    Window->setObjectName(QLatin1String(ObjectName));
    m_All.append(Window);
    return Window;
}

void TSecondaryWindows::Create()
{
    // In the order of the start sequence.
    m_Options = Add(new TFormOptions(m_Core, m_Owner), "FormOptions");
    m_Progress = Add(new TFormProgress(m_Owner), "FormProgress");
    m_Progress->SetJob(&m_Core.Job());
    m_Progress->LoadSettings(m_Core.Params().IniName);
    m_FileInfo = Add(new TFormFileInfo(m_Core.Params(), m_Owner), "FormFileInfo");
    m_Errors = Add(new TFormErrors(m_Core.ErrorLog(), m_Owner), "FormErrors");
    m_Progress->SetNextReporter(m_Errors);
    m_CmdLine = Add(new TFormCmdLine(m_Owner), "FormCmdLine");

    // These windows take no core object: connected to the change signals here.
    connect(&m_Core, &TAppCore::LanguageChanged, m_Progress, &TFormProgress::SetLang);
    connect(&m_Core, &TAppCore::LanguageChanged, m_Errors, &TFormErrors::SetLang);
    connect(&m_Core, &TAppCore::StyleChanged, m_Progress, &TFormProgress::SetStyleColors);
    connect(&m_Core, &TAppCore::StyleChanged, m_Errors, &TFormErrors::SetStyleColors);
    connect(&m_Core, &TAppCore::LanguageChanged, m_FileInfo, &TFormFileInfo::SetLang);
    connect(&m_Core, &TAppCore::StyleChanged, m_FileInfo, &TFormFileInfo::SetStyleColors);
    connect(&m_Core, &TAppCore::LanguageChanged, m_CmdLine, &TFormCmdLine::SetLang);
    connect(&m_Core, &TAppCore::StyleChanged, m_CmdLine, &TFormCmdLine::SetStyleColors);

    // The auxiliary windows take no core object either.
    m_About = Add(new TFormAbout(m_Core.Settings().Main.Web, m_Owner), "FormAbout");
    m_ToolsInfo = Add(new TFormToolsInfo(m_Owner), "FormToolsInfo");
    m_DirectoryList = Add(new TFormDirectoryList(m_Owner), "FormListFileEdit");
    m_CheckUpdate = Add(new TFormCheckUpdate(m_Owner), "FormCheckUpdate");
    connect(&m_Core, &TAppCore::LanguageChanged, m_About, &TFormAbout::SetLang);
    connect(&m_Core, &TAppCore::LanguageChanged, m_ToolsInfo, &TFormToolsInfo::SetLang);
    connect(&m_Core, &TAppCore::LanguageChanged, m_DirectoryList, &TFormDirectoryList::SetLang);
    connect(&m_Core, &TAppCore::LanguageChanged, m_CheckUpdate, &TFormCheckUpdate::SetLang);
    connect(&m_Core, &TAppCore::StyleChanged, m_About, &TFormAbout::SetStyleColors);
    connect(&m_Core, &TAppCore::StyleChanged, m_ToolsInfo, &TFormToolsInfo::SetStyleColors);
    connect(&m_Core, &TAppCore::StyleChanged, m_DirectoryList, &TFormDirectoryList::SetStyleColors);
    connect(&m_Core, &TAppCore::StyleChanged, m_CheckUpdate, &TFormCheckUpdate::SetStyleColors);
}

void TSecondaryWindows::HideAll()
{
    for (QWidget* w : std::as_const(m_All))
        if (w->isVisible())
            w->hide();
}

void TSecondaryWindows::RaiseAboveOwner()
{
    for (QWidget* w : std::as_const(m_All)) {
        const bool visible = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visible)
            w->show();
    }
}

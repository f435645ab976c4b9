#include "app.h"

#include "base/error_handling.h"
#include "framework_application.h"
#include "links.h"
#include "menu_bar.h"
#include "notice_hooks.h"
#include "platform/open_url.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace olv {

App::App()
{
    MenuBar1& bar = MenuBar1::Instance();
    const std::pair<const char*, void (App::*)()> handlers[] = {
        { "About", &App::_About_Action },
        { "FileClose", &App::_FileClose_Action },
        { "InfoWebsite", &App::_InfoWebsite_Action },
        { "InfoContactDeveloper", &App::_InfoContactDeveloper_Action },
        { "InfoGotoQuillon", &App::_InfoGotoQuillon_Action },
        { "Menu_Minimize", &App::_Menu_Minimize_Action },
    };
    for (const auto& [name, handler] : handlers)
        bar.SetHandler(QLatin1String(name), [this, handler = handler] { (this->*handler)(); });
    connect(&bar, &MenuBar1::EnableMenuItems, this, &App::Event_EnableMenuItems);
}

App::~App()
{
    MenuBar1& bar = MenuBar1::Instance();
    for (const char* name :
        { "About", "FileClose", "InfoWebsite", "InfoContactDeveloper", "InfoGotoQuillon", "Menu_Minimize" })
        bar.SetHandler(QLatin1String(name), nullptr);
}

void App::SetDefaultWindow(std::function<QWidget&()> open)
{
    defaultWindow_ = std::move(open);
}

int App::Run()
{
    // Outside the event loop nothing catches for the framework: the start and the end do it
    // here, as notify does within.
    QPointer<QWidget> window;
    try {
        Event_Open();
        if (defaultWindow_)
            window = &defaultWindow_();
    } catch (...) {
        ReportUncaughtException(std::current_exception());
        return 1;
    }
    int status = QApplication::exec();
    try {
        Event_Close();
    } catch (...) {
        ReportUncaughtException(std::current_exception());
        status = 1;
    }
    delete window.data();
    return status;
}

void App::Event_Open()
{
    RunGuarded("App.Open", [] {
        if (Hooks().loadPreference)
            Hooks().loadPreference();
    });
}

void App::Event_EnableMenuItems()
{
    MenuBar1& bar = MenuBar1::Instance();
    for (const char* name :
        { "FileQuit", "FileClose", "InfoMenu", "InfoContactDeveloper", "InfoGotoQuillon" }) {
        if (QAction* item = bar.Item(QLatin1String(name)))
            item->setEnabled(true);
    }
}

void App::Event_Close()
{
    if (Hooks().savePreference)
        Hooks().savePreference();
}

void App::_About_Action()
{
    if (Hooks().showAbout)
        Hooks().showAbout();
}

void App::_FileClose_Action()
{
    if (QWidget* front = QApplication::activeWindow())
        front->close();
}

void App::_InfoWebsite_Action()
{
    platform::OpenUrl(links::EnglishProgramPage());
}

void App::_InfoContactDeveloper_Action()
{
    ContactDeveloper();
}

void App::_InfoGotoQuillon_Action()
{
    platform::OpenUrl(links::DevelopmentToolPage());
}

void App::_Menu_Minimize_Action()
{
    if (QWidget* front = QApplication::activeWindow())
        front->showMinimized();
}

void App::ContactDeveloper()
{
    platform::OpenUrl(links::ContactDeveloperMail());
}

} // namespace olv

#include "app.h"

#include "base/error_handling.h"
#include "framework_application.h"
#include "links.h"
#include "menu_bar.h"
#include "notice_hooks.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace olv {
namespace {

// The menu items App answers.
const std::pair<MenuItem, void (App::*)()> kHandlers[] = {
    { MenuItem::About, &App::_About_Action },
    { MenuItem::FileClose, &App::_FileClose_Action },
    { MenuItem::InfoWebsite, &App::_InfoWebsite_Action },
    { MenuItem::InfoContactDeveloper, &App::_InfoContactDeveloper_Action },
    { MenuItem::InfoGotoQuillon, &App::_InfoGotoQuillon_Action },
    { MenuItem::Menu_Minimize, &App::_Menu_Minimize_Action },
};

} // namespace

App::App(platform::System& system)
    : system_(system)
{
    MenuBar1& bar = MenuBar1::Instance();
    for (const auto& [item, handler] : kHandlers)
        bar.SetHandler(item, [this, handler = handler] { (this->*handler)(); });
    connect(&bar, &MenuBar1::EnableMenuItems, this, &App::Event_EnableMenuItems);
}

App::~App()
{
    MenuBar1& bar = MenuBar1::Instance();
    for (const auto& handled : kHandlers)
        bar.SetHandler(handled.first, nullptr);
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
    for (MenuItem item : { MenuItem::FileQuit, MenuItem::FileClose, MenuItem::InfoMenu,
             MenuItem::InfoContactDeveloper, MenuItem::InfoGotoQuillon })
        bar.Item(item)->setEnabled(true);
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
    system_.OpenUrl(links::EnglishProgramPage());
}

void App::_InfoContactDeveloper_Action()
{
    ContactDeveloper(system_);
}

void App::_InfoGotoQuillon_Action()
{
    system_.OpenUrl(links::DevelopmentToolPage());
}

void App::_Menu_Minimize_Action()
{
    if (QWidget* front = QApplication::activeWindow())
        front->showMinimized();
}

void App::ContactDeveloper(platform::System& system)
{
    system.OpenUrl(links::ContactDeveloperMail());
}

} // namespace olv

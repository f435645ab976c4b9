// App: the start and end of the run, and the application-wide menu commands.
//
// App is not itself the QApplication: the framework's application object
// (olv::FrameworkApplication) exists first, and App owns what happens in it, so tests can
// drive App inside the QApplication that their test runner made.
#pragma once

#include "platform/system.h"

#include <QObject>

#include <functional>

class QWidget;

namespace olv {

class App : public QObject {
    Q_OBJECT
public:
    // Attaches MenuBar1 and registers the menu handlers. The Help menu's pages and mail open
    // through `system`.
    explicit App(platform::System& system);
    ~App() override;

    // The window the start sequence opens after Event_Open: Window_Main's single instance.
    void SetDefaultWindow(std::function<QWidget&()> open);

    // The rest of the start sequence: Event_Open, the default window, then the event loop
    // until the application quits; Event_Close runs on the way out. Returns the exit status:
    // 1 when an exception reached the framework.
    int Run();

    // Framework events.
    void Event_Open();
    void Event_EnableMenuItems();
    void Event_Close();

    // Menu handlers.
    void _About_Action();
    void _FileClose_Action();
    void _InfoWebsite_Action();
    void _InfoContactDeveloper_Action();
    void _InfoGotoQuillon_Action();
    void _Menu_Minimize_Action();

    // A pre-filled mail to the developer (also used by the About window).
    static void ContactDeveloper(platform::System& system);

private:
    platform::System& system_;
    std::function<QWidget&()> defaultWindow_;
};

} // namespace olv

// The program as a test kills it: the main window on the simulated Mac its environment names,
// which asks for the 64-bit mode as soon as its inspection is done and then runs until it is ended.
#include "app/notice_hooks.h"
#include "platform/system_host.h"
#include "probe/record.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"

#include <QApplication>
#include <QRadioButton>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    olv::platform::HostSystem system;
    GlobalProperties::DontShowWarningToReadWebsite = true;
    olv::InstallNotices(olv::Hooks(), system);
    Window_Main window(system);
    window.show();
    QObject::connect(
        &window, &Window_Main::InspectionFinished, &window, [&window] { window.RB_Choose[1]->click(); });
    window.Event_Open();
    return application.exec();
}

// The program as a test kills it: the main window on the simulated Mac its environment names,
// which asks for the 64-bit mode as soon as its inspection is done and then runs until it is ended,
// or until the file OLV_TEST_QUIT names exists: then it quits as the Quit menu item does.
#include "app/lifecycle.h"
#include "app/notice_hooks.h"
#include "platform/system_host.h"
#include "probe/record.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"

#include <QApplication>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>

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
    const char* quitFile = std::getenv("OLV_TEST_QUIT");
    QTimer quitWatch;
    QObject::connect(&quitWatch, &QTimer::timeout, [file = std::string(quitFile ? quitFile : "")] {
        std::error_code ec;
        if (!file.empty() && std::filesystem::exists(file, ec))
            olv::QuitFromUser();
    });
    quitWatch.start(20);
    window.Event_Open();
    return application.exec();
}

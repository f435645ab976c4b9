// The program: the framework's application object, the system it asks, then App, which runs the
// start sequence.
#include "app/app.h"
#include "app/error_reporting.h"
#include "app/framework_application.h"
#include "app/notice_hooks.h"
#include "app/translations.h"
#include "platform/system_host.h"
#include "probe/record.h"
#include "ui/controls/qt_clipboard.h"
#include "ui/main/pictures.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"

#include <QIcon>

int main(int argc, char** argv)
{
    GlobalProperties::ResetRecord();

    olv::FrameworkApplication framework(argc, argv);
    olv::Translations translations(QLocale::system());
    // Property-list dumps go to the system clipboard.
    olv::ui::QtClipboard clipboard;
    olv::platform::HostSystem system(&clipboard);
    olv::InstallErrorReporting(system);
    olv::InstallNotices(olv::Hooks(), system);
    if (const QPixmap* icon = olv::pictures::Icon64())
        QApplication::setWindowIcon(QIcon(*icon));

    olv::App app(system);
    app.SetDefaultWindow([&system]() -> QWidget& { return Window_Main::Instance(system); });
    return app.Run();
}

// The program: the framework's application object, the system it asks, then App, which runs the
// start sequence.
#include "app/app.h"
#include "app/command_line.h"
#include "app/error_reporting.h"
#include "app/framework_application.h"
#include "app/help_tags.h"
#include "app/notice_hooks.h"
#include "app/translations.h"
#include "app/unopened_links.h"
#include "platform/system_host.h"
#include "probe/findings_source.h"
#include "probe/record.h"
#include "ui/controls/qt_clipboard.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"
#include "ui/widgets/pictures.h"

#include <QIcon>

#include <cstdio>
#include <cstdlib>

namespace {

olv::SourceVerdict JudgeSource(const QString& name)
{
    const std::optional<olv::FindingsSource> source = olv::FindingsSourceNamed(name.toStdString());
    if (!source)
        return olv::SourceVerdict::Unknown;
    const char* root = std::getenv("MACSIM_ROOT");
    if (*source == olv::FindingsSource::Simulated && !(root && *root))
        return olv::SourceVerdict::NeedsSimulatedMac;
    return olv::SourceVerdict::Usable;
}

} // namespace

int main(int argc, char** argv)
{
    // Property-list dumps go to the system clipboard, Qt's, which is asked only once the
    // application object exists.
    olv::ui::QtClipboard clipboard;
    olv::platform::HostSystem host(&clipboard);
    olv::UnopenedLinkNotices system(host);
    const QString translationsFolder = olv::TranslationsFolder(system.ResourcesFolder());
    if (const std::optional<int> answered
        = olv::AnswerBeforeTheWindowSystem(argc, argv, translationsFolder, JudgeSource))
        return *answered;
    GlobalProperties::ResetRecord();

    olv::FrameworkApplication framework(argc, argv);
    const olv::CommandLine commandLine(QCoreApplication::arguments(), JudgeSource);
    QLocale::setDefault(commandLine.Locale());
    olv::Translations translations(commandLine.Locale(), translationsFolder);
    QString out, err;
    const std::optional<int> answered = commandLine.Answer(out, err);
    std::fputs(out.toLocal8Bit().constData(), stdout);
    std::fputs(err.toLocal8Bit().constData(), stderr);
    if (answered)
        return *answered;

    olv::HelpTagWrapper helpTags(&framework);
    olv::InstallErrorReporting(system);
    olv::InstallNotices(olv::Hooks(), system);
    // Without its pictures the program still opens its windows: say where they were looked for.
    if (const QPixmap* icon = olv::pictures::Icon64(system.ResourcesFolder())) {
        QApplication::setWindowIcon(QIcon(*icon));
    } else {
        std::fprintf(stderr, "olvander: no pictures in %s; the installation is incomplete.\n",
            system.ResourcesFolder().c_str());
    }

    Window_Main::Probing probing;
    if (const std::optional<QString> name = commandLine.SourceName())
        probing.source = olv::FindingsSourceNamed(name->toStdString());
    olv::App app(system);
    app.SetDefaultWindow([&system, probing]() -> QWidget& { return Window_Main::Instance(system, probing); });
    return app.Run();
}

#include "mode_switch.h"

#include "base/error_handling.h"
#include "mode_script.h"
#include "platform/folders.h"
#include "platform/shell.h"
// The main window's texts are plain constants, free of Qt: its message is one of them.
#include "ui/main/window_main_texts.h"

#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace olv {
namespace {

constexpr char kShell[] = "/bin/sh";

// Removes the script whichever way the request ends: a started run has its own copy.
class ScriptGuard {
public:
    explicit ScriptGuard(std::filesystem::path path)
        : path_(std::move(path))
    {
    }
    ~ScriptGuard() { RemoveScriptFile(path_); }
    ScriptGuard(const ScriptGuard&) = delete;
    ScriptGuard& operator=(const ScriptGuard&) = delete;

private:
    std::filesystem::path path_;
};

} // namespace

ModeSwitch::ModeSwitch(ModeSwitchView& view, MainWindowRecord& record, AuthorizationShell& authSh,
    CommandRunnerFactory runners, HomeFolderCall homeFolder)
    : view_(view)
    , record_(record)
    , authSh_(authSh)
    , runners_(std::move(runners))
    , homeFolder_(homeFolder ? std::move(homeFolder) : HomeFolderCall(platform::HomeFolder))
{
}

void ModeSwitch::RB_Choose_Action(int index)
{
    RunGuarded("RB_Choose.Action", [&] { Request(index); });
}

void ModeSwitch::Request(int index)
{
    // The boot-mode probe's selection at start-up, whatever its index.
    if (record_.SetRadioButtons) {
        record_.SetRadioButtons = false;
        return;
    }
    if (index == record_.ActiveRadioButton)
        return;

    const std::string text = ModeScriptText(index);
    const std::filesystem::path script = homeFolder_() / kModeScriptName;
    if (int error = WriteNewScriptFile(script, text); error != 0) {
        view_.ShowMessage(Localized(main_window_texts::k_ErrorOccured) + std::to_string(error));
        view_.ResetRadioButton(index);
        return;
    }
    ScriptGuard guard(script);

    runners_()->Run("chmod 0755 " + platform::ShellQuote(script.string()));

    // The path reaches /bin/sh whole, without a shell in between: no quoting here. Root runs
    // a copy of the file that it has checked against the text, so a file changed after this
    // point runs nothing; the copy is made before the call returns.
    const std::vector<std::string> arguments { script.string() };
    const platform::ExpectedScript expected { script.string(), text, getuid() };
    view_.StartPolling();
    if (!authSh_.AuthorizeAndExecute(kShell, arguments, &expected)) {
        view_.ResetRadioButton(index);
        return;
    }

    record_.ActiveRadioButton = index;
    if (record_.ShowWarningRestartRequired) {
        view_.ShowRestartRequiredWarning();
        record_.ShowWarningRestartRequired = false;
    }
}

void ModeSwitch::authSh_Completed()
{
    view_.StopPolling();
}

} // namespace olv

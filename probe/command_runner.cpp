#include "command_runner.h"

#include "platform/shell.h"

namespace olv {
namespace {
class ShellRunner final : public CommandRunner {
public:
    std::string Run(const std::string& commandLine) override { return platform::RunShell(commandLine); }
};
} // namespace

CommandRunnerFactory ShellRunnerFactory()
{
    return [] { return std::make_unique<ShellRunner>(); };
}

} // namespace olv

#include "command_runner.h"

#include "platform/shell.h"

namespace olv {
namespace {
class ShellRunner final : public CommandRunner {
public:
    explicit ShellRunner(const platform::ShellStop* stop)
        : stop_(stop)
    {
    }
    std::string Run(const std::string& commandLine) override
    {
        return platform::RunShellWithin(commandLine, {}, stop_).output;
    }

private:
    const platform::ShellStop* stop_;
};
} // namespace

CommandRunnerFactory ShellRunnerFactory(const platform::ShellStop* stop)
{
    return [stop] { return std::make_unique<ShellRunner>(stop); };
}

} // namespace olv

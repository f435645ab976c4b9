/*
 * A command runner for the probe tests: it logs each command line on its FakeMachine, throws
 * ShellNotRunningException on the line named in throwOn, and otherwise answers from the machine's
 * output map; Factory counts every runner it makes.
 */
#include "fakes.h"

#include "base/exceptions.h"

namespace olv::test {
namespace {
class FakeRunner final : public CommandRunner {
public:
    explicit FakeRunner(FakeMachine& machine)
        : machine_(machine)
    {
    }
    std::string Run(const std::string& commandLine) override
    {
        // Logged before the throw check, so a failing command still shows in the log.
        machine_.commands.push_back(commandLine);
        if (commandLine == machine_.throwOn)
            throw ShellNotRunningException(commandLine);
        auto it = machine_.outputs.find(commandLine);
        return it == machine_.outputs.end() ? std::string() : it->second;
    }

private:
    FakeMachine& machine_;
};
} // namespace

CommandRunnerFactory FakeMachine::Factory()
{
    return [this] {
        ++runnersMade;
        return std::make_unique<FakeRunner>(*this);
    };
}

} // namespace olv::test

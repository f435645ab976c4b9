// The command runner the probes use: one command line in, its whole output out.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace olv {

namespace platform {
class ShellStop;
}

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs one command line through the shell and waits for it; throws when no shell runs.
    virtual std::string Run(const std::string& commandLine) = 0;
};

// A new runner for each probe; tests inject fakes here.
using CommandRunnerFactory = std::function<std::unique_ptr<CommandRunner>()>;

// Runners on the real synchronous shell, each command within the shell's bounds (a command that
// does not finish gives nothing). Once `stop` is requested, commands end at once and give
// nothing; it must outlive the runners.
CommandRunnerFactory ShellRunnerFactory(const platform::ShellStop* stop = nullptr);

} // namespace olv

// How the program asks the system's tools: one command line in, its whole output out.
#pragma once

#include "shell.h"

#include <string>

namespace olv::platform {

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs one command line through the shell and waits for it; throws when no shell runs.
    virtual std::string Run(const std::string& commandLine) = 0;
    // How the last Run ended: a command past the shell's bounds answered nothing.
    virtual ShellEnd LastEnd() const { return ShellEnd::Finished; }
};

} // namespace olv::platform

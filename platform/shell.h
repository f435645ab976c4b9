// The synchronous shell: one command line through /bin/sh, waited for, its output as one text.
#pragma once

#include <string>
#include <string_view>

namespace olv::platform {

// Runs `commandLine` with `/bin/sh -c` and returns everything it wrote to standard output and
// standard error once it has ended. No time-out; the exit status is not looked at.
// Throws ShellNotAvailableException when no shell can be started.
std::string RunShell(const std::string& commandLine);

// `text` as one word for /bin/sh, whatever characters it holds.
std::string ShellQuote(std::string_view text);

} // namespace olv::platform

// What every broker runs as root in place of the tool itself: a clean environment and a small
// shell launcher that reports on the tool's stream, before anything else, whether the tool
// started. With an expected script, the launcher runs a private copy that it has checked.
#pragma once

#include "privileged.h"

#include <string>
#include <vector>

namespace olv::platform {

// The search path of the elevated side; nothing else of the caller's environment reaches it.
inline constexpr char kElevatedPath[] = "/usr/bin:/bin:/usr/sbin:/sbin";

// The command line, tool first, to run as root for `tool` and its null-terminated `arguments`.
std::vector<std::string> ElevatedCommand(
    const char* tool, char* const* arguments, const ExpectedScript* script);

enum class StartAnswer { Started, NotStarted, Ended, ReadFailed };

// Reads the launcher's answer from the tool's stream, byte by byte so that nothing after it is
// taken from the tool's output; Ended when the stream ends first (the launcher never ran).
StartAnswer ReadStartAnswer(int fd);

} // namespace olv::platform

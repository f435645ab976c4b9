// Where the findings come from: the Mac's tools, the simulated Mac's, or this machine's own
// sources when it is neither.
#pragma once

#include <optional>
#include <string_view>

namespace olv {

enum class FindingsSource {
    Mac, // the Mac OS X command lines, answered by the tools found on PATH
    Simulated, // the same command lines, answered by the simulated Mac that MACSIM_ROOT names
    ThisMachine, // the running system's own files (sysfs, procfs) and uname
};

// On macOS the Mac's tools; elsewhere the simulated Mac when MACSIM_ROOT names one, otherwise
// this machine.
FindingsSource DefaultFindingsSource();

// "mac", "simulated", "this-machine".
const char* FindingsSourceName(FindingsSource source);
std::optional<FindingsSource> FindingsSourceNamed(std::string_view name);

} // namespace olv

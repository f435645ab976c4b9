// The system's version, as the classic Gestalt selectors report it.
#pragma once

#include "system.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace olv::platform {

class ShellStop;

// The three numbers at once, from one run of the tool where the system is asked through one;
// nothing when it does not answer, or once `stop` (when given) is requested.
std::optional<SystemVersion> ProductVersion(const ShellStop* stop = nullptr);

// "sysv": the version in binary-coded decimal (10.6.8 -> 0x1068, minor and bug-fix capped at
// 9); "sys1", "sys2", "sys3": major, minor and bug-fix numbers. Nothing when the system does
// not answer or the selector is unknown.
std::optional<int32_t> Gestalt(std::string_view selector);

// The same, but a system that has to be asked through a tool is not answered once `stop` is
// requested (the tool is ended at once).
std::optional<int32_t> GestaltUnlessStopped(std::string_view selector, const ShellStop& stop);

} // namespace olv::platform

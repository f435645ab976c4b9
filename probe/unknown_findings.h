// Whether a tool's answer told a probe what it asks. The probes show their default when it did
// not (as the window on a Mac does); olv-inspect says "unknown" and names the cause.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olv {

// Each gives why its finding could not be made from the answers, or nothing when it was made.
std::optional<std::string> ProcessorUnknown(std::string_view sysctlAnswer);
std::optional<std::string> FirmwareUnknown(std::string_view ioregAnswer);
// Either setting asking for the 64-bit kernel decides; else both must have answered.
std::optional<std::string> BootModeUnknown(
    std::string_view bootPreferences, std::string_view firmwareVariables);
// Before 10.6 (`belowTenSix`) no 64-bit kernel exists and system_profiler has no line on it.
std::optional<std::string> KernelModeUnknown(std::string_view softwareReport, bool belowTenSix);
std::optional<std::string> ModelUnknown(std::string_view sysctlAnswer, const std::string& model);

} // namespace olv

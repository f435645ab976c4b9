// The six probes, in the order the main window runs them: each asks the system its questions
// and writes its part of the findings. Reading the answers is pure: a function of the tools'
// outputs.
#pragma once

#include "findings.h"
#include "platform/system.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olv {

// The kernel each of the two boot settings asks for, as the boot-mode probe reads them: 64 when
// its tool's answer holds "arch=x86_64", else 32. A tool that answered nothing (it failed, or
// hung until its time ran out) leaves `answered` false: the 32 is then a default, not a reading.
struct ConfiguredBootModes {
    int bootPreferences = 32;
    int firmwareVariables = 32;
    bool answered = true;
};
ConfiguredBootModes ReadConfiguredBootModes(platform::CommandRunner& runner);

// What the tools' answers tell; nothing where they do not.
// 64 for "hw.cpu64bit_capable: 1", 32 for ": 0".
std::optional<int32_t> ProcessorIn(std::string_view sysctlAnswer);
// "EFI64" anywhere wins over "EFI32".
Firmware FirmwareIn(std::string_view ioregAnswer);
// Either setting asking for "arch=x86_64" is 64; else 32 when both tools answered.
std::optional<int32_t> BootModeIn(std::string_view bootPreferences, std::string_view firmwareVariables);
// 64 for any of the eleven answer lines; else 32 when the report speaks of the 64-bit kernel in a
// language the program reads, or the system is older than 10.6.
std::optional<int32_t> KernelIn(
    std::string_view softwareReport, std::optional<platform::SystemVersion> version);
// The text after the first "hw.model: " up to the next one or the end, without a final LF or
// CRLF; empty without one.
std::string ModelIdentifierIn(std::string_view sysctlAnswer);

// One probe's questions: its commands on one runner, made at the first.
class ProbeAsking {
public:
    ProbeAsking(platform::System& system, const platform::ShellStop* stop, std::string label,
        MachineFindings& findings);
    // A command that does not end within the shell's bounds is noted in the findings' failures.
    std::string Run(const std::string& commandLine);
    std::optional<platform::SystemVersion> Version();

private:
    platform::System& system_;
    const platform::ShellStop* stop_;
    std::string label_;
    MachineFindings& findings_;
    std::unique_ptr<platform::CommandRunner> runner_;
};

enum class Probe { OSVersion, Processor, EFI, KernelBootMode, KernelMode, SupportedStatus };

struct ProbeStep {
    Probe probe;
    const char* name; // "Determine_EFI"
    // Asks and writes this probe's findings; touches no window, so it may run on any thread.
    // Raises what asking raised, having written nothing.
    void (*gather)(ProbeAsking& asking, MachineFindings& findings);

    // "Window_Main." + name, under which the probe reports what it raised.
    std::string Label() const;
};

// The six in their order; the order matters (the kernel's reading needs the system's version).
const std::vector<ProbeStep>& ProbeSteps();

// Runs `step` on `findings`: what it raises is kept in the findings' failures under its label.
void Gather(const ProbeStep& step, platform::System& system, const platform::ShellStop* stop,
    MachineFindings& findings);

// All six in their order.
MachineFindings GatherAll(platform::System& system, const platform::ShellStop* stop = nullptr);

} // namespace olv

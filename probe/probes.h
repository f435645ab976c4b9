// The six probes the main window runs when it opens, in this order.
#pragma once

#include "command_runner.h"
#include "probe_view.h"
#include "record.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olv {

using GestaltCall = std::function<std::optional<int32_t>(std::string_view selector)>;

// What a probe works on: the window (or a stand-in), its record, where runners come from and
// the Gestalt call. Empty `runners` or `gestalt` mean the real shell and platform::Gestalt.
struct ProbeContext {
    ProbeView& view;
    MainWindowRecord& record;
    CommandRunnerFactory runners;
    GestaltCall gestalt;
};

// Each catches its own exceptions under "Window_Main." + its name.
void Determine_OS_Version(ProbeContext& context);
void Determine_Processor(ProbeContext& context);
void Determine_EFI(ProbeContext& context);
void Determine_KernelBootMode(ProbeContext& context);
void Determine_KernelMode(ProbeContext& context);
void Determine_SupportedStatus(ProbeContext& context);

// A probe with what it asks the machine, so that the asking can be done ahead of it (away from
// the window's thread) and the probe then run on the answers.
struct ProbeStep {
    const char* name; // "Determine_EFI"; its exception label is "Window_Main." + name
    std::vector<std::string> commands; // run in this order on one runner
    std::vector<std::string> gestaltSelectors;
    void (*run)(ProbeContext& context);
};

// The six probes in their order; the order matters (the firmware probe may disable what the
// version probe enabled).
const std::vector<ProbeStep>& ProbeSteps();

// The six above in their order.
void RunAllProbes(ProbeContext& context);

} // namespace olv

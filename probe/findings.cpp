#include "findings.h"

#include <tuple>

namespace olv {

std::exception_ptr MachineFindings::Raised(const std::string& label) const
{
    for (const ProbeFailure& failure : failures) {
        if (failure.label == label && failure.error)
            return failure.error;
    }
    return nullptr;
}

bool MachineFindings::Failed(const std::string& label) const
{
    for (const ProbeFailure& failure : failures) {
        if (failure.label == label)
            return true;
    }
    return false;
}

std::string MachineFindings::SourceOf(const std::string& name) const
{
    for (const auto& [finding, source] : sources) {
        if (finding == name)
            return source;
    }
    return {};
}

bool BelowTenSix(const std::optional<platform::SystemVersion>& v)
{
    return v && std::tie(v->major, v->minor) < std::make_tuple(10, 6);
}

bool FirmwareRecognised(Firmware firmware)
{
    return firmware == Firmware::EFI32 || firmware == Firmware::EFI64;
}

} // namespace olv

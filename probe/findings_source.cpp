/*
 * Chooses and names where the findings come from. The default depends on how the program was built
 * and on MACSIM_ROOT, and one table maps each source to its name in both directions.
 */
#include "findings_source.h"

#include "platform/host_system.h"

#include <cstdlib>

namespace olv {
namespace {

struct Named {
    FindingsSource source;
    const char* name;
};
constexpr Named kNames[] = {
    { FindingsSource::Mac, "mac" },
    { FindingsSource::Simulated, "simulated" },
    { FindingsSource::ThisMachine, "this-machine" },
};

} // namespace

FindingsSource DefaultFindingsSource()
{
    if (platform::kBuiltForMacOS)
        return FindingsSource::Mac;
    const char* root = std::getenv("MACSIM_ROOT");
    // An unset MACSIM_ROOT and an empty one both fall to this machine; any other value picks the
    // simulated Mac.
    return root && *root ? FindingsSource::Simulated : FindingsSource::ThisMachine;
}

const char* FindingsSourceName(FindingsSource source)
{
    for (const Named& named : kNames) {
        if (named.source == source)
            return named.name;
    }
    return "";
}

std::optional<FindingsSource> FindingsSourceNamed(std::string_view name)
{
    for (const Named& named : kNames) {
        if (name == named.name)
            return named.source;
    }
    return std::nullopt;
}

} // namespace olv

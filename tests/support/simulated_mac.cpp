#include "simulated_mac.h"

#include "platform/shell.h"

#include <stdexcept>

namespace olv::test {

std::string MacsimBinFolder()
{
    return OLV_MACSIM_BIN;
}
std::string ProfileFolder()
{
    return OLV_MACSIM_PROFILES;
}

SimulatedMac::SimulatedMac(const std::string& profile)
    : state_("mac")
    , root_(state_.path().string())
    , tools_(MacsimBinFolder())
    , rootVariable_("MACSIM_ROOT", root_)
    , profileVariable_("MACSIM_PROFILE", profile)
    , pkexecVariable_("MACSIM_PKEXEC", MacsimBinFolder() + "/pkexec")
{
    // Set the machine up now, so that a broken profile fails here and not in the test.
    std::string answer
        = Shell("macsim sw_vers >/dev/null 2>&1; test -f \"$MACSIM_ROOT/profile.plist\" && echo ready");
    if (answer != "ready\n")
        throw std::runtime_error("the simulated Mac '" + profile + "' could not be set up");
}

std::string SimulatedMac::Shell(const std::string& commandLine)
{
    return platform::RunShell(commandLine);
}

} // namespace olv::test

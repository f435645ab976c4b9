#include "simulated_mac.h"

#include "platform/shell.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace olv::test {
namespace fs = std::filesystem;

namespace {
void Restore(const char* name, bool had, const std::string& value)
{
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}
} // namespace

std::string MacsimBinFolder()
{
    return OLV_MACSIM_BIN;
}
std::string ProfileFolder()
{
    return OLV_MACSIM_PROFILES;
}

SimulatedMac::SimulatedMac(const std::string& profile)
{
    static int serial = 0;
    root_ = (fs::temp_directory_path()
        / ("olv-mac-" + std::to_string(getpid()) + "-" + std::to_string(++serial)))
                .string();
    fs::remove_all(root_);
    fs::create_directories(root_);

    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "/usr/bin:/bin";
    const char* root = std::getenv("MACSIM_ROOT");
    hadRoot_ = root != nullptr;
    savedRoot_ = root ? root : "";
    const char* named = std::getenv("MACSIM_PROFILE");
    hadProfile_ = named != nullptr;
    savedProfile_ = named ? named : "";

    setenv("PATH", (MacsimBinFolder() + ":" + savedPath_).c_str(), 1);
    setenv("MACSIM_ROOT", root_.c_str(), 1);
    setenv("MACSIM_PROFILE", profile.c_str(), 1);
    // Set the machine up now, so that a broken profile fails here and not in the test.
    std::string answer
        = Shell("macsim sw_vers >/dev/null 2>&1; test -f \"$MACSIM_ROOT/profile.plist\" && echo ready");
    if (answer != "ready\n")
        throw std::runtime_error("the simulated Mac '" + profile + "' could not be set up");
}

SimulatedMac::~SimulatedMac()
{
    setenv("PATH", savedPath_.c_str(), 1);
    Restore("MACSIM_ROOT", hadRoot_, savedRoot_);
    Restore("MACSIM_PROFILE", hadProfile_, savedProfile_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string SimulatedMac::Shell(const std::string& commandLine)
{
    return platform::RunShell(commandLine);
}

} // namespace olv::test

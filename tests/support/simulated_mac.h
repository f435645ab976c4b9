// A simulated Mac for one test: a fresh state folder set up from a profile, and the simulated
// tools first on PATH (its pkexec named by MACSIM_PKEXEC, as the program asks for it), for this
// process and the processes it starts. The environment is
// restored when the object goes.
#pragma once

#include "environment.h"
#include "temp_folder.h"

#include <string>

namespace olv::test {

class SimulatedMac {
public:
    explicit SimulatedMac(const std::string& profile);

    // MACSIM_ROOT: the machine's state folder.
    const std::string& root() const { return root_; }
    // The file under the state folder that stands for `macPath` on the Mac.
    std::string OnDisk(const std::string& macPath) const { return root_ + macPath; }

    // Runs `commandLine` through /bin/sh on this machine: standard output and error together.
    static std::string Shell(const std::string& commandLine);

private:
    TempFolder state_;
    std::string root_;
    FirstOnPath tools_;
    ScopedVariable rootVariable_;
    ScopedVariable profileVariable_;
    ScopedVariable pkexecVariable_;
};

// The folder of the simulated tools, and of the committed profiles.
std::string MacsimBinFolder();
std::string ProfileFolder();

} // namespace olv::test

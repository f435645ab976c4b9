// A simulated Mac for one test: a fresh state folder set up from a profile, and the simulated
// tools first on PATH, for this process and the processes it starts. The environment is
// restored when the object goes.
#pragma once

#include <string>

namespace olv::test {

class SimulatedMac {
public:
    explicit SimulatedMac(const std::string& profile);
    ~SimulatedMac();
    SimulatedMac(const SimulatedMac&) = delete;
    SimulatedMac& operator=(const SimulatedMac&) = delete;

    // MACSIM_ROOT: the machine's state folder.
    const std::string& root() const { return root_; }
    // The file under the state folder that stands for `macPath` on the Mac.
    std::string OnDisk(const std::string& macPath) const { return root_ + macPath; }

    // Runs `commandLine` through /bin/sh on this machine: standard output and error together.
    static std::string Shell(const std::string& commandLine);

private:
    std::string root_;
    std::string savedPath_, savedRoot_, savedProfile_;
    bool hadRoot_ = false, hadProfile_ = false;
};

// The folder of the simulated tools, and of the committed profiles.
std::string MacsimBinFolder();
std::string ProfileFolder();

} // namespace olv::test

// Tools that misbehave (hang, keep their output open, print without end), put before the
// simulated Mac's on PATH for one test, and a look at what is left running afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace olv::test {

class MisbehavingTools {
public:
    // Tool name to the shell script (after "#!/bin/sh") that stands in for it.
    explicit MisbehavingTools(const std::map<std::string, std::string>& scripts);
    ~MisbehavingTools();
    MisbehavingTools(const MisbehavingTools&) = delete;
    MisbehavingTools& operator=(const MisbehavingTools&) = delete;

private:
    std::filesystem::path folder_;
    std::string savedPath_;
};

// How many live processes have `marker` in their command line (a number no other program uses,
// such as the seconds of a tool's `sleep`).
int ProcessesWith(const std::string& marker);

} // namespace olv::test

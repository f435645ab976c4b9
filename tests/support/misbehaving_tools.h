// Tools that misbehave (hang, keep their output open, print without end), put before the
// simulated Mac's on PATH for one test, and a look at what is left running afterwards.
#pragma once

#include "environment.h"
#include "temp_folder.h"

#include <map>
#include <memory>
#include <string>

namespace olv::test {

class MisbehavingTools {
public:
    // Tool name to the shell script (after "#!/bin/sh") that stands in for it.
    explicit MisbehavingTools(const std::map<std::string, std::string>& scripts);

private:
    TempFolder folder_;
    std::unique_ptr<FirstOnPath> path_;
};

// A number that holds this test process's id. A tool that sleeps for it (a digit added) is told
// apart from the tools of a test run beside this one, in another build tree.
std::string RunMarker();

// How many live processes have `marker` in their command line (a number no other program uses,
// such as the seconds of a tool's `sleep`).
int ProcessesWith(const std::string& marker);

} // namespace olv::test

// Following a tool that runs as root through AuthorizationShell: its end, its process, and the
// private folders the launcher makes for it.
#pragma once

#include "modeswitch/authorization_shell.h"

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <sys/types.h>

namespace olv::test {

// Polls until `done` holds; false when it does not within `limit` (the tool hangs).
bool PollUntil(AuthorizationShell& shell, const std::function<bool()>& done,
    std::chrono::seconds limit = std::chrono::seconds(30));

// Waits until `pid` has ended, leaving it to be collected by its owner.
void WaitForExit(pid_t pid);

// The privileged launcher's root-only folders that were not there `before` (other tests may
// run at the same time and have their own).
std::set<std::string> NewLauncherFolders(const std::set<std::string>& before = {});

} // namespace olv::test

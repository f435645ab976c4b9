// The simulated Mac's system folders for one process and what it starts: a private mount
// namespace in which the simulated `defaults` and `nvram` stand at /usr/bin/defaults and
// /usr/sbin/nvram, so a script written for a Mac runs unchanged. Nothing changes outside it.
#pragma once

#include <string>

namespace macsim {

// Enters the namespace (as root; an ordinary user gets a user namespace in which it is root).
// Empty on success, else why it could not be done.
std::string EnterSimulatedRoot();

} // namespace macsim

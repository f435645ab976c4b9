// Starting a process: the one way the platform layer does it (posix_spawn), with the signals a
// fresh process has, whatever the caller's thread blocks or ignores.
#pragma once

#include <sys/types.h>

namespace olv::platform {

struct SpawnRequest {
    const char* path = nullptr; // absolute, or a name looked up on PATH when lookUp
    char* const* argv = nullptr; // null-terminated
    bool lookUp = false;
    bool newGroup = false; // the leader of a process group of its own
    bool inputFromNull = false; // standard input from /dev/null
    // Descriptors of ours that become the child's standard input, output and error; -1 leaves
    // the caller's.
    int input = -1;
    int output = -1;
    int error = -1;
};

struct Spawned {
    pid_t pid = -1;
    int error = 0; // errno of the failed start
};

Spawned Spawn(const SpawnRequest& request);

} // namespace olv::platform

#include "spawn.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace olv::platform {

Spawned Spawn(const SpawnRequest& request)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (request.inputFromNull)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    else if (request.input >= 0)
        posix_spawn_file_actions_adddup2(&actions, request.input, STDIN_FILENO);
    if (request.output >= 0)
        posix_spawn_file_actions_adddup2(&actions, request.output, STDOUT_FILENO);
    if (request.error >= 0)
        posix_spawn_file_actions_adddup2(&actions, request.error, STDERR_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (request.newGroup) {
        flags |= POSIX_SPAWN_SETPGROUP;
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    posix_spawnattr_setflags(&attributes, flags);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);

    Spawned spawned;
    const int rc = request.lookUp
        ? posix_spawnp(&spawned.pid, request.path, &actions, &attributes, request.argv, environ)
        : posix_spawn(&spawned.pid, request.path, &actions, &attributes, request.argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        spawned.pid = -1;
        spawned.error = rc;
    }
    return spawned;
}

} // namespace olv::platform

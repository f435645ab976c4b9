#include "open_url.h"

#include "spawn.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sys/wait.h>
#include <system_error>
#include <thread>

namespace olv::platform {
namespace {

struct HandOvers {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

// Never destroyed: a tool may end while the process is already exiting.
HandOvers& State()
{
    static HandOvers* const state = new HandOvers;
    return *state;
}

void Reap(pid_t pid, const char* tool, const UrlNotOpened& notOpened)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (notOpened) {
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            notOpened(std::string(tool) + " ended with status " + std::to_string(WEXITSTATUS(status)));
        else if (WIFSIGNALED(status))
            notOpened(std::string(tool) + " was ended by signal " + std::to_string(WTERMSIG(status)));
    }
    HandOvers& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        --state.running;
    }
    state.ended.notify_all();
}

} // namespace

void OpenUrl(const std::string& url, UrlNotOpened notOpened)
{
#ifdef __APPLE__
    const char* tool = "open";
#else
    const char* tool = "xdg-open";
#endif
    const char* argv[] = { tool, url.c_str(), nullptr };
    SpawnRequest request;
    request.path = tool;
    request.argv = const_cast<char**>(argv);
    request.lookUp = true;
    const Spawned spawned = Spawn(request);
    if (spawned.error != 0) {
        if (notOpened)
            notOpened(std::string(tool) + " could not be started: " + std::strerror(spawned.error));
        return;
    }
    const pid_t pid = spawned.pid;
    HandOvers& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        ++state.running;
    }
    try {
        std::thread(Reap, pid, tool, std::move(notOpened)).detach();
    } catch (const std::system_error&) {
        // No thread to wait on it: the tool stays a zombie until the program ends, which is
        // better than holding the program up.
        std::lock_guard<std::mutex> lock(state.mutex);
        --state.running;
    }
}

bool WaitForUrlHandOvers(std::chrono::milliseconds limit)
{
    HandOvers& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    return state.ended.wait_for(lock, limit, [&] { return state.running == 0; });
}

} // namespace olv::platform

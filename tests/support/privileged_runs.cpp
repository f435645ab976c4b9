#include "privileged_runs.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/wait.h>
#include <thread>

namespace olv::test {

bool PollUntil(AuthorizationShell& shell, const std::function<bool()>& done, std::chrono::seconds limit)
{
    // Generous: only a hung tool should ever reach it.
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        shell.Poll();
        if (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void WaitForExit(pid_t pid)
{
    siginfo_t info {};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) { }
}

std::set<std::string> NewLauncherFolders(const std::set<std::string>& before)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/tmp", ec))
        if (entry.path().filename().string().rfind("olvander.", 0) == 0
            && !before.count(entry.path().string()))
            names.insert(entry.path().string());
    return names;
}

} // namespace olv::test

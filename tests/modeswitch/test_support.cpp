#include "test_support.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

namespace olv::test {

bool PollUntil(AuthorizationShell& shell, const std::function<bool()>& done)
{
    // Generous: only a hung tool should ever reach it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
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

TempFolder::TempFolder(const std::string& leaf)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "olv-modeswitch-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp");
    root_ = pattern;
    path_ = leaf.empty() ? root_ : root_ / leaf;
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::permissions(
        path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
}

ScopedVariable::ScopedVariable(const char* name, const std::string& value)
    : name_(name)
{
    if (const char* old = std::getenv(name))
        old_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedVariable::~ScopedVariable()
{
    if (old_)
        setenv(name_, old_->c_str(), 1);
    else
        unsetenv(name_);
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

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace olv::test

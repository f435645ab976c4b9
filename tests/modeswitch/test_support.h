// Helpers for tests that drive real child processes.
#pragma once

#include "modeswitch/authorization_shell.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>

namespace olv::test {

// Polls until `done` holds; false when it never does (the tool hangs).
bool PollUntil(AuthorizationShell& shell, const std::function<bool()>& done);

// Waits until `pid` has ended, leaving it to be collected by its owner.
void WaitForExit(pid_t pid);

// A fresh folder under the temporary folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& leaf = "");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path root_;
    std::filesystem::path path_;
};

// Sets an environment variable for the scope, for the test and the processes it starts.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The privileged launcher's root-only folders that were not there `before` (other tests may
// run at the same time and have their own).
std::set<std::string> NewLauncherFolders(const std::set<std::string>& before = {});

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

} // namespace olv::test

// One launcher run after another, started through a program that asks for the rights (pkexec)
// or directly (a test's broker), and followed from the dialog to the end: the body the brokers of
// this system share. The start waits for the person at the dialog and for nothing else; every
// other wait has a bound, and whatever the run leaves running is ended with its process group.
#pragma once

#include "privileged.h"
#include "tool_process.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace olv::platform {

class LauncherRuns {
public:
    // What a start that ended before the launcher answered means, from the starter's wait status
    // (-1: it did not end) and its messages.
    using RefusalStatus = std::function<int32_t(int waitStatus, const std::string& messages)>;

    explicit LauncherRuns(RefusalStatus refusal);
    ~LauncherRuns();
    LauncherRuns(const LauncherRuns&) = delete;
    LauncherRuns& operator=(const LauncherRuns&) = delete;

    // Starts `command` (its first word an absolute path) and waits for the launcher's answer.
    // With `messages`, the starter's standard error is collected and passed on to ours.
    int32_t Execute(
        const std::vector<std::string>& command, const std::string& token, bool messages, FILE** pipe);

    // Final: the waiting start, and every later one, ends as cancelled.
    void Cancel();
    // Ends the started run's processes, without waiting; the destructor waits for them, within
    // a bound.
    void EndRun();
    std::string RefusalReason() const;
    // The started run's first process (pkexec, or the launcher); -1 when none.
    pid_t Leader() const;

private:
    RefusalStatus refusal_;
    int cancel_[2] = { -1, -1 };
    std::atomic<bool> cancelled_ { false };
    mutable std::mutex mutex_;
    std::unique_ptr<ToolGroup> running_;
    std::vector<std::unique_ptr<ToolGroup>> ending_;
    std::string reason_;
};

} // namespace olv::platform

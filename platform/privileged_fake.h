// A privilege broker for tests: it answers as the test tells it and, when it allows, really
// starts the tool through the system brokers' launcher and their shared runs (with the test's
// own rights), so callers are tested against real processes and the launcher's answers.
#pragma once

#include "launcher_runs.h"
#include "privileged.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace olv::platform {

// What the test sets and reads; shared with the broker, which its owner may hold.
struct FakeAuthority {
    enum class Answer { Allow, Cancel, Deny, FailToStart };

    // Settings.
    Answer answer = Answer::Allow; // for every run until changed
    int32_t createStatus = kAuthorizationSuccess;
    std::vector<std::string> runInstead; // when set, Allow starts this command and the run's arguments
    std::function<void()> whileAsking; // runs while the dialog would be up, before any answer

    // What happened.
    struct Run {
        std::string tool;
        std::vector<std::string> arguments;
        std::optional<ExpectedScript> script;
        pid_t pid = -1; // of the started launcher; -1 when refused
    };
    int authorizationsCreated = 0;
    int authorizationsFreed = 0;
    std::vector<Run> runs;
};

class FakePrivilegeBroker final : public PrivilegeBroker {
public:
    explicit FakePrivilegeBroker(std::shared_ptr<FakeAuthority> authority);

    int32_t CreateAuthorization() override;
    int32_t ExecuteWithPrivileges(const char* tool, char* const* arguments, const ExpectedScript* script,
        const std::string& token, FILE** pipe) override;
    void FreeAuthorization() override;
    void Cancel() override;
    void EndRun() override;
    std::string RefusalReason() const override;

private:
    std::shared_ptr<FakeAuthority> authority_;
    LauncherRuns runs_ { nullptr };
};

} // namespace olv::platform

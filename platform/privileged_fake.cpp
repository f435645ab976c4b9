#include "privileged_fake.h"

#include <utility>

namespace olv::platform {

FakePrivilegeBroker::FakePrivilegeBroker(std::shared_ptr<FakeAuthority> authority)
    : authority_(std::move(authority))
{
}

int32_t FakePrivilegeBroker::CreateAuthorization()
{
    ++authority_->authorizationsCreated;
    return authority_->createStatus;
}

void FakePrivilegeBroker::FreeAuthorization()
{
    ++authority_->authorizationsFreed;
}

void FakePrivilegeBroker::CollectEndedTools()
{
    reaper_.CollectEnded();
}

int32_t FakePrivilegeBroker::ExecuteWithPrivileges(const char* tool, char* const* arguments, FILE** pipe)
{
    FakeAuthority::Run run { tool, {} };
    for (char* const* argument = arguments; argument && *argument; ++argument)
        run.arguments.emplace_back(*argument);
    authority_->runs.push_back(run);

    switch (authority_->answer) {
    case FakeAuthority::Answer::Cancel:
        return kAuthorizationCanceled;
    case FakeAuthority::Answer::Deny:
        return kAuthorizationDenied;
    case FakeAuthority::Answer::FailToStart:
        return kAuthorizationToolExecuteFailure;
    case FakeAuthority::Answer::Allow:
        break;
    }

    std::vector<std::string> command = authority_->runInstead;
    if (command.empty())
        command.push_back(run.tool);
    command.insert(command.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    ToolProcess process = StartToolWithSocket(argv[0], argv.data(), false);
    if (process.stream < 0)
        return kAuthorizationToolExecuteFailure;
    reaper_.Adopt(process.pid);
    authority_->runs.back().pid = process.pid;
    *pipe = OpenToolStream(process.stream);
    return *pipe ? kAuthorizationSuccess : kAuthorizationInternal;
}

} // namespace olv::platform

#include "privileged_fake.h"

#include "privileged_launcher.h"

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

int32_t FakePrivilegeBroker::ExecuteWithPrivileges(const char* tool, char* const* arguments,
    const ExpectedScript* script, const std::string& token, FILE** pipe)
{
    FakeAuthority::Run run;
    run.tool = tool;
    for (char* const* argument = arguments; argument && *argument; ++argument)
        run.arguments.emplace_back(*argument);
    if (script)
        run.script = *script;
    authority_->runs.push_back(run);
    if (authority_->whileAsking)
        authority_->whileAsking();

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

    std::vector<std::string> words = authority_->runInstead;
    if (words.empty())
        words.push_back(run.tool);
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> toolArguments;
    for (size_t i = 1; i < words.size(); ++i)
        toolArguments.push_back(words[i].data());
    toolArguments.push_back(nullptr);
    const int32_t status
        = runs_.Execute(ElevatedCommand(words[0].c_str(), toolArguments.data(), script), token, false, pipe);
    authority_->runs.back().pid = runs_.Leader();
    return status;
}

void FakePrivilegeBroker::Cancel()
{
    runs_.Cancel();
}

void FakePrivilegeBroker::EndRun()
{
    runs_.EndRun();
}

std::string FakePrivilegeBroker::RefusalReason() const
{
    return runs_.RefusalReason();
}

} // namespace olv::platform

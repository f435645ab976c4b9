#include "privileged_fake.h"

#include "privileged_launcher.h"

#include <unistd.h>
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

int32_t FakePrivilegeBroker::ExecuteWithPrivileges(
    const char* tool, char* const* arguments, const ExpectedScript* script, FILE** pipe)
{
    FakeAuthority::Run run { tool, {} };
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
    std::vector<std::string> command = ElevatedCommand(words[0].c_str(), toolArguments.data(), script);
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    ToolProcess process = StartToolWithSocket(argv[0], argv.data(), false);
    if (process.stream < 0)
        return kAuthorizationToolExecuteFailure;
    switch (ReadStartAnswer(process.stream)) {
    case StartAnswer::Started:
        break;
    case StartAnswer::NotStarted:
        close(process.stream);
        reaper_.WaitFor(process.pid);
        return kAuthorizationToolExecuteFailure;
    case StartAnswer::Ended:
    case StartAnswer::ReadFailed:
        close(process.stream);
        reaper_.WaitFor(process.pid);
        return kAuthorizationInternal;
    }
    reaper_.Adopt(process.pid);
    authority_->runs.back().pid = process.pid;
    *pipe = OpenToolStream(process.stream);
    return *pipe ? kAuthorizationSuccess : kAuthorizationInternal;
}

} // namespace olv::platform

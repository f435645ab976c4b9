// Runs one tool with administrator rights and collects its output without ever blocking.
#pragma once

#include "platform/privileged.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace olv {

namespace platform {
class EndAnswer;
}

class AuthorizationShell {
public:
    explicit AuthorizationShell(std::unique_ptr<platform::PrivilegeBroker> broker);
    AuthorizationShell(const AuthorizationShell&) = delete;
    AuthorizationShell& operator=(const AuthorizationShell&) = delete;
    // Destructor: a start still waiting for the dialog is cancelled, a run is ended, the
    // authorization given up and the stream closed.
    ~AuthorizationShell();

    // Authorizes on the first run, then starts `tool` as root; true once it has started. A run
    // still live is replaced (its stream closed). Blocks while the system's dialog is up. With
    // `script`, root runs a file of its own holding the script's text in place of that argument.
    bool AuthorizeAndExecute(const std::string& tool, const std::vector<std::string>& arguments,
        const platform::ExpectedScript* script = nullptr);

    // As AuthorizeAndExecute, but the dialog is waited for on a thread of its own: the answer comes
    // with a later Poll, which raises Answered (true: started). Until then Asking() is true and
    // Poll does nothing else. `answered`, when given, runs on that thread once the answer is
    // there for Poll. False when the authorization could not be had (nothing is asked).
    bool BeginAuthorizeAndExecute(const std::string& tool, const std::vector<std::string>& arguments,
        const platform::ExpectedScript* script = nullptr, std::function<void()> answered = nullptr);
    bool Asking() const { return asking_.valid(); }

    // Reads all output waiting now, in 1024-byte chunks, without waiting for more; raises
    // Completed at the end of the output, then DataAvailable while output is buffered. A run that
    // does not end within its bounds (the end answer 45 s after the start, the end of the output
    // 5 s after that answer) is ended, its processes killed, and completes too.
    void Poll();

    // Takes the buffered output.
    std::string ReadAll();

    // Sends bytes to the tool's standard input while it is live; nothing otherwise.
    void Write(std::string_view text);
    void WriteLine(std::string_view text);

    // Status of the last failed operation; 0 when none, also after a cancelled dialog.
    int32_t ErrorNumber() const { return errNum; }
    bool Live() const { return IsLive; }

    // The live run's stream, for a watch on it; -1 without one.
    int Descriptor() const { return file ? fileno(file) : -1; }
    // When the live run is over by its bounds, told or not: a Poll from then on ends it.
    std::chrono::steady_clock::time_point Deadline() const;

    // The tool's exit status, once the launcher has told it; nothing for a run that ended
    // without telling (killed, cut off, past its bounds).
    std::optional<int> ToolStatus() const { return toolStatus_; }
    // Why the last start failed, as the system or the launcher put it; may be empty.
    std::string RefusalReason() const { return broker->RefusalReason(); }

    // Events; any may be left empty. Completed is raised while Live() is still true.
    std::function<void()> Completed;
    std::function<void()> DataAvailable;
    std::function<void(bool started)> Answered;

private:
    struct Request;
    bool Authorize();
    bool Adopt(int32_t status, FILE* pipe, const std::string& token);
    void CloseStream();
    void EndRun();

    std::unique_ptr<platform::PrivilegeBroker> broker;
    bool authorized = false; // the authorization is kept for the object's life
    std::string buffer;
    int32_t errNum = 0;
    FILE* file = nullptr;
    bool IsLive = false;

    std::unique_ptr<platform::EndAnswer> end_;
    std::optional<int> toolStatus_;
    std::chrono::steady_clock::time_point startedAt_;
    std::chrono::steady_clock::time_point answeredAt_;

    std::future<std::pair<int32_t, FILE*>> asking_;
    std::string askingToken_;
    std::thread asker_;
};

} // namespace olv

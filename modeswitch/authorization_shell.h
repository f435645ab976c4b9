// Runs one tool with administrator rights and collects its output without ever blocking.
#pragma once

#include "platform/privileged.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olv {

class AuthorizationShell {
public:
    explicit AuthorizationShell(
        std::unique_ptr<platform::PrivilegeBroker> broker = platform::MakeSystemPrivilegeBroker());
    AuthorizationShell(const AuthorizationShell&) = delete;
    AuthorizationShell& operator=(const AuthorizationShell&) = delete;
    virtual ~AuthorizationShell(); // Destructor: gives up the authorization, closes the stream

    // Authorizes on the first run, then starts `tool` as root; true once it has started. A run
    // still live is replaced (its stream closed). Blocks while the system's dialog is up. With
    // `script`, root runs a private copy of that argument's file, and only when it holds
    // exactly the expected text; once the call has returned true, the file itself is no longer
    // read.
    virtual bool AuthorizeAndExecute(const std::string& tool, const std::vector<std::string>& arguments,
        const platform::ExpectedScript* script = nullptr);

    // Reads all output waiting now, in 1024-byte chunks, without waiting for more; raises
    // Completed at the end of the output, then DataAvailable while output is buffered.
    virtual void Poll();

    // Takes the buffered output.
    virtual std::string ReadAll();

    // Sends bytes to the tool's standard input while it is live; nothing otherwise.
    virtual void Write(std::string_view text);
    virtual void WriteLine(std::string_view text);

    // Status of the last failed operation; 0 when none, also after a cancelled dialog.
    virtual int32_t ErrorNumber() const { return errNum; }
    virtual bool Live() const { return IsLive; }

    // Events; either may be left empty. Completed is raised while Live() is still true.
    std::function<void()> Completed;
    std::function<void()> DataAvailable;

private:
    void CloseStream();

    std::unique_ptr<platform::PrivilegeBroker> broker;
    bool authorized = false; // the authorization is kept for the object's life
    std::string buffer;
    int32_t errNum = 0;
    FILE* file = nullptr;
    bool IsLive = false;
};

} // namespace olv

#include "authorization_shell.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <utility>

namespace olv {
namespace {

constexpr size_t kChunk = 1024;

// A tool that has closed its input must make Write fail, not end the program with SIGPIPE.
class SigpipeSuppression {
public:
    SigpipeSuppression()
    {
        sigemptyset(&pipeOnly_);
        sigaddset(&pipeOnly_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
    }
    ~SigpipeSuppression()
    {
        if (!wasPending_) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                int signal = 0;
                sigwait(&pipeOnly_, &signal); // pending, so it returns at once
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeSuppression(const SigpipeSuppression&) = delete;
    SigpipeSuppression& operator=(const SigpipeSuppression&) = delete;

private:
    sigset_t pipeOnly_;
    sigset_t previous_;
    bool wasPending_ = false;
};

bool MeansNoDataYet(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

} // namespace

AuthorizationShell::AuthorizationShell(std::unique_ptr<platform::PrivilegeBroker> broker)
    : broker(std::move(broker))
{
}

AuthorizationShell::~AuthorizationShell()
{
    if (authorized) {
        broker->FreeAuthorization();
        authorized = false;
    }
    CloseStream();
}

bool AuthorizationShell::AuthorizeAndExecute(const std::string& tool,
    const std::vector<std::string>& arguments, const platform::ExpectedScript* script)
{
    // NUL-terminated copies that live until the call has returned; the last slot stays null.
    std::vector<std::string> copies = arguments;
    std::vector<char*> vector(copies.size() + 1, nullptr);
    for (size_t i = 0; i < copies.size(); ++i)
        vector[i] = copies[i].data();

    if (!authorized) {
        int32_t status = broker->CreateAuthorization();
        if (status != platform::kAuthorizationSuccess) {
            errNum = status;
            return false;
        }
        authorized = true;
    }

    FILE* pipe = nullptr;
    int32_t status = broker->ExecuteWithPrivileges(tool.c_str(), vector.data(), script, &pipe);
    if (status != platform::kAuthorizationSuccess || !pipe) {
        if (status == platform::kAuthorizationSuccess)
            status = platform::kAuthorizationInternal;
        errNum = status == platform::kAuthorizationCanceled ? 0 : status;
        return false;
    }

    CloseStream();
    file = pipe;
    // Unbuffered: reading and writing stay independent, and nothing is held back from the tool.
    setvbuf(file, nullptr, _IONBF, 0);
    int descriptor = fileno(file);
    int flags = fcntl(descriptor, F_GETFL, 0);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    IsLive = true;
    errNum = 0;
    return true;
}

void AuthorizationShell::Poll()
{
    if (IsLive) {
        char chunk[kChunk];
        size_t n = 0;
        int readError = 0;
        do {
            errno = 0;
            n = fread(chunk, 1, kChunk, file);
            buffer.append(chunk, n);
            readError = errno;
        } while (n == kChunk);

        if (feof(file)) {
            CloseStream();
            if (Completed)
                Completed();
            // A Completed handler may already have started the next run.
            if (!file)
                IsLive = false;
        } else if (ferror(file)) {
            if (MeansNoDataYet(readError)) {
                clearerr(file);
                errNum = 0;
            } else {
                CloseStream();
                IsLive = false;
                errNum = readError;
            }
        }
        broker->CollectEndedTools();
    }
    if (!buffer.empty() && DataAvailable)
        DataAvailable();
}

std::string AuthorizationShell::ReadAll()
{
    return std::exchange(buffer, std::string());
}

void AuthorizationShell::Write(std::string_view text)
{
    if (!IsLive || text.empty())
        return;
    SigpipeSuppression suppression;
    fwrite(text.data(), 1, text.size(), file);
    // A tool that reads nothing is no failure of the run; reading goes on regardless.
    clearerr(file);
}

void AuthorizationShell::WriteLine(std::string_view text)
{
    std::string line(text);
    line += '\n';
    Write(line);
}

void AuthorizationShell::CloseStream()
{
    if (file) {
        fclose(file);
        file = nullptr;
    }
}

} // namespace olv

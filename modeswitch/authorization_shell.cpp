#include "authorization_shell.h"

#include "platform/privileged_launcher.h"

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

// How long the output may take to end once the launcher has told how the tool ended: a child
// that the run left writing is not waited for.
constexpr std::chrono::seconds kOutputEndLimit { 5 };

} // namespace

AuthorizationShell::AuthorizationShell(std::unique_ptr<platform::PrivilegeBroker> broker)
    : broker(std::move(broker))
{
}

AuthorizationShell::~AuthorizationShell()
{
    if (asker_.joinable()) {
        broker->Cancel();
        asker_.join();
        if (asking_.valid()) {
            std::pair<int32_t, FILE*> answer = asking_.get();
            if (answer.second)
                fclose(answer.second);
        }
    }
    if (authorized) {
        broker->FreeAuthorization();
        authorized = false;
    }
    EndRun();
}

bool AuthorizationShell::Authorize()
{
    if (!authorized) {
        int32_t status = broker->CreateAuthorization();
        if (status != platform::kAuthorizationSuccess) {
            errNum = status;
            return false;
        }
        authorized = true;
    }
    return true;
}

// What the broker is handed: NUL-terminated copies that live until the call has returned; the
// last slot stays null.
struct AuthorizationShell::Request {
    Request(const std::string& tool, const std::vector<std::string>& arguments,
        const platform::ExpectedScript* script)
        : tool(tool)
        , copies(arguments)
        , vector(copies.size() + 1, nullptr)
    {
        for (size_t i = 0; i < copies.size(); ++i)
            vector[i] = copies[i].data();
        if (script)
            this->script = *script;
    }
    std::pair<int32_t, FILE*> Execute(platform::PrivilegeBroker& broker, const std::string& token)
    {
        FILE* pipe = nullptr;
        int32_t status = broker.ExecuteWithPrivileges(
            tool.c_str(), vector.data(), script ? &*script : nullptr, token, &pipe);
        return { status, pipe };
    }

    std::string tool;
    std::vector<std::string> copies;
    std::vector<char*> vector;
    std::optional<platform::ExpectedScript> script;
};

bool AuthorizationShell::AuthorizeAndExecute(const std::string& tool,
    const std::vector<std::string>& arguments, const platform::ExpectedScript* script)
{
    if (Asking() || !Authorize())
        return false;
    const std::string token = platform::NewRunToken();
    std::pair<int32_t, FILE*> answer = Request(tool, arguments, script).Execute(*broker, token);
    return Adopt(answer.first, answer.second, token);
}

bool AuthorizationShell::BeginAuthorizeAndExecute(const std::string& tool,
    const std::vector<std::string>& arguments, const platform::ExpectedScript* script,
    std::function<void()> answered)
{
    if (Asking() || !Authorize())
        return false;
    if (asker_.joinable())
        asker_.join();
    askingToken_ = platform::NewRunToken();
    std::packaged_task<std::pair<int32_t, FILE*>()> task(
        [this, request = std::make_shared<Request>(tool, arguments, script), token = askingToken_] {
            return request->Execute(*broker, token);
        });
    asking_ = task.get_future();
    asker_ = std::thread([task = std::move(task), answered = std::move(answered)]() mutable {
        task();
        if (answered)
            answered();
    });
    return true;
}

bool AuthorizationShell::Adopt(int32_t status, FILE* pipe, const std::string& token)
{
    if (status != platform::kAuthorizationSuccess || !pipe) {
        if (pipe)
            fclose(pipe);
        if (status == platform::kAuthorizationSuccess)
            status = platform::kAuthorizationInternal;
        errNum = status == platform::kAuthorizationCanceled ? 0 : status;
        return false;
    }

    // The broker has ended the previous run's processes already; its stream goes here.
    CloseStream();
    file = pipe;
    // Unbuffered: reading and writing stay independent, and nothing is held back from the tool.
    setvbuf(file, nullptr, _IONBF, 0);
    int descriptor = fileno(file);
    int flags = fcntl(descriptor, F_GETFL, 0);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    end_ = std::make_unique<platform::EndAnswer>(token);
    toolStatus_.reset();
    startedAt_ = std::chrono::steady_clock::now();
    IsLive = true;
    errNum = 0;
    return true;
}

void AuthorizationShell::Poll()
{
    if (Asking()) {
        if (asking_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        std::pair<int32_t, FILE*> answer = asking_.get();
        asker_.join();
        const bool started = Adopt(answer.first, answer.second, askingToken_);
        if (Answered)
            Answered(started);
        if (!started || Asking())
            return;
    }
    if (IsLive) {
        char chunk[kChunk];
        size_t n = 0;
        int readError = 0;
        do {
            errno = 0;
            n = fread(chunk, 1, kChunk, file);
            buffer += end_->Take(std::string_view(chunk, n));
            readError = errno;
        } while (n == kChunk);
        const auto now = std::chrono::steady_clock::now();
        if (!toolStatus_ && end_->Status()) {
            toolStatus_ = end_->Status();
            answeredAt_ = now;
        }
        const bool pastBounds = end_->Garbled()
            || (toolStatus_ ? now - answeredAt_ > kOutputEndLimit
                            : now - startedAt_ > platform::kEndAnswerLimit);

        if (feof(file) || pastBounds) {
            if (pastBounds)
                errNum = platform::kAuthorizationInternal;
            EndRun();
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
                EndRun();
                IsLive = false;
                errNum = readError;
            }
        }
    }
    if (!buffer.empty() && DataAvailable)
        DataAvailable();
}

std::chrono::steady_clock::time_point AuthorizationShell::Deadline() const
{
    return toolStatus_ ? answeredAt_ + kOutputEndLimit : startedAt_ + platform::kEndAnswerLimit;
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

// The stream goes first: a launcher still writing its answers then ends at once.
void AuthorizationShell::EndRun()
{
    CloseStream();
    broker->EndRun();
}

} // namespace olv

#include "poll_loop.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace olv::test {

using Clock = std::chrono::steady_clock;

// Removes its watch or timer; the loop outlives every handle it gave.
class PollLoop::Entry final : public platform::EventLoop::Handle {
public:
    explicit Entry(std::function<void()> remove)
        : remove_(std::move(remove))
    {
    }
    ~Entry() override { remove_(); }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    std::function<void()> remove_;
};

PollLoop::PollLoop()
{
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for the test's event loop");
}

PollLoop::~PollLoop()
{
    close(wake_[0]);
    close(wake_[1]);
}

std::unique_ptr<platform::EventLoop::Handle> PollLoop::WatchReadable(
    int descriptor, std::function<void()> ready)
{
    const int id = next_++;
    watches_[id] = { descriptor, std::move(ready) };
    return std::make_unique<Entry>([this, id] { watches_.erase(id); });
}

std::unique_ptr<platform::EventLoop::Handle> PollLoop::After(
    std::chrono::milliseconds delay, std::function<void()> due)
{
    const int id = next_++;
    timers_[id] = { Clock::now() + delay, std::move(due) };
    return std::make_unique<Entry>([this, id] { timers_.erase(id); });
}

void PollLoop::Post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.push_back(std::move(task));
    }
    const char byte = 1;
    while (write(wake_[1], &byte, 1) < 0 && errno == EINTR) { }
}

bool PollLoop::RunUntil(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const Clock::time_point giveUp = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > giveUp)
            return false;
        RunOnce(giveUp);
    }
    return true;
}

// Waits for the first of: a watched descriptor, the next timer, a post, `giveUp`; then runs
// what is due. A callback may add or remove entries, so each is looked up again before it runs.
void PollLoop::RunOnce(Clock::time_point giveUp)
{
    Clock::time_point wakeAt = giveUp;
    for (const auto& [id, timer] : timers_)
        wakeAt = std::min(wakeAt, timer.due);
    std::vector<pollfd> fds { { wake_[0], POLLIN, 0 } };
    std::vector<int> ids;
    for (const auto& [id, watch] : watches_) {
        fds.push_back({ watch.descriptor, POLLIN, 0 });
        ids.push_back(id);
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now());
    const int timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
        throw std::runtime_error("poll failed in the test's event loop");

    if (fds[0].revents) {
        char bytes[64];
        while (read(wake_[0], bytes, sizeof bytes) > 0) { }
    }
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted.swap(posted_);
    }
    for (const std::function<void()>& task : posted)
        task();
    for (size_t i = 0; i < ids.size(); ++i) {
        auto watch = watches_.find(ids[i]);
        if (fds[i + 1].revents && watch != watches_.end()) {
            std::function<void()> ready = watch->second.ready;
            ready();
        }
    }
    std::vector<int> due;
    for (const auto& [id, timer] : timers_) {
        if (timer.due <= Clock::now())
            due.push_back(id);
    }
    for (int id : due) {
        auto timer = timers_.find(id);
        if (timer == timers_.end())
            continue;
        std::function<void()> task = std::move(timer->second.task);
        timers_.erase(timer);
        task();
    }
}

} // namespace olv::test

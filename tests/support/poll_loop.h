// An event loop for tests without Qt: it runs on the test's thread while the test waits, woken
// by poll(2) on what is watched, by its timers, and by what other threads post.
#pragma once

#include "platform/event_loop.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace olv::test {

class PollLoop final : public platform::EventLoop {
public:
    PollLoop();
    ~PollLoop() override;
    PollLoop(const PollLoop&) = delete;
    PollLoop& operator=(const PollLoop&) = delete;

    std::unique_ptr<Handle> WatchReadable(int descriptor, std::function<void()> ready) override;
    std::unique_ptr<Handle> After(std::chrono::milliseconds delay, std::function<void()> due) override;
    void Post(std::function<void()> task) override;

    // Runs what comes until `done` holds; false when it does not within `limit`.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30));

private:
    struct Watch {
        int descriptor;
        std::function<void()> ready;
    };
    struct Timer {
        std::chrono::steady_clock::time_point due;
        std::function<void()> task;
    };
    class Entry;
    void RunOnce(std::chrono::steady_clock::time_point giveUp);

    int wake_[2] = { -1, -1 }; // a pipe other threads write a byte to
    int next_ = 0;
    std::map<int, Watch> watches_;
    std::map<int, Timer> timers_;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

} // namespace olv::test

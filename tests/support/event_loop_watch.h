// How long the event loop went without turning: a 20 ms timer notes the widest gap between its
// ticks while the object lives, so a test sees whether the window answered all along.
#pragma once

#include <QTimer>

#include <chrono>

namespace olv::test {

class EventLoopWatch {
public:
    EventLoopWatch();
    EventLoopWatch(const EventLoopWatch&) = delete;
    EventLoopWatch& operator=(const EventLoopWatch&) = delete;

    // The widest gap so far, the time since the last tick included.
    std::chrono::milliseconds LongestGap() const;
    int Ticks() const { return ticks_; }

private:
    QTimer timer_;
    std::chrono::steady_clock::time_point last_;
    std::chrono::steady_clock::duration longest_ {};
    int ticks_ = 0;
};

} // namespace olv::test

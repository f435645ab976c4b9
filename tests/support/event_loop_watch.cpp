#include "event_loop_watch.h"

#include <algorithm>

namespace olv::test {

using Clock = std::chrono::steady_clock;

EventLoopWatch::EventLoopWatch()
    : last_(Clock::now())
{
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const Clock::time_point now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
        ++ticks_;
    });
    timer_.start();
}

std::chrono::milliseconds EventLoopWatch::LongestGap() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::max(longest_, Clock::now() - last_));
}

} // namespace olv::test

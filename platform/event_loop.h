// The thread a long job reports to, as far as the job needs it: woken when a descriptor can be
// read, after a delay, or from another thread. The program's is Qt's (app/qt_event_loop.h);
// a test may run one of its own.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace olv::platform {

class EventLoop {
public:
    // A watch or a timer; it ends when its handle goes, also from within its own callback.
    class Handle {
    public:
        virtual ~Handle() = default;
    };

    virtual ~EventLoop() = default;

    // `ready` runs on the loop's thread whenever `descriptor` can be read (its end included),
    // as long as the handle lives.
    virtual std::unique_ptr<Handle> WatchReadable(int descriptor, std::function<void()> ready) = 0;
    // `due` runs once on the loop's thread after `delay`, unless the handle went first.
    virtual std::unique_ptr<Handle> After(std::chrono::milliseconds delay, std::function<void()> due) = 0;
    // `task` runs on the loop's thread soon; callable from any thread.
    virtual void Post(std::function<void()> task) = 0;
};

} // namespace olv::platform

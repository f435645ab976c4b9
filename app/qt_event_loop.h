// The program's event loop for jobs that report to a window: Qt's, through a socket notifier,
// a single-shot timer and queued calls.
#pragma once

#include "platform/event_loop.h"

class QObject;

namespace olv {

class QtEventLoop final : public platform::EventLoop {
public:
    // What is posted runs while `context` lives, on its thread.
    explicit QtEventLoop(QObject* context);

    std::unique_ptr<Handle> WatchReadable(int descriptor, std::function<void()> ready) override;
    std::unique_ptr<Handle> After(std::chrono::milliseconds delay, std::function<void()> due) override;
    void Post(std::function<void()> task) override;

private:
    QObject* context_;
};

} // namespace olv

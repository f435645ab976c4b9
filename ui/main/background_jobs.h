// Work that may take long (asking slow tools) done away from the window's thread: jobs run one
// after another on a thread of their own, and what each returns runs on the receiver's thread,
// in the same order, so the window stays responsive and fills in as answers come.
#pragma once

#include "platform/shell.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class QObject;

namespace olv {

class BackgroundJobs {
public:
    using Result = std::function<void()>; // runs on the receiver's thread
    using Job = std::function<Result()>; // runs on the jobs' thread; must not touch widgets

    // `receiver` outlives this object (it is usually its owner).
    explicit BackgroundJobs(QObject* receiver);
    ~BackgroundJobs(); // stops
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // Whether Start (or Stop) has been called: the jobs run once.
    bool Started() const { return thread_.joinable() || stopped_; }

    // Runs `jobs` once, in order; `finished` runs on the receiver's thread after the last result.
    // An exception a job raises is raised again where its result would have run.
    void Start(std::vector<Job> jobs, std::function<void()> finished);

    // Ends the work: a command running through `StopHandle()` ends at once, no job starts and no
    // result or `finished` runs any more. Waits for the jobs' thread. Final.
    void Stop();

    // For the shell commands the jobs run: they end as soon as Stop() is called.
    const platform::ShellStop& StopHandle() const { return shellStop_; }

private:
    QObject* receiver_;
    platform::ShellStop shellStop_;
    std::atomic<bool> stopped_ { false };
    std::thread thread_;
};

} // namespace olv

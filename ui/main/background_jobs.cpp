#include "background_jobs.h"

#include <QMetaObject>
#include <QObject>

#include <exception>
#include <memory>

namespace olv {

BackgroundJobs::BackgroundJobs(QObject* receiver)
    : receiver_(receiver)
{
}

BackgroundJobs::~BackgroundJobs()
{
    Stop();
}

void BackgroundJobs::Start(std::vector<Job> jobs, std::function<void()> finished)
{
    if (thread_.joinable() || stopped_)
        return;
    QObject* receiver = receiver_;
    thread_ = std::thread([this, receiver, jobs = std::move(jobs), finished = std::move(finished)] {
        // Results are queued to the receiver, which outlives this thread: Stop() joins it first.
        auto deliver = [this, receiver](Result result) {
            QMetaObject::invokeMethod(
                receiver,
                [this, result = std::move(result)] {
                    if (!stopped_ && result)
                        result();
                },
                Qt::QueuedConnection);
        };
        for (const Job& job : jobs) {
            if (stopped_)
                return;
            try {
                deliver(job());
            } catch (...) {
                deliver([error = std::current_exception()] { std::rethrow_exception(error); });
            }
        }
        deliver(finished);
    });
}

void BackgroundJobs::Stop()
{
    stopped_ = true;
    shellStop_.Request();
    if (thread_.joinable())
        thread_.join();
}

} // namespace olv

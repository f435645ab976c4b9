#include "qt_event_loop.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace olv {
namespace {

// The object may be ending its own signal's handler: it is switched off now and deleted later.
class ObjectHandle final : public platform::EventLoop::Handle {
public:
    explicit ObjectHandle(QObject* object)
        : object_(object)
    {
    }
    ~ObjectHandle() override
    {
        if (auto* notifier = qobject_cast<QSocketNotifier*>(object_.data()))
            notifier->setEnabled(false);
        if (auto* timer = qobject_cast<QTimer*>(object_.data()))
            timer->stop();
        if (object_)
            object_->deleteLater();
    }
    ObjectHandle(const ObjectHandle&) = delete;
    ObjectHandle& operator=(const ObjectHandle&) = delete;

private:
    QPointer<QObject> object_;
};

} // namespace

QtEventLoop::QtEventLoop(QObject* context)
    : context_(context)
{
}

std::unique_ptr<platform::EventLoop::Handle> QtEventLoop::WatchReadable(
    int descriptor, std::function<void()> ready)
{
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, context_);
    QObject::connect(
        notifier, &QSocketNotifier::activated, notifier, [ready = std::move(ready)] { ready(); });
    return std::make_unique<ObjectHandle>(notifier);
}

std::unique_ptr<platform::EventLoop::Handle> QtEventLoop::After(
    std::chrono::milliseconds delay, std::function<void()> due)
{
    auto* timer = new QTimer(context_);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [due = std::move(due)] { due(); });
    timer->start(delay);
    return std::make_unique<ObjectHandle>(timer);
}

void QtEventLoop::Post(std::function<void()> task)
{
    QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
}

} // namespace olv

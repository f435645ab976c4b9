// Windows the program shows at most once at a time. A window class derives from
// SingleInstance<itself>: OpenInstance() is the open one or null, and its own Instance(...)
// returns TheInstance(make), which makes the window with `make` only when none is open (and then
// hands the new one, once it is the open one, to `opened`). The window deletes itself when
// closed, and the next Instance(...) makes a new one.
#pragma once

#include <QPointer>

namespace olv {

template <typename Window> class SingleInstance {
public:
    static Window* OpenInstance() { return instance_.data(); }

protected:
    // `make` returns a new window, owned by no one but Qt's close.
    template <typename Make> static Window& TheInstance(Make&& make)
    {
        return TheInstance(make, [](Window&) {});
    }
    template <typename Make, typename Opened> static Window& TheInstance(Make&& make, Opened&& opened)
    {
        if (!instance_) {
            instance_ = make();
            instance_->setAttribute(Qt::WA_DeleteOnClose);
            opened(*instance_);
        }
        return *instance_;
    }

private:
    static inline QPointer<Window> instance_;
};

} // namespace olv

#include "qt_window_control.h"

#include <QWidget>

namespace olv::ui {

std::string QtWindowControl::Title() const
{
    return window_.windowTitle().toStdString();
}

void QtWindowControl::SetTitle(const std::string& title)
{
    window_.setWindowTitle(QString::fromStdString(title));
}

WindowControl::Frame QtWindowControl::Geometry() const
{
    // geometry() and setGeometry() both mean the content area, so a stored frame comes back
    // unchanged whatever decoration the window manager adds.
    const QRect r = window_.geometry();
    return Frame { r.x(), r.y(), r.width(), r.height() };
}

void QtWindowControl::SetGeometry(const Frame& frame)
{
    window_.setGeometry(frame.left, frame.top, frame.width, frame.height);
}

} // namespace olv::ui

// A top-level Qt window as the property-list library stores it: title and content frame.
#pragma once

#include "olvander/plist/control_interfaces.h"

class QWidget;

namespace olv::ui {

class QtWindowControl : public WindowControl {
public:
    explicit QtWindowControl(QWidget& window)
        : window_(window)
    {
    }

    std::string Title() const override;
    void SetTitle(const std::string& title) override;
    Frame Geometry() const override;
    void SetGeometry(const Frame& frame) override;

private:
    QWidget& window_;
};

} // namespace olv::ui

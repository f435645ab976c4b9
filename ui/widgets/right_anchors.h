// Controls anchored to the right edge of their window as well as the left: they keep their
// distance to it when the window is resized.
#pragma once

#include <utility>
#include <vector>

class QWidget;

namespace olv {

class RightAnchors {
public:
    // Call once the window has its layout size.
    void Add(QWidget* control, int windowWidth);
    // Call from the window's resize event.
    void Follow(int windowWidth) const;

private:
    std::vector<std::pair<QWidget*, int>> anchored_; // control, distance to the right edge
};

} // namespace olv

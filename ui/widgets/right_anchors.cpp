#include "right_anchors.h"

#include <QWidget>

#include <algorithm>

namespace olv {

void RightAnchors::Add(QWidget* control, int windowWidth)
{
    anchored_.emplace_back(control, windowWidth - control->geometry().right() - 1);
}

void RightAnchors::Follow(int windowWidth) const
{
    for (const auto& [control, distance] : anchored_)
        control->resize(std::max(0, windowWidth - control->x() - distance), control->height());
}

} // namespace olv

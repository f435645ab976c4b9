#include "placement.h"

namespace olv {

TopLeft MainWindowPlacement(int availableWidth, int availableHeight, int windowWidth, int windowHeight)
{
    const double left = (static_cast<double>(availableWidth) - windowWidth) / 2.0;
    const double top = (static_cast<double>(availableHeight) - windowHeight) / 3.0;
    return { static_cast<int>(left), static_cast<int>(top) };
}

} // namespace olv

#include "notice_geometry.h"

namespace olv {

CentredCorner CentreOver(const WindowFrame& over, int width, int height)
{
    return { over.left + (over.width - static_cast<double>(width)) / 2.0,
        over.top + (over.height - static_cast<double>(height)) / 2.0 };
}

Point ToPixels(const CentredCorner& corner)
{
    return { static_cast<int>(corner.left), static_cast<int>(corner.top) };
}

bool ReleasedInside(int x, int y, int width, int height)
{
    return x > 0 && x < width && y > 0 && y < height;
}

} // namespace olv

// Placement and hit tests of the small windows, as plain arithmetic.
#pragma once

namespace olv {

struct WindowFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

// The exact (fractional) top-left corner that centres a width x height window over `over`.
struct CentredCorner {
    double left = 0;
    double top = 0;
};
CentredCorner CentreOver(const WindowFrame& over, int width, int height);

// The corner in whole pixels, truncated toward zero as the main window's placement is.
Point ToPixels(const CentredCorner& corner);

// A release counts for a link only strictly inside its control: 0 < x < width, 0 < y < height.
bool ReleasedInside(int x, int y, int width, int height);

} // namespace olv

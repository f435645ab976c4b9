// Where the main window goes when it opens.
#pragma once

namespace olv {

struct TopLeft {
    int left;
    int top;
};

// Centred across and a third of the way down an available area: (available − window) / 2 and
// (available − window) / 3, truncated toward zero. No offset of the area's origin is added; a
// window larger than the area gets negative edges.
TopLeft MainWindowPlacement(int availableWidth, int availableHeight, int windowWidth, int windowHeight);

} // namespace olv

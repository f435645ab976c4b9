// The two texts of the small warning windows (unsupported OS, restart required): the warning in
// bold at the system size, and below it the explanation in the small system size, both as wide
// as the window.
#pragma once

#include "base/local_text.h"

class QLabel;
class QWidget;

namespace olv {

struct WarningTexts {
    QLabel* shortText; // ST_WarningShort
    QLabel* longText; // ST_WarningLong
};

WarningTexts NewWarningTexts(QWidget* window, int width, const LocalText& warning,
    const LocalText& explanation, int explanationHeight);

} // namespace olv

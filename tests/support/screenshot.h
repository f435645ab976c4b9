// Saves what a window looks like, so that a person can look at it after the tests.
#pragma once

#include <QString>

class QWidget;

namespace olv::test {

// Writes `widget` as <name>.png into $OLV_SCREENSHOT_DIR (build/screenshots). Returns the path.
QString SaveScreenshot(QWidget& widget, const QString& name);

} // namespace olv::test

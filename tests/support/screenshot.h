// Saves what a window looks like, so that a person can look at it after the tests.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace olv::test {

// Writes `widget` as <name>.png into $OLV_SCREENSHOT_DIR (build/screenshots). Returns the path.
QString SaveScreenshot(QWidget& widget, const QString& name);

// The same with the windows that stand over `window` on the screen (a menu, a help tag) painted
// in at their places; the picture grows to hold them.
QString SaveScreenshotWithOverlays(QWidget& window, const QList<QWidget*>& overlays, const QString& name);

// The same with a plain title bar above it that shows the window's title, as a window manager
// would draw it (the offscreen platform draws none).
QString SaveScreenshotWithTitle(QWidget& window, const QString& name);

} // namespace olv::test

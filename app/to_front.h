// Brings a window the program opens on its own (an error report, a notice) before the window
// the person works in, a sheet or a modal dialog included.
#pragma once

class QWidget;

namespace olv {

// Shows `window` above the active modal dialog, else the active window, as their transient
// child (so a modal dialog does not block it), raises and activates it.
void ShowAboveActiveWindow(QWidget& window);

} // namespace olv

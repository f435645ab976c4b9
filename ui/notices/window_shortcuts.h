// The menu bar's window commands (Close Window, Minimize, Quit) as keyboard shortcuts of a
// notice, which shows no menu bar of its own outside macOS.
#pragma once

class QWidget;

namespace olv {

void AddWindowShortcuts(QWidget& window);

} // namespace olv

// The notices that stand over the main window as sheets: their window kind, their place over
// the main window, and bringing them to the front.
#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace olv {

// A sheet on macOS; elsewhere a dialog with the usual title-bar buttons.
Qt::WindowFlags SheetFlags();

// The top-left corner that centres `sheet` over the window it belongs to; nothing when it
// belongs to none.
std::optional<QPoint> SheetPlace(const QWidget& sheet);

// Shows `sheet` in front of the other windows, with the keyboard.
void ShowInFront(QWidget& sheet);

} // namespace olv

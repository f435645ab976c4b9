#include "to_front.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace olv {

void ShowAboveActiveWindow(QWidget& window)
{
    QWidget* over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow();
    if (over && over->window() != &window) {
        // The native window must exist before it can name its transient parent.
        window.winId();
        over->window()->winId();
        window.windowHandle()->setTransientParent(over->window()->windowHandle());
    }
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace olv

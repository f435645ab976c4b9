#include "window_shortcuts.h"

#include "app/menu_bar.h"

#include <QAction>
#include <QWidget>

namespace olv {

void AddWindowShortcuts(QWidget& window)
{
    for (const char* name : { "FileQuit", "FileClose", "Menu_Minimize" }) {
        if (QAction* item = MenuBar1::Instance().Item(QLatin1String(name)))
            window.addAction(item);
    }
}

} // namespace olv

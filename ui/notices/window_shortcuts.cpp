#include "window_shortcuts.h"

#include "app/menu_bar.h"

#include <QAction>
#include <QWidget>

namespace olv {

void AddWindowShortcuts(QWidget& window)
{
    for (MenuItem item : { MenuItem::FileQuit, MenuItem::FileClose, MenuItem::Menu_Minimize })
        window.addAction(MenuBar1::Instance().Item(item));
}

} // namespace olv

// MenuBar1: the program's one menu bar with its File, Help and Window menus. The items are
// found and their handlers registered by their MenuItem; each item is one row of the table in
// menu_bar.cpp, which names it as the framework does (the enumerator's name).
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace olv {

// Every menu, then its items, in the order they stand in the bar.
enum class MenuItem {
    FileMenu,
    FileQuit,
    About,
    FileClose,
    InfoMenu,
    InfoWebsite,
    InfoContactDeveloper,
    InfoGotoQuillon,
    WindowMenu,
    Menu_Minimize,
};
inline constexpr size_t kMenuItemCount = 10;

class MenuBar1 : public QObject {
    Q_OBJECT
public:
    // The single instance, built on first request; it lives until the application object ends.
    static MenuBar1& Instance();
    ~MenuBar1() override;

    // "FileMenu", "InfoMenu", "WindowMenu" in the order they stand in the bar.
    QList<QMenu*> Menus() const;
    // An item or a menu's own entry; its object name is the enumerator's name.
    QAction* Item(MenuItem item) const;

    // Runs `handler` when the item is chosen; replaces an earlier one.
    void SetHandler(MenuItem item, std::function<void()> handler);

    // A bar showing the menus inside `window` (object name "MenuBar1"); null on macOS, where
    // the menus stand in the system's menu bar.
    QMenuBar* CreateBarFor(QWidget* window);

signals:
    // Before a menu opens: the moment to enable its items.
    void EnableMenuItems();

private:
    MenuBar1();
    // Texts from the running localization.
    void Retranslate();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::vector<std::unique_ptr<QMenu>> menus_;
    std::array<QAction*, kMenuItemCount> items_ {};
    std::unique_ptr<QMenuBar> systemBar_; // macOS only
};

} // namespace olv

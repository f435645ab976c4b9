// MenuBar1: the program's one menu bar with its File, Help and Window menus. The items are
// found and their handlers registered by item name.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace olv {

class MenuBar1 : public QObject {
    Q_OBJECT
public:
    // The single instance, built on first request; it lives until the application object ends.
    static MenuBar1& Instance();
    ~MenuBar1() override;

    // "FileMenu", "InfoMenu", "WindowMenu" in the order they stand in the bar.
    QList<QMenu*> Menus() const;
    // An item or a menu's own entry, by name; null for an unknown name.
    QAction* Item(const QString& name) const;

    // Runs `handler` when the item is chosen; replaces an earlier one.
    void SetHandler(const QString& itemName, std::function<void()> handler);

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
    QAction* AddItem(QMenu& menu, const char* name, int key);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<QMenu> fileMenu_;
    std::unique_ptr<QMenu> infoMenu_;
    std::unique_ptr<QMenu> windowMenu_;
    std::unique_ptr<QMenuBar> systemBar_; // macOS only
};

} // namespace olv

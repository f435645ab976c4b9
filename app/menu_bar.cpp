#include "menu_bar.h"

#include "global_texts.h"
#include "lifecycle.h"
#include "tr.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

#include <iterator>

namespace olv {
namespace {

// Texts the bar shows that have no constant of GlobalProperties.
constexpr LocalText kFileMenu { "MenuBar1", "FileMenu", "&File" };
constexpr LocalText kFileQuit { "MenuBar1", "FileQuit", "&Quit" };

struct ItemRow {
    MenuItem item;
    const char* name;
    bool isMenu; // a menu; the items below it stand in it
    const LocalText& text;
    int key; // with the Command key; 0 for none
    QAction::MenuRole role;
};

// One row an item, in the order of MenuItem.
constexpr ItemRow kItems[] = {
    { MenuItem::FileMenu, "FileMenu", true, kFileMenu, 0, QAction::NoRole },
    { MenuItem::FileQuit, "FileQuit", false, kFileQuit, Qt::Key_Q, QAction::QuitRole },
    { MenuItem::About, "About", false, GlobalProperties::kAbout, 0, QAction::AboutRole },
    { MenuItem::FileClose, "FileClose", false, GlobalProperties::kMenuFileClose, Qt::Key_W,
        QAction::TextHeuristicRole },
    { MenuItem::InfoMenu, "InfoMenu", true, GlobalProperties::kMenuHelp, 0, QAction::NoRole },
    { MenuItem::InfoWebsite, "InfoWebsite", false, GlobalProperties::kMenuInfoWebsite, 0,
        QAction::TextHeuristicRole },
    { MenuItem::InfoContactDeveloper, "InfoContactDeveloper", false,
        GlobalProperties::kMenuInfoContactDeveloper, 0, QAction::TextHeuristicRole },
    { MenuItem::InfoGotoQuillon, "InfoGotoQuillon", false, GlobalProperties::kMenuGotoQuillon, 0,
        QAction::TextHeuristicRole },
    { MenuItem::WindowMenu, "WindowMenu", true, GlobalProperties::kMenu_Window, 0, QAction::NoRole },
    { MenuItem::Menu_Minimize, "Menu_Minimize", false, GlobalProperties::kMenu_Minimize, Qt::Key_M,
        QAction::TextHeuristicRole },
};
static_assert(std::size(kItems) == kMenuItemCount, "one row for every MenuItem");

constexpr bool RowsInOrder()
{
    for (size_t i = 0; i < std::size(kItems); ++i) {
        if (static_cast<size_t>(kItems[i].item) != i)
            return false;
    }
    return kItems[0].isMenu;
}
static_assert(RowsInOrder(), "the rows stand in the order of MenuItem, a menu first");

MenuBar1* g_instance = nullptr;

void DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

std::unique_ptr<QMenu> NewMenu(const char* name)
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QAction* NewItem(QMenu& menu, const ItemRow& row)
{
    QAction* item = menu.addAction(QString());
    item->setObjectName(QLatin1String(row.name));
    item->setMenuRole(row.role);
    if (row.key != 0) {
        // Qt shows Ctrl as the Command key on macOS.
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(row.key)));
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    return item;
}

} // namespace

MenuBar1& MenuBar1::Instance()
{
    if (!g_instance) {
        g_instance = new MenuBar1;
        // Widgets must go before the application object does.
        qAddPostRoutine(DestroyInstance);
    }
    return *g_instance;
}

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));

    for (const ItemRow& row : kItems) {
        if (row.isMenu) {
            menus_.push_back(NewMenu(row.name));
            items_[static_cast<size_t>(row.item)] = menus_.back()->menuAction();
        } else {
            items_[static_cast<size_t>(row.item)] = NewItem(*menus_.back(), row);
        }
    }
    Retranslate();
    // A translation installed later reaches the menus as a language change.
    menus_.front()->installEventFilter(this);

    // The framework's own handling of the quit item.
    SetHandler(MenuItem::FileQuit, QuitFromUser);

    for (QMenu* menu : Menus())
        connect(menu, &QMenu::aboutToShow, this, &MenuBar1::EnableMenuItems);

#ifdef Q_OS_MACOS
    systemBar_ = std::make_unique<QMenuBar>();
    systemBar_->setObjectName(QStringLiteral("MenuBar1"));
    for (QMenu* menu : Menus())
        systemBar_->addMenu(menu);
#else
    // As in the Mac's application-wide menu bar, the shortcuts work in every window, also
    // in those that carry no bar of their own.
    qApp->installEventFilter(this);
#endif
}

MenuBar1::~MenuBar1()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void MenuBar1::Retranslate()
{
    for (const ItemRow& row : kItems)
        Item(row.item)->setText(Tr(row.text));
}

QList<QMenu*> MenuBar1::Menus() const
{
    QList<QMenu*> menus;
    for (const std::unique_ptr<QMenu>& menu : menus_)
        menus << menu.get();
    return menus;
}

QAction* MenuBar1::Item(MenuItem item) const
{
    return items_.at(static_cast<size_t>(item));
}

void MenuBar1::SetHandler(MenuItem itemName, std::function<void()> handler)
{
    QAction* item = Item(itemName);
    disconnect(item, &QAction::triggered, nullptr, nullptr);
    if (handler)
        connect(item, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

QMenuBar* MenuBar1::CreateBarFor(QWidget* window)
{
#ifdef Q_OS_MACOS
    Q_UNUSED(window);
    return nullptr;
#else
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MenuBar1"));
    for (QMenu* menu : Menus())
        bar->addMenu(menu);
    return bar;
#endif
}

bool MenuBar1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && watched == menus_.front().get())
        Retranslate();
    if (event->type() == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) {
            for (QMenu* menu : Menus()) {
                for (QAction* item : menu->actions()) {
                    if (!item->shortcut().isEmpty() && !widget->actions().contains(item))
                        widget->addAction(item);
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace olv

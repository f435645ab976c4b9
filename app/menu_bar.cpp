#include "menu_bar.h"

#include "global_texts.h"
#include "lifecycle.h"
#include "tr.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

namespace olv {
namespace {

// Texts the bar shows that have no constant of GlobalProperties.
constexpr LocalText kFileMenu { "MenuBar1", "FileMenu", "&File" };
constexpr LocalText kFileQuit { "MenuBar1", "FileQuit", "&Quit" };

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

    fileMenu_ = NewMenu("FileMenu");
    AddItem(*fileMenu_, "FileQuit", Qt::Key_Q)->setMenuRole(QAction::QuitRole);
    AddItem(*fileMenu_, "About", 0)->setMenuRole(QAction::AboutRole);
    AddItem(*fileMenu_, "FileClose", Qt::Key_W);

    infoMenu_ = NewMenu("InfoMenu");
    AddItem(*infoMenu_, "InfoWebsite", 0);
    AddItem(*infoMenu_, "InfoContactDeveloper", 0);
    AddItem(*infoMenu_, "InfoGotoQuillon", 0);

    windowMenu_ = NewMenu("WindowMenu");
    AddItem(*windowMenu_, "Menu_Minimize", Qt::Key_M);
    Retranslate();
    // A translation installed later reaches the menus as a language change.
    fileMenu_->installEventFilter(this);

    // The framework's own handling of the quit item.
    SetHandler(QStringLiteral("FileQuit"), QuitFromUser);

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

QAction* MenuBar1::AddItem(QMenu& menu, const char* name, int key)
{
    QAction* item = menu.addAction(QString());
    item->setObjectName(QLatin1String(name));
    if (key != 0) {
        // Qt shows Ctrl as the Command key on macOS.
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(key)));
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    return item;
}

void MenuBar1::Retranslate()
{
    const std::pair<const char*, const LocalText*> texts[] = {
        { "FileMenu", &kFileMenu },
        { "FileQuit", &kFileQuit },
        { "About", &GlobalProperties::kAbout },
        { "FileClose", &GlobalProperties::kMenuFileClose },
        { "InfoMenu", &GlobalProperties::kMenuHelp },
        { "InfoWebsite", &GlobalProperties::kMenuInfoWebsite },
        { "InfoContactDeveloper", &GlobalProperties::kMenuInfoContactDeveloper },
        { "InfoGotoQuillon", &GlobalProperties::kMenuGotoQuillon },
        { "WindowMenu", &GlobalProperties::kMenu_Window },
        { "Menu_Minimize", &GlobalProperties::kMenu_Minimize },
    };
    for (const auto& [name, text] : texts)
        Item(QLatin1String(name))->setText(Tr(*text));
}

QList<QMenu*> MenuBar1::Menus() const
{
    return { fileMenu_.get(), infoMenu_.get(), windowMenu_.get() };
}

QAction* MenuBar1::Item(const QString& name) const
{
    for (QMenu* menu : Menus()) {
        if (menu->objectName() == name)
            return menu->menuAction();
        for (QAction* item : menu->actions()) {
            if (item->objectName() == name)
                return item;
        }
    }
    return nullptr;
}

void MenuBar1::SetHandler(const QString& itemName, std::function<void()> handler)
{
    QAction* item = Item(itemName);
    if (!item)
        return;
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
    if (event->type() == QEvent::LanguageChange && watched == fileMenu_.get())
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

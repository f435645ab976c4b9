#include "window_about.h"

#include "app/app.h"
#include "app/global_texts.h"
#include "app/links.h"
#include "app/tr.h"
#include "base/error_handling.h"
#include "notice_geometry.h"
#include "ui/main/window_main.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/static_text.h"
#include "window_shortcuts.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The colour of a link under the pointer.
const QColor kLink(0x00, 0x40, 0x80);

} // namespace

Window_About::Window_About(olv::platform::System& system)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , system_(system)
{
    setObjectName(QStringLiteral("Window_About"));
    setWindowTitle(olv::Tr(GlobalProperties::kAbout));
    setFixedSize(kWidth, kHeight);
    olv::AddWindowShortcuts(*this);

    Canvas_OLX = olv::NewCanvas(this, "Canvas_OLX", QRect(110, 7, 64, 64));
    Canvas_OLX->setToolTip(olv::Tr(kVisitTheOLVWebsiteHelpTag));
    Canvas_OLX->setAccessibleName(olv::Tr(kVisitTheOLVWebsiteHelpTag));
    ShowIcon(false);

    olv::TextStyle name;
    name.pixelSize = 14;
    name.bold = true;
    ST_ProgramName = olv::NewStaticText(
        this, "ST_ProgramName", olv::Tr(GlobalProperties::kAppName), QRect(20, 85, 244, 18), name);
    olv::FitOnOneLine(ST_ProgramName, olv::kSmallSystemFontSize);
    ST_ProgramName->setToolTip(olv::Tr(kVisitTheOLXWebsiteHelpTag));

    olv::TextStyle small;
    small.pixelSize = olv::kSmallSystemFontSize;
    ST_VersionNumber
        = olv::NewStaticText(this, "ST_VersionNumber", QStringLiteral("0"), QRect(67, 110, 150, 18), small);
    ST_VersionNumber_Open();

    ST_Copyright = olv::NewStaticText(this, "ST_Copyright", olv::DisplayText(GlobalProperties::kST_Copyright),
        QRect(32, 140, 220, 30), small);
    ST_Copyright->setToolTip(olv::Tr(GlobalProperties::kContactDeveloperHelpText));

    for (QWidget* link : { static_cast<QWidget*>(Canvas_OLX), static_cast<QWidget*>(ST_ProgramName),
             static_cast<QWidget*>(ST_Copyright) })
        link->installEventFilter(this);
}

Window_About::~Window_About() = default;

Window_About& Window_About::Instance(olv::platform::System& system)
{
    return TheInstance([&system] { return new Window_About(system); });
}

void Window_About::Show()
{
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
    show();
    raise();
    activateWindow();
}

void Window_About::Event_Open()
{
    olv::RunGuarded("Window_About.Open", [this] {
        if (const Window_Main* main = Window_Main::OpenInstance())
            CentreOn(main->geometry());
    });
}

void Window_About::CentreOn(const QRect& mainFrame)
{
    const olv::CentredCorner corner = olv::CentreOver(
        { mainFrame.x(), mainFrame.y(), mainFrame.width(), mainFrame.height() }, kWidth, kHeight);
    const olv::Point place = olv::ToPixels(corner);
    setGeometry(place.x, place.y, kWidth, kHeight);
}

void Window_About::ST_VersionNumber_Open()
{
    olv::RunGuarded("Window_About.ST_VersionNumber.Open", [this] {
        ST_VersionNumber->setText(QStringLiteral("Version %1.%2.%3")
                                      .arg(OLV_VERSION_MAJOR)
                                      .arg(OLV_VERSION_MINOR)
                                      .arg(OLV_VERSION_PATCH));
    });
}

// ---- Canvas_OLX: the icon leads to the program's page.

void Window_About::Canvas_OLX_MouseEnter()
{
    olv::RunGuarded(
        "Window_About.Canvas_OLX.MouseEnter", [this] { Canvas_OLX->setCursor(Qt::PointingHandCursor); });
}

void Window_About::Canvas_OLX_MouseExit()
{
    olv::RunGuarded("Window_About.Canvas_OLX.MouseExit", [this] { Canvas_OLX->setCursor(Qt::ArrowCursor); });
}

bool Window_About::Canvas_OLX_MouseDown()
{
    olv::RunGuarded("Window_About.Canvas_OLX.MouseDown", [this] { ShowIcon(true); });
    return true;
}

void Window_About::Canvas_OLX_MouseUp(int x, int y)
{
    olv::RunGuarded("Window_About.Canvas_OLX.MouseUp", [this, x, y] {
        ShowIcon(false);
        if (olv::ReleasedInside(x, y, Canvas_OLX->width(), Canvas_OLX->height()))
            system_.OpenUrl(olv::links::EnglishProgramPage());
    });
}

// ---- ST_ProgramName: leads to its page wherever the button is released.

void Window_About::ST_ProgramName_MouseEnter()
{
    olv::RunGuarded("Window_About.ST_ProgramName.MouseEnter",
        [this] { ST_ProgramName->setCursor(Qt::PointingHandCursor); });
}

void Window_About::ST_ProgramName_MouseExit()
{
    olv::RunGuarded(
        "Window_About.ST_ProgramName.MouseExit", [this] { ST_ProgramName->setCursor(Qt::ArrowCursor); });
}

bool Window_About::ST_ProgramName_MouseDown()
{
    olv::RunGuarded("Window_About.ST_ProgramName.MouseDown", [] {});
    return true;
}

void Window_About::ST_ProgramName_MouseUp(int, int)
{
    olv::RunGuarded(
        "Window_About.ST_ProgramName.MouseUp", [this] { system_.OpenUrl(olv::links::OlxPage()); });
}

// ---- ST_Copyright: starts a mail to the developer.

void Window_About::ST_Copyright_MouseEnter()
{
    olv::RunGuarded("Window_About.ST_Copyright.MouseEnter", [this] {
        SetCopyrightLook(true, false);
        ST_Copyright->setCursor(Qt::PointingHandCursor);
    });
}

void Window_About::ST_Copyright_MouseExit()
{
    olv::RunGuarded("Window_About.ST_Copyright.MouseExit", [this] {
        SetCopyrightLook(false, false);
        ST_Copyright->setCursor(Qt::ArrowCursor);
    });
}

bool Window_About::ST_Copyright_MouseDown()
{
    olv::RunGuarded("Window_About.ST_Copyright.MouseDown", [this] { SetCopyrightLook(true, true); });
    return true;
}

void Window_About::ST_Copyright_MouseUp(int x, int y)
{
    olv::RunGuarded("Window_About.ST_Copyright.MouseUp", [this, x, y] {
        SetCopyrightLook(false, false);
        if (olv::ReleasedInside(x, y, ST_Copyright->width(), ST_Copyright->height()))
            olv::App::ContactDeveloper(system_);
    });
}

// ---- The framework's mouse events, routed to the handlers above. The control that took the
// press receives the release, wherever the pointer is then.

bool Window_About::eventFilter(QObject* watched, QEvent* event)
{
    struct Handlers {
        QObject* control;
        void (Window_About::*enter)();
        void (Window_About::*exit)();
        bool (Window_About::*down)();
        void (Window_About::*up)(int, int);
    };
    const Handlers table[] = {
        { Canvas_OLX, &Window_About::Canvas_OLX_MouseEnter, &Window_About::Canvas_OLX_MouseExit,
            &Window_About::Canvas_OLX_MouseDown, &Window_About::Canvas_OLX_MouseUp },
        { ST_ProgramName, &Window_About::ST_ProgramName_MouseEnter, &Window_About::ST_ProgramName_MouseExit,
            &Window_About::ST_ProgramName_MouseDown, &Window_About::ST_ProgramName_MouseUp },
        { ST_Copyright, &Window_About::ST_Copyright_MouseEnter, &Window_About::ST_Copyright_MouseExit,
            &Window_About::ST_Copyright_MouseDown, &Window_About::ST_Copyright_MouseUp },
    };
    for (const Handlers& h : table) {
        if (watched != h.control)
            continue;
        switch (event->type()) {
        case QEvent::Enter:
            (this->*h.enter)();
            return false;
        case QEvent::Leave:
            (this->*h.exit)();
            return false;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            return (this->*h.down)();
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            const QPoint at = mouse->position().toPoint();
            (this->*h.up)(at.x(), at.y());
            return true;
        }
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Window_About::ShowIcon(bool pressed)
{
    olv::pictures::ShowPicture(
        *Canvas_OLX, pressed ? "Icon 64 pressed.jpg" : "Icon 64.jpg", system_.ResourcesFolder());
}

void Window_About::SetCopyrightLook(bool linkColor, bool bold)
{
    olv::SetTextColor(ST_Copyright, linkColor ? kLink : QColor());
    QFont font = ST_Copyright->font();
    font.setBold(bold);
    ST_Copyright->setFont(font);
}

#include "window_read_website.h"

#include "app/global_texts.h"
#include "app/links.h"
#include "app/tr.h"
#include "base/error_handling.h"
#include "olvander/plist/preferences.h"
#include "sheet.h"
#include "system_file_marks.h"
#include "ui/widgets/push_button.h"
#include "ui/widgets/static_text.h"
#include "window_shortcuts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

Window_ReadWebsite::Window_ReadWebsite(QWidget& mainWindow, olv::platform::System& system)
    : QDialog(&mainWindow, olv::SheetFlags())
    , system_(system)
{
    setObjectName(QStringLiteral("Window_ReadWebsite"));
    // Titled by the program: its message is a whole paragraph.
    setWindowTitle(olv::Tr(GlobalProperties::kAppName));
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);
    olv::AddWindowShortcuts(*this);

    olv::TextStyle warning;
    warning.pixelSize = 36;
    warning.bold = true;
    warning.color = QColor(0x00, 0x40, 0x80);
    ST_WarningShort = olv::NewStaticText(
        this, "ST_WarningShort", olv::DisplayText(kST_Warning), QRect(0, 20, 425, 47), warning);

    PB_Close = olv::NewPushButton(
        this, "PB_Close", olv::Tr(kPB_Close), QRect(20, 269, 100, 22), olv::ButtonRole::Plain);

    olv::TextStyle text;
    text.pixelSize = 24;
    ST_WarningLong = olv::NewStaticText(
        this, "ST_WarningLong", olv::DisplayText(kST_ReadWebsite), QRect(0, 80, 425, 177), text);

    PB_Website = olv::NewPushButton(
        this, "PB_Website", olv::Tr(kPB_Website), QRect(305, 269, 100, 22), olv::ButtonRole::Default);

    CB_Dont_Show_Again = new QCheckBox(olv::Tr(kCB_DontShowAgain), this);
    CB_Dont_Show_Again->setObjectName(QStringLiteral("CB_Dont_Show_Again"));
    CB_Dont_Show_Again->setGeometry(20, 305, 214, 20);

    setTabOrder(PB_Close, PB_Website);
    setTabOrder(PB_Website, CB_Dont_Show_Again);
    anchors_.Add(ST_WarningShort, kWidth);
    anchors_.Add(ST_WarningLong, kWidth);

    connect(PB_Close, &QPushButton::clicked, this, &Window_ReadWebsite::PB_Close_Action);
    connect(PB_Website, &QPushButton::clicked, this, &Window_ReadWebsite::PB_Website_Action);
    CB_Dont_Show_Again_Open();
}

Window_ReadWebsite::~Window_ReadWebsite()
{
    if (stored_)
        return;
    try {
        CB_Dont_Show_Again_Close();
    } catch (...) {
        olv::HandleException(std::current_exception(), "Window_ReadWebsite.CB_Dont_Show_Again.Close");
    }
}

Window_ReadWebsite& Window_ReadWebsite::Instance(QWidget& mainWindow, olv::platform::System& system)
{
    return TheInstance([&] { return new Window_ReadWebsite(mainWindow, system); });
}

void Window_ReadWebsite::ShowWithin()
{
    if (const std::optional<QPoint> place = olv::SheetPlace(*this))
        setGeometry(place->x(), place->y(), width(), height());
    stored_ = false;
    olv::ShowInFront(*this);
}

void Window_ReadWebsite::PB_Close_Action()
{
    close();
}

void Window_ReadWebsite::PB_Website_Action()
{
    system_.OpenUrl(olv::links::ProgramPage(olv::Tr(GlobalProperties::kLanguage).toStdString()));
}

void Window_ReadWebsite::CB_Dont_Show_Again_Open()
{
    olv::plist* prefs = olv::Preferences::prefs();
    // Without a preference document (it could not be read at start) the choice cannot be kept:
    // the box says so by being unavailable, and the file is left as it is.
    CB_Dont_Show_Again->setEnabled(prefs != nullptr);
    CB_Dont_Show_Again->setChecked(
        prefs && prefs->root().GetBoolean(olv::Preferences::kDontShowWarningToReadWebsite, false));
}

void Window_ReadWebsite::CB_Dont_Show_Again_Close()
{
    stored_ = true;
    olv::plist* prefs = olv::Preferences::prefs();
    if (!prefs)
        return;
    prefs->root().SetBoolean(
        olv::Preferences::kDontShowWarningToReadWebsite, CB_Dont_Show_Again->isChecked());
    olv::SystemFileMarks marks;
    olv::Preferences::SavePreferences(marks);
}

void Window_ReadWebsite::done(int result)
{
    if (!stored_)
        CB_Dont_Show_Again_Close();
    QDialog::done(result);
}

void Window_ReadWebsite::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    anchors_.Follow(event->size().width());
}

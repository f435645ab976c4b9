// Window_Main as built: settings, controls in creation order, texts, help tags, tab order,
// default button, donation buttons, the radio buttons' event, and the German localization.
#include "app/links.h"
#include "app/menu_bar.h"
#include "app/translations.h"
#include "modeswitch/mode_script.h"
#include "platform/system_fake.h"
#include "tests/support/label_checks.h"
#include "tests/support/main_window.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_folder.h"
#include "tests/support/translations_folder.h"
#include "ui/main/window_main.h"
#include "ui/widgets/canvas.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using olv::platform::FakeSystem;
using olv::test::AsAMac;

QRect InContent(const QWidget* control)
{
    const QWidget* content = control->window()->findChild<QWidget*>("Content");
    return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

QList<QRadioButton*> RadioButtons(const Window_Main& window)
{
    QList<QRadioButton*> buttons = window.findChildren<QRadioButton*>("RB_Choose");
    std::sort(buttons.begin(), buttons.end(), [](QRadioButton* a, QRadioButton* b) {
        return a->property("Index").toInt() < b->property("Index").toInt();
    });
    return buttons;
}

TEST(Window_Main, SettingsOfTheWindow)
{
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.show();
    EXPECT_EQ(window.objectName(), "Window_Main");
    EXPECT_EQ(window.windowTitle(), "Select Startup Mode");
    EXPECT_EQ(window.centralWidget()->size(), QSize(633, 350));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window.Switch().Following());

    const olv::MainWindowRecord& record = window.Record();
    EXPECT_EQ(record.EFI, -1);
    EXPECT_FALSE(record.ShowWarningRestartRequired);
    EXPECT_EQ(record.ActiveRadioButton, 0);
    EXPECT_EQ(record.ModelSupported, "");

#ifndef Q_OS_MACOS
    auto* bar = window.findChild<QMenuBar*>("MenuBar1");
    ASSERT_NE(bar, nullptr);
    QStringList menus;
    for (QAction* menu : bar->actions())
        menus << menu->objectName();
    EXPECT_EQ(menus, (QStringList { "FileMenu", "InfoMenu", "WindowMenu" }));
#endif
    olv::test::SaveScreenshot(window, "Window_Main");
}

struct ControlRow {
    const char* name;
    const char* parent;
    QRect geometry; // in the content area, as the layout gives it
    const char* text;
    const char* helpTag;
};

TEST(Window_Main, EveryControlWithItsPlaceTextAndHelpTag)
{
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.show();
    const ControlRow rows[] = {
        { "GB_Select_Startup_Mode", "Content", { 20, 204, 220, 126 }, "Select Kernel Startup Mode",
            "Lets you select whether the Kernel should start up in 32-bit (more compatible) or 64-bit (more "
            "powerful) Mode" },
        { "GB_Machine_Configuration", "Content", { 20, 14, 593, 170 }, "Your Current Configuration", "" },
        { "Canvas_EFI", "GB_Machine_Configuration", { 180, 44, 128, 128 }, nullptr,
            "Shows whether your Mac has a 32-bit or a 64-bit EFI. " },
        { "Canvas_KernelMode", "GB_Machine_Configuration", { 470, 44, 128, 128 }, nullptr,
            "Shows whether your Mac's kernel is running in 32-bit or 64-bit mode. " },
        { "Canvas_Processor", "GB_Machine_Configuration", { 35, 44, 128, 128 }, nullptr,
            "Shows whether your Mac has a 32-bit or a 64-bit processor. " },
        { "Canvas_KernelBootMode", "GB_Machine_Configuration", { 325, 44, 128, 128 }, nullptr,
            "Shows whether your Mac's kernel was set to boot in 32-bit or 64-bit mode at startup. " },
        { "GB_Donations", "Content", { 393, 204, 220, 126 }, "Support && Donations", "" },
        { "StaticText1", "GB_Donations", { 403, 227, 205, 64 },
            "100% of all proceeds\nwill support a home \nfor street kids in India", "" },
        { "PushButton2", "GB_Donations", { 413, 297, 80, 20 }, "More Info",
            "Opens the website for the relief project \"Varoz'e Ruvoza Redu\" in your standard browser." },
        { "PushButton1", "GB_Donations", { 513, 297, 80, 20 }, "Donate",
            "Opens the PayPal site in your standard browser." },
        { "GB_Supported", "Content", { 255, 204, 120, 126 }, "Supported?",
            "The green check mark indicates that running the kernel in 64-bit mode on your Mac is officially "
            "supported by Apple." },
        { "Canvas_Checkmark", "GB_Supported", { 265, 226, 100, 100 }, nullptr, "" },
    };
    QStringList created;
    for (QObject* child : window.findChildren<QWidget*>()) {
        for (const ControlRow& row : rows) {
            if (child->objectName() == row.name)
                created << row.name;
        }
    }
    QStringList listed;
    for (const ControlRow& row : rows)
        listed << row.name;
    EXPECT_EQ(created, listed) << "creation order";

    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* control = window.findChild<QWidget*>(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget()->objectName(), row.parent);
        EXPECT_EQ(InContent(control), row.geometry);
        EXPECT_EQ(control->toolTip(), QString::fromUtf8(row.helpTag));
        if (auto* group = qobject_cast<QGroupBox*>(control)) {
            EXPECT_EQ(group->title(), row.text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), row.text);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(button->text(), row.text);
        }
    }

    const QList<QRadioButton*> radios = RadioButtons(window);
    ASSERT_EQ(radios.size(), 2);
    const char* captions[] = { "start in 32bit mode", "start in 64bit mode" };
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(radios[index]->parentWidget(), window.GB_Select_Startup_Mode);
        EXPECT_EQ(InContent(radios[index]), QRect(49, 243 + 40 * index, 180, 20));
        EXPECT_EQ(radios[index]->text(), captions[index]);
        EXPECT_FALSE(radios[index]->isChecked());
        EXPECT_EQ(radios[index], window.RB_Choose[index]);
    }
}

TEST(Window_Main, DonationsCaptionShowsOneAmpersand)
{
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.show();
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(window.GB_Donations);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(QAccessible::Name), "Support & Donations");
}

TEST(Window_Main, DonationTextIsBoldCentredMagentaAtSixteen)
{
    FakeSystem system;
    Window_Main window(system, AsAMac());
    const QLabel* info = window.StaticText1;
    EXPECT_TRUE(olv::test::LooksLike(
        info, { std::nullopt, std::nullopt, 16, true, QColor(0xCC, 0x00, 0x99), Qt::AlignHCenter, true }));
    EXPECT_EQ(info->alignment(), Qt::AlignCenter);
}

TEST(Window_Main, CanvasesShowTheirInitialPicturesAndTakeNoFocus)
{
    FakeSystem system;
    Window_Main window(system, AsAMac());
    const struct {
        olv::Canvas* canvas;
        const char* picture;
        const char* accessibleName;
    } rows[] = {
        { window.Canvas_Processor, "Processorunknown", "Processor" },
        { window.Canvas_EFI, "EFI32bit", "EFI firmware" },
        { window.Canvas_KernelBootMode, "KernelBootMode32bit", "Kernel startup mode" },
        { window.Canvas_KernelMode, "kernel32bit", "Running kernel" },
        { window.Canvas_Checkmark, "", "Apple's support" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.accessibleName);
        EXPECT_EQ(row.canvas->PictureName(), row.picture);
        EXPECT_EQ(row.canvas->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(row.canvas->accessibleName(), row.accessibleName);
        EXPECT_FALSE(row.canvas->accessibleDescription().isEmpty());
    }
    EXPECT_FALSE(window.Canvas_Checkmark->HasPicture());
    EXPECT_EQ(window.Canvas_EFI->accessibleDescription(), "The EFI firmware is 32-bit.");
}

QString NameWithIndex(const QWidget* widget)
{
    const QVariant index = widget->property("Index");
    return widget->objectName() + (index.isValid() ? index.toString() : QString());
}

TEST(Window_Main, TabOrderFollowsTheLayout)
{
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.show();
    QStringList chain;
    QWidget* widget = window.RB_Choose[0];
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << NameWithIndex(widget);
        widget = widget->nextInFocusChain();
    } while (widget != window.RB_Choose[0]);
    EXPECT_EQ(chain, (QStringList { "RB_Choose0", "RB_Choose1", "PushButton2", "PushButton1" }));

    // The radio buttons are one stop for the Tab key; the arrow keys move between them.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.RB_Choose[0]->setFocus();
    QStringList visited { NameWithIndex(window.focusWidget()) };
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        visited << NameWithIndex(window.focusWidget());
    }
    EXPECT_EQ(visited, (QStringList { "RB_Choose0", "PushButton2", "PushButton1", "RB_Choose0" }));
}

TEST(Window_Main, ReturnPressesDonate)
{
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.show();
    EXPECT_TRUE(window.PushButton1->isDefault());
    EXPECT_FALSE(window.PushButton2->isDefault());
    for (QWidget* focus :
        { static_cast<QWidget*>(window.RB_Choose[1]), static_cast<QWidget*>(window.PushButton2) }) {
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(system.TakeSingleUrl(), olv::links::DonationPage()) << focus->objectName().toStdString();
    }
}

TEST(Window_Main, DonationButtonsOpenTheirPages)
{
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.show();
    {
        QTest::mouseClick(window.PushButton1, Qt::LeftButton);
        EXPECT_EQ(system.TakeSingleUrl(),
            "https://www.paypal.com/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id="
                + olv::links::DonationButtonId());
    }
    {
        QTest::mouseClick(window.PushButton2, Qt::LeftButton);
        EXPECT_EQ(system.TakeSingleUrl(),
            olv::links::ReliefProjectSite() + "/Indien/English/IndiasStreetKids/IndiasStreetKids.html");
    }
}

// A localization that names a language the program has no pages for.
class FrenchLanguage : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char*, const char* name, int) const override
    {
        return QByteArray(context) == "GlobalProperties" && QByteArray(name) == "kLanguage" ? "French"
                                                                                            : QString();
    }
};

TEST(Window_Main, MoreInfoFallsBackToTheIndexPageForOtherLanguages)
{
    FrenchLanguage french;
    QCoreApplication::installTranslator(&french);
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.PushButton2_Action();
    QCoreApplication::removeTranslator(&french);
    EXPECT_EQ(system.TakeSingleUrl(), olv::links::ReliefProjectSite() + "/Indien/Index.html");
}

// What the program selects itself asks for nothing; a click on the other button asks for the
// right to run the script. The dialog is cancelled here, so the configured button comes back.
TEST(Window_Main, OnlyAClickOnTheOtherButtonReachesTheModeSwitch)
{
    olv::test::TempFolder home;
    FakeSystem system;
    system.home = home.path();
    system.authority->answer = olv::platform::FakeAuthority::Answer::Cancel;
    Window_Main window(system, AsAMac());
    std::vector<std::string> scripts;
    system.authority->whileAsking = [&] { scripts.push_back(system.authority->runs.back().script->text); };

    window.SelectRadioButton(0);
    window.SelectRadioButton(1);
    window.Record().ActiveRadioButton = 1;
    EXPECT_FALSE(window.IsSwitching());
    EXPECT_TRUE(system.authority->runs.empty()) << "the program's own selections";
    QTest::mouseClick(window.RB_Choose[0], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.IsSwitching(); }, 30000)) << "the dialog is asked away";
    EXPECT_EQ(scripts, std::vector<std::string> { olv::ModeScriptText(0) });
    EXPECT_TRUE(window.RB_Choose[1]->isChecked()) << "the cancelled request selected the other button";
    QTest::mouseClick(window.RB_Choose[0], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.IsSwitching(); }, 30000));
    EXPECT_EQ(scripts, (std::vector<std::string> { olv::ModeScriptText(0), olv::ModeScriptText(0) }));
    EXPECT_TRUE(window.RB_Choose[1]->isChecked());
    EXPECT_FALSE(window.RB_Choose[0]->isChecked());
    QTest::mouseClick(window.RB_Choose[1], Qt::LeftButton);
    EXPECT_FALSE(window.IsSwitching()) << "the configured button";
    EXPECT_EQ(scripts.size(), 2u);
}

TEST(Window_Main, ProbesChangeCaptionsHelpTagsAndTheModeGroup)
{
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.SetConfigurationCaption("Your Current Configuration (Mac&Cheese1,1):");
    EXPECT_EQ(window.GB_Machine_Configuration->title(), "Your Current Configuration (Mac&&Cheese1,1):");
    window.SetSupportedHelpTag("verdict");
    EXPECT_EQ(window.GB_Supported->toolTip(), "verdict");
    window.SetModeSelectionEnabled(false);
    EXPECT_FALSE(window.RB_Choose[0]->isEnabled());
    window.SetPicture(olv::StatusCanvas::Checkmark, "unknowm model.png");
    EXPECT_EQ(window.Canvas_Checkmark->PictureName(), "UnknowmModel");
    EXPECT_EQ(
        window.Canvas_Checkmark->accessibleDescription(), "This Mac model is not known to the program.");
}

TEST(Window_Main, InGerman)
{
    olv::Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    // The menu bar exists already; the language change reaches it as an event.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(olv::MenuBar1::Instance().Item(olv::MenuItem::FileClose)->text(),
        QString::fromUtf8("Fenster schlie\u00dfen"));
    EXPECT_EQ(olv::MenuBar1::Instance().Item(olv::MenuItem::FileMenu)->text(), "&Ablage");
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.show();
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Startmodus w\u00e4hlen"));
    EXPECT_EQ(window.RB_Choose[0]->text(), "im 32-Bit-Modus starten");
    EXPECT_EQ(window.RB_Choose[1]->text(), "im 64-Bit-Modus starten");
    EXPECT_EQ(window.PushButton1->text(), "Spenden");
    EXPECT_EQ(window.PushButton2->text(), "Mehr Info");
    EXPECT_EQ(window.GB_Donations->title(), QString::fromUtf8("Unterst\u00fctzung && Spenden"));
    EXPECT_EQ(window.GB_Machine_Configuration->title(), "Ihre aktuelle Konfiguration");
    EXPECT_EQ(window.StaticText1->text().count('\n'), 2);
    EXPECT_TRUE(window.Canvas_EFI->toolTip().startsWith("Zeigt, ob Ihr Mac"));
    EXPECT_EQ(window.Canvas_EFI->accessibleDescription(), "Die EFI-Firmware ist 32-bittig.");
    {
        QTest::mouseClick(window.PushButton2, Qt::LeftButton);
        EXPECT_EQ(system.TakeSingleUrl(),
            olv::links::ReliefProjectSite() + "/Indien/Deutsch/Strassenkinder/Strassenkinder.html");
    }
    {
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_EQ(system.TakeSingleUrl(), olv::links::DonationPage());
    }
    olv::test::SaveScreenshot(window, "Window_Main-German");
    window.close();
}

// Every German label must fit the control the layout gives it.
TEST(Window_Main, GermanTextsFitTheirControls)
{
    olv::Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.show();
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*> {
             window.RB_Choose[0], window.RB_Choose[1], window.PushButton1, window.PushButton2 })
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
    const QLabel* info = window.StaticText1;
    EXPECT_LE(info->heightForWidth(info->width()), info->height());
}

// The menus name their shortcuts as a German keyboard labels them.
TEST(Window_Main, GermanMenuSaysStrg)
{
    olv::Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    FakeSystem system;
    Window_Main window(system, AsAMac());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu* file = olv::MenuBar1::Instance().Menus().first();
    EXPECT_EQ(olv::MenuBar1::Instance()
                  .Item(olv::MenuItem::FileQuit)
                  ->shortcut()
                  .toString(QKeySequence::NativeText),
        "Strg+Q");
#ifndef Q_OS_MACOS
    QMenuBar* bar = window.menuBar();
    file->popup(bar->mapToGlobal(bar->actionGeometry(file->menuAction()).bottomLeft()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    olv::test::SaveScreenshotWithOverlays(window, { file }, "Window_Main-German-FileMenu");
    file->hide();
#endif
}

} // namespace

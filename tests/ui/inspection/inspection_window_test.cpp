// The main window inspecting simulated Macs through the real shell, and the unsupported-OS
// sheet it shows below 10.6: every record field, picture, help tag and the group's state.
#include "app/notice_hooks.h"
#include "app/tr.h"
#include "app/translations.h"
#include "platform/system_host.h"
#include "probe/record.h"
#include "tests/support/label_checks.h"
#include "tests/support/main_window.h"
#include "tests/support/screenshot.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/translations_folder.h"
#include "ui/main/window_main.h"
#include "ui/notices/install_notices.h"
#include "ui/notices/window_no_leo_warning.h"
#include "ui/notices/window_read_website.h"
#include "ui/notices/window_restart_required_warning.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/pictures.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Delivers pending DeferredDelete events at once, outside an event loop. Windows that asked for
// deferred deletion when they closed are then gone before the next OpenInstance check.
void SettleDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each test starts from a fresh run's record, with the notices plugged in.
class Inspection : public ::testing::Test {
protected:
    // Notices are installed with the fixture's own system member, which is constructed before
    // SetUp runs.
    void SetUp() override
    {
        GlobalProperties::ResetRecord();
        GlobalProperties::DontShowWarningToReadWebsite = true;
        olv::InstallNotices(olv::Hooks(), system);
    }
    // Closes every top-level window, sheets included, and settles their deletion, so no open
    // instance carries over into the next test.
    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        SettleDeletions();
        GlobalProperties::ResetRecord();
    }

    olv::platform::HostSystem system;
};

// An unknown file name gives an empty QString, so a misspelled name in a table row compares
// against an empty picture name.
QString PictureName(const char* fileName)
{
    const olv::pictures::Picture* picture = olv::pictures::ByFileName(fileName);
    return picture ? QString::fromLatin1(picture->name) : QString();
}

// One row of expectations for a simulated profile: what the window and the record must show after
// inspection.
struct Shown {
    const char* profile;
    bool enabled;
    const char* processor;
    const char* efi;
    // 64 expects RB_Choose[1] checked and ActiveRadioButton 1; any other value expects
    // RB_Choose[0] and 0.
    int bootMode;
    int kernelMode;
    const char* model;
    const char* verdict;
    const char* checkmark;
    // Only the start of the group's help tag is compared, so a row names the leading words of the
    // expected text.
    const char* helpTagStart;
};

void OpenAndCheck(const Shown& e, olv::platform::System& system)
{
    SCOPED_TRACE(e.profile);
    olv::test::SimulatedMac mac(e.profile);
    // Reset again for each profile, because one test loops over several machines and SetUp resets
    // the record only once.
    GlobalProperties::ResetRecord();
    Window_Main window { system };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(olv::test::OpenAndInspect(window));

    const olv::MainWindowRecord& record = window.Record();
    EXPECT_EQ(window.GB_Select_Startup_Mode->isEnabled(), e.enabled);
    EXPECT_EQ(record.ShowWarningRestartRequired, e.enabled);
    EXPECT_EQ(window.Canvas_Processor->PictureName(), PictureName(e.processor));
    EXPECT_EQ(window.Canvas_EFI->PictureName(), PictureName(e.efi));
    // The expected EFI value follows from the picture file: "EFI 64bit.png" gives 64, "EFI
    // 32bit.png" gives 32, and anything else, such as "EFI unknown.png" in the broken rows, gives
    // -1.
    EXPECT_EQ(record.EFI,
        std::string(e.efi) == "EFI 64bit.png"       ? 64
            : std::string(e.efi) == "EFI 32bit.png" ? 32
                                                    : -1);
    EXPECT_EQ(record.KernelBootMode, e.bootMode);
    EXPECT_EQ(record.ActiveRadioButton, e.bootMode == 64 ? 1 : 0);
    EXPECT_TRUE(window.RB_Choose[e.bootMode == 64 ? 1 : 0]->isChecked());
    EXPECT_FALSE(window.RB_Choose[e.bootMode == 64 ? 0 : 1]->isChecked());
    EXPECT_EQ(window.Canvas_KernelBootMode->PictureName(),
        PictureName(e.bootMode == 64 ? "Kernel Boot Mode 64bit.png" : "Kernel Boot Mode 32bit.png"));
    EXPECT_EQ(record.KernelMode, e.kernelMode);
    EXPECT_EQ(window.Canvas_KernelMode->PictureName(),
        PictureName(e.kernelMode == 64 ? "kernel 64bit.png" : "kernel 32bit.png"));
    EXPECT_EQ(record.MacModel, e.model);
    EXPECT_EQ(record.ModelSupported, e.verdict);
    EXPECT_EQ(window.Canvas_Checkmark->PictureName(), PictureName(e.checkmark));
    EXPECT_TRUE(window.Canvas_Checkmark->HasPicture()) << "the picture file is there";
    EXPECT_TRUE(window.GB_Supported->toolTip().startsWith(QString::fromUtf8(e.helpTagStart)))
        << window.GB_Supported->toolTip().toStdString();
    // For MacBookPro5,1 the expected title is "Your Current Configuration (MacBookPro5,1):". The
    // broken-tools-missing row has an empty model, giving "()".
    EXPECT_EQ(window.GB_Machine_Configuration->title(),
        QString::fromUtf8("Your Current Configuration (") + e.model + "):");

    // The selection made by the boot-mode probe was the program's own: no request, no switch.
    EXPECT_FALSE(window.IsSwitching());
    EXPECT_FALSE(window.Switch().Following());
    EXPECT_EQ(Window_RestartRequiredWarning::OpenInstance(), nullptr);
    EXPECT_EQ(Window_NoLeoWarning::OpenInstance(), nullptr);

    olv::test::SaveScreenshot(window, QStringLiteral("Window_Main-") + e.profile);
}

constexpr const char* k64 = "Processor 64 bit.png";
constexpr const char* k32 = "Processor 32 bit.png";
constexpr const char* kOfficially = "The green check mark";

TEST_F(Inspection, OneMachineOfEachVerdictAndABrokenOne)
{
    // The two broken profiles expect the startup-mode group disabled and no restart-required
    // warning. MacBookPro5,1 and iMac11,1 differ in boot mode: 32 against 64.
    const Shown cases[] = {
        { "MacBookPro5,1", true, k64, "EFI 64bit.png", 32, 32, "MacBookPro5,1", "capable",
            "CheckMarkSupported.png", kOfficially },
        { "Xserve3,1", true, k64, "EFI 64bit.png", 32, 64, "Xserve3,1", "default", "CheckMarkSupported.png",
            kOfficially },
        { "iMac11,1", true, k64, "EFI 64bit.png", 64, 64, "iMac11,1", "capable",
            "CheckMarkNotSupportedButWorks.png", "A green check mark on top of a red cross" },
        { "MacBook5,1", true, k64, "EFI 64bit.png", 32, 64, "MacBook5,1", "capable but not supported",
            "CapableButNotSupported.png", "A green check mark with a forbidden sign" },
        { "MacBookPro1,1", true, k32, "EFI 32bit.png", 32, 32, "MacBookPro1,1", "not supported",
            "CheckMarkNotSupported.png", "The red cross" },
        { "MacBookPro8,1", true, k64, "EFI 64bit.png", 32, 64, "MacBookPro8,1", "unknown model",
            "Unknowm Model.png", "Your Mac model is not yet known" },
        { "broken-tools-missing", false, k32, "EFI unknown.png", 32, 32, "", "unknown model",
            "Unknowm Model.png", "Your Mac model is not yet known" },
        { "broken-firmware-unrecognised", false, k64, "EFI unknown.png", 32, 32, "MacBookPro5,1", "capable",
            "CheckMarkSupported.png", kOfficially },
    };
    for (const Shown& e : cases)
        OpenAndCheck(e, system);
}

// Opens the main window on a system below 10.6; returns the sheet it shows.
Window_NoLeoWarning* OpenBelowTenSix(Window_Main& window)
{
    // EXPECT instead of ASSERT, because googletest's ASSERT macros can only be used in functions
    // returning void. The caller checks the returned pointer for null.
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(olv::test::OpenAndInspect(window));
    return Window_NoLeoWarning::OpenInstance();
}

// The button is centred in the sheet: buttonLeft is (width − 80) / 2. That is (250 − 80) / 2 = 85
// for the English width and (300 − 80) / 2 = 110 for the German one.
void CheckSheetLayout(Window_NoLeoWarning& sheet, QWidget& window, int width, int buttonLeft)
{
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.parentWidget(), &window);
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.windowTitle(), olv::Tr(olv::no_leo_texts::kST_UnsupportedOS));
    EXPECT_EQ(sheet.size(), QSize(width, 165));
    EXPECT_EQ(sheet.minimumSize(), QSize(64, 64));
    EXPECT_TRUE(sheet.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(sheet.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(sheet.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(olv::test::LooksLike(
        sheet.ST_WarningShort, { QRect(0, 14, width, 25), std::nullopt, std::nullopt, true }));
    EXPECT_TRUE(
        olv::test::LooksLike(sheet.ST_WarningLong, { QRect(0, 42, width, 70), std::nullopt, 11, false }));
    EXPECT_EQ(sheet.PB_Ok->geometry(), QRect(buttonLeft, 125, 80, 20));
    EXPECT_TRUE(sheet.PB_Ok->isDefault());
    // Every line fits: the width is chosen for the localization's text.
    for (QLabel* text : { sheet.ST_WarningShort, sheet.ST_WarningLong }) {
        // Each label is split at its line breaks and every line is measured in the label's own
        // font against the sheet's width.
        for (const QString& line : text->text().split('\n'))
            EXPECT_LE(QFontMetrics(text->font()).horizontalAdvance(line), width) << line.toStdString();
    }
}

TEST_F(Inspection, BelowTenSixTheSheetInEnglish)
{
    olv::test::SimulatedMac mac("MacBookPro5,1-10.5.8");
    Window_Main window { system };
    Window_NoLeoWarning* sheet = OpenBelowTenSix(window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_FALSE(window.GB_Select_Startup_Mode->isEnabled());
    EXPECT_FALSE(window.Record().ShowWarningRestartRequired);
    CheckSheetLayout(*sheet, window, 250, 85);
    EXPECT_EQ(sheet->ST_WarningShort->text(), "Unsupported OS");
    EXPECT_EQ(sheet->ST_WarningLong->text(),
        "For changes to have any effect\nyou need to run\nMacOS X 10.6 or above.\n\nTherefore you can't make "
        "any changes.");
    EXPECT_EQ(sheet->PB_Ok->text(), "OK");
    olv::test::SaveScreenshot(*sheet, "Window_NoLeoWarning-English");
    olv::test::SaveScreenshot(window, "Window_Main-MacBookPro5,1-10.5.8");

    // The same instance while open; OK closes it and the group stays disabled.
    EXPECT_EQ(&Window_NoLeoWarning::Instance(window), sheet);
    QTest::mouseClick(sheet->PB_Ok, Qt::LeftButton);
    SettleDeletions();
    EXPECT_EQ(Window_NoLeoWarning::OpenInstance(), nullptr);
    EXPECT_FALSE(window.GB_Select_Startup_Mode->isEnabled());
}

TEST_F(Inspection, BelowTenSixTheSheetInGerman)
{
    // The German translations stay installed while the object lives. The check on its files makes
    // a missing translation build fail here rather than as English text on the sheet.
    olv::Translations german(QLocale(QLocale::German, QLocale::Germany), olv::test::BuiltTranslations());
    ASSERT_FALSE(german.Files().isEmpty());
    olv::test::SimulatedMac mac("MacBookPro5,1-10.5.8");
    Window_Main window { system };
    Window_NoLeoWarning* sheet = OpenBelowTenSix(window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    CheckSheetLayout(*sheet, window, 300, 110);
    EXPECT_EQ(sheet->ST_WarningShort->text(), QString::fromUtf8("Nicht unterst\u00fctztes System"));
    EXPECT_TRUE(sheet->ST_WarningLong->text().startsWith(
        QString::fromUtf8("Damit \u00c4nderungen wirksam werden,\n")));
    olv::test::SaveScreenshot(*sheet, "Window_NoLeoWarning-German");
    olv::test::SaveScreenshot(window, "Window_Main-MacBookPro5,1-10.5.8-German");
    // Enter presses OK.
    QTest::keyClick(sheet, Qt::Key_Return);
    SettleDeletions();
    EXPECT_EQ(Window_NoLeoWarning::OpenInstance(), nullptr);
}

// A localization that is neither English nor German.
class FrenchLanguage : public QTranslator {
public:
    // Returns false so Qt consults the translator. translate answers only the kLanguage entry of
    // GlobalProperties with "French"; for every other text it returns an empty string, and Qt then
    // falls back to the source text.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override
    {
        if (qstrcmp(context, "GlobalProperties") == 0 && qstrcmp(disambiguation, "kLanguage") == 0)
            return QStringLiteral("French");
        Q_UNUSED(source);
        return {};
    }
};

// Escape closes the sheet like its OK button, though it has no cancel button.
TEST_F(Inspection, EscapeClosesTheSheetAsOkDoes)
{
    olv::test::SimulatedMac mac("MacBookPro5,1-10.5.8");
    Window_Main window { system };
    Window_NoLeoWarning* sheet = OpenBelowTenSix(window);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    QTest::keyClick(sheet, Qt::Key_Escape);
    SettleDeletions();
    EXPECT_EQ(Window_NoLeoWarning::OpenInstance(), nullptr);
    EXPECT_FALSE(window.GB_Select_Startup_Mode->isEnabled());
}

TEST_F(Inspection, AnyOtherLocalizationKeepsTheLaidOutWidth)
{
    // Installed before the window opens and removed once the sheet exists. The sheet must still
    // have the 250-pixel layout, the one the English run expects.
    FrenchLanguage french;
    QCoreApplication::installTranslator(&french);
    olv::test::SimulatedMac mac("MacBookPro5,1-10.5.8");
    Window_Main window { system };
    Window_NoLeoWarning* sheet = OpenBelowTenSix(window);
    QCoreApplication::removeTranslator(&french);
    ASSERT_NE(sheet, nullptr);
    CheckSheetLayout(*sheet, window, 250, 85);
}

TEST_F(Inspection, TenSixAndLaterShowNoSheet)
{
    // Each iteration builds its own simulated Mac and window and destroys them at its end, so the
    // two systems are checked independently.
    for (const char* profile : { "MacBookPro5,1-10.6.0", "MacBookPro5,1-10.7.5" }) {
        olv::test::SimulatedMac mac(profile);
        Window_Main window { system };
        window.show();
        EXPECT_TRUE(olv::test::OpenAndInspect(window)) << profile;
        EXPECT_EQ(Window_NoLeoWarning::OpenInstance(), nullptr) << profile;
        EXPECT_TRUE(window.GB_Select_Startup_Mode->isEnabled()) << profile;
    }
}

TEST_F(Inspection, TheSheetWaitsForTheReadWebsiteWarning)
{
    // With the read-website warning enabled, it opens first. The unsupported-OS sheet is created
    // at the same time but stays hidden until that warning is closed.
    GlobalProperties::DontShowWarningToReadWebsite = false;
    olv::test::SimulatedMac mac("MacBookPro5,1-10.5.8");
    Window_Main window { system };
    Window_NoLeoWarning* sheet = OpenBelowTenSix(window);
    Window_ReadWebsite* first = Window_ReadWebsite::OpenInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(sheet, nullptr) << "asked for, waiting";
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(sheet->isVisible()) << "one sheet at a time";

    // Closing the first sheet has to show the waiting one, with the same layout as when it opens
    // on its own.
    QTest::mouseClick(first->PB_Close, Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    CheckSheetLayout(*sheet, window, 250, 85);
    olv::test::SaveScreenshot(*sheet, "Window_NoLeoWarning-after-ReadWebsite");
}

} // namespace

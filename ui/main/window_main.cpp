#include "window_main.h"

#include "app/global_texts.h"
#include "app/lifecycle.h"
#include "app/links.h"
#include "app/menu_bar.h"
#include "app/message_box.h"
#include "app/notice_hooks.h"
#include "app/tr.h"
#include "base/error_handling.h"
#include "base/exceptions.h"
#include "close_decision.h"
#include "findings_display.h"
#include "placement.h"
#include "probe/model_tables.h"
#include "probe/this_machine.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/group.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/push_button.h"
#include "ui/widgets/static_text.h"
#include "window_main_texts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

using namespace olv::main_window_texts;
using olv::Tr;

namespace {

olv::Canvas* NewCanvas(
    QGroupBox* group, const char* name, const olv::LocalText& accessibleName, const QRect& place)
{
    olv::Canvas* canvas = olv::NewCanvas(group, name, olv::InGroup(group, place));
    canvas->setAccessibleName(Tr(accessibleName));
    return canvas;
}

QPushButton* NewButton(QGroupBox* group, const char* name, const olv::LocalText& caption,
    const olv::LocalText& helpTag, const QPoint& place, olv::ButtonRole role)
{
    QPushButton* button = olv::NewPushButton(
        group, name, Tr(caption), olv::InGroup(group, QRect(place, QSize(80, 20))), role);
    button->setToolTip(Tr(helpTag));
    return button;
}

} // namespace

Window_Main::Window_Main(olv::platform::System& system, Probing probing)
    : QMainWindow(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , system_(system)
    , modeSwitch_(*this, record_, system, loop_)
    , source_(probing.source ? *probing.source : olv::DefaultFindingsSource())
{
    setObjectName(QStringLiteral("Window_Main"));
    setWindowTitle(Tr(kWindow_Main_Title));
    if (QMenuBar* bar = olv::MenuBar1::Instance().CreateBarFor(this))
        setMenuBar(bar);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("Content"));
    content->setFixedSize(kWidth, kHeight);
    setCentralWidget(content);

    GB_Select_Startup_Mode
        = olv::NewGroup(content, "GB_Select_Startup_Mode", Tr(kGB_Olvander), QRect(20, 204, 220, 126));
    GB_Select_Startup_Mode->setToolTip(Tr(kGB_Olvander_HT));
    const olv::LocalText* captions[] = { &kRB_Choose32bit, &kRB_Choose64bit };
    for (int index = 0; index < 2; ++index) {
        auto* button = new QRadioButton(Tr(*captions[index]), GB_Select_Startup_Mode);
        button->setObjectName(QStringLiteral("RB_Choose"));
        button->setProperty("Index", index);
        button->setGeometry(olv::InGroup(GB_Select_Startup_Mode, QRect(49, 243 + 40 * index, 180, 20)));
        // The person's clicks only: what the program selects itself asks for nothing.
        connect(button, &QRadioButton::clicked, this, [this, index] { RB_Choose_Action(index); });
        RB_Choose[index] = button;
    }

    GB_Machine_Configuration = olv::NewGroup(
        content, "GB_Machine_Configuration", Tr(kGB_MachineConfiguration), QRect(20, 14, 593, 170));
    Canvas_EFI = NewCanvas(GB_Machine_Configuration, "Canvas_EFI", kAcc_EFI, QRect(180, 44, 128, 128));
    // A computer that is not a Mac under Mac OS X is not called "your Mac".
    const bool thisComputer = source_ == olv::FindingsSource::ThisMachine;
    Canvas_EFI->setToolTip(Tr(thisComputer ? kCan_EFI_ThisComputer_HT : kCan_EFI_HT));
    Canvas_KernelMode
        = NewCanvas(GB_Machine_Configuration, "Canvas_KernelMode", kAcc_KernelMode, QRect(470, 44, 128, 128));
    Canvas_KernelMode->setToolTip(Tr(thisComputer ? kCan_Kernel_ThisComputer_HT : kCan_Kernel_HT));
    Canvas_Processor
        = NewCanvas(GB_Machine_Configuration, "Canvas_Processor", kAcc_Processor, QRect(35, 44, 128, 128));
    Canvas_Processor->setToolTip(Tr(thisComputer ? kCan_Processor_ThisComputer_HT : kCan_Processor_HT));
    Canvas_KernelBootMode = NewCanvas(
        GB_Machine_Configuration, "Canvas_KernelBootMode", kAcc_KernelBootMode, QRect(325, 44, 128, 128));
    Canvas_KernelBootMode->setToolTip(
        Tr(thisComputer ? kCan_KernelBootMode_ThisComputer_HT : kCan_KernelBootMode_HT));
    ShowPicture(Canvas_EFI, "EFI 32bit.png");
    ShowPicture(Canvas_KernelMode, "kernel 32bit.png");
    ShowPicture(Canvas_Processor, "Processor unknown.png");
    ShowPicture(Canvas_KernelBootMode, "Kernel Boot Mode 32bit.png");

    GB_Donations = olv::NewGroup(content, "GB_Donations", Tr(kGB_Donations), QRect(393, 204, 220, 126));
    olv::TextStyle info;
    info.pixelSize = 16;
    info.bold = true;
    info.color = QColor(0xCC, 0x00, 0x99);
    info.alignment = Qt::AlignCenter;
    StaticText1 = olv::NewStaticText(GB_Donations, "StaticText1", olv::DisplayText(kST_Info),
        olv::InGroup(GB_Donations, QRect(403, 227, 205, 64)), info);
    PushButton2 = NewButton(
        GB_Donations, "PushButton2", kPB_MoreInfo, kPB_MoreInfo_HT, QPoint(413, 297), olv::ButtonRole::Plain);
    PushButton1 = NewButton(
        GB_Donations, "PushButton1", kPB_Donate, kPB_Donate_HT, QPoint(513, 297), olv::ButtonRole::Default);
    connect(PushButton2, &QPushButton::clicked, this, &Window_Main::PushButton2_Action);
    connect(PushButton1, &QPushButton::clicked, this, &Window_Main::PushButton1_Action);

    GB_Supported = olv::NewGroup(content, "GB_Supported", Tr(kGB_MacSupported), QRect(255, 204, 120, 126));
    GB_Supported->setToolTip(Tr(kGB_MacSupportedHT));
    Canvas_Checkmark = NewCanvas(GB_Supported, "Canvas_Checkmark", kAcc_Checkmark, QRect(265, 226, 100, 100));
    Canvas_Checkmark->SetBackdrop(QString(), nullptr, Tr(kAcc_NotYetKnown));

    setTabOrder(RB_Choose[0], RB_Choose[1]);
    setTabOrder(RB_Choose[1], PushButton2);
    setTabOrder(PushButton2, PushButton1);

    // Fixed size: the content area is 633 x 350, plus the menu bar where it stands in the window.
    adjustSize();
    setFixedSize(size());

    // A tool still being asked must not keep the program from ending.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        inspection_.Stop();
        modeSwitch_.Stop();
    });
}

// The inspection's thread ends before the window's members do; the mode switch then cancels a
// request still waiting for the dialog and ends its run.
Window_Main::~Window_Main()
{
    inspection_.Stop();
}

Window_Main& Window_Main::Instance(olv::platform::System& system, Probing probing)
{
    return TheInstance([&system, &probing] { return new Window_Main(system, std::move(probing)); },
        [](Window_Main& opened) {
            opened.show();
            opened.Event_Open();
        });
}

void Window_Main::Event_Open()
{
    olv::RunGuarded("Window_Main.Open", [this] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            throw olv::NilObjectException("no screen");
        const QSize available = screen->availableGeometry().size();
        const olv::TopLeft place
            = olv::MainWindowPlacement(available.width(), available.height(), kWidth, kHeight);
        move(place.left, place.top);

        if (!GlobalProperties::DontShowWarningToReadWebsite && olv::Hooks().showReadWebsite)
            olv::Hooks().showReadWebsite(*this);

        StartInspection();
    });
}

void Window_Main::StartInspection()
{
    using olv::BackgroundJobs;
    if (inspection_.Started())
        return;
    inspecting_ = true;
    GB_Select_Startup_Mode->setEnabled(false);
    std::vector<BackgroundJobs::Job> jobs;
    if (source_ == olv::FindingsSource::ThisMachine) {
        jobs.push_back([this]() -> BackgroundJobs::Result {
            auto findings = std::make_shared<const olv::MachineFindings>(olv::ReadThisMachine(system_));
            return [this, findings] { ShowThisMachine(*findings); };
        });
    } else {
        // Closing the window ends the running command at once.
        const olv::platform::ShellStop* stop = &inspection_.StopHandle();
        // The jobs' own, filled in probe after probe; the window gets a copy of each stage.
        auto findings = std::make_shared<olv::MachineFindings>();
        for (const olv::ProbeStep& step : olv::ProbeSteps()) {
            // The answers are read here too: one may be 16 MiB, too long to read on the window's thread.
            jobs.push_back([this, &step, stop, findings]() -> BackgroundJobs::Result {
                olv::Gather(step, system_, stop, *findings);
                if (stop->Requested())
                    return nullptr;
                auto found = std::make_shared<const olv::MachineFindings>(*findings);
                return [this, &step, found] { ShowProbe(step, *found); };
            });
        }
    }
    inspection_.Start(std::move(jobs), [this] {
        inspecting_ = false;
        UpdateModeSelection();
        emit InspectionFinished();
    });
}

void Window_Main::ShowProbe(const olv::ProbeStep& step, const olv::MachineFindings& findings)
{
    using namespace olv::findings_display;
    olv::RunGuarded(step.Label(), [&] {
        if (const std::exception_ptr raised = findings.Raised(step.Label()))
            std::rethrow_exception(raised);
        // Where a tool told nothing, the probe's default stands, as on the original's Mac.
        switch (step.probe) {
        case olv::Probe::OSVersion:
            // A system that does not answer counts as 10.6 or later: the switch stays allowed.
            if (olv::BelowTenSix(findings.osVersion)) {
                SetModeSelectionEnabled(false);
                record_.ShowWarningRestartRequired = false;
                ShowNoLeoWarning();
            } else {
                record_.ShowWarningRestartRequired = true;
                SetModeSelectionEnabled(true);
            }
            break;
        case olv::Probe::Processor:
            SetPicture(olv::StatusCanvas::Processor,
                ProcessorPicture(findings.processor, Unknowns::AsTheMacDefault));
            break;
        case olv::Probe::EFI:
            ShowFirmware(findings.firmware);
            if (!olv::FirmwareRecognised(findings.firmware)) {
                SetModeSelectionEnabled(false);
                record_.ShowWarningRestartRequired = false;
            }
            break;
        case olv::Probe::KernelBootMode:
            ShowBootMode(findings.bootMode.value_or(32));
            break;
        case olv::Probe::KernelMode:
            // Never set back to 32: the record starts there.
            if (findings.kernel == 64)
                record_.KernelMode = 64;
            SetPicture(
                olv::StatusCanvas::KernelMode, KernelPicture(record_.KernelMode, Unknowns::AsTheMacDefault));
            break;
        case olv::Probe::SupportedStatus: {
            record_.MacModel = findings.model;
            const olv::ModelTable& table = olv::ClassifyModel(record_.MacModel);
            record_.ModelSupported = table.verdict;
            SetPicture(olv::StatusCanvas::Checkmark, VerdictPicture(table.support));
            SetSupportedHelpTag(olv::Localized(VerdictHelpTag(table.support)));
            SetConfigurationCaption(
                olv::Localized(kGB_MachineConfiguration) + " (" + record_.MacModel + "):");
            break;
        }
        }
    });
}

void Window_Main::ShowThisMachine(const olv::MachineFindings& findings)
{
    using namespace olv::findings_display;
    olv::RunGuarded("Window_Main.InspectThisMachine", [&] {
        // Switching is a Mac OS X matter: the group stays disabled and says why.
        SetModeSelectionEnabled(false);
        record_.ShowWarningRestartRequired = false;
        std::string why = olv::Localized(
            findings.system.empty() ? kGB_Olvander_NotMacOSX_UnnamedHT : kGB_Olvander_NotMacOSX_HT);
        if (size_t at = why.find("%1"); at != std::string::npos)
            why.replace(at, 2, findings.system);
        SetModeSelectionHelpTag(why);

        SetPicture(olv::StatusCanvas::Processor, ProcessorPicture(findings.processor, Unknowns::OwnPicture));
        ShowFirmware(findings.firmware);
        // Without Apple's variable nothing tells what Mac OS X would start: no button stands for it.
        if (findings.bootMode)
            ShowBootMode(*findings.bootMode);
        else
            SetPicture(
                olv::StatusCanvas::KernelBootMode, BootModePicture(std::nullopt, Unknowns::OwnPicture));
        if (findings.kernel == 64)
            record_.KernelMode = 64;
        SetPicture(olv::StatusCanvas::KernelMode, KernelPicture(findings.kernel, Unknowns::OwnPicture));

        record_.MacModel = findings.model;
        const olv::ModelTable& table = olv::ClassifyModel(findings.model);
        record_.ModelSupported = table.verdict;
        record_.IsMac = findings.isMac;
        SetPicture(olv::StatusCanvas::Checkmark, VerdictPicture(table.support));
        SetSupportedHelpTag(olv::Localized(findings.isMac || table.support != olv::ModelSupport::Unknown
                ? VerdictHelpTag(table.support)
                : kGB_NotAMacHT));
        SetConfigurationCaption(
            olv::Localized(kGB_ThisComputer) + (findings.model.empty() ? "" : " (" + findings.model + ")"));
    });
}

void Window_Main::ShowFirmware(olv::Firmware firmware)
{
    if (firmware == olv::Firmware::EFI32)
        record_.EFI = 32;
    else if (firmware == olv::Firmware::EFI64)
        record_.EFI = 64;
    SetPicture(olv::StatusCanvas::EFI, olv::findings_display::FirmwarePicture(firmware));
}

void Window_Main::ShowBootMode(int32_t mode)
{
    record_.KernelBootMode = mode == 64 ? 64 : 32;
    const int index = record_.KernelBootMode == 64 ? 1 : 0;
    SelectRadioButton(index);
    record_.ActiveRadioButton = index;
    SetPicture(olv::StatusCanvas::KernelBootMode,
        olv::findings_display::BootModePicture(
            record_.KernelBootMode, olv::findings_display::Unknowns::AsTheMacDefault));
}

void Window_Main::RB_Choose_Action(int index)
{
    // Reports its exceptions under "RB_Choose.Action"; the request's end comes to SwitchEnded.
    switching_ = modeSwitch_.RB_Choose_Action(index);
    UpdateModeSelection();
}

void Window_Main::ResetRadioButton(int index)
{
    SelectRadioButton(index == 0 ? 1 : 0);
}

void Window_Main::PushButton1_Action()
{
    system_.OpenUrl(olv::links::DonationPage());
}

void Window_Main::PushButton2_Action()
{
    system_.OpenUrl(olv::links::ReliefProjectPage(Tr(GlobalProperties::kLanguage).toStdString()));
}

namespace {

// What the person is told when a request ends without a switch; nothing when they chose it.
QString SwitchMessage(const olv::SwitchEnd& end)
{
    using Kind = olv::SwitchEnd::Kind;
    switch (end.kind) {
    case Kind::Switched:
    case Kind::Cancelled:
        return {};
    case Kind::ScriptNotWritten:
        return Tr(k_ErrorOccured) + QString::number(end.number);
    case Kind::NotStarted:
        return Tr(k_ErrorOccured) + QString::number(end.number)
            + (end.reason.empty() ? QString() : " (" + QString::fromStdString(end.reason) + ")");
    case Kind::NoEnd:
        return Tr(kSwitchNotWritten) + Tr(kSwitchNoEnd);
    case Kind::ScriptStatus:
        return Tr(kSwitchNotWritten) + Tr(kSwitchScriptStatus).arg(end.number);
    case Kind::NotReadBack:
        return Tr(kSwitchNotWritten) + Tr(kSwitchNotReadBack);
    case Kind::ReadBack:
        return Tr(kSwitchNotWritten)
            + Tr(kSwitchReadBack).arg(end.bootPreferences).arg(end.firmwareVariables);
    }
    return {};
}

} // namespace

void Window_Main::SwitchEnded(const olv::SwitchEnd& end)
{
    switching_ = false;
    UpdateModeSelection();
    if (end.kind == olv::SwitchEnd::Kind::Switched) {
        if (end.showRestartNotice && olv::Hooks().showRestartRequired)
            olv::Hooks().showRestartRequired();
        return;
    }
    if (const QString message = SwitchMessage(end); !message.isEmpty())
        olv::ShowMessage(this, message);
    // The other button is the configured one again.
    ResetRadioButton(end.index);
}

void Window_Main::UpdateModeSelection()
{
    GB_Select_Startup_Mode->setEnabled(modeSelectionWanted_ && !inspecting_ && !switching_);
}

olv::Canvas* Window_Main::CanvasFor(olv::StatusCanvas canvas) const
{
    switch (canvas) {
    case olv::StatusCanvas::Processor:
        return Canvas_Processor;
    case olv::StatusCanvas::EFI:
        return Canvas_EFI;
    case olv::StatusCanvas::KernelBootMode:
        return Canvas_KernelBootMode;
    case olv::StatusCanvas::KernelMode:
        return Canvas_KernelMode;
    case olv::StatusCanvas::Checkmark:
        return Canvas_Checkmark;
    }
    return nullptr;
}

void Window_Main::ShowPicture(olv::Canvas* canvas, std::string_view fileName)
{
    olv::pictures::ShowPicture(*canvas, fileName, system_.ResourcesFolder());
}

void Window_Main::SetPicture(olv::StatusCanvas canvas, const std::string& fileName)
{
    if (olv::Canvas* target = CanvasFor(canvas))
        ShowPicture(target, fileName);
}

void Window_Main::SetModeSelectionEnabled(bool enabled)
{
    // During the inspection a click could come before the boot-mode probe's own selection.
    modeSelectionWanted_ = enabled;
    UpdateModeSelection();
}

void Window_Main::SetModeSelectionHelpTag(const std::string& text)
{
    GB_Select_Startup_Mode->setToolTip(QString::fromStdString(text));
}

void Window_Main::SelectRadioButton(int index)
{
    if (index < 0 || index >= static_cast<int>(RB_Choose.size()))
        throw olv::OutOfBoundsException("RB_Choose index " + std::to_string(index));
    const QSignalBlocker blocked32(RB_Choose[0]), blocked64(RB_Choose[1]);
    RB_Choose[static_cast<size_t>(index)]->setChecked(true);
}

void Window_Main::SetSupportedHelpTag(const std::string& text)
{
    GB_Supported->setToolTip(QString::fromStdString(text));
}

void Window_Main::SetConfigurationCaption(const std::string& text)
{
    // The model identifier comes from a command's output: an ampersand in it is shown, not
    // taken as a mnemonic.
    GB_Machine_Configuration->setTitle(
        QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void Window_Main::ShowNoLeoWarning()
{
    if (olv::Hooks().showNoLeoWarning)
        olv::Hooks().showNoLeoWarning(*this);
}

void Window_Main::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        Event_Close();
}

void Window_Main::Event_Close()
{
    // A computer that is not a Mac has nothing to tell the author.
    if (!olv::IsQuitting() && record_.IsMac && olv::AskForFeedback(record_.ModelSupported, record_.KernelMode)
        && olv::Hooks().showFeedback) {
        // The feedback window ends the application from here on; it outlives this window's record.
        olv::Hooks().showFeedback({ record_.MacModel, record_.KernelBootMode, record_.KernelMode });
        return;
    }
    olv::Quit(0);
}

void Window_Main::keyPressEvent(QKeyEvent* event)
{
    // Return reaches the window when the focused control does not take it: it presses the
    // default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PushButton1->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Window_Main: the program's one document window. Four status pictures, the verdict on Apple's
// support, the start-up mode choice and the donation panel. The window shows the probes'
// findings as its pictures and help tags (findings_display.h); it hands the person's clicks on
// RB_Choose to the mode switch, which follows the run and tells how it ended.
#pragma once

#include "app/qt_event_loop.h"
#include "background_jobs.h"
#include "modeswitch/mode_switch.h"
#include "probe/findings.h"
#include "probe/findings_source.h"
#include "probe/probes.h"
#include "probe/record.h"
#include "ui/widgets/single_instance.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace olv {
class Canvas;

enum class StatusCanvas { Processor, EFI, KernelBootMode, KernelMode, Checkmark };
} // namespace olv

class Window_Main : public QMainWindow, public olv::ModeSwitchView, public olv::SingleInstance<Window_Main> {
    Q_OBJECT
public:
    struct Probing {
        // Where the findings come from; empty means as olv::DefaultFindingsSource() chooses.
        std::optional<olv::FindingsSource> source;
    };

    static constexpr int kWidth = 633;
    static constexpr int kHeight = 350;

    // Builds the window with its controls and initial pictures; Event_Open has not run yet. The
    // probes, the mode switch and the buttons ask `system`, which outlives the window.
    explicit Window_Main(olv::platform::System& system, Probing probing = {});
    ~Window_Main() override;

    // The single instance: the open one, or a new one on `system` (probing as `probing` says)
    // that is shown and opened. OpenInstance() is the open one, or null.
    static Window_Main& Instance(olv::platform::System& system, Probing probing = {});

    olv::MainWindowRecord& Record() { return record_; }

    // Centres the window, shows the read-website warning unless it was turned off, and starts
    // the inspection: the six probes in their order (or this machine's findings). Their tools
    // are asked on a thread of their own, each probe runs on the answers as they come, and the
    // window stays responsive meanwhile; the mode selection waits until the last probe has run.
    void Event_Open();
    // True from Event_Open until the inspection has filled the window in.
    bool IsInspecting() const { return inspecting_; }
    olv::FindingsSource Source() const { return source_; }

    // A click on either RB_Choose button (or its key): the mode switch's request.
    void RB_Choose_Action(int index);
    // Selects the other button than `index`, the one of the configured mode; raises nothing.
    void ResetRadioButton(int index);

    void PushButton1_Action(); // Donate
    void PushButton2_Action(); // More Info
    // From a click on RB_Choose until the switch has been read back or refused.
    bool IsSwitching() const { return switching_; }
    olv::ModeSwitch& Switch() { return modeSwitch_; }

    // What the findings change. Shows the picture with this file name from the resources folder,
    // e.g. "EFI 64bit.png".
    void SetPicture(olv::StatusCanvas canvas, const std::string& fileName);
    // GB_Select_Startup_Mode, once the inspection is over.
    void SetModeSelectionEnabled(bool enabled);
    // Selects button `index` of RB_Choose; asks the mode switch for nothing.
    void SelectRadioButton(int index);
    void SetSupportedHelpTag(const std::string& text);
    void SetConfigurationCaption(const std::string& text);
    void SetModeSelectionHelpTag(const std::string& text);
    // Window_NoLeoWarning as a sheet of the main window; not waited for.
    void ShowNoLeoWarning();

    // The controls, in creation order; reached by name like the framework's.
    QGroupBox* GB_Select_Startup_Mode;
    std::array<QRadioButton*, 2> RB_Choose; // 0: 32-bit, 1: 64-bit
    QGroupBox* GB_Machine_Configuration;
    olv::Canvas* Canvas_EFI;
    olv::Canvas* Canvas_KernelMode;
    olv::Canvas* Canvas_Processor;
    olv::Canvas* Canvas_KernelBootMode;
    QGroupBox* GB_Donations;
    QLabel* StaticText1;
    QPushButton* PushButton2;
    QPushButton* PushButton1;
    QGroupBox* GB_Supported;
    olv::Canvas* Canvas_Checkmark;

signals:
    // The inspection has filled the window in.
    void InspectionFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Event_Close();
    void StartInspection();
    // One probe's part of `findings`, as the findings' tables say; reports what the probe raised
    // under its label.
    void ShowProbe(const olv::ProbeStep& step, const olv::MachineFindings& findings);
    // This computer's findings, under "Window_Main.InspectThisMachine".
    void ShowThisMachine(const olv::MachineFindings& findings);
    void ShowFirmware(olv::Firmware firmware);
    void ShowBootMode(int32_t mode);
    olv::Canvas* CanvasFor(olv::StatusCanvas canvas) const;
    void ShowPicture(olv::Canvas* canvas, std::string_view fileName);

    // olv::ModeSwitchView
    void SwitchEnded(const olv::SwitchEnd& end) override;
    void UpdateModeSelection();

    olv::platform::System& system_;
    olv::MainWindowRecord record_;
    olv::QtEventLoop loop_ { this };
    olv::ModeSwitch modeSwitch_;
    olv::FindingsSource source_;
    bool inspecting_ = false;
    bool modeSelectionWanted_ = true; // what the probes asked for while the inspection runs
    bool switching_ = false;
    // Last: stopped and waited for before anything they deliver to goes.
    olv::BackgroundJobs inspection_ { this };
};

// Stand-ins for the shell and the main window, so that the probes run on given outputs.
#pragma once

#include "probe/probes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace olv::test {

// Answers each command line with a fixed output; a command it does not know prints nothing,
// as a missing tool would print nothing the probes look for.
struct FakeMachine {
    std::map<std::string, std::string> outputs;
    std::vector<std::string> commands; // every command line run, in order
    int runnersMade = 0;
    std::string throwOn; // a command line whose run throws ShellNotRunningException

    CommandRunnerFactory Factory();
};

// Records what the probes do to the window.
struct FakeView final : ProbeView {
    explicit FakeView(const MainWindowRecord& record)
        : record(record)
    {
    }

    const MainWindowRecord& record;
    std::map<StatusCanvas, std::string> pictures;
    std::vector<bool> enabledCalls;
    std::vector<int> selectedButtons;
    std::vector<bool> setRadioButtonsWhenSelected;
    std::string supportedHelpTag;
    std::string modeSelectionHelpTag;
    std::string caption;
    int noLeoWarnings = 0;

    void SetPicture(StatusCanvas canvas, const std::string& fileName) override
    {
        pictures[canvas] = fileName;
    }
    void SetModeSelectionEnabled(bool enabled) override { enabledCalls.push_back(enabled); }
    void SetModeSelectionHelpTag(const std::string& text) override { modeSelectionHelpTag = text; }
    void SelectRadioButton(int index) override
    {
        selectedButtons.push_back(index);
        setRadioButtonsWhenSelected.push_back(record.SetRadioButtons);
    }
    void SetSupportedHelpTag(const std::string& text) override { supportedHelpTag = text; }
    void SetConfigurationCaption(const std::string& text) override { caption = text; }
    void ShowNoLeoWarning() override { ++noLeoWarnings; }
};

// A fresh record, window and machine for one case; the globals are reset too.
struct ProbeFixture {
    ProbeFixture() { GlobalProperties::ResetRecord(); }

    MainWindowRecord record;
    FakeView view { record };
    FakeMachine machine;
    std::optional<int32_t> sysv = 0x1068;
    std::vector<std::string> gestaltSelectors;

    ProbeContext Context()
    {
        return ProbeContext { view, record, machine.Factory(), [this](std::string_view selector) {
                                 gestaltSelectors.emplace_back(selector);
                                 return sysv;
                             } };
    }
};

} // namespace olv::test

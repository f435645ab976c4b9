// A stand-in for the main window, and a fake system under it, so that the probes run on given
// outputs.
#pragma once

#include "platform/system_fake.h"
#include "probe/probes.h"

#include <map>
#include <string>
#include <vector>

namespace olv::test {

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
    void SelectRadioButton(int index) override { selectedButtons.push_back(index); }
    void SetSupportedHelpTag(const std::string& text) override { supportedHelpTag = text; }
    void SetConfigurationCaption(const std::string& text) override { caption = text; }
    void ShowNoLeoWarning() override { ++noLeoWarnings; }
};

// A fresh record, window and system for one case (a Mac with 10.6.8 whose tools print
// nothing); the globals are reset too.
struct ProbeFixture {
    ProbeFixture()
    {
        GlobalProperties::ResetRecord();
        system.versions["sysv"] = 0x1068;
    }

    MainWindowRecord record;
    FakeView view { record };
    platform::FakeSystem system;

    ProbeContext Context() { return ProbeContext { view, record, system }; }
};

} // namespace olv::test

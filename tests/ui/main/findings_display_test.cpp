// What the window shows for each finding: a Mac's unknown finding keeps the probe's default, this
// computer's shows its own picture; each verdict has its picture and help tag.
#include "ui/main/findings_display.h"
#include "ui/main/window_main_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace olv::findings_display;
using olv::Firmware;
using olv::ModelSupport;

// Each row gives one finding together with the choice of how an unknown is shown, and the three
// picture files that result.
TEST(FindingsDisplay, WidthsAndModesWithTheMacsDefaultOrTheirOwnUnknown)
{
    const struct {
        std::optional<int32_t> value;
        Unknowns unknowns;
        const char* processor;
        const char* bootMode;
        const char* kernel;
    } rows[] = {
        { 64, Unknowns::AsTheMacDefault, "Processor 64 bit.png", "Kernel Boot Mode 64bit.png",
            "kernel 64bit.png" },
        { 32, Unknowns::AsTheMacDefault, "Processor 32 bit.png", "Kernel Boot Mode 32bit.png",
            "kernel 32bit.png" },
        { std::nullopt, Unknowns::AsTheMacDefault, "Processor 32 bit.png", "Kernel Boot Mode 32bit.png",
            "kernel 32bit.png" },
        { 64, Unknowns::OwnPicture, "Processor 64 bit.png", "Kernel Boot Mode 64bit.png",
            "kernel 64bit.png" },
        { 32, Unknowns::OwnPicture, "Processor 32 bit.png", "Kernel Boot Mode 32bit.png",
            "kernel 32bit.png" },
        { std::nullopt, Unknowns::OwnPicture, "Processor unknown.png", "kernel unknown.png",
            "kernel unknown.png" },
    };
    for (const auto& row : rows) {
        // value_or(0) labels an unknown value as 0 in the trace.
        SCOPED_TRACE(
            std::to_string(row.value.value_or(0)) + (row.unknowns == Unknowns::OwnPicture ? " own" : " mac"));
        EXPECT_STREQ(ProcessorPicture(row.value, row.unknowns), row.processor);
        EXPECT_STREQ(BootModePicture(row.value, row.unknowns), row.bootMode);
        EXPECT_STREQ(KernelPicture(row.value, row.unknowns), row.kernel);
    }
}

TEST(FindingsDisplay, FirmwareAndVerdicts)
{
    EXPECT_STREQ(FirmwarePicture(Firmware::EFI64), "EFI 64bit.png");
    EXPECT_STREQ(FirmwarePicture(Firmware::EFI32), "EFI 32bit.png");
    // No EFI and unknown firmware each have a picture of their own.
    EXPECT_STREQ(FirmwarePicture(Firmware::None), "EFI none.png");
    EXPECT_STREQ(FirmwarePicture(Firmware::Unknown), "EFI unknown.png");

    const struct {
        ModelSupport support;
        const char* picture;
        const char* helpTagStart;
    } verdicts[] = {
        { ModelSupport::Supported, "CheckMarkSupported.png", "The green check mark" },
        { ModelSupport::Default, "CheckMarkSupported.png", "The green check mark" },
        { ModelSupport::NotOfficiallySupportedButWorks, "CheckMarkNotSupportedButWorks.png",
            "A green check mark on top" },
        { ModelSupport::CapableButNotSupported, "CapableButNotSupported.png",
            "A green check mark with a forbidden sign" },
        { ModelSupport::NotCapable, "CheckMarkNotSupported.png", "The red cross" },
        { ModelSupport::Unknown, "Unknowm Model.png", "Your Mac model is not" },
    };
    for (const auto& v : verdicts) {
        SCOPED_TRACE(v.picture);
        EXPECT_STREQ(VerdictPicture(v.support), v.picture);
        // rfind with position 0 returns 0 only when the tag starts with the given text, which
        // makes this a prefix check.
        EXPECT_EQ(std::string(VerdictHelpTag(v.support).english).rfind(v.helpTagStart, 0), 0u);
    }
}

} // namespace

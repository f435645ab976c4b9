// The simulated Mac's part of a switch: its pkexec answers as the profile says and runs the
// mode-switch script unchanged, whose defaults and nvram commands change what the probes read.
#include "modeswitch/authorization_shell.h"
#include "modeswitch/mode_script.h"
#include "olvander/plist/plist.h"
#include "platform/shell.h"
#include "tests/support/environment.h"
#include "tests/support/privileged_runs.h"
#include "tests/support/process.h"
#include "tests/support/simulated_mac.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

namespace fs = std::filesystem;
using platform::RunShell;
using platform::ShellQuote;

constexpr char kReadBoot[] = "defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot";

// A Mac configured for 32-bit, whose boot preferences hold one more key than the script writes.
constexpr char kProfile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Description</key>
	<string>the switch's test machine</string>
	<key>Model</key>
	<string>MacBookPro5,1</string>
	<key>FirmwareABI</key>
	<string>EFI64</string>
	<key>ProductVersion</key>
	<string>10.6.8</string>
	<key>BootPreferences</key>
	<dict>
		<key>Kernel</key>
		<string>mach_kernel</string>
		<key>Kernel Flags</key>
		<string></string>
	</dict>
</dict>
</plist>
)";

class SimulatedSwitchTest : public ::testing::Test {
protected:
    SimulatedSwitchTest()
    {
        test::WriteFile(state_.path() / "profile.plist", kProfile);
        RunShell("sysctl hw.model"); // sets the machine up from its profile
    }

    void Authorization(const char* answer)
    {
        plist profile(state_.path() / "machine" / "profile.plist");
        ASSERT_FALSE(profile.error()) << profile.errorMessage();
        profile.root().SetString("Authorization", answer);
        profile.Save();
    }
    // The script of radio button `index`, as the program writes it.
    std::string Script(int index)
    {
        const fs::path file = state_.path() / ("script" + std::to_string(index) + ".sh");
        test::WriteFile(file, ModeScriptText(index));
        return file.string();
    }
    static std::string BootArgs()
    {
        std::string all = RunShell("nvram -p");
        size_t at = all.find("boot-args\t");
        return at == std::string::npos ? "<none>" : all.substr(at + 10, all.find('\n', at) - at - 10);
    }

    test::TempFolder state_;
    test::FirstOnPath tools_ { test::MacsimBinFolder() };
    test::ScopedVariable root_ { "MACSIM_ROOT", (state_.path() / "machine").string() };
    test::ScopedVariable profile_ { "MACSIM_PROFILE", (state_.path() / "profile.plist").string() };
};

TEST_F(SimulatedSwitchTest, AnAllowedScriptSwitchesTo64AndBack)
{
    EXPECT_EQ(RunShell(kReadBoot), "{\n    Kernel = \"mach_kernel\";\n    \"Kernel Flags\" = \"\";\n}\n");
    EXPECT_EQ(BootArgs(), "<none>");

    EXPECT_EQ(RunShell("pkexec /bin/sh " + ShellQuote(Script(1)) + "; echo \"status $?\""), "status 0\n");
    EXPECT_EQ(RunShell(kReadBoot),
        "{\n    Kernel = \"mach_kernel\";\n    \"Kernel Flags\" = \"arch=x86_64\";\n}\n");
    EXPECT_EQ(BootArgs(), "arch=x86_64");

    EXPECT_EQ(RunShell("pkexec /bin/sh " + ShellQuote(Script(0)) + "; echo \"status $?\""), "status 0\n");
    EXPECT_EQ(RunShell(kReadBoot), "{\n    Kernel = \"mach_kernel\";\n    \"Kernel Flags\" = \"\";\n}\n");
    EXPECT_EQ(BootArgs(), "arch=i386");
}

TEST_F(SimulatedSwitchTest, TheSimulatedToolsStandAtTheirMacPathsOnlyForTheAllowedProgram)
{
    EXPECT_EQ(
        RunShell("pkexec /bin/sh -c 'id -u; ls -l /usr/bin/defaults /usr/sbin/nvram | wc -l'"), "0\n2\n");
    EXPECT_EQ(RunShell("ls /usr/bin/defaults /usr/sbin/nvram 2>/dev/null | wc -l"), "0\n");
}

TEST_F(SimulatedSwitchTest, RefusalsLeaveTheConfigurationAsItWas)
{
    const std::string before = RunShell(kReadBoot) + RunShell("nvram -p");
    const struct {
        const char* answer;
        const char* output;
    } rows[] = {
        { "cancel", "Error executing command as another user: Request dismissed\nstatus 126\n" },
        { "deny",
            "Error executing command as another user: Not authorized\n\nThis incident has been "
            "reported.\nstatus 127\n" },
        { "fail", "Cannot run program /bin/sh: No such file or directory\nstatus 127\n" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        Authorization(row.answer);
        EXPECT_EQ(RunShell("pkexec /bin/sh " + ShellQuote(Script(1)) + "; echo \"status $?\""), row.output);
        EXPECT_EQ(RunShell(kReadBoot) + RunShell("nvram -p"), before);
    }
}

TEST_F(SimulatedSwitchTest, ThePkexecBrokerTellsTheAnswersApart)
{
    const struct {
        const char* answer;
        bool started;
        int32_t errorNumber;
    } rows[] = {
        { "allow", true, 0 },
        { "cancel", false, 0 },
        { "deny", false, platform::kAuthorizationDenied },
        { "fail", false, platform::kAuthorizationToolExecuteFailure },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        Authorization(row.answer);
        AuthorizationShell shell { platform::MakeSystemPrivilegeBroker(test::MacsimBinFolder() + "/pkexec") };
        bool completed = false;
        shell.Completed = [&] { completed = true; };
        EXPECT_EQ(shell.AuthorizeAndExecute(
                      "/bin/sh", { "-c", "printf ran; /usr/sbin/nvram -p | grep -c boot-args" }),
            row.started);
        EXPECT_EQ(shell.ErrorNumber(), row.errorNumber);
        if (row.started) {
            ASSERT_TRUE(test::PollUntil(shell, [&] { return completed; }));
            EXPECT_EQ(shell.ReadAll(), "ran0\n");
        }
    }
}

TEST_F(SimulatedSwitchTest, DefaultsWriteKeepsOtherKeysAndReplacesAValueOfAnotherType)
{
    const std::string domain = "/Library/Preferences/SystemConfiguration/com.apple.Boot";
    EXPECT_EQ(RunShell("defaults write " + domain + " Timeout -int 5; echo $?"), "0\n");
    EXPECT_EQ(RunShell("defaults write " + domain + " Timeout 'now a string'; echo $?"), "0\n");
    EXPECT_EQ(RunShell("defaults write " + domain + " 'Kernel Flags' 'arch=x86_64'; echo $?"), "0\n");
    EXPECT_EQ(RunShell(std::string(kReadBoot)),
        "{\n    Kernel = \"mach_kernel\";\n    \"Kernel Flags\" = \"arch=x86_64\";\n    Timeout = \"now a "
        "string\";\n}\n");
    EXPECT_EQ(
        RunShell("defaults write " + domain + " Timeout -int many; echo $?").substr(0, 12), "Command line");
}

TEST_F(SimulatedSwitchTest, NvramReplacesTheWholeVariableAndDecodesEscapes)
{
    EXPECT_EQ(RunShell("nvram boot-args='-v arch=i386 debug=0x144'; echo $?"), "0\n");
    EXPECT_EQ(BootArgs(), "-v arch=i386 debug=0x144");
    EXPECT_EQ(RunShell("nvram boot-args=arch=x86_64 other=%41%25; echo $?"), "0\n");
    EXPECT_EQ(BootArgs(), "arch=x86_64");
    EXPECT_NE(RunShell("nvram -p").find("other\tA%25\n"), std::string::npos);
    EXPECT_EQ(RunShell("nvram -d other; nvram other; echo $?"),
        "nvram: Error getting variable - 'other': (iokit/common) data was not found\n1\n");
}

} // namespace
} // namespace olv

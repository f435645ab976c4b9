// The simulated Mac's tools, run through the shell as the program runs them.
#include "tests/support/simulated_mac.h"

#include "macsim/machine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace olv::test {
namespace {

std::string Sh(const std::string& commandLine)
{
    return SimulatedMac::Shell(commandLine);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MacsimTools, AnswerInTheRealToolsFormats)
{
    SimulatedMac mac("MacBookPro5,1");
    EXPECT_EQ(Sh("sysctl hw.model"), "hw.model: MacBookPro5,1\n");
    EXPECT_EQ(Sh("sysctl hw.cpu64bit_capable"), "hw.cpu64bit_capable: 1\n");
    EXPECT_EQ(Sh("sysctl -n hw.model hw.machine"), "MacBookPro5,1\ni386\n");
    EXPECT_EQ(Sh("sysctl hw.nothing; echo $?"), "second level name nothing in hw.nothing is invalid\n1\n");
    EXPECT_EQ(
        Sh("ioreg -l -p IODeviceTree | grep firmware-abi"), "    | |   \"firmware-abi\" = <\"EFI64\">\n");
    EXPECT_GT(std::stoi(Sh("ioreg -l -p IODeviceTree | wc -l")), 50); // a whole listing, not one line
    EXPECT_EQ(Sh("defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot"),
        "{\n    Kernel = \"mach_kernel\";\n    \"Kernel Flags\" = \"\";\n}\n");
    EXPECT_EQ(Sh("defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot.plist Kernel"),
        "mach_kernel\n");
    EXPECT_EQ(Sh("sw_vers"), "ProductName:\tMac OS X\nProductVersion:\t10.6.8\nBuildVersion:\t10K549\n");
    EXPECT_EQ(Sh("sw_vers -productVersion"), "10.6.8\n");
    EXPECT_EQ(Sh("system_profiler SPSoftwareDataType"),
        "Software:\n\n    System Software Overview:\n\n"
        "      System Version: Mac OS X 10.6.8 (10K549)\n"
        "      Kernel Version: Darwin 10.8.0\n"
        "      Boot Volume: Macintosh HD\n"
        "      Boot Mode: Normal\n"
        "      Computer Name: MacBook Pro\n"
        "      User Name: John Appleseed (john)\n"
        "      Secure Virtual Memory: Not Enabled\n"
        "      64-bit Kernel and Extensions: No\n"
        "      Time since boot: 1:23\n\n");

    std::string nvram = Sh("nvram -p");
    EXPECT_NE(nvram.find("fmm-computer-name\tMacBook Pro\n"), std::string::npos) << nvram;
    EXPECT_NE(nvram.find("SystemAudioVolume\t%ff\n"), std::string::npos) << nvram;
    EXPECT_EQ(nvram.find("boot-args"), std::string::npos) << "absent until something sets it";
}

TEST(MacsimTools, SystemVersionsAndTheirReports)
{
    struct Case {
        const char* profile;
        const char* productVersion;
        bool has64BitLine;
    } cases[] = {
        { "MacBookPro5,1-10.5.8", "10.5.8\n", false },
        { "MacBookPro5,1-10.6.0", "10.6\n", true },
        { "MacBookPro5,1", "10.6.8\n", true },
        { "MacBookPro5,1-10.7.5", "10.7.5\n", true },
    };
    for (const Case& c : cases) {
        SimulatedMac mac(c.profile);
        EXPECT_EQ(Sh("sw_vers -productVersion"), c.productVersion) << c.profile;
        std::string report = Sh("system_profiler SPSoftwareDataType");
        EXPECT_EQ(report.find("64-bit Kernel and Extensions: ") != std::string::npos, c.has64BitLine)
            << report;
    }
    SimulatedMac server("Xserve3,1");
    EXPECT_EQ(Sh("sw_vers -productName"), "Mac OS X Server\n");
    EXPECT_NE(Sh("system_profiler SPSoftwareDataType").find("64-bit Kernel and Extensions: Yes\n"),
        std::string::npos);
}

// Each system names its own kernel, in sysctl, the I/O registry and system_profiler alike; up to
// 10.6 `sysctl -a` printed the old table of names as "name = value" before every variable as
// "name: value".
TEST(MacsimTools, EachSystemItsOwnKernelAndItsSysctlListing)
{
    const struct {
        const char* profile;
        const char* kernel;
        bool classicBlock;
    } cases[] = {
        { "MacBookPro5,1-10.5.8",
            "Darwin Kernel Version 9.8.0: Wed Jul 15 16:55:01 PDT 2009; root:xnu-1228.15.4~1/RELEASE_I386",
            true },
        { "MacBookPro5,1-10.6.0",
            "Darwin Kernel Version 10.0.0: Fri Jul 31 22:47:34 PDT 2009; root:xnu-1456.1.25~1/RELEASE_I386",
            true },
        { "MacBookPro5,1",
            "Darwin Kernel Version 10.8.0: Tue Jun  7 16:33:36 PDT 2011; root:xnu-1504.15.3~1/RELEASE_I386",
            true },
        { "MacBookPro5,1-64bit",
            "Darwin Kernel Version 10.8.0: Tue Jun  7 16:32:41 PDT 2011; root:xnu-1504.15.3~1/RELEASE_X86_64",
            true },
        { "MacBookPro5,1-10.7.5",
            "Darwin Kernel Version 11.4.2: Thu Aug 23 16:25:48 PDT 2012; root:xnu-1699.32.7~1/RELEASE_X86_64",
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        SimulatedMac mac(c.profile);
        const std::string release = std::string(c.kernel).substr(22, std::string(c.kernel).find(':') - 22);
        EXPECT_EQ(Sh("sysctl kern.version"), std::string("kern.version: ") + c.kernel + "\n");
        EXPECT_EQ(Sh("sysctl -n kern.osrelease"), release + "\n");
        EXPECT_EQ(Sh("ioreg -l -p IODeviceTree | grep IOKitBuildVersion"),
            std::string("  |   \"IOKitBuildVersion\" = \"") + c.kernel + "\"\n");
        EXPECT_NE(Sh("system_profiler SPSoftwareDataType").find("Kernel Version: Darwin " + release + "\n"),
            std::string::npos);

        const std::string all = Sh("sysctl -a");
        const std::string listed = "kern.ostype: Darwin\nkern.osrelease: " + release + "\n";
        const std::string classic = "kern.ostype = Darwin\nkern.osrelease = " + release + "\n";
        EXPECT_NE(all.find(listed), std::string::npos) << all;
        EXPECT_NE(all.find("hw.cpu64bit_capable: 1\n"), std::string::npos);
        EXPECT_EQ(all.find("hw.cpu64bit_capable = "), std::string::npos)
            << "a newer name: never in the old table";
        if (c.classicBlock) {
            EXPECT_EQ(all.rfind(classic, 0), 0u) << "the old table first" << all;
            EXPECT_LT(all.find("hw.model = MacBookPro5,1\n"), all.find(listed));
        } else {
            EXPECT_EQ(all.rfind(listed, 0), 0u) << all;
            EXPECT_EQ(all.find(" = "), std::string::npos) << all;
        }
        EXPECT_EQ(Sh("sysctl hw.model"), "hw.model: MacBookPro5,1\n")
            << "a name asked for: always with a colon";
    }
}

TEST(MacsimTools, BrokenMachinesFailAsTheProfileSays)
{
    {
        SimulatedMac mac("broken-tools-missing");
        for (const char* tool : { "sysctl", "ioreg", "defaults", "nvram", "system_profiler", "sw_vers" })
            EXPECT_EQ(Sh(std::string(tool) + " -p 2>&1; echo $?"),
                std::string("sh: ") + tool + ": command not found\n127\n");
    }
    {
        SimulatedMac mac("broken-empty-output");
        EXPECT_EQ(Sh("sysctl hw.model; ioreg -l -p IODeviceTree; nvram -p; sw_vers; system_profiler "
                     "SPSoftwareDataType"
                     "; defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot"),
            "");
    }
    {
        SimulatedMac mac("broken-no-final-line-end");
        EXPECT_EQ(Sh("sysctl hw.model"), "hw.model: MacBookPro5,1");
        EXPECT_EQ(Sh("sw_vers -productVersion"), "10.6.8\n");
    }
    {
        SimulatedMac mac("broken-firmware-unrecognised");
        EXPECT_EQ(
            Sh("ioreg -l -p IODeviceTree | grep firmware-abi"), "    | |   \"firmware-abi\" = <\"EFI\">\n");
    }
    {
        SimulatedMac mac("broken-no-firmware-abi");
        EXPECT_EQ(Sh("ioreg -l -p IODeviceTree | grep -c firmware-abi"), "0\n");
    }
}

TEST(MacsimTools, TheStateIsTheMachinesAndStays)
{
    SimulatedMac mac("MacBookPro5,4");
    EXPECT_NE(Sh("nvram -p").find("boot-args\tarch=x86_64\n"), std::string::npos);
    EXPECT_EQ(Sh("nvram boot-args"), "boot-args\tarch=x86_64\n");

    // What is changed in the state folder is what the tools print next.
    macsim::Machine machine(mac.root());
    machine.SetNvramVariable("boot-args", std::string("-v arch=i386 100%\x01\xe9", 19));
    EXPECT_EQ(Sh("nvram boot-args"), "boot-args\t-v arch=i386 100%25%01%e9\n");
    EXPECT_TRUE(machine.DeleteNvramVariable("boot-args"));
    EXPECT_EQ(Sh("nvram boot-args; echo $?"),
        "nvram: Error getting variable - 'boot-args': (iokit/common) data was not found\n1\n");
    std::ofstream(mac.OnDisk("/Library/Preferences/SystemConfiguration/com.apple.Boot.plist"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>Kernel Flags</key>\n\t<string>arch=x86_64 \"q\"</string>\n"
           "\t<key>Kernel Architecture</key>\n\t<string>x86_64</string>\n</dict>\n</plist>\n";
    EXPECT_EQ(Sh("defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot"),
        "{\n    \"Kernel Architecture\" = \"x86_64\";\n    \"Kernel Flags\" = \"arch=x86_64 "
        "\\\"q\\\"\";\n}\n");

    // A second use keeps the state even when another profile is named.
    setenv("MACSIM_PROFILE", "iMac4,1", 1);
    EXPECT_EQ(Sh("sysctl -n hw.model"), "MacBookPro5,4\n");
}

TEST(MacsimTools, DefaultsReportsWhatDoesNotExistAndStaysInsideTheMachine)
{
    SimulatedMac mac("MacBookPro5,1");
    std::string missing = Sh("defaults read /Library/Preferences/com.example.none; echo $?");
    EXPECT_NE(
        missing.find(
            "The domain/default pair of (/Library/Preferences/com.example.none, (null)) does not exist\n1\n"),
        std::string::npos)
        << missing;
    std::string missingKey
        = Sh("defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot Nothing");
    EXPECT_NE(
        missingKey.find("(/Library/Preferences/SystemConfiguration/com.apple.Boot, Nothing) does not exist"),
        std::string::npos);
    for (const char* domain : { "/../../../etc/passwd", "../x", "a/../../b" }) {
        std::string answer = Sh(std::string("defaults read '") + domain + "'; echo $?");
        EXPECT_NE(answer.find("\n1\n"), std::string::npos) << domain << ": " << answer;
        EXPECT_EQ(answer.find("root:"), std::string::npos) << domain;
    }
}

TEST(MacsimTools, XdgOpenNotesEachUrl)
{
    SimulatedMac mac("MacBookPro5,1");
    EXPECT_EQ(
        Sh("xdg-open 'https://example.org/a?b=c&d' && xdg-open 'mailto:x@example.org?subject=A%20B'"), "");
    EXPECT_EQ(Sh("xdg-open \"$(printf 'x\\ny')\""), "");
    EXPECT_EQ(ReadAll(mac.root() + "/opened-urls"),
        "https://example.org/a?b=c&d\nmailto:x@example.org?subject=A%20B\nx%0Ay\n");
}

TEST(MacsimTools, ExplainWhatIsMissing)
{
    {
        SimulatedMac mac("MacBookPro5,1");
        unsetenv("MACSIM_ROOT");
        std::string answer = Sh("sysctl hw.model; echo $?");
        EXPECT_NE(answer.find("MACSIM_ROOT is not set"), std::string::npos) << answer;
        EXPECT_NE(answer.find("\n1\n"), std::string::npos) << answer;
    }
    {
        SimulatedMac mac("MacBookPro5,1");
        setenv("MACSIM_ROOT", (mac.root() + "/fresh").c_str(), 1);
        setenv("MACSIM_PROFILE", "NoSuchMac9,9", 1);
        std::string answer = Sh("sysctl hw.model; echo $?");
        EXPECT_NE(answer.find("no profile named 'NoSuchMac9,9'"), std::string::npos) << answer;
    }
}

TEST(MacsimTools, AWritePastTheFileSizeLimitFailsAndLeavesNoTemporaryFile)
{
    SimulatedMac mac("MacBookPro5,1");
    const std::string before
        = Sh("defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot; nvram -p");
    const std::string writes[] = {
        "defaults write /Library/Preferences/SystemConfiguration/com.apple.Boot 'Kernel Flags' arch=x86_64",
        "nvram boot-args=arch=x86_64",
    };
    for (const std::string& write : writes) {
        SCOPED_TRACE(write);
        EXPECT_NE(Sh("prlimit --fsize=250 " + write + " >/dev/null 2>&1; echo $?"), "0\n");
    }
    EXPECT_EQ(Sh("defaults read /Library/Preferences/SystemConfiguration/com.apple.Boot; nvram -p"), before);
    EXPECT_EQ(Sh("cd \"$MACSIM_ROOT\" && ls -A . Library/Preferences/SystemConfiguration"),
        ".:\nLibrary\nnvram.plist\nprofile.plist\n\nLibrary/Preferences/"
        "SystemConfiguration:\ncom.apple.Boot.plist\n");
}

} // namespace
} // namespace olv::test

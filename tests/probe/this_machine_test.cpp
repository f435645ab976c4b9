// This machine's findings from its own sources, on fake trees (the window shows them:
// tests/ui/inspection/this_machine_window_test.cpp).
#include "probe/this_machine.h"
#include "tests/support/system_tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace olv::test {
namespace {

std::string SourceOf(const MachineFindings& facts, const std::string& name)
{
    for (const auto& [finding, source] : facts.sources) {
        if (finding == name)
            return source;
    }
    return "(none)";
}

struct Machine {
    const char* what;
    void (*build)(FakeSystemTree& tree);
    KernelName kernel;
    std::optional<int32_t> processor;
    Firmware firmware;
    std::optional<int32_t> runningKernel;
    std::optional<int32_t> bootMode; // nothing without Apple's variable
    const char* model;
    bool isMac;
    const char* system;
};

const Machine kMachines[] = {
    { "a 2006 Mac: 64-bit processor, 32-bit EFI, 64-bit kernel", MacOf2006, kLinux64, 64, Firmware::EFI32, 64,
        std::nullopt, "MacBookPro2,2", true, "Debian GNU/Linux 12 (bookworm)" },
    { "a 2009 Mac: 64-bit EFI, boot-args arch=x86_64",
        [](FakeSystemTree& tree) {
            tree.File("/proc/cpuinfo", CpuInfo("fpu lm nx"));
            tree.File("/sys/firmware/efi/fw_platform_size", "64\n");
            tree.File(kAppleBootArgsVariable, EfiVariable(std::string("-v arch=x86_64\0", 16)));
            tree.File("/sys/class/dmi/id/product_name", "MacBookPro5,1\n");
            tree.File("/sys/class/dmi/id/sys_vendor", "Apple Inc.\n");
            tree.File("/usr/lib/os-release", "NAME='Fedora Linux'\nVERSION=\"39 (Workstation Edition)\"\n");
        },
        kLinux64, 64, Firmware::EFI64, 64, 64, "MacBookPro5,1", true,
        "Fedora Linux 39 (Workstation Edition)" },
    { "a PC without DMI and EFI",
        [](FakeSystemTree& tree) {
            tree.File("/proc/cpuinfo", CpuInfo("fpu vme lm"));
            tree.Folder("/sys/firmware/acpi");
        },
        kLinux64, 64, Firmware::None, 64, std::nullopt, "", false, "Linux 6.1.0-18-amd64" },
    { "an unknown Mac model with boot-args asking for i386",
        [](FakeSystemTree& tree) {
            tree.File("/proc/cpuinfo", CpuInfo("fpu lm"));
            tree.File("/sys/firmware/efi/fw_platform_size", "64\n");
            tree.File(kAppleBootArgsVariable, EfiVariable("arch=i386"));
            tree.File("/sys/class/dmi/id/product_name", "  MacBookPro8,1 \n");
            tree.File("/sys/class/dmi/id/sys_vendor", "Apple Computer, Inc.\n");
        },
        kLinux64, 64, Firmware::EFI64, 64, 32, "MacBookPro8,1", true, "Linux 6.1.0-18-amd64" },
    { "a first Intel Mac: 32-bit processor and kernel",
        [](FakeSystemTree& tree) {
            tree.File("/proc/cpuinfo", CpuInfo("fpu vme pae sse3"));
            tree.File("/sys/firmware/efi/fw_platform_size", "32\n");
            tree.File("/sys/class/dmi/id/product_name", "MacBookPro1,1\n");
            tree.File("/sys/class/dmi/id/sys_vendor", "Apple Computer, Inc.\n");
        },
        { "Linux", "5.10.0-28-686-pae", "i686" }, 32, Firmware::EFI32, 32, std::nullopt, "MacBookPro1,1",
        true, "Linux 5.10.0-28-686-pae" },
    { "unreadable files: folders and a pipe where files should be",
        [](FakeSystemTree& tree) {
            tree.Folder("/proc/cpuinfo");
            tree.Folder("/sys/firmware/efi/fw_platform_size");
            tree.Folder(kAppleBootArgsVariable);
            tree.Folder("/sys/class/dmi/id/product_name");
            mkfifo((tree.Root() / "sys/class/dmi/id/sys_vendor").c_str(), 0600);
            tree.Folder("/etc/os-release");
        },
        { "Linux", "6.1.0", "i686" }, std::nullopt, Firmware::Unknown, 32, std::nullopt, "", false,
        "Linux 6.1.0" },
    { "an ARM computer without /proc and /sys", [](FakeSystemTree&) {}, { "Linux", "6.6.0", "aarch64" }, 64,
        Firmware::Unknown, 64, std::nullopt, "", false, "Linux 6.6.0" },
    { "an architecture the program does not know", [](FakeSystemTree&) {}, { "", "", "vax" }, std::nullopt,
        Firmware::Unknown, std::nullopt, std::nullopt, "", false, "" },
};

TEST(ThisMachine, FindingsFromTheSystemsOwnSources)
{
    for (const Machine& m : kMachines) {
        SCOPED_TRACE(m.what);
        FakeSystemTree tree;
        m.build(tree);
        MachineFindings facts = ReadThisMachine(tree.Files(), m.kernel);
        EXPECT_EQ(facts.processor, m.processor);
        EXPECT_EQ(facts.firmware, m.firmware);
        EXPECT_EQ(facts.kernel, m.runningKernel);
        EXPECT_EQ(facts.bootMode, m.bootMode);
        EXPECT_EQ(facts.model, m.model);
        EXPECT_EQ(facts.isMac, m.isMac);
        EXPECT_EQ(facts.system, m.system);
        // Every finding names where it comes from.
        for (const char* name :
            { "os_version", "processor", "efi", "kernel_boot_mode", "kernel_mode", "mac_model" })
            EXPECT_NE(SourceOf(facts, name), "(none)") << name;
    }
}

TEST(ThisMachine, EachFindingNamesItsSource)
{
    FakeSystemTree tree;
    MacOf2006(tree);
    MachineFindings facts = ReadThisMachine(tree.Files(), kLinux64);
    EXPECT_EQ(SourceOf(facts, "processor"), "/proc/cpuinfo: flags include lm");
    EXPECT_EQ(SourceOf(facts, "efi"), "/sys/firmware/efi/fw_platform_size: \"32\"");
    EXPECT_EQ(SourceOf(facts, "kernel_boot_mode"), "no EFI variable boot-args");
    EXPECT_EQ(SourceOf(facts, "kernel_mode"), "uname -m: x86_64");
    EXPECT_EQ(SourceOf(facts, "mac_model"), "/sys/class/dmi/id/product_name");
    EXPECT_EQ(SourceOf(facts, "os_version"), "/etc/os-release: PRETTY_NAME");

    FakeSystemTree pc;
    pc.Folder("/sys/firmware");
    MachineFindings none = ReadThisMachine(pc.Files(), kLinux64);
    EXPECT_EQ(SourceOf(none, "efi"), "/sys/firmware/efi: absent (BIOS or a virtual machine)");
    EXPECT_EQ(SourceOf(none, "processor"), "uname -m: x86_64, a 64-bit architecture");
    EXPECT_EQ(SourceOf(none, "mac_model"), "/sys/class/dmi/id/product_name: absent or unreadable");
}

TEST(ThisMachine, TheBootArgsVariableIsItsTextWithoutTheAttributeBytes)
{
    const struct {
        std::string variable;
        const char* source;
        std::optional<int32_t> bootMode;
    } cases[] = {
        { EfiVariable(std::string("-v arch=x86_64\0", 16)), "EFI variable boot-args: \"-v arch=x86_64\"",
            64 },
        { EfiVariable("arch=i386"), "EFI variable boot-args: \"arch=i386\"", 32 },
        { EfiVariable(""), "EFI variable boot-args: \"\"", 32 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        FakeSystemTree tree;
        MacOf2006(tree);
        tree.File(kAppleBootArgsVariable, c.variable);
        MachineFindings facts = ReadThisMachine(tree.Files(), kLinux64);
        EXPECT_EQ(SourceOf(facts, "kernel_boot_mode"), c.source);
        EXPECT_EQ(facts.bootMode, c.bootMode);
    }
}

TEST(ThisMachine, AnOsReleaseKeyIsMatchedWholeNotAsThePrefixOfALongerOne)
{
    FakeSystemTree tree;
    tree.File("/etc/os-release",
        "PRETTY_NAME_EXTRA=\"not this\"\nNAME_X=Wrong\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
        "VERSION_CODENAME=bookworm\nVERSION=\"12 (bookworm)\"\n");
    MachineFindings facts = ReadThisMachine(tree.Files(), kLinux64);
    EXPECT_EQ(facts.system, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(SourceOf(facts, "os_version"), "/etc/os-release: NAME and VERSION");
}

TEST(SystemFiles, ReadsBelowItsRootAndOnlyFiles)
{
    FakeSystemTree tree;
    tree.File("/a/b", "text");
    tree.Folder("/folder");
    SystemFiles files = tree.Files();
    EXPECT_EQ(files.Read("/a/b"), "text");
    EXPECT_EQ(files.Read("a/b"), "text");
    EXPECT_EQ(files.Read("/a/b", 2), "te");
    EXPECT_EQ(files.Read("/missing"), std::nullopt);
    EXPECT_EQ(files.Read("/folder"), std::nullopt);
    EXPECT_TRUE(files.Exists("/folder"));
    EXPECT_FALSE(files.Exists("/missing"));
    EXPECT_EQ(SystemFiles().Root(), "/");
}

TEST(SystemFiles, APipeOrADeviceWhereAFileShouldBeIsUnreadableAndNeverWaitedOn)
{
    FakeSystemTree tree;
    tree.Folder("/sys/class/dmi/id");
    const std::filesystem::path fifo = tree.Root() / "sys/class/dmi/id/product_name";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", tree.Root() / "sys/class/dmi/id/sys_vendor");
    SystemFiles files = tree.Files();

    auto read = std::async(std::launch::async, [&] { return files.Read("/sys/class/dmi/id/product_name"); });
    if (read.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the read waits for a writer of the pipe";
        // A writer that comes and goes ends the waiting read, so the test can end.
        close(open(fifo.c_str(), O_WRONLY));
    }
    EXPECT_EQ(read.get(), std::nullopt);
    EXPECT_EQ(files.Read("/sys/class/dmi/id/sys_vendor"), std::nullopt) << "a device is no file";
    if (HasFailure())
        return; // the reads below would wait as well

    MachineFindings facts = ReadThisMachine(files, kLinux64);
    EXPECT_EQ(facts.model, "");
    EXPECT_FALSE(facts.isMac);
    EXPECT_EQ(SourceOf(facts, "mac_model"), "/sys/class/dmi/id/product_name: absent or unreadable");
}

} // namespace
} // namespace olv::test

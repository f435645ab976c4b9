// A fake root folder for the system's own files (sysfs, procfs, /etc), and the machines the
// tests of "this machine" run on.
#pragma once

#include "probe/system_files.h"
#include "probe/this_machine.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace olv::test {

class FakeSystemTree {
public:
    FakeSystemTree()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "olv-system-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~FakeSystemTree()
    {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    FakeSystemTree(const FakeSystemTree&) = delete;
    FakeSystemTree& operator=(const FakeSystemTree&) = delete;

    // Writes `bytes` at the system path `path` ("/proc/cpuinfo").
    void File(const std::string& path, const std::string& bytes)
    {
        std::filesystem::path file = root_ / path.substr(1);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void Folder(const std::string& path) { std::filesystem::create_directories(root_ / path.substr(1)); }

    SystemFiles Files() const { return SystemFiles(root_); }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// An efivarfs file: four attribute bytes, then the value.
inline std::string EfiVariable(const std::string& value)
{
    return std::string("\x07\x00\x00\x00", 4) + value;
}

inline std::string CpuInfo(const std::string& flags)
{
    return "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM)2 CPU\nflags\t\t: "
        + flags + "\n\nprocessor\t: 1\nflags\t\t: " + flags + "\n";
}

// A MacBook Pro of late 2006: Core 2 Duo (64-bit), 32-bit EFI, here running a 64-bit kernel.
inline void MacOf2006(FakeSystemTree& tree)
{
    tree.File("/proc/cpuinfo", CpuInfo("fpu vme de pse tsc msr pae mce cx8 apic lm constant_tsc"));
    tree.File("/sys/firmware/efi/fw_platform_size", "32\n");
    tree.File("/sys/class/dmi/id/product_name", "MacBookPro2,2\n");
    tree.File("/sys/class/dmi/id/sys_vendor", "Apple Inc.\n");
    tree.File("/etc/os-release",
        "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
}

inline const KernelName kLinux64 { "Linux", "6.1.0-18-amd64", "x86_64" };

} // namespace olv::test

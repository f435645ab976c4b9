/*
 * Reads this machine's findings from its own files and uname instead of from Mac tools.
 * ReadThisMachine fills one MachineFindings in a fixed order, and each reader appends a sources
 * entry saying which file or uname field its value came from, or why the value stayed unset. All
 * file access goes through SystemFiles, so the whole reading can run against a fake tree; the
 * kernel's facts come from the KernelName passed in.
 */
#include "this_machine.h"

#include "model_tables.h"
#include "text_compare.h"

#include <algorithm>

namespace olv {
namespace {

constexpr const char* kCpuInfo = "/proc/cpuinfo";
constexpr const char* kFirmwareFolder = "/sys/firmware";
constexpr const char* kEfiFolder = "/sys/firmware/efi";
constexpr const char* kEfiWidth = "/sys/firmware/efi/fw_platform_size";
constexpr const char* kProductName = "/sys/class/dmi/id/product_name";
constexpr const char* kSystemVendor = "/sys/class/dmi/id/sys_vendor";

std::string Trimmed(std::string_view text)
{
    // Empty or all-blank text gives an empty result; otherwise both ends are cut, so "  64\n"
    // gives "64".
    const char* blanks = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// The bit width of the kernel that uname(2) names by its architecture; nothing for one it does
// not know.
std::optional<int32_t> ArchitectureWidth(const std::string& machine)
{
    static const char* const wide[] = { "x86_64", "amd64", "aarch64", "aarch64_be", "arm64", "ppc64",
        "ppc64le", "s390x", "riscv64", "mips64", "sparc64", "ia64", "alpha", "loongarch64", "parisc64" };
    static const char* const narrow[] = { "i386", "i486", "i586", "i686", "x86", "arm", "ppc", "s390", "mips",
        "mipsel", "riscv32", "sparc", "parisc", "m68k" };
    // Names are compared exactly, case included, and the wide list is tried first.
    for (const char* name : wide) {
        if (machine == name)
            return 64;
    }
    for (const char* name : narrow) {
        if (machine == name)
            return 32;
    }
    // armv5tel, armv6l, armv7l, armv8l: a 32-bit ARM kernel.
    if (machine.rfind("armv", 0) == 0)
        return 32;
    return std::nullopt;
}

// The flags of the first processor in /proc/cpuinfo (x86 only has them); nothing without one.
std::optional<std::vector<std::string>> CpuFlags(const std::string& cpuinfo)
{
    // Walks the text line by line, and a last line without an LF still counts. Only the first line
    // whose trimmed key is "flags" is read: "flags\t\t: fpu lm" gives fpu and lm. A flags line
    // with nothing after the colon gives an empty list, not nothing.
    size_t start = 0;
    while (start < cpuinfo.size()) {
        size_t end = cpuinfo.find('\n', start);
        std::string_view line(
            cpuinfo.data() + start, (end == std::string::npos ? cpuinfo.size() : end) - start);
        start = end == std::string::npos ? cpuinfo.size() : end + 1;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "flags")
            continue;
        std::vector<std::string> flags;
        std::string_view rest = line.substr(colon + 1);
        size_t pos = 0;
        while (pos < rest.size()) {
            size_t begin = rest.find_first_not_of(" \t", pos);
            if (begin == std::string_view::npos)
                break;
            size_t stop = rest.find_first_of(" \t", begin);
            flags.emplace_back(rest.substr(begin, stop == std::string_view::npos ? rest.npos : stop - begin));
            pos = stop == std::string_view::npos ? rest.size() : stop;
        }
        return flags;
    }
    return std::nullopt;
}

// One value of an os-release file, its quotes and backslashes undone.
std::string OsReleaseValue(const std::string& text, std::string_view key)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
        start = end == std::string::npos ? text.size() : end + 1;
        // The key must start the line and be followed at once by "=". So with key NAME, neither
        // "NAME =x" nor "PRETTY_NAME=x" matches, and the first matching line wins.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
            continue;
        std::string_view raw = line.substr(key.size() + 1);
        std::string value;
        // Within single quotes a backslash is kept as written; within double quotes or without
        // quotes a backslash takes the next character literally. The matching quote ends the
        // value, so "Foo \"Bar\"" gives Foo "Bar".
        char quote = !raw.empty() && (raw.front() == '"' || raw.front() == '\'') ? raw.front() : 0;
        for (size_t i = quote ? 1 : 0; i < raw.size(); ++i) {
            if (raw[i] == quote)
                break;
            if (raw[i] == '\\' && quote != '\'' && i + 1 < raw.size())
                ++i;
            value += raw[i];
        }
        return Trimmed(value);
    }
    return {};
}

std::string SystemName(const SystemFiles& files, const KernelName& kernel, std::string& source)
{
    // /etc is tried before /usr/lib. A file with neither PRETTY_NAME nor NAME passes on to the
    // next, and VERSION_ID is used only when VERSION is empty.
    for (const char* path : { "/etc/os-release", "/usr/lib/os-release" }) {
        std::optional<std::string> text = files.Read(path);
        if (!text)
            continue;
        std::string pretty = OsReleaseValue(*text, "PRETTY_NAME");
        if (!pretty.empty()) {
            source = std::string(path) + ": PRETTY_NAME";
            return pretty;
        }
        std::string name = OsReleaseValue(*text, "NAME");
        std::string version = OsReleaseValue(*text, "VERSION");
        if (version.empty())
            version = OsReleaseValue(*text, "VERSION_ID");
        if (!name.empty()) {
            source = std::string(path) + ": NAME and VERSION";
            return version.empty() ? name : name + " " + version;
        }
    }
    // For system "Linux" and release "6.1" this gives "Linux 6.1"; when both are empty, the lone
    // space trims to nothing.
    std::string name = Trimmed(kernel.system + " " + kernel.release);
    source = name.empty() ? "uname -sr: empty" : "uname -sr";
    return name;
}

void ReadProcessor(const SystemFiles& files, const KernelName& kernel, MachineFindings& facts)
{
    // Four times Read's default. A longer file is cut, and the flags are looked for only in the
    // part that was read.
    std::optional<std::string> cpuinfo = files.Read(kCpuInfo, size_t(4) << 20);
    std::optional<std::vector<std::string>> flags = cpuinfo ? CpuFlags(*cpuinfo) : std::nullopt;
    std::string source;
    // The lm flag decides first. Next comes a 64-bit uname architecture, which covers processors
    // whose cpuinfo has no flags. Only after that do flags without lm mean 32, and with neither
    // the processor stays unset.
    if (flags && std::find(flags->begin(), flags->end(), "lm") != flags->end()) {
        facts.processor = 64;
        source = "/proc/cpuinfo: flags include lm";
    } else if (ArchitectureWidth(kernel.machine) == 64) {
        facts.processor = 64;
        source = "uname -m: " + kernel.machine + ", a 64-bit architecture";
    } else if (flags) {
        facts.processor = 32;
        source = "/proc/cpuinfo: flags without lm";
    } else {
        source = cpuinfo ? "/proc/cpuinfo: no flags; uname -m: " + kernel.machine
                         : "/proc/cpuinfo: unreadable; uname -m: " + kernel.machine;
    }
    facts.sources.emplace_back("processor", source);
}

void ReadFirmware(const SystemFiles& files, MachineFindings& facts)
{
    std::string source;
    // An efi folder means EFI firmware: fw_platform_size "64" or "32" sets the width, and any
    // other or unreadable text leaves it Unknown. Without sysfs the firmware is not set at all.
    if (files.Exists(kEfiFolder)) {
        std::optional<std::string> width = files.Read(kEfiWidth, 64);
        std::string text = width ? Trimmed(*width) : std::string();
        facts.firmware = text == "64" ? Firmware::EFI64 : text == "32" ? Firmware::EFI32 : Firmware::Unknown;
        source = std::string(kEfiWidth) + ": " + (width ? "\"" + text + "\"" : "unreadable");
    } else if (files.Exists(kFirmwareFolder)) {
        facts.firmware = Firmware::None;
        source = std::string(kEfiFolder) + ": absent (BIOS or a virtual machine)";
    } else {
        source = std::string(kFirmwareFolder) + ": absent (no sysfs)";
    }
    facts.sources.emplace_back("efi", source);
}

void ReadBootMode(const SystemFiles& files, MachineFindings& facts)
{
    std::optional<std::string> variable = files.Read(kAppleBootArgsVariable, 4096);
    std::string source;
    // Fewer than four bytes cannot hold a value, so such a variable is reported below as
    // unreadable.
    if (variable && variable->size() >= 4) {
        // efivarfs puts the variable's four attribute bytes before its value.
        std::string value = variable->substr(4);
        // Trailing NUL bytes are stripped before the value is tested and quoted in the source.
        while (!value.empty() && value.back() == '\0')
            value.pop_back();
        facts.bootMode = ContainsIgnoringCase(value, "arch=x86_64") ? 64 : 32;
        source = "EFI variable boot-args: \"" + value + "\"";
    } else if (files.Exists(kAppleBootArgsVariable)) {
        source = "EFI variable boot-args: unreadable";
    } else {
        source = "no EFI variable boot-args";
    }
    facts.sources.emplace_back("kernel_boot_mode", source);
}

void ReadModel(const SystemFiles& files, MachineFindings& facts)
{
    std::optional<std::string> name = files.Read(kProductName, 256);
    facts.model = name ? Trimmed(*name) : std::string();
    facts.sources.emplace_back("mac_model",
        std::string(kProductName)
            + (!name                      ? ": absent or unreadable"
                    : facts.model.empty() ? ": empty"
                                          : ""));
    std::optional<std::string> vendor = files.Read(kSystemVendor, 256);
    // The trimmed vendor must begin with "Apple", ignoring case: "Apple Inc." counts, while a
    // vendor that names Apple only later does not. An unreadable vendor means not a Mac.
    facts.isMac = vendor && FindIgnoringCase(Trimmed(*vendor), "Apple") == 0;
}

} // namespace

MachineFindings ReadThisMachine(const SystemFiles& files, const KernelName& kernel)
{
    MachineFindings facts;
    std::string systemSource;
    facts.system = SystemName(files, kernel, systemSource);
    facts.sources.emplace_back("os_version", systemSource);
    ReadProcessor(files, kernel, facts);
    ReadFirmware(files, facts);
    ReadBootMode(files, facts);
    // The running kernel's width comes from uname -m alone; an architecture not in either list
    // leaves it unset.
    facts.kernel = ArchitectureWidth(kernel.machine);
    facts.sources.emplace_back("kernel_mode", "uname -m: " + kernel.machine);
    ReadModel(files, facts);
    // The product name is classified as if it were a Mac model identifier. The sources entries
    // above are appended in the same order the probes note theirs.
    facts.verdict = ClassifyModel(facts.model).verdict;
    return facts;
}

MachineFindings ReadThisMachine(platform::System& system)
{
    // Reads below the root the system reports, using its running kernel's uname fields.
    return ReadThisMachine(SystemFiles(system.SystemFilesRoot()), system.RunningKernel());
}

} // namespace olv

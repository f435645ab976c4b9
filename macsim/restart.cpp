#include "restart.h"

#include "machine.h"
#include "olvander/plist/plist.h"
#include "olvander/plist/plist_dict.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace macsim {
namespace fs = std::filesystem;
using olv::plist;
using olv::plistDict;

namespace {

constexpr const char* kRequestedKey = "RequestedArchitecture";

// 64-bit firmware Macs whose boot loader starts only the 32-bit kernel on that system.
constexpr std::array kRefusedOn10_6 = { "iMac7,1", "MacBook3,1", "MacBook4,1", "MacBook5,1", "MacBook5,2",
    "MacBook6,1", "MacBookAir1,1", "MacBookAir2,1", "MacBookPro3,1", "Macmini3,1" };
constexpr std::array kRefusedOn10_7 = { "MacBook3,1", "MacBook4,1", "MacBookAir1,1" };

template <size_t N> bool Lists(const std::array<const char*, N>& models, const std::string& model)
{
    return std::find(models.begin(), models.end(), model) != models.end();
}

// Major and minor of "10.6.8" or "10.6"; {0, 0} for anything else.
std::pair<int, int> Version(const std::string& text)
{
    int major = 0, minor = 0;
    if (std::sscanf(text.c_str(), "%d.%d", &major, &minor) != 2)
        return { 0, 0 };
    return { major, minor };
}

std::string Name(Architecture architecture)
{
    switch (architecture) {
    case Architecture::I386:
        return "i386";
    case Architecture::X86_64:
        return "x86_64";
    case Architecture::Default:
        break;
    }
    return "";
}

Architecture Named(const std::string& name)
{
    if (name == "x86_64")
        return Architecture::X86_64;
    if (name == "i386")
        return Architecture::I386;
    return Architecture::Default;
}

std::string TextIn(const plistDict* dict, std::string_view key)
{
    if (!dict)
        return {};
    const plistDict::Entry* entry = dict->Find(key);
    return entry && !entry->isContainer() ? entry->value() : std::string();
}

const plistDict* DictIn(const plistDict& dict, std::string_view key)
{
    const plistDict::Entry* entry = dict.Find(key);
    return entry && entry->kind() == plistDict::Kind::Dict ? entry->child() : nullptr;
}

// The order in which the boot loader takes the three places.
Architecture Choose(
    const std::string& kernelFlags, const std::string& bootArgs, const std::string& kernelArchitecture)
{
    for (Architecture chosen : { ArchitectureInFlags(kernelFlags), ArchitectureInFlags(bootArgs) }) {
        if (chosen != Architecture::Default)
            return chosen;
    }
    return Named(kernelArchitecture);
}

// What the profile's own configuration asked for: the machine's first start.
Architecture RequestedByProfile(const Machine& machine)
{
    plist profile(machine.root() / "profile.plist");
    const plistDict* boot = DictIn(profile.root(), "BootPreferences");
    const plistDict* nvram = DictIn(profile.root(), "NVRAM");
    return Choose(
        TextIn(boot, "Kernel Flags"), TextIn(nvram, "boot-args"), TextIn(boot, "Kernel Architecture"));
}

// A document read from a missing file keeps that error: only a new one is the save's.
void Save(plist& document, const fs::path& file)
{
    const std::string before = document.error() ? document.errorMessage() : std::string();
    document.Save();
    if (document.error() && document.errorMessage() != before)
        throw MachineError(file.string() + ": " + document.errorMessage());
}

} // namespace

Architecture ArchitectureInFlags(const std::string& flags)
{
    Architecture found = Architecture::Default;
    std::istringstream words(flags);
    for (std::string word; words >> word;) {
        if (word.rfind("arch=", 0) == 0)
            found = Named(word.substr(5));
    }
    return found;
}

Architecture RequestedArchitecture(const Machine& machine)
{
    plist boot(machine.OnDisk(Machine::kBootPreferences));
    std::string bootArgs;
    for (const auto& [name, value] : machine.NvramVariables()) {
        if (name == "boot-args")
            bootArgs = value;
    }
    return Choose(
        TextIn(&boot.root(), "Kernel Flags"), bootArgs, TextIn(&boot.root(), "Kernel Architecture"));
}

bool Starts64BitKernel(const Profile& profile, Architecture requested)
{
    const auto [major, minor] = Version(profile.productVersion);
    if (!profile.cpu64BitCapable || profile.firmwareAbi != "EFI64" || major != 10 || minor < 6)
        return false;
    if (minor >= 8)
        return true;
    const bool refused
        = minor == 6 ? Lists(kRefusedOn10_6, profile.model) : Lists(kRefusedOn10_7, profile.model);
    if (refused || requested == Architecture::I386)
        return false;
    if (requested == Architecture::X86_64)
        return true;
    return minor >= 7 || profile.model.rfind("Xserve", 0) == 0;
}

bool RestartPending(const Machine& machine)
{
    const fs::path record = machine.root() / kLastStartFile;
    const Architecture before = fs::exists(record) ? Named(TextIn(&plist(record).root(), kRequestedKey))
                                                   : RequestedByProfile(machine);
    return RequestedArchitecture(machine) != before;
}

bool Restart(const Machine& machine)
{
    const Architecture requested = RequestedArchitecture(machine);
    const bool kernel64 = Starts64BitKernel(machine.profile(), requested);

    const fs::path profileFile = machine.root() / "profile.plist";
    plist profile(profileFile);
    if (profile.error())
        throw MachineError(profileFile.string() + ": " + profile.errorMessage());
    profile.root().SetBoolean("Kernel64", kernel64);
    Save(profile, profileFile);

    const fs::path recordFile = machine.root() / kLastStartFile;
    plist record(recordFile);
    record.root().SetString(kRequestedKey, Name(requested));
    Save(record, recordFile);
    return kernel64;
}

} // namespace macsim

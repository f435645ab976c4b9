// A simulated Mac: the facts of its profile and the state that tools change, kept in the folder
// that MACSIM_ROOT names:
//   profile.plist                                                  the profile it was made from
//   Library/Preferences/SystemConfiguration/com.apple.Boot.plist   the boot preferences
//   nvram.plist                                                    the firmware variables
//   opened-urls                                                    what xdg-open was given
#pragma once

#include "plist/base64.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace olv {
class plistDict;
}

namespace macsim {

// A machine that cannot be set up or read; the tools print the message and fail.
class MachineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a tool of a broken machine answers instead of doing its work.
enum class Breakage {
    None,
    Missing, // the shell does not find it
    Silent, // prints nothing
    NoFinalLineEnd, // its output lacks the last line end
};

struct Profile {
    std::string description;
    std::string model; // hw.model
    bool cpu64BitCapable = true;
    std::string firmwareAbi; // "EFI64", "EFI32", something else; empty: no firmware-abi at all
    std::string productName = "Mac OS X";
    std::string productVersion; // "10.6.8", "10.6" for 10.6.0
    std::string buildVersion;
    std::string language = "en"; // system_profiler's language
    bool kernel64 = false; // the 64-bit kernel runs
    std::string computerName;
    std::string userName;
    std::string bootVolume;
    std::string serialNumber;
    std::string authorization = "allow"; // how the administrator dialog answers: allow, cancel, deny, fail
    std::map<std::string, Breakage> broken; // tool name -> how it fails
    // Tool name -> a file: before that tool changes the machine it makes FILE.held and waits (at
    // most two minutes) until FILE exists, so a test can act while a switch is half written.
    std::map<std::string, std::string> holds;
};

// Reads a profile; throws MachineError for a file that is missing, unreadable or incomplete.
Profile ReadProfile(const std::filesystem::path& file);

// The folder of the profiles: $MACSIM_PROFILES, else macsim/profiles of the source tree.
std::filesystem::path ProfileFolder();
// The names of the profiles there ("MacBookPro5,1", "lang-sv" ...), sorted.
std::vector<std::string> ProfileNames();
// A profile by name, or by path when `nameOrPath` names a file. Throws MachineError.
std::filesystem::path FindProfile(std::string_view nameOrPath);

// The profile used when nothing names one: MacBookPro5,1 on 10.6.8, 32-bit boot and kernel.
inline constexpr const char* kDefaultProfile = "MacBookPro5,1";

class Machine {
public:
    // The machine under $MACSIM_ROOT. On first use the folder is set up from the profile named
    // by $MACSIM_PROFILE (or the default one). Throws MachineError.
    static Machine FromEnvironment();

    // Sets up the state folder `root` from `profileFile`, replacing any state it held.
    static void Initialise(const std::filesystem::path& root, const std::filesystem::path& profileFile);

    // The machine whose state is already in `root`. Throws MachineError.
    explicit Machine(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    const Profile& profile() const { return profile_; }
    Breakage BreakageOf(std::string_view tool) const;

    // Where a file of the simulated Mac ("/Library/...") lies in the state folder.
    std::filesystem::path OnDisk(std::string_view macPath) const;
    // The property-list file of a `defaults` domain: an absolute path (".plist" added when
    // missing), NSGlobalDomain / -g, or a bundle identifier in Library/Preferences.
    std::filesystem::path DomainFile(std::string_view domain) const;

    // The firmware variables in the order they were set; values are raw bytes.
    std::vector<std::pair<std::string, std::string>> NvramVariables() const;
    void SetNvramVariable(std::string_view name, std::string_view value);
    // False when there was no such variable.
    bool DeleteNvramVariable(std::string_view name);

    static constexpr const char* kBootPreferences
        = "/Library/Preferences/SystemConfiguration/com.apple.Boot.plist";

private:
    Machine(std::filesystem::path root, Profile profile);
    std::filesystem::path NvramFile() const { return root_ / "nvram.plist"; }
    void WriteNvram(const std::vector<std::pair<std::string, std::string>>& variables) const;

    std::filesystem::path root_;
    Profile profile_;
};

// Copies the entries of `from` into `to` (dicts and arrays deeply).
void CopyEntries(const olv::plistDict& from, olv::plistDict& to);

// The bytes that base64 text stands for; characters outside the alphabet are skipped.
inline std::string DecodeBase64(std::string_view text)
{
    return olv::base64::Decode(text);
}
inline std::string EncodeBase64(std::string_view bytes)
{
    return olv::base64::Encode(bytes);
}

} // namespace macsim

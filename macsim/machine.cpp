/*
 * Keeps a simulated Mac's state in the folder named by MACSIM_ROOT. Machine::FromEnvironment reads
 * the machine's profile from a copy in that folder. When the copy is absent, Initialise first
 * seeds the folder from the profile named by MACSIM_PROFILE or the default: boot preferences, then
 * an NVRAM file, and last the profile copy, whose presence marks the folder ready. OnDisk and
 * DomainFile map Mac paths under the folder. Each NVRAM change reads every variable and rewrites
 * the whole file through a temporary file and a rename.
 */
#include "machine.h"

#include "olvander/plist/plist.h"
#include "olvander/plist/plist_dict.h"
#include "restart.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace macsim {
namespace fs = std::filesystem;
using olv::plist;
using olv::plistDict;

namespace {

// FromEnvironment treats the folder as initialised exactly when this file exists in it.
constexpr const char* kProfileCopy = "profile.plist";

// A dict or array under the key counts as absent, so Text and Flag fall back to their defaults.
const plistDict::Entry* ScalarEntry(const plistDict& dict, std::string_view key)
{
    const plistDict::Entry* entry = dict.Find(key);
    return entry && !entry->isContainer() ? entry : nullptr;
}

// A present scalar is returned even when it is empty; only a missing key or a container gives the
// fallback.
std::string Text(const plistDict& dict, std::string_view key, std::string fallback = {})
{
    const plistDict::Entry* entry = ScalarEntry(dict, key);
    return entry ? entry->value() : fallback;
}

// Only the four spellings below read as true, so "TRUE" and "no" are both false; only a missing
// key gives the fallback.
bool Flag(const plistDict& dict, std::string_view key, bool fallback)
{
    const plistDict::Entry* entry = ScalarEntry(dict, key);
    if (!entry)
        return fallback;
    const std::string& v = entry->value();
    return v == "true" || v == "1" || v == "YES" || v == "yes";
}

// An unknown name throws, so a profile with a misspelt breakage fails to load instead of leaving
// the tool working.
Breakage BreakageNamed(const std::string& name, const fs::path& file)
{
    if (name == "missing")
        return Breakage::Missing;
    if (name == "silent")
        return Breakage::Silent;
    if (name == "no-final-line-end")
        return Breakage::NoFinalLineEnd;
    throw MachineError(
        file.string() + ": unknown breakage '" + name + "' (missing, silent or no-final-line-end)");
}

// Reads a property-list file with the project's library; MachineError when it cannot.
std::unique_ptr<plist> ReadDocument(const fs::path& file)
{
    // Checked first so that a missing file is reported as missing rather than as a parse error.
    if (!fs::is_regular_file(file))
        throw MachineError(file.string() + " does not exist");
    auto document = std::make_unique<plist>(file);
    if (document->error())
        throw MachineError(file.string() + ": " + document->errorMessage());
    return document;
}

// The name a Mac of this model's family calls itself.
std::string FamilyName(const std::string& model)
{
    // Matched by prefix in this order, so MacBookPro and MacBookAir must come before MacBook:
    // "MacBookPro5,1" gives "MacBook Pro", and "PowerMac3,1" matches nothing and gives "Mac".
    static const std::pair<const char*, const char*> kFamilies[] = { { "MacBookPro", "MacBook Pro" },
        { "MacBookAir", "MacBook Air" }, { "MacBook", "MacBook" }, { "Macmini", "Mac mini" },
        { "MacPro", "Mac Pro" }, { "iMac", "iMac" }, { "Xserve", "Xserve" } };
    for (const auto& [prefix, name] : kFamilies) {
        if (model.rfind(prefix, 0) == 0)
            return name;
    }
    return "Mac";
}

// The variables every Mac's firmware holds; a profile's NVRAM adds to them or replaces them.
std::vector<std::pair<std::string, std::string>> StandardNvram(const Profile& profile)
{
    using namespace std::string_literals;
    // The s suffix makes the first two values std::string literals, so their embedded and trailing
    // NUL bytes stay in the value instead of ending it.
    return {
        { "efi-boot-device",
            "<array><dict><key>IOMatch</key><dict><key>IOProviderClass</key><string>IOMedia</string>"
            "<key>IOPropertyMatch</key><dict><key>UUID</key><string>4A9DB2C3-5E1F-4B77-9D0E-0C1A2B3C4D5E"
            "</string></dict></dict><key>BLLastBSDName</key><string>disk0s2</string></dict></array>\0"s },
        { "efi-boot-device-data",
            "\x02\x01\x0c\x00\xd0\x41\x03\x0a\x00\x00\x00\x00\x01\x01\x06\x00\x02\x1f"s },
        { "SystemAudioVolume", "\xff" },
        { "fmm-computer-name", profile.computerName },
        { "prev-lang:kbd", "en:0" },
    };
}

// The error_code overload makes a missing file a no-op rather than an exception.
void RemoveIfThere(const fs::path& file)
{
    std::error_code ignored;
    fs::remove(file, ignored);
}

} // namespace

Profile ReadProfile(const fs::path& file)
{
    std::unique_ptr<plist> document = ReadDocument(file);
    const plistDict& root = document->root();
    Profile p;
    p.description = Text(root, "Description");
    p.model = Text(root, "Model");
    // When the keys are absent, 64-bit capability defaults to true and Kernel64 to false.
    p.cpu64BitCapable = Flag(root, "CPU64BitCapable", true);
    p.firmwareAbi = Text(root, "FirmwareABI");
    p.productName = Text(root, "ProductName", p.productName);
    p.productVersion = Text(root, "ProductVersion");
    p.buildVersion = Text(root, "BuildVersion");
    p.language = Text(root, "Language", p.language);
    p.kernel64 = Flag(root, "Kernel64", false);
    // The default computer name depends on the model, so Model must be read before this.
    p.computerName = Text(root, "ComputerName", FamilyName(p.model));
    p.userName = Text(root, "UserName", "John Appleseed (john)");
    p.bootVolume = Text(root, "BootVolume", "Macintosh HD");
    p.serialNumber = Text(root, "SerialNumber", "W8812345XYZ");
    p.authorization = Text(root, "Authorization", p.authorization);
    // ProductVersion is the one required key.
    if (p.productVersion.empty())
        throw MachineError(file.string() + ": ProductVersion is missing");
    // Broken is read only when it is a dict. Each key is a tool name, each value must name a
    // breakage, and a repeated key keeps the last value.
    if (const plistDict::Entry* broken = root.Find("Broken");
        broken && broken->kind() == plistDict::Kind::Dict) {
        const plistDict& tools = *broken->child();
        for (int32_t i = 0; i < tools.count(); ++i) {
            const plistDict::Entry& entry = tools.EntryAt(i);
            p.broken[entry.key()] = BreakageNamed(entry.value(), file);
        }
    }
    // Each Hold entry maps a tool name to its text; a container value becomes an empty string
    // through Text's fallback.
    if (const plistDict::Entry* holds = root.Find("Hold"); holds && holds->kind() == plistDict::Kind::Dict) {
        const plistDict& tools = *holds->child();
        for (int32_t i = 0; i < tools.count(); ++i)
            p.holds[tools.EntryAt(i).key()] = Text(tools, tools.EntryAt(i).key());
    }
    return p;
}

// A set, non-empty MACSIM_PROFILES overrides the folder fixed at build time.
fs::path ProfileFolder()
{
    if (const char* folder = std::getenv("MACSIM_PROFILES"); folder && *folder)
        return folder;
    return MACSIM_PROFILE_DIR;
}

std::vector<std::string> ProfileNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code form yields an empty list when the folder is missing or unreadable.
    for (const fs::directory_entry& entry : fs::directory_iterator(ProfileFolder(), ec)) {
        if (entry.path().extension() == ".plist")
            names.push_back(entry.path().stem().string());
    }
    // Only .plist files count, listed by stem in sorted order: "snow.plist" gives "snow".
    std::sort(names.begin(), names.end());
    return names;
}

fs::path FindProfile(std::string_view nameOrPath)
{
    fs::path given(nameOrPath);
    // Anything with a folder part or a .plist ending is taken as a file path, as in "./x" or
    // "x.plist"; a bare name is looked up in the profile folder.
    if (given.has_parent_path() || given.extension() == ".plist") {
        if (fs::is_regular_file(given))
            return given;
        throw MachineError("no profile file " + given.string());
    }
    fs::path named = ProfileFolder() / (std::string(nameOrPath) + ".plist");
    // An empty name is refused outright, since it would otherwise look for a file named ".plist".
    if (nameOrPath.empty() || !fs::is_regular_file(named))
        throw MachineError(
            "no profile named '" + std::string(nameOrPath) + "' in " + ProfileFolder().string());
    return named;
}

Machine Machine::FromEnvironment()
{
    const char* root = std::getenv("MACSIM_ROOT");
    if (!root || !*root)
        throw MachineError(
            "MACSIM_ROOT is not set; it names the folder that holds the simulated Mac's state");
    if (!fs::exists(fs::path(root) / kProfileCopy)) {
        const char* profile = std::getenv("MACSIM_PROFILE");
        // An unknown profile throws from FindProfile before the folder is touched.
        Initialise(root, FindProfile(profile && *profile ? profile : kDefaultProfile));
    }
    return Machine(root);
}

void Machine::Initialise(const fs::path& root, const fs::path& profileFile)
{
    // Check the profile before anything in the state folder changes.
    Profile profile = ReadProfile(profileFile);
    // The raw document is read again for its BootPreferences and NVRAM sections, which Profile
    // does not keep.
    std::unique_ptr<plist> source = ReadDocument(profileFile);

    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec)
        throw MachineError("cannot create " + root.string() + ": " + ec.message());
    // A Machine over a default Profile, made without reading the profile copy, which does not
    // exist yet; it serves only for OnDisk and WriteNvram.
    Machine blank(root, Profile {});

    fs::path bootFile = blank.OnDisk(kBootPreferences);
    // Removed first, so a profile without BootPreferences leaves none behind from an earlier
    // profile.
    RemoveIfThere(bootFile);
    if (const plistDict::Entry* boot = source->root().Find("BootPreferences");
        boot && boot->kind() == plistDict::Kind::Dict) {
        fs::create_directories(bootFile.parent_path());
        plist document(bootFile);
        CopyEntries(*boot->child(), document.root());
        document.Save();
        // A save error is fatal only when it left no file behind.
        if (document.error() && !fs::exists(bootFile))
            throw MachineError(bootFile.string() + ": " + document.errorMessage());
    }

    // Profile variables replace standard ones of the same name in place, or are appended after
    // them. Data values are decoded to their bytes; other kinds are taken as their text.
    std::vector<std::pair<std::string, std::string>> variables = StandardNvram(profile);
    if (const plistDict::Entry* nvram = source->root().Find("NVRAM");
        nvram && nvram->kind() == plistDict::Kind::Dict) {
        const plistDict& dict = *nvram->child();
        for (int32_t i = 0; i < dict.count(); ++i) {
            const plistDict::Entry& entry = dict.EntryAt(i);
            std::string value
                = entry.kind() == plistDict::Kind::Data ? DecodeBase64(entry.value()) : entry.value();
            auto same = std::find_if(
                variables.begin(), variables.end(), [&](const auto& v) { return v.first == entry.key(); });
            if (same != variables.end())
                same->second = value;
            else
                variables.emplace_back(entry.key(), value);
        }
    }
    blank.WriteNvram(variables);
    // Files from an earlier run in this folder are removed so the new machine starts without them.
    RemoveIfThere(root / "opened-urls");
    RemoveIfThere(root / kLastStartFile);

    // The profile copy last: its presence marks a machine that is ready.
    fs::path copy = root / kProfileCopy;
    // Copied under a .new name and then renamed, so the profile copy appears only when complete
    // and an interrupted copy never looks like a ready machine.
    fs::path partial = root / (std::string(kProfileCopy) + ".new");
    fs::copy_file(profileFile, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(partial, copy, ec);
    // ec holds the failure of whichever step failed; the rename is skipped after a failed copy.
    if (ec)
        throw MachineError("cannot write " + copy.string() + ": " + ec.message());
}

// Reads the profile from the copy in the folder, throwing MachineError when it is missing or
// unreadable.
Machine::Machine(fs::path root)
    : root_(std::move(root))
    , profile_(ReadProfile(root_ / kProfileCopy))
{
}

// Takes the profile as given and reads nothing from disk.
Machine::Machine(fs::path root, Profile profile)
    : root_(std::move(root))
    , profile_(std::move(profile))
{
}

// A tool the profile does not list is not broken.
Breakage Machine::BreakageOf(std::string_view tool) const
{
    auto it = profile_.broken.find(std::string(tool));
    return it == profile_.broken.end() ? Breakage::None : it->second;
}

fs::path Machine::OnDisk(std::string_view macPath) const
{
    // Normalised first, so "/Library/Preferences/../x.plist" maps to the root's Library/x.plist; a
    // relative path throws.
    fs::path path = fs::path(macPath).lexically_normal();
    if (!path.is_absolute())
        throw MachineError("not an absolute path: " + std::string(macPath));
    for (const fs::path& part : path) {
        if (part == "..")
            throw MachineError("path leaves the simulated Mac: " + std::string(macPath));
    }
    return root_ / path.relative_path();
}

fs::path Machine::DomainFile(std::string_view domain) const
{
    // An absolute domain is a file path, with .plist added if it is missing: "/tmp/prefs" maps to
    // tmp/prefs.plist under the root.
    if (!domain.empty() && domain.front() == '/') {
        std::string path(domain);
        if (fs::path(path).extension() != ".plist")
            path += ".plist";
        return OnDisk(path);
    }
    if (domain == "NSGlobalDomain" || domain == "-g" || domain == "-globalDomain")
        return OnDisk("/Library/Preferences/.GlobalPreferences.plist");
    // Any other domain must be a bare name, which maps to /Library/Preferences/<name>.plist; an
    // empty name, a name with a slash, "." and ".." are refused.
    if (domain.empty() || domain.find('/') != std::string_view::npos || domain == "." || domain == "..")
        throw MachineError("not a domain: " + std::string(domain));
    return OnDisk("/Library/Preferences/" + std::string(domain) + ".plist");
}

std::vector<std::pair<std::string, std::string>> Machine::NvramVariables() const
{
    std::vector<std::pair<std::string, std::string>> variables;
    // A machine with no NVRAM file has no variables; a file that exists but cannot be read throws.
    if (!fs::exists(NvramFile()))
        return variables;
    std::unique_ptr<plist> document = ReadDocument(NvramFile());
    const plistDict& root = document->root();
    for (int32_t i = 0; i < root.count(); ++i) {
        const plistDict::Entry& entry = root.EntryAt(i);
        // Each stored value is decoded back to the bytes WriteNvram encoded, in file order.
        variables.emplace_back(entry.key(), DecodeBase64(entry.value()));
    }
    return variables;
}

void Machine::SetNvramVariable(std::string_view name, std::string_view value)
{
    // Reads, changes and rewrites the whole set: an existing variable keeps its place and a new
    // one goes last.
    auto variables = NvramVariables();
    auto it
        = std::find_if(variables.begin(), variables.end(), [&](const auto& v) { return v.first == name; });
    if (it != variables.end())
        it->second = std::string(value);
    else
        variables.emplace_back(std::string(name), std::string(value));
    WriteNvram(variables);
}

bool Machine::DeleteNvramVariable(std::string_view name)
{
    auto variables = NvramVariables();
    auto it
        = std::find_if(variables.begin(), variables.end(), [&](const auto& v) { return v.first == name; });
    // Nothing is written when the variable does not exist.
    if (it == variables.end())
        return false;
    variables.erase(it);
    WriteNvram(variables);
    return true;
}

// Writes a fresh document holding exactly these variables and replaces any earlier file; it is
// const because it changes only files.
void Machine::WriteNvram(const std::vector<std::pair<std::string, std::string>>& variables) const
{
    // Values as data, so that any bytes survive the file.
    plist document;
    for (const auto& [name, value] : variables)
        document.root().SetData(name, EncodeBase64(value));
    fs::path partial = root_ / "nvram.plist.new";
    std::error_code ec;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << document.ToText();
        out.close();
        // Checked after close so that a failure to flush counts too; the partial file is removed
        // before throwing.
        if (!out) {
            fs::remove(partial, ec);
            throw MachineError("cannot write " + partial.string());
        }
    }
    // The finished file is renamed over the previous one, so the NVRAM file is never seen half
    // written.
    fs::rename(partial, NvramFile(), ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw MachineError("cannot write " + NvramFile().string() + ": " + ec.message());
    }
}

// Copies every entry of `from` into `to`, recreating containers recursively and turning each
// scalar's text back into its kind. When `to` is an array, keys are dropped and values are
// appended in order.
void CopyEntries(const plistDict& from, plistDict& to)
{
    using Kind = plistDict::Kind;
    for (int32_t i = 0; i < from.count(); ++i) {
        const plistDict::Entry& entry = from.EntryAt(i);
        const std::string& key = entry.key();
        const std::string& v = entry.value();
        if (to.isArray()) {
            switch (entry.kind()) {
            case Kind::Dict:
                to.AppendDict();
                // The container just appended is then filled in turn.
                CopyEntries(*entry.child(), *to.index(to.indexOf()));
                break;
            case Kind::Array:
                to.AppendArray();
                CopyEntries(*entry.child(), *to.index(to.indexOf()));
                break;
            case Kind::Integer:
                // Text that does not parse as a number becomes 0; in an array an integer is
                // narrowed to 32 bits.
                to.AppendInteger(static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10)));
                break;
            case Kind::Real:
                to.AppendDouble(std::strtod(v.c_str(), nullptr));
                break;
            case Kind::Boolean:
                // Only the exact text "true" is true.
                to.AppendBoolean(v == "true");
                break;
            case Kind::Data:
                to.AppendData(v);
                break;
            // Strings and any other kind are copied as strings.
            default:
                to.AppendString(v);
                break;
            }
            continue;
        }
        switch (entry.kind()) {
        case Kind::Dict:
            to.AddChild(key);
            CopyEntries(*entry.child(), *to.child(key));
            break;
        case Kind::Array:
            to.AddArray(key);
            CopyEntries(*entry.child(), *to.child(key));
            break;
        case Kind::Integer:
            // The integer's text is parsed as a floating-point number and then passed to
            // SetInteger.
            to.SetInteger(key, std::strtod(v.c_str(), nullptr));
            break;
        case Kind::Real:
            to.SetReal(key, std::strtod(v.c_str(), nullptr));
            break;
        case Kind::Boolean:
            to.SetBoolean(key, v == "true");
            break;
        case Kind::Data:
            to.SetData(key, v);
            break;
        default:
            to.SetString(key, v);
            break;
        }
    }
}

} // namespace macsim

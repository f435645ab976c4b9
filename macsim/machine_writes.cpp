#include "macsim/machine_writes.h"

#include "olvander/plist/plist.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <thread>
#include <unistd.h>

namespace macsim {
namespace {

namespace fs = std::filesystem;
using olv::plist;
using olv::plistDict;

bool IsSystemDomain(const std::string& domain)
{
    return domain.rfind("/Library/", 0) == 0 || domain.rfind("/System/", 0) == 0;
}

int DefaultsUsage(std::ostream& err)
{
    err << "Command line interface to a user's defaults.\nSyntax:\n\n"
           "'defaults' write <domain> <key> <value>            writes key for domain\n"
           "'defaults' write <domain> <key> -<type> <value>    type: string, int, float, bool\n";
    return 255;
}

bool ParseBoolean(std::string text, bool& value)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "yes" || text == "true" || text == "1") {
        value = true;
        return true;
    }
    if (text == "no" || text == "false" || text == "0") {
        value = false;
        return true;
    }
    return false;
}

bool ParseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Decodes %xx as nvram does; anything else stays as it is.
std::string DecodePercent(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

} // namespace

void WaitIfHeld(const Machine& machine, const std::string& tool)
{
    auto held = machine.profile().holds.find(tool);
    if (held == machine.profile().holds.end())
        return;
    const fs::path release = held->second;
    std::error_code ec;
    {
        std::ofstream(release.string() + ".held");
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!fs::exists(release, ec) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int DefaultsWrite(
    const Machine& machine, const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err)
{
    WaitIfHeld(machine, "defaults");
    if (args.size() != 3 && args.size() != 4)
        return DefaultsUsage(err);
    const std::string& domain = args[0];
    const std::string& key = args[1];
    const std::string type = args.size() == 4 ? args[2] : "-string";
    const std::string& text = args.back();

    plistDict::Kind kind = plistDict::Kind::String;
    bool flag = false;
    double number = 0;
    if (type == "-string") {
    } else if (type == "-int" || type == "-integer") {
        kind = plistDict::Kind::Integer;
        if (!ParseNumber(text, number))
            return DefaultsUsage(err);
    } else if (type == "-float") {
        kind = plistDict::Kind::Real;
        if (!ParseNumber(text, number))
            return DefaultsUsage(err);
    } else if (type == "-bool" || type == "-boolean") {
        kind = plistDict::Kind::Boolean;
        if (!ParseBoolean(text, flag))
            return DefaultsUsage(err);
    } else {
        return DefaultsUsage(err);
    }

    const fs::path file = machine.DomainFile(domain);
    if (IsSystemDomain(domain) && geteuid() != 0) {
        err << "Could not write domain " << domain << "; exiting\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const bool existed = fs::exists(file);
    plist document(file);
    if (existed && document.error()) {
        err << "Could not write domain " << domain << "; exiting\n";
        return 1;
    }
    plistDict& root = document.root();
    if (const plistDict::Entry* old = root.Find(key); old && old->kind() != kind)
        root.Remove(key);
    switch (kind) {
    case plistDict::Kind::Integer:
        root.SetInteger(key, number);
        break;
    case plistDict::Kind::Real:
        root.SetReal(key, number);
        break;
    case plistDict::Kind::Boolean:
        root.SetBoolean(key, flag);
        break;
    default:
        root.SetString(key, text);
        break;
    }
    const std::string before = document.errorMessage();
    document.Save();
    if (!fs::exists(file) || (document.error() && document.errorMessage() != before)) {
        err << "Could not write domain " << domain << "; exiting\n";
        return 1;
    }
    return 0;
}

bool NvramChanges(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg == "-d" || (!arg.empty() && arg[0] != '-' && arg.find('=') != std::string::npos))
            return true;
    }
    return false;
}

int NvramWrite(const Machine& machine, const std::vector<std::string>& args, std::ostream& err)
{
    WaitIfHeld(machine, "nvram");
    Machine writable = machine;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name;
        if (arg == "-d") {
            if (++i >= args.size()) {
                err << "usage: nvram [-p] [-d name] [name[=value] ...]\n";
                return 1;
            }
            name = args[i];
        } else {
            name = arg.substr(0, arg.find('='));
        }
        if (geteuid() != 0) {
            err << "nvram: Error setting variable - '" << name << "': (iokit/common) not permitted\n";
            return 1;
        }
        if (arg == "-d")
            writable.DeleteNvramVariable(name);
        else if (arg.find('=') != std::string::npos)
            writable.SetNvramVariable(name, DecodePercent(arg.substr(arg.find('=') + 1)));
        else {
            err << "nvram: Error getting variable - '" << arg << "': (iokit/common) data was not found\n";
            return 1;
        }
    }
    return 0;
}

} // namespace macsim

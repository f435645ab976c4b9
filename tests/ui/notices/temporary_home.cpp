#include "temporary_home.h"

#include "plist/preferences.h"
#include "probe/record.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace olv::test {
namespace fs = std::filesystem;

TemporaryHome::TemporaryHome()
{
    std::string pattern = (fs::temp_directory_path() / "olv-home-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    home_ = pattern;
    const char* home = std::getenv("HOME");
    oldHome_ = home ? home : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    hadConfig_ = config != nullptr;
    oldConfig_ = config ? config : "";
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", PreferencesFolder().c_str(), 1);
    GlobalProperties::ResetRecord();
}

TemporaryHome::~TemporaryHome()
{
    setenv("HOME", oldHome_.c_str(), 1);
    if (hadConfig_)
        setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    fs::permissions(PreferencesFolder(), fs::perms::owner_all, ec);
    fs::remove_all(home_, ec);
    GlobalProperties::ResetRecord();
}

fs::path TemporaryHome::PreferenceFile() const
{
    return PreferencesFolder() / Preferences::kFileName;
}

bool TemporaryHome::PreferenceFileExists() const
{
    return fs::exists(PreferenceFile());
}

std::string TemporaryHome::ReadPreferenceFile(const std::string& suffix) const
{
    std::ifstream in(PreferenceFile().string() + suffix, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void TemporaryHome::WritePreferenceFile(const std::string& text) const
{
    fs::create_directories(PreferencesFolder());
    std::ofstream(PreferenceFile(), std::ios::binary) << text;
}

std::string PreferenceFileWith(const char* booleanElement)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n"
                       "<dict>\n"
                       "\t<key>DontShowWarningToReadWebsite</key>\n"
                       "\t")
        + booleanElement + "\n</dict>\n</plist>\n";
}

} // namespace olv::test

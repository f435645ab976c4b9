#include "temporary_home.h"

#include "olvander/plist/preferences.h"
#include "probe/record.h"

#include <fstream>
#include <iterator>

namespace olv::test {
namespace fs = std::filesystem;

TemporaryHome::TemporaryHome()
    : homeVariable_("HOME", home_.path().string())
    , configVariable_("XDG_CONFIG_HOME", PreferencesFolder().string())
{
    GlobalProperties::ResetRecord();
}

TemporaryHome::~TemporaryHome()
{
    GlobalProperties::ResetRecord();
}

void TemporaryHome::Lend(platform::FakeSystem& system) const
{
    system.home = Home();
    system.preferences = PreferencesFolder();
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

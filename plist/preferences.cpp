#include "preferences.h"

#include "base/exceptions.h"
#include "platform/file_codes.h"

#include <memory>

namespace olv::Preferences {
namespace {
std::filesystem::path g_preferenceFile;
std::unique_ptr<plist> g_prefs;
} // namespace

void LoadPreferences(const std::filesystem::path& folder)
{
    g_prefs.reset(); // stays nil when the file cannot be read
    if (folder.empty())
        throw NilObjectException("Preferences folder");
    g_preferenceFile = folder / kFileName;
    g_prefs = std::make_unique<plist>(g_preferenceFile);
}

void SavePreferences()
{
    if (!g_prefs)
        throw NilObjectException("Preferences.prefs");
    // A first save may find no Preferences folder yet (a fresh ~/.config).
    std::error_code ec;
    std::filesystem::create_directories(g_preferenceFile.parent_path(), ec);
    g_prefs->Save();
    platform::SetFileCodes(g_preferenceFile, { "TEXT", "ttxt" });
}

void ReleasePreferences()
{
    g_prefs.reset();
    g_preferenceFile.clear();
}

const std::filesystem::path& PreferenceFile()
{
    return g_preferenceFile;
}

plist* prefs()
{
    return g_prefs.get();
}

} // namespace olv::Preferences

#include "preference_at_start_and_quit.h"

#include "base/exceptions.h"
#include "olvander/plist/preferences.h"
#include "platform/system.h"
#include "probe/record.h"
#include "system_file_marks.h"
#include "window_read_website.h"

#include <filesystem>
#include <system_error>

namespace olv {
namespace {

// A fresh account may have no Preferences folder yet; it is made now, so that a folder that
// cannot be made is reported at start rather than losing the choice silently at every save.
void EnsurePreferencesFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec))
        throw NilObjectException("Preferences folder " + folder.string());
}

} // namespace

void LoadPreferenceAtStart(platform::System& system)
{
    GlobalProperties::DontShowWarningToReadWebsite = false;
    Preferences::ReleasePreferences();
    const std::filesystem::path folder = system.PreferencesFolder();
    EnsurePreferencesFolder(folder);
    Preferences::LoadPreferences(folder);
    plist* prefs = Preferences::prefs();
    if (!prefs)
        throw NilObjectException("Preferences.prefs");
    GlobalProperties::DontShowWarningToReadWebsite
        = prefs->root().GetBoolean(Preferences::kDontShowWarningToReadWebsite, false);
}

void SavePreferenceAtQuit()
{
    if (Window_ReadWebsite* sheet = Window_ReadWebsite::OpenInstance(); sheet && sheet->isVisible())
        sheet->close();
    if (!Preferences::prefs())
        return;
    SystemFileMarks marks;
    Preferences::SavePreferences(marks);
}

} // namespace olv

// The program's one preference, kept in "32- or 64-bit Kernel Olvander.plist" in the user's
// Preferences folder. The module owns the document for the whole run.
#pragma once

#include "file_marks.h"
#include "plist.h"

#include <filesystem>

namespace olv::Preferences {

inline constexpr const char* kFileName = "32- or 64-bit Kernel Olvander.plist";
inline constexpr const char* kDontShowWarningToReadWebsite = "DontShowWarningToReadWebsite";

// Opens the preference file in the Preferences folder `folder` (neither need exist) into
// prefs(). Throws NilObjectException when `folder` is empty or the file exists but cannot be
// read.
void LoadPreferences(const std::filesystem::path& folder);
// Writes prefs() to the preference file, creating the Preferences folder when needed, and sets
// the file's type code "TEXT" and creator code "ttxt" through `marks`. Throws NilObjectException before
// LoadPreferences has run.
//
// Other processes (a second copy of the program) may have saved the file since it was loaded.
// So the save holds the file's edit lock, reads the file again and keeps what they changed:
// every top-level entry this run has not changed takes the file's value (or goes, when they
// removed it), entries they added are kept, and this run's changes win.
void SavePreferences(FileMarks& marks);

// Lets go of the document and the file (both empty / nil again), as at the end of the run; a
// start that cannot read the file keeps no document of an earlier one.
void ReleasePreferences();

// Both empty / nil until LoadPreferences has run.
const std::filesystem::path& PreferenceFile();
plist* prefs();

} // namespace olv::Preferences

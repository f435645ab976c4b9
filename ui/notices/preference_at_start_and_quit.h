// The preference's part in the start and end of the run: App.Event_Open reads it, App.Event_Close
// writes it.
#pragma once

namespace olv {

namespace platform {
class System;
}

// Loads the preference file from `system`'s Preferences folder and sets
// GlobalProperties.DontShowWarningToReadWebsite from it (false when the key is missing or holds
// another type). Throws NilObjectException, leaving the setting false, when the Preferences
// folder is missing and cannot be made, or when it or the file cannot be read.
void LoadPreferenceAtStart(platform::System& system);

// Lets an open read-website sheet keep its box's state first, then writes the preference file.
// Without a document (the start could not read one) nothing is written, so a file that could
// not be read is left as it was.
void SavePreferenceAtQuit();

} // namespace olv

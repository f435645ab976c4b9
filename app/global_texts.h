// The application-wide texts: menus, the program's name and the name of the running
// localization.
#pragma once

#include "base/local_text.h"

namespace GlobalProperties {

using olv::LocalText;

inline constexpr LocalText kAbout { "GlobalProperties", "kAbout", "About Olvander" };
inline constexpr LocalText kMenuFileClose { "GlobalProperties", "kMenuFileClose", "Close Window" };
inline constexpr LocalText kMenuHelp { "GlobalProperties", "kMenuHelp", "Help" };
inline constexpr LocalText kMenuInfoWebsite { "GlobalProperties", "kMenuInfoWebsite", "Online Info" };
inline constexpr LocalText kMenuInfoContactDeveloper { "GlobalProperties", "kMenuInfoContactDeveloper",
    "Contact Developer" };
// The development tool's item reads German in every localization.
inline constexpr LocalText kMenuGotoQuillon { "GlobalProperties", "kMenuGotoQuillon",
    "Mehr \u00fcber Quillon erfahren" };
inline constexpr LocalText kMenu_Window { "GlobalProperties", "kMenu_Window", "Window" };
inline constexpr LocalText kMenu_Minimize { "GlobalProperties", "kMenu_Minimize", "Minimize" };
// Not a setting: each translation names its own language, as the windows compare it
// ("English", "German").
inline constexpr LocalText kLanguage { "GlobalProperties", "kLanguage", "English" };
inline constexpr LocalText kAppName { "GlobalProperties", "kAppName", "32- or 64-bit Kernel Olvander" };
inline constexpr LocalText kContactDeveloperHelpText { "GlobalProperties", "kContactDeveloperHelpText",
    "Contact Developer" };
// Two lines joined by a carriage return.
inline constexpr LocalText kST_Copyright { "GlobalProperties", "kST_Copyright",
    "Copyright \u00a9 2010 Tobrin\rAll rights reserved." };

} // namespace GlobalProperties

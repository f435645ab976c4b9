// The script that changes the boot configuration, and its file in the home folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace olv {

inline constexpr char kModeScriptName[] = ".tempscript.sh";

// The four lines for radio button `index` (0: 32-bit, 1: 64-bit), each ended by a line feed.
// Throws OutOfBoundsException for any other index.
std::string ModeScriptText(int index);

// Writes `text` into a new file in `folder` and makes it executable for its owner and readable
// by all (0755, by its descriptor): the script as the program hands it over. The file has no name
// (where the system can make one without, else its name goes at once), so no end of the program,
// however sudden, leaves it behind, and no other process can swap it. 0, or the errno of the
// failure.
int WriteUnnamedScript(const std::filesystem::path& folder, std::string_view text);

} // namespace olv

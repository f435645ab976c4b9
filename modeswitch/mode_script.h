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

// Writes `text` into a new file at `path`. Whatever entry had that name is removed first, and
// the file is then created exclusively without following links (mode 0600, owned by us), so
// nothing that someone else prepared is ever written through. 0, or the errno of the failure;
// nothing is left at `path` on failure except an entry that could not be removed.
int WriteNewScriptFile(const std::filesystem::path& path, std::string_view text);

// Removes the entry at `path` if there is one; a link is removed, never followed.
void RemoveScriptFile(const std::filesystem::path& path);

} // namespace olv

// The words of one PlistBuddy command: blanks part them, '…' and "…" hold blanks, and a backslash
// takes the next character as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace olv::plisttool {

// At most `most` words; the last of them is the rest of the line, its inner blanks kept (a value
// may hold blanks without quotes). "\:" and "\\" stay escaped, so that an entry can still tell a
// colon inside a key from one between keys (see BuddyValueText).
std::vector<std::string> BuddyWords(std::string_view line, size_t most);

// A word used as a value: "\:" and "\\" become ":" and "\".
std::string BuddyValueText(std::string_view word);

} // namespace olv::plisttool

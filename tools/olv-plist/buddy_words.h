// The words of one PlistBuddy command: blanks part them, '…' and "…" hold blanks, and a backslash
// takes the next character as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace olv::plisttool {

// Every word of the line. A value with blanks is quoted, as PlistBuddy wants it; words after the
// ones a command takes are not read. "\:" and "\\" stay escaped, so that an entry can still tell
// a colon inside a key from one between keys (see BuddyValueText).
std::vector<std::string> BuddyWords(std::string_view line);

// A word used as a value: "\:" and "\\" become ":" and "\".
std::string BuddyValueText(std::string_view word);

} // namespace olv::plisttool

// What PlistBuddy's Print writes: "Dict {" and "Array {" blocks indented by four blanks a level,
// "key = value" lines, booleans as true and false, reals with six decimals, dates in the local
// time zone as date(1) writes them, data as its bytes.
#pragma once

#include "olvander/plist/plist_dict.h"

#include <string>

namespace olv::plisttool {

// A container and all it holds, its closing brace at `depth` levels; no final line end.
std::string BuddyContainerText(const plistDict& node, int depth = 0);

// One entry's value as Print shows it, a container at `depth` levels; no final line end.
std::string BuddyValueOf(const plistDict::Entry& entry, int depth = 0);

} // namespace olv::plisttool

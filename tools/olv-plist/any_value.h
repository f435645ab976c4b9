// A property list whatever its top-level object: a dict or an array as documents hold them, or
// one value alone ("<string>x</string>" inside "<plist>", a binary list of one integer), which
// plutil reads, prints and converts, and which -xml VALUE gives.
#pragma once

#include "olvander/plist/plist_dict.h"

#include <string>
#include <string_view>

namespace olv::plisttool {

// Reads well-formed XML text or a binary property list into `tree`: made the top-level dict or
// array, or, when the top is one value alone, an array holding it as its one element (`lone`).
// False, with where and why, for bytes that are no well-formed property list.
bool ReadAnyTopLevel(std::string_view bytes, plistDict& tree, bool& lone, std::string& why);

} // namespace olv::plisttool

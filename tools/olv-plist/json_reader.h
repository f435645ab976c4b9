// JSON text read into a property-list tree, for plutil's -json VALUE: objects become dicts (in
// their order), arrays arrays, strings strings, numbers integers when written without a fraction
// or exponent and reals otherwise, true and false booleans.
#pragma once

#include "plist/plist_dict.h"

#include <string>
#include <string_view>

namespace olv::plisttool {

// Reads one JSON value, an object, an array or a scalar (as a fragment), into `tree` as
// ReadAnyTopLevel does (`lone` for a scalar). False, with why, for text that is no JSON, holds
// null (a property list has no such value), a key twice in one object (one would be lost), an
// integer beyond the 64 bits a property list holds, or nests deeper than the reader keeps.
bool ReadJsonValue(std::string_view text, plistDict& tree, bool& lone, std::string& why);

} // namespace olv::plisttool

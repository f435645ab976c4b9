// JSON text read into a property-list tree, for plutil's -json VALUE: objects become dicts (in
// their order), arrays arrays, strings strings, numbers integers when written without a fraction
// or exponent and reals otherwise, true and false booleans.
#pragma once

#include "olvander/plist/plist_dict.h"

#include <string>
#include <string_view>

namespace olv::plisttool {

// What becomes of JSON's null: refused (a value to store in a property list), or kept as an entry
// of the type "null" (a JSON document read whole: REST answers hold null; JSON out writes it
// back, and the formats that cannot hold it refuse it by its key path).
enum class JsonNull { Refused, Kept };

// The type name a kept null stands under.
inline constexpr const char* kNullType = "null";
inline bool IsNull(const plistDict::Entry& entry)
{
    return entry.kind() == plistDict::Kind::Other && entry.type() == kNullType;
}

// Reads one JSON value, an object, an array or a scalar (as a fragment), into `tree` as
// ReadAnyTopLevel does (`lone` for a scalar). False, with why, for text that is no JSON, holds
// null unless it is kept, a key twice in one object (one would be lost), a number with a leading
// zero, an integer beyond the 64 bits a property list holds, or nests deeper than the reader keeps.
bool ReadJsonValue(
    std::string_view text, plistDict& tree, bool& lone, std::string& why, JsonNull null = JsonNull::Refused);

} // namespace olv::plisttool

// Two JSON forms of a property-list tree. The plain one is the mapping users expect: dicts as
// objects, arrays as arrays, numbers and booleans as themselves, dates as ISO 8601 strings, data
// as Base64 strings. The canonical one keeps everything: a dict is {"dict": [[key, value], ...]} in
// entry order, an array {"array": [value, ...]}, a boolean {"boolean": true|false}, and every
// other entry {TYPE: "value text"} under the type name as stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "olvander/plist/plist_dict.h"

namespace olv {
class TextOutputStream;
} // namespace olv

namespace olv::plisttool {

// Writes `node` (a dict or an array) as one JSON document, without a line end.
void WriteJson(const plistDict& node, TextOutputStream& out);

// The plain JSON form of `node` (a dict or an array). False, with `why` naming the entry, when a
// text is not UTF-8 (two keys that differ only there would become one), a number is not finite or
// a date or data value is no such value: JSON would not carry the tree exactly.
bool WritePlainJson(const plistDict& node, bool pretty, std::string& out, std::string& why);
// The same for one entry's value.
bool WritePlainJsonValue(const plistDict::Entry& entry, bool pretty, std::string& out, std::string& why);
// A scalar's value as a script wants it: strings as they stand, integers and reals as numbers,
// booleans as true or false, dates in ISO 8601, data in Base64.
bool RawText(const plistDict::Entry& entry, std::string& out, std::string& why);

// `text` as a JSON string, quotes included. Valid UTF-8 passes as it stands; a byte that is not
// part of valid UTF-8 becomes U+FFFD, so the output is always valid JSON.
std::string JsonString(std::string_view text);

} // namespace olv::plisttool

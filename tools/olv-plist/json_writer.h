// The canonical JSON form of a property-list tree: a dict is {"dict": [[key, value], ...]} in
// entry order, an array {"array": [value, ...]}, a boolean {"boolean": true|false}, and every
// other entry {TYPE: "value text"} under the type name as stored.
#pragma once

#include <string>
#include <string_view>

namespace olv {
class plistDict;
class TextOutputStream;
} // namespace olv

namespace olv::plisttool {

// Writes `node` (a dict or an array) as one JSON document, without a line end.
void WriteJson(const plistDict& node, TextOutputStream& out);

// `text` as a JSON string, quotes included. Valid UTF-8 passes as it stands; a byte that is not
// part of valid UTF-8 becomes U+FFFD, so the output is always valid JSON.
std::string JsonString(std::string_view text);

} // namespace olv::plisttool

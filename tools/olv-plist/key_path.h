// Key paths of the command line: KEY:KEY... names an entry inside nested dicts and arrays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace olv {
class plistDict;
}

namespace olv::plisttool {

// "a:b\:c" gives {"a", "b:c"}: a backslash takes the next character as it stands.
std::vector<std::string> SplitKeyPath(std::string_view path);

// Follows every key of `path` but the last from `root`; each must name a dict or array entry.
// With `create`, a key missing from a dict becomes an empty dict on the way. Returns the node
// that holds the last key, or nil with `message` saying why in the library's words.
plistDict* WalkToParent(
    plistDict& root, const std::vector<std::string>& path, bool create, std::string& message);

} // namespace olv::plisttool

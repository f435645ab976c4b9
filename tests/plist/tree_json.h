// Property-list trees as canonical JSON, the form plistlib's trees are committed in:
// {"dict": [[key, value], ...]}, {"array": [...]}, {"boolean": true}, {TYPE: "text"}.
#pragma once

#include "olvander/plist/plist_dict.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace olv::test {

struct Json {
    enum class Kind { Null, Boolean, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    std::string string;
    std::vector<Json> items; // Array
    std::vector<std::pair<std::string, Json>> fields; // Object, in order
};

// Throws std::runtime_error on text that is not JSON.
Json ParseJson(const std::string& text);

// Where `node` differs from the tree `expected` (as plistlib reads it): empty when they agree.
// Integers and reals compare as numbers, dates by their fields, data without blanks.
std::string CompareTree(const Json& expected, const plistDict& node);

// Whether two trees agree entry by entry (keys, order, types, values; dates by their fields,
// whichever of the two stored forms they are in). Empty when they do, else the first difference.
std::string CompareTrees(const plistDict& expected, const plistDict& actual);

std::string ReadTextFile(const std::string& path);

} // namespace olv::test

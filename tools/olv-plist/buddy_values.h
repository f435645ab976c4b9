// PlistBuddy's types (string, array, dict, bool, real, integer, date, data) and the values its
// Add and Set take for them.
#pragma once

#include <string>

namespace olv::plisttool {

struct BuddyType {
    std::string element; // the library's type name: "string", "boolean", "dict" ...
    bool container = false;
    bool isArray = false;
};

// False for a name that is no PlistBuddy type. Names are taken in any letter case.
bool ParseBuddyType(const std::string& name, BuddyType& type);

// The text the tree stores for `value` given as a scalar of `element` type ("boolean",
// "integer" ...); false, with `stored` untouched, when the value is no such thing. A boolean is
// read as PlistBuddy reads one: true when it begins with y, t or a digit 1 to 9, else false. Without a
// value (`given` false) each type has its empty one: "", 0, false, no bytes, the time now.
bool BuddyScalarText(const std::string& element, bool given, const std::string& value, std::string& stored);

} // namespace olv::plisttool

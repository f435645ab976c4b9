// The value of `defaults write DOMAIN KEY ...`: -string, -int/-integer, -float, -bool/-boolean,
// -date and -data values, -array, -array-add, -dict and -dict-add with their items (each item a
// plain string or typed by a flag before it), or a plain value.
#pragma once

#include <string>
#include <vector>

namespace olv {
class plistDict;
}

namespace olv::plisttool {

enum class DefaultsWriteMode {
    Replace, // the value replaces what the key holds
    ArrayAdd, // its elements go at the end of the key's array
    DictAdd, // its entries go into the key's dict, each replacing one of the same key
};

// Parses `args` (what follows DOMAIN KEY) into the one element of `holder`, an array. False, with
// `why`, when they hold no such value: nothing is then written.
bool ParseDefaultsValue(
    const std::vector<std::string>& args, plistDict& holder, DefaultsWriteMode& mode, std::string& why);

} // namespace olv::plisttool

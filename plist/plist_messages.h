// The messages the property-list store records in its documents' error state.
#pragma once

#include "base/local_text.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace olv::plistmessage {

// "%1", "%2" stand for the arguments, in order.
inline constexpr LocalText kTypeMismatch { "plistDict", "kTypeMismatch", "Type Mismatch: %1 is a %2" };
inline constexpr LocalText kIllegalType { "plistDict", "kIllegalType", "Illegal Type: %1 is a %2" };
inline constexpr LocalText kKeyDoesNotExist { "plistDict", "kKeyDoesNotExist", "Key %1 does not exist" };
inline constexpr LocalText kChildExists { "plistDict", "kChildExists", "Child exists: %1 already exists" };
inline constexpr LocalText kArrayExists { "plistDict", "kArrayExists", "Array exists: %1 already exists" };
inline constexpr LocalText kNotAnArray { "plistDict", "kNotAnArray", "%1 is not an array" };
inline constexpr LocalText kNotADate { "plistDict", "kNotADate", "Type Mismatch: %1 does not hold a date" };

inline constexpr LocalText kDoesNotExist { "plist", "kDoesNotExist", "%1 does not exist" };
inline constexpr LocalText kNotAPlistFile { "plist", "kNotAPlistFile", "Not a plist file" };
inline constexpr LocalText kCouldNotOpenForSaving { "plist", "kCouldNotOpenForSaving",
    "Could not open file for saving" };
inline constexpr LocalText kCouldNotConvert { "plist", "kCouldNotConvert",
    "Could not convert %1 with plutil" };

// The localized text with its placeholders replaced, in one pass (an argument that holds "%2"
// stays as it is).
std::string Format(const LocalText& text, std::initializer_list<std::string_view> args = {});

} // namespace olv::plistmessage

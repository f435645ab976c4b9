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
inline constexpr LocalText kCouldNotReadBinary { "plist", "kCouldNotReadBinary",
    "Could not read %1 as a binary property list: %2" };
inline constexpr LocalText kCouldNotWriteBinary { "plist", "kCouldNotWriteBinary",
    "Could not save %1 as a binary property list: %2" };

// A file that cannot be read: its path, then the reason.
inline constexpr LocalText kCannotRead { "plist", "kCannotRead", "%1: %2" };
inline constexpr LocalText kIsANamedPipe { "plist", "kIsANamedPipe", "Is a named pipe, not a regular file" };
inline constexpr LocalText kIsADevice { "plist", "kIsADevice", "Is a device, not a regular file" };
inline constexpr LocalText kIsASocket { "plist", "kIsASocket", "Is a socket, not a regular file" };

// A document whose text was not read whole, and the refusal to save it.
inline constexpr LocalText kEndsEarly { "plist", "kEndsEarly",
    "%1 ends early: its text stops at line %2 inside an element that is never closed" };
inline constexpr LocalText kTooDeep { "plist", "kTooDeep",
    "%1 nests containers deeper than %3 levels at line %2; what lies deeper was not read" };
inline constexpr LocalText kTooDeepBinary { "plist", "kTooDeepBinary",
    "%1 nests containers deeper than %2 levels; what lies deeper was not read" };
inline constexpr LocalText kChangedWhileRead { "plist", "kChangedWhileRead",
    "%1 changed while it was read; what was read stops at line %2" };
inline constexpr LocalText kChangedWhileReadBinary { "plist", "kChangedWhileReadBinary",
    "%1 changed while it was read" };
inline constexpr LocalText kSecondTopLevelValue { "plist", "kSecondTopLevelValue",
    "%1 is not well-formed: a second value follows the top-level one at line %2, and was not read" };
inline constexpr LocalText kKeyWithoutValue { "plist", "kKeyWithoutValue",
    "%1 is not well-formed: the key before line %2 has no value" };
inline constexpr LocalText kMarkupInValue { "plist", "kMarkupInValue",
    "%1 is not well-formed: a tag stands inside a key or a value at line %2, and was passed over" };
inline constexpr LocalText kNotSavedUnread { "plist", "kNotSavedUnread",
    "Not saved: %1 was not read as a property list, and saving would replace it" };
inline constexpr LocalText kNotSavedIncomplete { "plist", "kNotSavedIncomplete",
    "Not saved, as saving would lose what was not read: %1" };

// The localized text with its placeholders replaced, in one pass (an argument that holds "%2"
// stays as it is).
std::string Format(const LocalText& text, std::initializer_list<std::string_view> args = {});
// The same with a text that is never translated.
std::string FormatPattern(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace olv::plistmessage

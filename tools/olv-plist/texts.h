// olv-plist's own texts; the messages about documents and keys are the library's.
#pragma once

#include "base/local_text.h"

namespace olv::plisttool {

inline constexpr LocalText kUsageHeader { "olv_plist", "kUsageHeader",
    "usage: olv-plist COMMAND FILE [ARGUMENT ...]" };
inline constexpr LocalText kUsageNotes { "olv_plist", "kUsageNotes",
    "KEY:KEY... names an entry inside nested dicts and arrays (array elements by number); write \\: for a\n"
    "colon and \\\\ for a backslash inside a key. TYPE is string, integer, real, boolean, date or data.\n"
    "A real set by key keeps one decimal place, as the library stores it.\n"
    "Editing commands (set, remove, copy, move, rename) hold a lock on FILE from reading it to saving it,\n"
    "so that edits made at the same time follow one another and none is lost; reading commands take none.\n"
    "A FILE that was not read whole (cut short, nested too deeply, changed while it was read) is printed as\n"
    "far as it was read, with a warning, and never saved.\n"
    "Exit status: 0 done, 1 the file or the command failed (nothing is written), 2 wrong usage." };

inline constexpr LocalText kCatSynopsis { "olv_plist", "kCatSynopsis", "FILE" };
inline constexpr LocalText kCatSummary { "olv_plist", "kCatSummary", "print FILE as the library writes it" };
inline constexpr LocalText kJsonSynopsis { "olv_plist", "kJsonSynopsis", "FILE" };
inline constexpr LocalText kJsonSummary { "olv_plist", "kJsonSummary",
    "print the tree of FILE as canonical JSON" };
inline constexpr LocalText kGetSynopsis { "olv_plist", "kGetSynopsis", "FILE KEY[:KEY...]" };
inline constexpr LocalText kGetSummary { "olv_plist", "kGetSummary", "print one value" };
inline constexpr LocalText kSetSynopsis { "olv_plist", "kSetSynopsis", "FILE KEY[:KEY...] TYPE VALUE" };
inline constexpr LocalText kSetSummary { "olv_plist", "kSetSummary", "store one value and save FILE" };

inline constexpr LocalText kCouldNotWriteOutput { "olv_plist", "kCouldNotWriteOutput",
    "Could not write to standard output" };
inline constexpr LocalText kOutOfMemory { "olv_plist", "kOutOfMemory", "out of memory" };
inline constexpr LocalText kIncompleteWarning { "olv_plist", "kIncompleteWarning", "warning: %1" };
inline constexpr LocalText kNotXmlValue { "olv_plist", "kNotXmlValue",
    "The value holds %1, which XML 1.0 does not allow: other programs could not read the file" };
inline constexpr LocalText kNotXmlKey { "olv_plist", "kNotXmlKey",
    "The key holds %1, which XML 1.0 does not allow: other programs could not read the file" };
inline constexpr LocalText kNotUtf8 { "olv_plist", "kNotUtf8", "bytes that are not UTF-8" };
inline constexpr LocalText kUnknownType { "olv_plist", "kUnknownType",
    "Unknown type %1: use string, integer, real, boolean, date or data" };
inline constexpr LocalText kNotAnInteger { "olv_plist", "kNotAnInteger",
    "%1 is not a whole number that can be stored exactly" };
inline constexpr LocalText kNotAReal { "olv_plist", "kNotAReal", "%1 is not a finite decimal number" };
inline constexpr LocalText kNotABoolean { "olv_plist", "kNotABoolean",
    "%1 is not a boolean: use true or false" };
inline constexpr LocalText kNotADate { "olv_plist", "kNotADate",
    "%1 is not a date: use YYYY-MM-DDTHH:MM:SSZ or YYYY-MM-DD HH:MM:SS" };
inline constexpr LocalText kNotBase64 { "olv_plist", "kNotBase64", "%1 is not Base64 text" };
inline constexpr LocalText kOutOfArrayRange { "olv_plist", "kOutOfArrayRange",
    "%1 is too large for an array element, which holds 32-bit integers" };

} // namespace olv::plisttool

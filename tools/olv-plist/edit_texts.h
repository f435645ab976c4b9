// olv-plist's texts for its search, dump and editing commands.
#pragma once

#include "base/local_text.h"

namespace olv::plisttool {

inline constexpr LocalText kFindSynopsis { "olv_plist", "kFindSynopsis", "FILE TEXT" };
inline constexpr LocalText kFindSummary { "olv_plist", "kFindSummary",
    "print every value holding TEXT: path, type, value" };
inline constexpr LocalText kDumpSynopsis { "olv_plist", "kDumpSynopsis", "FILE" };
inline constexpr LocalText kDumpSummary { "olv_plist", "kDumpSummary",
    "print FILE with its search marks, as a dump" };
inline constexpr LocalText kRemoveSynopsis { "olv_plist", "kRemoveSynopsis", "FILE KEY[:KEY...]" };
inline constexpr LocalText kRemoveSummary { "olv_plist", "kRemoveSummary", "remove an entry and save FILE" };
inline constexpr LocalText kCopySynopsis { "olv_plist", "kCopySynopsis", "FILE KEY[:KEY...] DEST" };
inline constexpr LocalText kCopySummary { "olv_plist", "kCopySummary",
    "copy an entry into the dict or array DEST" };
inline constexpr LocalText kMoveSynopsis { "olv_plist", "kMoveSynopsis", "FILE KEY[:KEY...] DEST" };
inline constexpr LocalText kMoveSummary { "olv_plist", "kMoveSummary",
    "move an entry into the dict or array DEST" };
inline constexpr LocalText kRenameSynopsis { "olv_plist", "kRenameSynopsis", "FILE KEY[:KEY...] NEWKEY" };
inline constexpr LocalText kRenameSummary { "olv_plist", "kRenameSummary",
    "give an entry a new key and save FILE" };

inline constexpr LocalText kEditNotes { "olv_plist", "kEditNotes",
    "DEST is a KEY:KEY... path to a dict or array; the empty text names the top-level dict or array.\n"
    "find prints one line per match, PATH TAB TYPE TAB VALUE, with \\n, \\r, \\t and \\\\ in the value\n"
    "for its line breaks, tabs and backslashes." };

} // namespace olv::plisttool

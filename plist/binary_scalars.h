// The texts a tree holds for the scalars of a binary property list, and back: integers to 128
// bits, dates with their fraction of a second, UTF-16 strings. Shared by the binary reader and
// writer, so that what one writes the other reads as the same value; and how both name an entry.
#pragma once

#include "olvander/plist/plist_dict.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olv::binaryscalars {

__extension__ using Int128 = __int128;

// The one key of the dict that stands for a keyed archive's UID in the tree.
inline constexpr std::string_view kUidKey = "CF$UID";

// Decimal, minus sign first when negative.
std::string IntegerText(Int128 value);
// An integer text as XML readers take it (blanks around it, a sign, decimal or "0x" hexadecimal),
// from -2^127 to 2^127-1; nothing for any other text.
std::optional<Int128> ParseInteger(std::string_view text);

// A real text as XML readers take it: a decimal number, or nan and inf(inity) with a sign.
std::optional<double> ParseReal(std::string_view text);

// "YYYY-MM-DDTHH:MM:SSZ" for seconds since 2001-01-01T00:00:00Z, with the fraction of a second
// ("…:SS.25Z") when there is one: as many digits as read back as the same double. The seconds
// are counted down from the fraction, so 0.5 s before 2001 is "2000-12-31T23:59:59.5Z". Nothing
// for a value that is not finite or lies beyond a million years.
std::optional<std::string> DateText(double seconds);
// The seconds since 2001 of a date text: "[-]YYYY-MM-DD", then "THH:MM:SS" (or " HH:MM:SS",
// the form dates set by key are stored in) with an optional fraction, and an optional "Z".
// Nothing for any other text, or a date the calendar does not have (second 60 included).
std::optional<double> DateSeconds(std::string_view text);

// Appends the UTF-8 form of `units` big-endian UTF-16 code units. A surrogate that is not half of
// a pair is kept as the three bytes UTF-8's pattern gives it (as WTF-8 does), so it is never lost
// and two texts that differ only there stay two.
void AppendUtf8(const unsigned char* units, size_t count, std::string& out);
// Appends the big-endian UTF-16 code units of `text` (UTF-8, surrogates kept as above), and
// gives their count; nothing when `text` is no such text.
std::optional<size_t> AppendUtf16(std::string_view text, std::string& out);

// "a:b:0" for the entry `key` of `node`, as olv-plist names entries; "" for the empty key at the top.
std::string EntryPath(const plistDict& node, std::string_view key);

} // namespace olv::binaryscalars

// Property-list values in the old-style text form that `defaults read` prints:
// { "Kernel Flags" = "arch=x86_64"; }, ( a, b ), <0a0b0c0d>.
#pragma once

#include "olvander/plist/plist_dict.h"

#include <string>
#include <string_view>

namespace olv::oldstyle {

// A dict or array node, its closing bracket at `indent` levels of four blanks.
std::string OldStyleText(const plistDict& node, int indent = 0);

// A text as a word of that form: bare when it is made of ASCII letters and digits only, else
// quoted with backslash escapes, every character beyond ASCII as \U and four hexadecimal digits
// of its UTF-16 form.
std::string OldStyleString(std::string_view text);

// A value that is no dict or array as that form writes it: an integer or a real by its digits, a
// boolean as 1 or 0, data as <0a0b0c0d>, a date as "2009-03-05 07:08:09 +0000" with its quotes,
// a string as OldStyleString writes it.
std::string ScalarText(const plistDict::Entry& entry);

// One value as `defaults read DOMAIN KEY` prints it: a container as above, a string as it
// stands, a boolean as 1 or 0, a date as "2009-03-05 07:08:09 +0000", data as <0a0b0c0d>.
std::string LoneValueText(const plistDict::Entry& entry);

} // namespace olv::oldstyle

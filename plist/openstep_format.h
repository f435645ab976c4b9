// Old-style (OpenStep, NeXTSTEP) text property lists read into a tree: the format of Xcode's
// project files, of .strings files and of what `defaults read` prints. Text values stay strings,
// as Apple's reader keeps them ("1" is a string, not an integer); <hex> is data; GNUstep's typed
// values <*I…>, <*R…>, <*B…> (Y or N) and <*D…> are an integer, a real, a boolean and a date.
// Usable on its own: no document, no file.
#pragma once

#include "plist_dict.h"
#include "read_result.h"

#include <string_view>

namespace olv::openstepformat {

using ReadResult = plistformat::ReadResult;
using TopLevel = plistformat::TopLevel;

// Whether the text starts as old-style text does and not as XML does: past a byte-order mark,
// blanks and comments it is empty, or its first character opens a dict, an array, a string or
// data ("<" then a hexadecimal digit, a blank, "*" or ">"). Cheap: it looks at the start alone.
bool LooksLikeOpenStep(std::string_view bytes);

// Fills `root` (emptied first, made a dict or an array as the top-level object is) from old-style
// text: UTF-8, or UTF-16 of either byte order when it begins with a byte-order mark. Besides a
// braced dict or an array, the top level may be a .strings file's entries without braces, and a
// text of nothing but blanks and comments is an empty dict. A lone value at the top is read, as
// the one element of an array `root` with `loneValue` set, only when `accept` is AnyValue. Not
// read, with `why` naming the line and column, when the text breaks the format anywhere or holds
// what UTF-8 cannot say (a lone surrogate).
ReadResult Read(std::string_view bytes, plistDict& root, TopLevel accept = TopLevel::Container);

} // namespace olv::openstepformat

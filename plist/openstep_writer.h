// Old-style (OpenStep) text written from a tree: a new text in Xcode's layout, or an edited tree
// written back into the text it was read from, every byte the edits do not concern kept as it
// stood. The format has strings, data, dicts and arrays only: integers and reals are written as
// their digits, booleans as 1 and 0, dates as "2009-03-05 07:08:09 +0000" (as `defaults read`
// and GNUstep's plutil write them), so they read back as strings.
#pragma once

#include "olvander/plist/openstep_format.h"
#include "olvander/plist/plist_dict.h"

#include <string>
#include <string_view>

namespace olv {
class TextOutputStream;
}

namespace olv::openstepformat {

// The tree under `root` (a dict or an array) as a new UTF-8 text in Xcode's layout: tabs, one
// entry a line, "key = value;", arrays' elements each followed by ",". False, with why, for a
// value the format cannot hold (the null of a JSON document).
bool Write(const plistDict& root, std::string& out, std::string& why);

// `bytes`, which Read read into a tree with `layout`, with the tree as it is now written into
// them: values, keys, entries and elements that did not change keep their bytes, comments and
// spacing; a changed value is written where the old one stood in its quoting; new entries take
// their siblings' indentation, quoting and line ends (Xcode's layout where there are none). The
// result is in the text's own encoding (a UTF-16 .strings file stays UTF-16, with its mark), and
// a .strings file keeps its top level without braces. Unchanged, it is `bytes` exactly.
bool Splice(const plistDict& root, std::string_view bytes, const Layout& layout, TextOutputStream& out,
    std::string& why);
bool Splice(
    const plistDict& root, std::string_view bytes, const Layout& layout, std::string& out, std::string& why);

// What the two share.
namespace writer {

// `text` as a string token: bare when `quote` is NUL and Xcode would leave it bare (letters,
// digits and _$/:. only), else between `quote` (or '"') with \\, the quote, \n, \t, \r and other
// control characters escaped as Apple's and GNUstep's writers escape them; other characters stand
// as they are.
void AppendString(std::string_view text, char quote, std::string& out);

// A dict or an array in Xcode's layout, its entries at `indent` and one tab and its closing
// bracket at `indent`.
bool AppendContainer(const plistDict& node, std::string_view indent, std::string& out, std::string& why);

// An entry's value; a dict or an array in Xcode's layout, its entries at `indent` and one tab
// and its closing bracket at `indent`. `quote` as above for a string value. False with why for a
// value the format cannot hold.
bool AppendValue(
    const plistDict::Entry& entry, std::string_view indent, char quote, std::string& out, std::string& why);

} // namespace writer
} // namespace olv::openstepformat

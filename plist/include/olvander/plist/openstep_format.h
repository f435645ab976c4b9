// Old-style (OpenStep, NeXTSTEP) text property lists read into a tree: the format of Xcode's
// project files, of .strings files and of what `defaults read` prints. Text values stay strings,
// as Apple's reader keeps them ("1" is a string, not an integer); <hex> is data; GNUstep's typed
// values <*I…>, <*R…>, <*B…> (Y or N) and <*D…> are an integer, a real, a boolean and a date.
// Usable on its own: no document, no file.
#pragma once

#include "plist_dict.h"
#include "read_result.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olv::openstepformat {

using ReadResult = plistformat::ReadResult;
using TopLevel = plistformat::TopLevel;

// Where a text that was read stands, so that an edited tree can be written back into its bytes.
struct Layout {
    enum class Encoding : uint8_t { Utf8, Utf8WithMark, Utf16Little, Utf16Big };
    Encoding encoding = Encoding::Utf8;
    // A .strings file: the top-level dict's entries stand without braces.
    bool strings = false;
    // The UTF-8 form of a UTF-16 text (what the offsets below count in).
    std::string decoded;
    // Every dict and array in the order they open: their bracket, and the offset past the one
    // that closes them, in the text as read (without a byte-order mark).
    struct Span {
        size_t open;
        size_t end;
    };
    std::vector<Span> containers;

    // The text the offsets count in, from the bytes Read was given.
    std::string_view Text(std::string_view bytes) const;
};

// Whether the text starts as old-style text does and not as XML does: past a byte-order mark,
// blanks and comments it is empty, or its first character opens a dict, an array, a string or
// data ("<" then a hexadecimal digit, a blank, "*" or ">"). Cheap: it looks at the start alone.
bool LooksLikeOpenStep(std::string_view bytes);

// The tree's texts without escapes are views of `bytes` where its store keeps them (see
// plist::LoadFromOpenStep), else copies.
// Fills `root` (emptied first, made a dict or an array as the top-level object is) from old-style
// text: UTF-8, or UTF-16 of either byte order when it begins with a byte-order mark. Besides a
// braced dict or an array, the top level may be a .strings file's entries without braces, and a
// text of nothing but blanks and comments is an empty dict. A lone value at the top is read, as
// the one element of an array `root` with `loneValue` set, only when `accept` is AnyValue. Not
// read, with `why` naming the line and column, when the text breaks the format anywhere or holds
// what UTF-8 cannot say (a lone surrogate).
// With `layout`, where everything stands is recorded there.
ReadResult Read(
    std::string_view bytes, plistDict& root, TopLevel accept = TopLevel::Container, Layout* layout = nullptr);

class Reader;

// Single tokens of a text Read has read whole, as Read takes them: for writing into it.
class Tokens {
public:
    explicit Tokens(std::string_view text);
    ~Tokens();
    Tokens(const Tokens&) = delete;
    Tokens& operator=(const Tokens&) = delete;

    // The offset past the blanks and comments at `at`.
    size_t SkipBlanks(size_t at);
    // A quoted or bare string at `at` into `out`; the offset past it, or npos when none is there.
    // `out` views the text, or (escapes decoded) a buffer the next call of the same kind reuses.
    size_t String(size_t at, std::string_view& out);
    // A string, data or a typed value at `at`, as the tree holds it, seen as String's.
    size_t Scalar(size_t at, plistDict::Kind& kind, std::string_view& value);

private:
    std::unique_ptr<Reader> reader_;
};

} // namespace olv::openstepformat

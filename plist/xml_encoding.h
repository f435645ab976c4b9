// The character encoding of an XML property list: a byte-order mark, else the XML declaration's
// encoding, else UTF-8. The reader and lint take every text as UTF-8; texts in other encodings
// are turned into it first, and a document saved from one says UTF-8 in its declaration.
#pragma once

#include <string>
#include <string_view>

namespace olv::xmlencoding {

enum class Encoding {
    Utf8, // also US-ASCII, and encodings this library does not know, whose bytes stay as they are
    Utf8WithMark, // UTF-8 behind the byte-order mark EF BB BF
    Utf16LittleEndian, // behind FF FE
    Utf16BigEndian, // behind FE FF
    Latin1, // ISO-8859-1, as the declaration names it
};

Encoding Detect(std::string_view bytes);

// `bytes` in `encoding` as UTF-8, without a byte-order mark. False, with `why`, when they are not
// valid in it (UTF-16 of an odd length or with a lone surrogate).
bool ToUtf8(std::string_view bytes, Encoding encoding, std::string& out, std::string& why);

// `line` with the encoding its XML declaration names made "UTF-8"; `line` itself when it names
// none.
std::string DeclaringUtf8(std::string_view line);

} // namespace olv::xmlencoding

// Which form a property list's bytes take, judged as Apple's readers judge it: the binary
// format by its magic, XML by its first character ("<", unless it opens old-style data), and any
// other text as old-style (OpenStep) text or else JSON.
#pragma once

#include <string_view>

namespace olv::plisttool {

enum class InputFormat {
    Binary,
    Xml,
    Text, // old-style text or JSON: tried in that order
};

InputFormat SniffFormat(std::string_view bytes);

// `bytes` without a UTF-8 byte-order mark.
std::string_view WithoutUtf8Mark(std::string_view bytes);

} // namespace olv::plisttool

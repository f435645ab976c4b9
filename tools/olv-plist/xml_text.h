// Text that other programs can read back from an XML property list.
#pragma once

#include <string>
#include <string_view>

namespace olv::plisttool {

// Empty when XML 1.0 can carry `text`; otherwise, in words, the first thing in it that it cannot
// ("U+0001", "bytes that are not UTF-8"). The library keeps such characters as references only it
// reads back; other programs could not read the file at all.
std::string NotXmlText(std::string_view text);

} // namespace olv::plisttool

// Text comparison as the program does it everywhere: letter case is ignored, for every letter
// Unicode's simple case folding knows (base/case_folding.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace olv {

// Where `needle` first occurs in `haystack` at or after byte `from`, ignoring case; npos when
// it does not. Both are UTF-8; a byte that is not part of a valid sequence only matches itself.
size_t FindIgnoringCase(std::string_view haystack, std::string_view needle, size_t from = 0);

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

} // namespace olv

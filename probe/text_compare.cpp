/*
 * Passes each comparison unchanged to the unicode case-folding functions, so every caller compares
 * text the same way.
 */
#include "text_compare.h"

#include "base/case_folding.h"

namespace olv {

size_t FindIgnoringCase(std::string_view haystack, std::string_view needle, size_t from)
{
    return unicode::FindIgnoringCase(haystack, needle, from);
}

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle)
{
    return unicode::ContainsIgnoringCase(haystack, needle);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return unicode::EqualsIgnoringCase(a, b);
}

} // namespace olv

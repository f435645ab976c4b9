// Text comparison without regard to letter case, as the property-list store compares keys,
// type names and texts. Letters are folded as in ASCII; other bytes compare as they are.
#pragma once

#include <cstdint>
#include <string_view>

namespace olv::plisttext {

inline char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

// FNV-1a over the folded bytes: texts that are equal without regard to case hash alike.
inline uint64_t HashIgnoringCase(std::string_view text)
{
    uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(FoldCase(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// `text` contains `part` somewhere, without regard to case; the empty part is in every text.
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

} // namespace olv::plisttext

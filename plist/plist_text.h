// Text comparison without regard to letter case, as the property-list store compares keys,
// type names and texts: UTF-8 texts, letters folded by Unicode's simple case folding
// (base/case_folding.h), so "Été" and "été" name one key.
#pragma once

#include "base/case_folding.h"

#include <cstdint>
#include <string_view>

namespace olv::plisttext {

// ASCII letters only: a single byte stands for no other letter.
inline char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return unicode::EqualsIgnoringCase(a, b);
}

// Texts that are equal without regard to case hash alike.
inline uint64_t HashIgnoringCase(std::string_view text)
{
    return unicode::HashIgnoringCase(text);
}

// FNV-1a over the bytes as they stand: for tables that tell spellings apart.
inline uint64_t ExactHash(std::string_view text)
{
    uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// `text` contains `part` somewhere, without regard to case; the empty part is in every text.
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

} // namespace olv::plisttext

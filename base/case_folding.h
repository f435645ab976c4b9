// Letter case as the program's text comparisons ignore it: UTF-8 texts, each character folded
// by Unicode's simple case folding (one character to one, the C and S rows of CaseFolding.txt).
// No locale, no Qt. ASCII texts, which most keys, type names and tool outputs are, stay in the
// inline loops.
#pragma once

#include "utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace olv::unicode {

char32_t FoldNonAscii(char32_t c);

// A byte's letter folded as in ASCII; any other byte stays.
inline unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

inline char32_t FoldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return FoldNonAscii(c);
}

// The UTF-8 bytes of `c` in `out`, and how many there are; a raw byte is that one byte.
size_t EncodeUtf8(char32_t c, char out[4]);
void AppendUtf8(std::string& out, char32_t c);

// `text` with every character folded; raw bytes stay as they are.
std::string Folded(std::string_view text);
void AppendFolded(std::string& out, std::string_view text);

// Word by word; a text shorter than a word in two overlapping halves.
inline bool IsAscii(std::string_view text)
{
    const char* p = text.data();
    const size_t n = text.size();
    if (n >= 8) {
        uint64_t any = 0;
        uint64_t word;
        for (size_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&word, p + i, 8);
            any |= word;
        }
        std::memcpy(&word, p + n - 8, 8);
        return ((any | word) & 0x8080808080808080ull) == 0;
    }
    if (n >= 4) {
        uint32_t head;
        uint32_t tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        return ((head | tail) & 0x80808080u) == 0;
    }
    unsigned char any = 0;
    for (size_t i = 0; i < n; ++i)
        any |= static_cast<unsigned char>(p[i]);
    return any < 0x80;
}

// The two characters beyond ASCII that fold to an ASCII letter are the long s (to "s") and the
// Kelvin sign (to "k"); these are their first bytes in UTF-8. A text searched for in ASCII can be
// searched byte by byte wherever neither stands.
constexpr unsigned char kLeadsFoldingToAscii[] = { 0xC5, 0xE2 };
// Whether one of the two starts at byte `at`.
inline bool FoldsToAsciiAt(std::string_view text, size_t at)
{
    const std::string_view rest = text.substr(at);
    return rest.substr(0, 2) == "\xC5\xBF" || rest.substr(0, 3) == "\xE2\x84\xAA";
}

namespace detail {
constexpr uint64_t kHashStart = 14695981039346656037ull;
constexpr uint64_t kHashFactor = 1099511628211ull;
// The rest of the comparison from byte `from`, where the texts first differ in a byte that is
// not ASCII.
[[gnu::cold]] bool EqualsFoldedFrom(std::string_view a, std::string_view b, size_t from);
// The comparison of texts of different lengths.
[[gnu::cold]] bool EqualsOfOtherLengths(std::string_view a, std::string_view b);
// The rest of the hash from byte `from`, the first byte that is not ASCII.
uint64_t HashFoldedFrom(std::string_view text, size_t from, uint64_t hash);
} // namespace detail

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        // Only characters beyond ASCII fold to a text of another length; two that begin with
        // different ASCII letters differ whatever follows.
        if (a.empty() || b.empty())
            return false;
        const auto x = static_cast<unsigned char>(a[0]);
        const auto y = static_cast<unsigned char>(b[0]);
        return (((x | y) & 0x80) != 0 || FoldAscii(x) == FoldAscii(y)) && detail::EqualsOfOtherLengths(a, b);
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && FoldAscii(x) != FoldAscii(y))
            return ((x | y) & 0x80) != 0 && detail::EqualsFoldedFrom(a, b, i);
    }
    return true;
}

// FNV-1a over the folded characters' UTF-8 bytes: texts that are equal without regard to case
// hash alike.
inline uint64_t HashIgnoringCase(std::string_view text)
{
    uint64_t hash = detail::kHashStart;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return detail::HashFoldedFrom(text, i, hash);
        hash ^= FoldCase(c);
        hash *= detail::kHashFactor;
    }
    return hash;
}

// Where `needle` first occurs in `haystack` at or after byte `from`, ignoring case; npos when it
// does not. The empty needle occurs at `from`.
size_t FindIgnoringCase(std::string_view haystack, std::string_view needle, size_t from = 0);

inline bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle)
{
    return FindIgnoringCase(haystack, needle) != std::string_view::npos;
}

} // namespace olv::unicode

// Letter case as the program's text comparisons ignore it: UTF-8 texts, each character folded
// by Unicode's simple case folding (one character to one, the C and S rows of CaseFolding.txt).
// No locale, no Qt. ASCII texts, which most keys, type names and tool outputs are, stay in the
// inline loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace olv::unicode {

// A byte that is not part of a valid UTF-8 sequence decodes to kRawByte plus the byte: a value
// no character has, so it folds to itself and matches only the same byte.
constexpr char32_t kRawByte = 0x110000;

struct Decoded {
    char32_t codePoint;
    size_t length; // bytes taken from the text, at least 1
};

// The character that starts at byte `pos` (< text.size()). Overlong forms, surrogates and values
// beyond U+10FFFF are not valid: their first byte decodes alone, as a raw byte.
Decoded DecodeAt(std::string_view text, size_t pos);

char32_t FoldNonAscii(char32_t c);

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

inline bool IsAscii(std::string_view text)
{
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        any |= word;
    }
    for (; i < text.size(); ++i)
        any |= static_cast<unsigned char>(text[i]);
    return (any & 0x8080808080808080ull) == 0;
}

namespace detail {
constexpr uint64_t kHashStart = 14695981039346656037ull;
constexpr uint64_t kHashFactor = 1099511628211ull;
// The rest of the comparison from byte `from`, where the texts first differ in a byte that is
// not ASCII.
bool EqualsFoldedFrom(std::string_view a, std::string_view b, size_t from);
// The rest of the hash from byte `from`, the first byte that is not ASCII.
uint64_t HashFoldedFrom(std::string_view text, size_t from, uint64_t hash);
} // namespace detail

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x == y)
            continue;
        if (((x | y) & 0x80) != 0)
            return detail::EqualsFoldedFrom(a, b, i);
        if (FoldCase(x) != FoldCase(y))
            return false;
    }
    // One text is the other's beginning, byte for byte: equal only when as long, since no
    // character folds to nothing.
    return a.size() == b.size();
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

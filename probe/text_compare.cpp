#include "text_compare.h"

namespace olv {
namespace {

// Bytes that are not valid UTF-8 become code points no character has, so they match only
// themselves.
constexpr char32_t kRawByte = 0x110000;

struct Decoded {
    char32_t codePoint;
    size_t length;
};

Decoded DecodeAt(std::string_view text, size_t pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80)
        return { lead, 1 };
    size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || pos + length > text.size())
        return { kRawByte + lead, 1 };
    char32_t cp = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return { kRawByte + lead, 1 };
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    const char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return { kRawByte + lead, 1 };
    return { cp, length };
}

// Lower case for ASCII, Latin-1 and Latin Extended-A: every letter of the languages the
// program compares in (ä, é, ñ, ą, ø ...).
char32_t Fold(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    return c;
}

// How many bytes of `haystack` from `pos` match all of `needle`; npos when they do not.
size_t MatchLength(std::string_view haystack, size_t pos, std::string_view needle)
{
    size_t h = pos;
    size_t n = 0;
    while (n < needle.size()) {
        if (h >= haystack.size())
            return std::string_view::npos;
        Decoded a = DecodeAt(haystack, h);
        Decoded b = DecodeAt(needle, n);
        if (Fold(a.codePoint) != Fold(b.codePoint))
            return std::string_view::npos;
        h += a.length;
        n += b.length;
    }
    return h - pos;
}

} // namespace

size_t FindIgnoringCase(std::string_view haystack, std::string_view needle, size_t from)
{
    for (size_t pos = from; pos <= haystack.size();) {
        if (MatchLength(haystack, pos, needle) != std::string_view::npos)
            return pos;
        if (pos == haystack.size())
            break;
        pos += DecodeAt(haystack, pos).length;
    }
    return std::string_view::npos;
}

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle)
{
    return FindIgnoringCase(haystack, needle) != std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return MatchLength(a, 0, b) == a.size();
}

} // namespace olv

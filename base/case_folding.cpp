#include "case_folding.h"

namespace olv::unicode {
namespace {

#include "case_folding_table.inc"

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// How many bytes of `haystack` from `pos` match all of `needle`; npos when they do not.
size_t MatchLength(std::string_view haystack, size_t pos, std::string_view needle)
{
    size_t h = pos;
    size_t n = 0;
    while (n < needle.size()) {
        if (h >= haystack.size())
            return std::string_view::npos;
        const Decoded a = DecodeAt(haystack, h);
        const Decoded b = DecodeAt(needle, n);
        if (a.codePoint != b.codePoint && FoldCase(a.codePoint) != FoldCase(b.codePoint))
            return std::string_view::npos;
        h += a.length;
        n += b.length;
    }
    return h - pos;
}

} // namespace

char32_t FoldNonAscii(char32_t c)
{
    if (c >= kFoldLimit)
        return c;
    const int32_t delta = kFoldDelta[kFoldBlock[c / kFoldBlockSize]][c % kFoldBlockSize];
    return static_cast<char32_t>(static_cast<int32_t>(c) + delta);
}

size_t EncodeUtf8(char32_t c, char out[4])
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    if (c <= 0x10FFFF) {
        out[0] = static_cast<char>(0xF0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
        return 4;
    }
    out[0] = static_cast<char>(c - kRawByte);
    return 1;
}

void AppendUtf8(std::string& out, char32_t c)
{
    char bytes[4];
    out.append(bytes, EncodeUtf8(c, bytes));
}

void AppendFolded(std::string& out, std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            out += static_cast<char>(FoldCase(c));
            ++at;
            continue;
        }
        const Decoded d = DecodeAt(text, at);
        AppendUtf8(out, FoldCase(d.codePoint));
        at += d.length;
    }
}

std::string Folded(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    AppendFolded(folded, text);
    return folded;
}

namespace detail {

bool EqualsFoldedFrom(std::string_view a, std::string_view b, size_t from)
{
    // Back to the start of the character that holds the first differing byte; the bytes before
    // it are the same in both texts.
    size_t start = from;
    while (start > 0
        && ((start < a.size() && IsContinuation(a[start])) || (start < b.size() && IsContinuation(b[start]))))
        --start;
    size_t i = start;
    size_t j = start;
    while (i < a.size() && j < b.size()) {
        const Decoded x = DecodeAt(a, i);
        const Decoded y = DecodeAt(b, j);
        if (x.codePoint != y.codePoint && FoldCase(x.codePoint) != FoldCase(y.codePoint))
            return false;
        i += x.length;
        j += y.length;
    }
    return i == a.size() && j == b.size();
}

bool EqualsOfOtherLengths(std::string_view a, std::string_view b)
{
    // All-ASCII texts fold to their own length.
    return !(IsAscii(a) && IsAscii(b)) && EqualsFoldedFrom(a, b, 0);
}

uint64_t HashFoldedFrom(std::string_view text, size_t from, uint64_t hash)
{
    char bytes[4];
    for (size_t at = from; at < text.size();) {
        const Decoded d = DecodeAt(text, at);
        const size_t n = EncodeUtf8(FoldCase(d.codePoint), bytes);
        for (size_t k = 0; k < n; ++k) {
            hash ^= static_cast<unsigned char>(bytes[k]);
            hash *= kHashFactor;
        }
        at += d.length;
    }
    return hash;
}

} // namespace detail

size_t FindIgnoringCase(std::string_view haystack, std::string_view needle, size_t from)
{
    if (from > haystack.size())
        return std::string_view::npos;
    if (IsAscii(needle) && IsAscii(haystack.substr(from))) {
        for (size_t at = from; at + needle.size() <= haystack.size(); ++at) {
            if (EqualsIgnoringCase(haystack.substr(at, needle.size()), needle))
                return at;
        }
        return std::string_view::npos;
    }
    for (size_t pos = from; pos <= haystack.size();) {
        if (MatchLength(haystack, pos, needle) != std::string_view::npos)
            return pos;
        if (pos == haystack.size())
            break;
        pos += DecodeAt(haystack, pos).length;
    }
    return std::string_view::npos;
}

} // namespace olv::unicode

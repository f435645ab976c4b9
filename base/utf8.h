// UTF-8 as Unicode defines it, the one check every reader, writer and tool uses: no overlong
// forms, no surrogates, nothing beyond U+10FFFF. Inline, since it runs once per character of
// whole files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace olv::unicode {

// The length of the valid UTF-8 sequence at `i` (< text.size()), or 0 when the byte there starts
// none.
inline size_t Utf8SequenceLength(std::string_view text, size_t i)
{
    const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

// The code point of the valid sequence of `length` bytes at `i`.
inline char32_t Utf8CodePoint(std::string_view text, size_t i, size_t length)
{
    static constexpr unsigned char kLeadMask[] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    char32_t code = static_cast<unsigned char>(text[i]) & kLeadMask[length];
    for (size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return code;
}

// A byte that is not part of a valid UTF-8 sequence decodes to kRawByte plus the byte: a value
// no character has, so it folds to itself and matches only the same byte.
constexpr char32_t kRawByte = 0x110000;

struct Decoded {
    char32_t codePoint;
    size_t length; // bytes taken from the text, at least 1
};

// The character that starts at byte `pos` (< text.size()); a byte that starts no valid sequence
// decodes alone, as a raw byte.
inline Decoded DecodeAt(std::string_view text, size_t pos)
{
    const size_t length = Utf8SequenceLength(text, pos);
    if (length == 0)
        return { kRawByte + static_cast<unsigned char>(text[pos]), 1 };
    return { Utf8CodePoint(text, pos, length), length };
}

inline bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace olv::unicode

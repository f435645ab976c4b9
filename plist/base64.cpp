#include "base64.h"

#include <cstdint>

namespace olv::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Per byte: its sextet, or what else it is.
constexpr signed char kBlank = -2;
constexpr signed char kPad = -3;
constexpr signed char kOther = -1;
struct SextetTable {
    signed char value[256] = {};
    constexpr SextetTable()
    {
        for (int c = 0; c < 256; ++c)
            value[c] = kOther;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        value[static_cast<unsigned char>(' ')] = value[static_cast<unsigned char>('\t')] = kBlank;
        value[static_cast<unsigned char>('\n')] = value[static_cast<unsigned char>('\r')] = kBlank;
        value[static_cast<unsigned char>('=')] = kPad;
    }
};
constexpr SextetTable kSextets;

} // namespace

bool AppendDecodedExactly(std::string_view text, std::string& out)
{
    const size_t start = out.size();
    out.resize(start + text.size() / 4 * 3 + 3);
    char* put = out.data() + start;
    uint32_t bits = 0;
    int count = 0;
    size_t sextets = 0;
    size_t padding = 0;
    for (char c : text) {
        const signed char value = kSextets.value[static_cast<unsigned char>(c)];
        if (value >= 0) {
            if (padding > 0)
                break;
            ++sextets;
            bits = (bits << 6) | static_cast<uint32_t>(value);
            count += 6;
            if (count >= 8) {
                count -= 8;
                *put++ = static_cast<char>((bits >> count) & 0xFF);
            }
        } else if (value == kPad) {
            ++padding;
        } else if (value != kBlank) {
            padding = 3; // no Base64
            break;
        }
    }
    // Whole groups of four, or a last group of two or three sextets padded to four (or not).
    const size_t last = sextets % 4;
    bool valid = last != 1 && padding <= 2 && (padding == 0 || (last + padding) % 4 == 0);
    // A sextet after the padding stopped the loop early.
    if (valid && padding > 0) {
        for (size_t i = text.find('='); i < text.size(); ++i) {
            if (kSextets.value[static_cast<unsigned char>(text[i])] >= 0) {
                valid = false;
                break;
            }
        }
    }
    if (!valid) {
        out.resize(start);
        return false;
    }
    out.resize(static_cast<size_t>(put - out.data()));
    return true;
}

std::string Encode(std::string_view bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16)
            | (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            text += kAlphabet[(n >> shift) & 63];
    }
    if (size_t rest = bytes.size() - i) {
        uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        text += kAlphabet[(n >> 18) & 63];
        text += kAlphabet[(n >> 12) & 63];
        text += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::string Decode(std::string_view text)
{
    std::string bytes;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const int value = Sextet(c);
        if (value < 0)
            continue; // blanks, line ends and padding
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return bytes;
}

std::optional<std::string> DecodeExactly(std::string_view text)
{
    std::string bytes;
    if (!AppendDecodedExactly(text, bytes))
        return std::nullopt;
    return bytes;
}

} // namespace olv::base64

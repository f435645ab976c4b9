#include "xml_encoding.h"

#include "base/case_folding.h"

#include <utility>

namespace olv::xmlencoding {
namespace {

// Where the value of the XML declaration's encoding stands in `text`: its first and one past its
// last character; npos when the text starts with no declaration naming one.
std::pair<size_t, size_t> DeclaredEncoding(std::string_view text)
{
    constexpr auto kNone = std::make_pair(std::string_view::npos, std::string_view::npos);
    if (text.substr(0, 5) != "<?xml")
        return kNone;
    const size_t end = text.find("?>");
    const std::string_view declaration = text.substr(0, end);
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return kNone;
    at += 8;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t'))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=')
        return kNone;
    ++at;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '\t'))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return kNone;
    const size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string_view::npos)
        return kNone;
    return { at + 1, close };
}

bool IsLatin1Name(std::string_view name)
{
    for (const char* alias :
        { "ISO-8859-1", "ISO8859-1", "ISO_8859-1", "latin1", "latin-1", "l1", "IBM819", "CP819" }) {
        std::string_view known = alias;
        if (name.size() != known.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = unicode::FoldAscii(static_cast<unsigned char>(name[i]))
                == unicode::FoldAscii(static_cast<unsigned char>(known[i]));
        if (same)
            return true;
    }
    return false;
}

} // namespace

Encoding Detect(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return Encoding::Utf8WithMark;
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return Encoding::Utf16LittleEndian;
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return Encoding::Utf16BigEndian;
    const auto [from, to] = DeclaredEncoding(bytes);
    if (from != std::string_view::npos && IsLatin1Name(bytes.substr(from, to - from)))
        return Encoding::Latin1;
    return Encoding::Utf8;
}

bool ToUtf8(std::string_view bytes, Encoding encoding, std::string& out, std::string& why)
{
    out.clear();
    switch (encoding) {
    case Encoding::Utf8:
        out.assign(bytes);
        return true;
    case Encoding::Utf8WithMark:
        out.assign(bytes.substr(3));
        return true;
    case Encoding::Latin1:
        out.reserve(bytes.size() + bytes.size() / 8);
        for (unsigned char c : bytes)
            unicode::AppendUtf8(out, c);
        return true;
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
        break;
    }
    const bool little = encoding == Encoding::Utf16LittleEndian;
    bytes.remove_prefix(2);
    if (bytes.size() % 2 != 0) {
        why = "UTF-16 text of an odd number of bytes";
        return false;
    }
    const auto unit = [&](size_t i) {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return static_cast<char32_t>(little ? a | b << 8 : b | a << 8);
    };
    out.reserve(bytes.size());
    const size_t units = bytes.size() / 2;
    for (size_t i = 0; i < units; ++i) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            why = "a lone surrogate in UTF-16 text";
            return false;
        }
        unicode::AppendUtf8(out, c);
    }
    return true;
}

std::string DeclaringUtf8(std::string_view line)
{
    const auto [from, to] = DeclaredEncoding(line);
    if (from == std::string_view::npos)
        return std::string(line);
    return std::string(line.substr(0, from)) + "UTF-8" + std::string(line.substr(to));
}

} // namespace olv::xmlencoding

/*
 * Turns a tree of plistDict nodes into the old-style text form. OldStyleText walks one container,
 * sorting a dict's entries by key, and passes each entry to ValueText. ValueText recurses into
 * nested containers one indent level deeper, quotes strings through OldStyleString, and leaves the
 * other kinds to ScalarText. LoneValueText handles a single value printed on its own: a string
 * comes out raw, and a date loses its quotes.
 */
#include "plist/old_style_text.h"

#include "base/case_folding.h"
#include "olvander/plist/plist_dict.h"
#include "olvander/plist/plist_values.h"
#include "plist/base64.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace olv::oldstyle {
namespace {

// Each byte becomes two hex digits, with a blank after every fourth byte: the five bytes 0a 0b 0c
// 0d 0e give <0a0b0c0d 0e>.
std::string Hex(std::string_view bytes)
{
    std::string text = "<";
    char pair[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            text += ' ';
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        text += pair;
    }
    return text + ">";
}

// As a number describes itself: whole numbers without a fraction (0, 36), others in the fewest
// digits that read back (0.1, 36.5).
std::string RealText(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text that strtod does not consume whole, or that parses to an infinity or NaN, is returned
    // unchanged.
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        return text;
    // Below 1e15 a whole double prints exactly with %.0f, so "36.0" becomes 36.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char whole[32];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        return whole;
    }
    return plistnumber::DoubleText(value);
}

std::string ValueText(const plistDict::Entry& entry, int indent)
{
    switch (entry.kind()) {
    case plistDict::Kind::Dict:
    case plistDict::Kind::Array:
        // A nested container's bracket is pushed right by its own depth, as defaults prints it.
        return std::string(static_cast<size_t>(indent) * 4, ' ') + OldStyleText(*entry.child(), indent);
    case plistDict::Kind::String:
    case plistDict::Kind::Other:
        return OldStyleString(entry.value());
    default:
        return ScalarText(entry);
    }
}

} // namespace

std::string ScalarText(const plistDict::Entry& entry)
{
    switch (entry.kind()) {
    case plistDict::Kind::Integer:
        return entry.value();
    case plistDict::Kind::Real:
        return RealText(entry.value());
    case plistDict::Kind::Boolean:
        // Any stored text other than "true" prints as 0.
        return entry.value() == "true" ? "1" : "0";
    case plistDict::Kind::Data:
        return Hex(base64::Decode(entry.value()));
    case plistDict::Kind::Date: {
        // Stored as "YYYY-MM-DDTHH:MM:SSZ" or "YYYY-MM-DD HH:MM:SS"; printed in UTC.
        std::string date = entry.value().substr(0, 19);
        // Example: "2009-03-05T07:08:09Z" keeps its first 19 characters, and its T becomes a
        // blank, giving "2009-03-05 07:08:09 +0000" with quotes.
        if (date.size() > 10)
            date[10] = ' ';
        return "\"" + date + " +0000\"";
    }
    default:
        return OldStyleString(entry.value());
    }
}

std::string OldStyleString(std::string_view text)
{
    // An empty text is never bare, so it comes out as "".
    bool bare = !text.empty();
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            bare = false;
    }
    if (bare)
        return std::string(text);
    std::string quoted = "\"";
    char escape[8];
    for (size_t at = 0; at < text.size();) {
        const unicode::Decoded d = unicode::DecodeAt(text, at);
        at += d.length;
        switch (d.codePoint) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            // All other ASCII, control characters included, is copied as it stands.
            if (d.codePoint < 0x80) {
                quoted += static_cast<char>(d.codePoint);
            } else if (d.codePoint >= unicode::kRawByte) {
                quoted += static_cast<char>(d.codePoint - unicode::kRawByte);
            } else if (d.codePoint < 0x10000) {
                std::snprintf(escape, sizeof escape, "\\U%04x", static_cast<unsigned>(d.codePoint));
                quoted += escape;
            } else {
                // Beyond the BMP: the two halves of its UTF-16 surrogate pair.
                const char32_t v = d.codePoint - 0x10000;
                // For U+1F600, v is 0xF600, which gives \Ud83d\Ude00 in lowercase hex.
                for (const char32_t half : { 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF) }) {
                    std::snprintf(escape, sizeof escape, "\\U%04x", static_cast<unsigned>(half));
                    quoted += escape;
                }
            }
        }
    }
    return quoted + "\"";
}

std::string OldStyleText(const plistDict& node, int indent)
{
    std::string outer(static_cast<size_t>(indent) * 4, ' ');
    std::string inner = outer + "    ";
    // A dictionary's keys in sorted order, as its description lists them.
    std::vector<const plistDict::Entry*> entries;
    // Sorting pointers reorders the entries without copying them. stable_sort keeps entries with
    // equal keys in their stored order, and an array keeps its order unsorted.
    for (int32_t i = 0; i < node.count(); ++i)
        entries.push_back(&node.EntryAt(i));
    if (!node.isArray())
        std::stable_sort(
            entries.begin(), entries.end(), [](auto* a, auto* b) { return a->key() < b->key(); });
    std::string text = node.isArray() ? "(\n" : "{\n";
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = *entries[static_cast<size_t>(i)];
        // Only an array's last element goes without a comma, while every dict entry ends in ";".
        if (node.isArray())
            text += inner + ValueText(entry, indent + 1) + (i + 1 < node.count() ? ",\n" : "\n");
        else
            text += inner + OldStyleString(entry.key()) + " = " + ValueText(entry, indent + 1) + ";\n";
    }
    return text + outer + (node.isArray() ? ")" : "}");
}

std::string LoneValueText(const plistDict::Entry& entry)
{
    if (entry.isContainer())
        return OldStyleText(*entry.child());
    if (entry.kind() == plistDict::Kind::String)
        return entry.value();
    std::string text = ValueText(entry, 0);
    // A lone date drops the quotes that ScalarText put around it. The size check keeps substr in
    // range.
    if (entry.kind() == plistDict::Kind::Date && text.size() >= 2)
        text = text.substr(1, text.size() - 2);
    return text;
}

} // namespace olv::oldstyle

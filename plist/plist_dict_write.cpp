// The writer: one node's entries as lines of an XML property list.
#include "olvander/plist/plist_dict.h"

#include "plist_text.h"
#include "text_output_stream.h"

#include <cstdio>

namespace olv {
namespace {

// The bytes XML cannot carry literally: "&", "<", ">" and control characters but tab and LF.
struct EscapeTable {
    // One flag per byte value, filled at compile time.
    bool special[256] = {};
    constexpr EscapeTable()
    {
        // Bytes 0 to 31 are flagged except tab (9) and LF (10), so CR (13) is escaped.
        for (int c = 0; c < 32; ++c)
            special[c] = c != '\t' && c != '\n';
        special[static_cast<unsigned char>('&')] = special[static_cast<unsigned char>('<')]
            = special[static_cast<unsigned char>('>')] = true;
    }
};
constexpr EscapeTable kEscape;

// Hands `text` to `write` piece by piece with those bytes replaced by references: a raw CR
// would read back as LF, and other control characters are no XML text at all.
template <class Write> void Escape(std::string_view text, Write&& write)
{
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!kEscape.special[c])
            continue;
        write(text.substr(from, i - from));
        if (c == '&') {
            write("&amp;");
        } else if (c == '<') {
            write("&lt;");
        } else if (c == '>') {
            write("&gt;");
        } else {
            // The longest numeric reference, "&#31;", is 5 characters plus the terminator, so 8
            // bytes suffice.
            char numeric[8];
            int n = std::snprintf(numeric, sizeof numeric, "&#%u;", c);
            write(std::string_view(numeric, static_cast<size_t>(n)));
        }
        from = i + 1;
    }
    // The tail after the last flagged byte goes out last, possibly empty.
    write(text.substr(from));
}

void WriteEscaped(TextOutputStream& stream, std::string_view text)
{
    Escape(text, [&stream](std::string_view piece) { stream.Write(piece); });
}

} // namespace

void plistDict::Write(TextOutputStream& stream, int32_t depth) const
{
    // A negative depth is treated as 0; each level adds one tab.
    const std::string indent(static_cast<size_t>(depth < 0 ? 0 : depth), '\t');
    for (const Entry& entry : entries_) {
        if (!isArray_) {
            stream.Write(indent);
            stream.Write("<key>");
            WriteEscaped(stream, entry.key());
            stream.WriteLine("</key>");
        }
        stream.Write(indent);
        switch (entry.kind()) {
        case Kind::Dict:
        case Kind::Array: {
            std::string_view tag = entry.kind() == Kind::Dict ? "dict" : "array";
            const plistDict* child = entry.child();
            // A missing or empty child is written as a self-closing tag such as "<dict/>".
            if (!child || child->entries_.empty()) {
                stream.Write("<");
                stream.Write(tag);
                stream.WriteLine("/>");
                break;
            }
            stream.Write("<");
            stream.Write(tag);
            stream.WriteLine(">");
            child->Write(stream, depth + 1);
            stream.Write(indent);
            stream.Write("</");
            stream.Write(tag);
            stream.WriteLine(">");
            break;
        }
        case Kind::Boolean:
            // Any boolean text other than "true" in some case is written as false.
            stream.WriteLine(plisttext::EqualsIgnoringCase(entry.value(), "true") ? "<true/>" : "<false/>");
            break;
        case Kind::Data:
            // The Base64 text goes on its own line at the tags' indentation; the reader drops
            // blanks in data.
            stream.WriteLine("<data>");
            stream.Write(indent);
            WriteEscaped(stream, entry.value());
            stream.WriteLine("");
            stream.Write(indent);
            stream.WriteLine("</data>");
            break;
        default: {
            std::string_view type = entry.type();
            stream.Write("<");
            stream.Write(type);
            stream.Write(">");
            const std::optional<std::string> date
                = entry.kind() == Kind::Date ? FileDateText(entry.value()) : std::nullopt;
            // When FileDateText gives a text it is written without escaping; otherwise the stored
            // value is escaped.
            if (date) {
                stream.Write(*date);
            } else {
                WriteEscaped(stream, entry.value());
            }
            stream.Write("</");
            stream.Write(type);
            stream.WriteLine(">");
            break;
        }
        }
    }
}

// Uses the writer's escaping on a string: "<a>" becomes "&lt;a&gt;".
std::string plistDict::BracketsToCode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    Escape(text, [&out](std::string_view piece) { out.append(piece.data(), piece.size()); });
    return out;
}

} // namespace olv

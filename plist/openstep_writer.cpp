/*
 * Writes a plistDict tree as old-style text, with each nested level one tab deeper than its
 * parent. Write clears the output and starts AppendContainer at the root with an empty indent.
 * AppendContainer and AppendValue then call each other down the tree, and every string, key and
 * number passes through AppendString, which decides between a bare and a quoted token. The first
 * value of kind Other stops the walk: false goes back up through every level, `why` names that
 * value, and `out` keeps the text written so far.
 */
#include "openstep_writer.h"

#include "old_style_text.h"

#include <cstdio>

namespace olv::openstepformat {
namespace writer {
namespace {

bool IsBare(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
        || c == '/' || c == ':' || c == '.';
}

// Xcode quotes what a reader could take for a comment, and its templates' placeholders.
bool NeedsQuotes(std::string_view text)
{
    // Some texts made only of bare characters are still quoted. For example, "a//b" is quoted for
    // its "//". The empty text is also quoted, since written bare it would leave no token at all.
    if (text.empty() || text.find("//") != std::string_view::npos || text.find("/*") != std::string_view::npos
        || text.find("___") != std::string_view::npos)
        return true;
    for (char c : text) {
        if (!IsBare(static_cast<unsigned char>(c)))
            return true;
    }
    return false;
}

} // namespace

void AppendString(std::string_view text, char quote, std::string& out)
{
    if (quote == '\0' && !NeedsQuotes(text)) {
        out += text;
        return;
    }
    if (quote == '\0')
        quote = '"';
    out += quote;
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Printable bytes other than the backslash and the quote stay in the pending run and are
        // copied later in one append. Bytes of 0x80 and up also pass, so UTF-8 sequences are
        // written unchanged.
        if (c >= 0x20 && c != 0x7F && c != '\\' && c != static_cast<unsigned char>(quote))
            continue;
        // The run is flushed before the escape is written, and `run` then moves past the escaped
        // byte.
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c == '\\' || c == static_cast<unsigned char>(quote)) {
                out += '\\';
                out += static_cast<char>(c);
            } else {
                // A byte such as 0x01 becomes the six characters \U0001, which with the NUL fit in
                // the eight-byte buffer. The byte 0x7F becomes \U007f.
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\U%04x", c);
                out += escape;
            }
        }
    }
    // Copies the tail after the last escaped byte, or the whole text when nothing needed escaping.
    out.append(text.data() + run, text.size() - run);
    out += quote;
}

bool AppendContainer(const plistDict& node, std::string_view indent, std::string& out, std::string& why)
{
    const bool array = node.isArray();
    out += array ? "(\n" : "{\n";
    // Entries sit one tab deeper than the closing bracket. At depth two, for example, the entries
    // get two tabs and the bracket gets one.
    std::string inner(indent);
    inner += '\t';
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& child = node.EntryAt(i);
        out += inner;
        if (!array) {
            AppendString(child.key(), '\0', out);
            out += " = ";
        }
        // Returns at once on failure, leaving the container open and unfinished in `out`.
        if (!AppendValue(child, inner, '\0', out, why))
            return false;
        // Every entry gets its terminator, including the last one.
        out += array ? ",\n" : ";\n";
    }
    out += indent;
    out += array ? ')' : '}';
    return true;
}

bool AppendValue(
    const plistDict::Entry& entry, std::string_view indent, char quote, std::string& out, std::string& why)
{
    switch (entry.kind()) {
    case plistDict::Kind::Dict:
    case plistDict::Kind::Array:
        return AppendContainer(*entry.child(), indent, out, why);
    case plistDict::Kind::String:
        AppendString(entry.value(), quote, out);
        return true;
    case plistDict::Kind::Integer:
    case plistDict::Kind::Real:
        // Numbers are tokens too: "1.5" stays bare, but "-1" is quoted because '-' is not a bare
        // character.
        AppendString(oldstyle::ScalarText(entry), quote, out);
        return true;
    case plistDict::Kind::Boolean:
    case plistDict::Kind::Data:
    case plistDict::Kind::Date:
        // These kinds skip AppendString, so neither quoting nor escaping is applied to them here.
        out += oldstyle::ScalarText(entry);
        return true;
    case plistDict::Kind::Other:
        break;
    }
    // An entry with an empty key is reported as "the top level".
    why = "the value of " + (entry.key().empty() ? std::string("the top level") : "\"" + entry.key() + "\"")
        + " is of type " + std::string(entry.type()) + ", which old-style text cannot hold";
    return false;
}

} // namespace writer

bool Write(const plistDict& root, std::string& out, std::string& why)
{
    // On failure, `out` holds only the partial text of this call.
    out.clear();
    if (!writer::AppendContainer(root, {}, out, why))
        return false;
    // A newline ends the text after the root's closing bracket.
    out += '\n';
    return true;
}

} // namespace olv::openstepformat

// The dump: a tree printed in the writer's layout, with a line after every dict key that tells
// whether the search has marked it, and carriage returns as line ends (the clipboard's).
#include "olvander/plist/plist.h"

#include "plist_text.h"

namespace olv {
namespace {

constexpr char kLineEnd = '\r';

// A value's own line breaks become the dump's line end, so the text has one kind of line end.
void AppendText(std::string& out, std::string_view text)
{
    size_t from = out.size();
    out += plistDict::BracketsToCode(text);
    for (size_t i = from; i < out.size(); ++i) {
        if (out[i] == '\n')
            out[i] = kLineEnd;
    }
}

void AppendLine(std::string& out, const std::string& indent, std::string_view line)
{
    out += indent;
    out += line;
    out += kLineEnd;
}

} // namespace

void plistDict::DumpTo(std::string& out, int32_t depth) const
{
    const std::string indent(static_cast<size_t>(depth < 0 ? 0 : depth), '\t');
    for (const Entry& entry : entries_) {
        if (!isArray_) {
            out += indent;
            out += "<key>";
            AppendText(out, entry.key());
            out += "</key>";
            out += kLineEnd;
            AppendLine(out, indent, entry.searched() ? "<search/>" : "<nosearch/>");
        }
        switch (entry.kind()) {
        case Kind::Dict:
        case Kind::Array: {
            const std::string tag = entry.kind() == Kind::Dict ? "dict" : "array";
            const plistDict* child = entry.child();
            if (!child || child->entries_.empty()) {
                AppendLine(out, indent, "<" + tag + "/>");
                break;
            }
            AppendLine(out, indent, "<" + tag + ">");
            child->DumpTo(out, depth + 1);
            AppendLine(out, indent, "</" + tag + ">");
            break;
        }
        case Kind::Boolean:
            AppendLine(
                out, indent, plisttext::EqualsIgnoringCase(entry.value(), "true") ? "<true/>" : "<false/>");
            break;
        case Kind::Data:
            AppendLine(out, indent, "<data>");
            out += indent;
            AppendText(out, entry.value());
            out += kLineEnd;
            AppendLine(out, indent, "</data>");
            break;
        default: {
            const std::string_view type = entry.type();
            out += indent;
            out += '<';
            out += type;
            out += '>';
            // Dates stored by key print in the form files hold, as the writer writes them.
            const std::optional<std::string> date
                = entry.kind() == Kind::Date ? FileDateText(entry.value()) : std::nullopt;
            if (date) {
                out += *date;
            } else {
                AppendText(out, entry.value());
            }
            out += "</";
            out += type;
            out += '>';
            out += kLineEnd;
            break;
        }
        }
    }
}

std::string plistDict::Dump(int32_t depth) const
{
    std::string text;
    DumpTo(text, depth);
    return text;
}

std::string plist::DumpText() const
{
    std::string text;
    for (const std::string& header : headers_) {
        text += header;
        text += kLineEnd;
    }
    root_->DumpTo(text, 1);
    text += "</dict>";
    text += kLineEnd;
    text += "</plist>";
    text += kLineEnd;
    return text;
}

} // namespace olv

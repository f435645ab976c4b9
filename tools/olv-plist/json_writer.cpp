#include "tools/olv-plist/json_writer.h"

#include "plist/plist_dict.h"
#include "plist/text_output_stream.h"
#include "tools/olv-plist/utf8.h"

#include <vector>

namespace olv::plisttool {
namespace {

void AppendJsonString(std::string_view text, std::string& out)
{
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
        } else if (const size_t length = Utf8SequenceLength(text, i)) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\\ufffd";
            ++i;
        }
    }
    out += '"';
}

void AppendScalar(const plistDict::Entry& entry, std::string& out)
{
    out += '{';
    if (entry.kind() == plistDict::Kind::Boolean) {
        out += "\"boolean\": ";
        out += entry.value() == "true" ? "true" : "false";
    } else {
        AppendJsonString(entry.type(), out);
        out += ": ";
        AppendJsonString(entry.value(), out);
    }
    out += '}';
}

// One open container of the walk: the node and the position of its next entry.
struct Level {
    const plistDict* node;
    int32_t next;
};

} // namespace

std::string JsonString(std::string_view text)
{
    std::string out;
    AppendJsonString(text, out);
    return out;
}

void WriteJson(const plistDict& node, TextOutputStream& out)
{
    // A walk with its own stack: a tree read from a file may be nested deeper than the call
    // stack would allow.
    std::string chunk;
    std::vector<Level> stack;
    chunk += node.isArray() ? "{\"array\": [" : "{\"dict\": [";
    stack.push_back({ &node, 0 });
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.node->count()) {
            chunk += "]}";
            stack.pop_back();
            if (!stack.empty() && !stack.back().node->isArray())
                chunk += ']';
            continue;
        }
        const plistDict::Entry& entry = level.node->EntryAt(level.next);
        if (level.next++ > 0)
            chunk += ", ";
        const bool inDict = !level.node->isArray();
        if (inDict) {
            chunk += '[';
            AppendJsonString(entry.key(), chunk);
            chunk += ", ";
        }
        if (entry.isContainer() && entry.child()) {
            chunk += entry.child()->isArray() ? "{\"array\": [" : "{\"dict\": [";
            stack.push_back({ entry.child(), 0 });
        } else {
            AppendScalar(entry, chunk);
            if (inDict)
                chunk += ']';
        }
        if (chunk.size() >= (1 << 16)) {
            out.Write(chunk);
            chunk.clear();
        }
    }
    out.Write(chunk);
}

} // namespace olv::plisttool

#include "tools/olv-plist/print_format.h"

#include "olvander/plist/plist_dict.h"
#include "olvander/plist/plist_values.h"
#include "plist/base64.h"
#include "tools/olv-plist/formats.h"
#include "tools/olv-plist/json_reader.h"
#include "tools/olv-plist/json_writer.h"

#include <cstdio>

namespace olv::plisttool {
namespace {

std::string DataText(const std::string& base64Text)
{
    const std::string bytes = base64::Decode(base64Text);
    // Long data shows its start and end, as a person could not read it all anyway.
    constexpr size_t kShown = 24;
    constexpr size_t kEnds = 8;
    std::string text = "{length = " + std::to_string(bytes.size()) + ", bytes = 0x";
    const auto hex = [&text](std::string_view part) {
        char digits[3];
        for (unsigned char c : part) {
            std::snprintf(digits, sizeof digits, "%02x", c);
            text += digits;
        }
    };
    if (bytes.size() <= kShown) {
        hex(bytes);
    } else {
        hex(std::string_view(bytes).substr(0, kEnds));
        text += " ... ";
        hex(std::string_view(bytes).substr(bytes.size() - kEnds));
    }
    return text + "}";
}

std::string ScalarText(const plistDict::Entry& entry)
{
    switch (entry.kind()) {
    case plistDict::Kind::Boolean:
        return entry.value() == "true" ? "true" : "false";
    case plistDict::Kind::Integer:
    case plistDict::Kind::Real:
        return entry.value();
    case plistDict::Kind::Date:
        if (const auto date = PlistDate::FromText(entry.value()))
            return date->SQLDateTime() + " +0000";
        return JsonString(entry.value());
    case plistDict::Kind::Data:
        return DataText(entry.value());
    case plistDict::Kind::Other:
        if (IsNull(entry))
            return "null";
        return JsonString(entry.value());
    default:
        return JsonString(entry.value());
    }
}

// Nesting is bounded by the reader's depth limit, so the walk may recurse.
void PrintNode(const plistDict& node, int depth, bool sorted, std::string& out)
{
    const std::string indent(static_cast<size_t>(depth + 1) * 2, ' ');
    out += node.isArray() ? "[\n" : "{\n";
    std::vector<int32_t> order;
    if (sorted)
        order = SortedPositions(node);
    for (int32_t at = 0; at < node.count(); ++at) {
        const int32_t i = sorted ? order[static_cast<size_t>(at)] : at;
        const plistDict::Entry& entry = node.EntryAt(i);
        out += indent;
        out += node.isArray() ? std::to_string(i) : JsonString(entry.key());
        out += " => ";
        if (entry.isContainer() && entry.child())
            PrintNode(*entry.child(), depth + 1, sorted, out);
        else
            out += ScalarText(entry);
        out += '\n';
    }
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node.isArray() ? "]" : "}";
}

} // namespace

std::string PrintText(const plistDict& root, bool sorted)
{
    std::string out;
    PrintNode(root, 0, sorted, out);
    return out + "\n";
}

std::string PrintValueText(const plistDict::Entry& entry, bool sorted)
{
    std::string out;
    if (entry.isContainer() && entry.child())
        PrintNode(*entry.child(), 0, sorted, out);
    else
        out = ScalarText(entry);
    return out + "\n";
}

} // namespace olv::plisttool

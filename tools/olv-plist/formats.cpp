#include "tools/olv-plist/formats.h"

#include "base/local_text.h"
#include "olvander/plist/binary_format.h"
#include "olvander/plist/plist.h"
#include "olvander/plist/plist_values.h"
#include "plist/openstep_writer.h"
#include "plist/plist_messages.h"
#include "plist/xml_format.h"
#include "tools/olv-plist/json_reader.h"
#include "tools/olv-plist/json_writer.h"
#include "tools/olv-plist/texts.h"

#include <algorithm>
#include <vector>

namespace olv::plisttool {

bool ParseFormat(const std::string& name, bool raw, Format& format)
{
    if (name == "xml1")
        format = Format::Xml;
    else if (name == "binary1")
        format = Format::Binary;
    else if (name == "json")
        format = Format::Json;
    else if (name == "openstep")
        format = Format::OpenStep;
    else if (raw && name == "raw")
        format = Format::Raw;
    else
        return false;
    return true;
}

std::vector<int32_t> SortedPositions(const plistDict& node)
{
    std::vector<int32_t> positions(static_cast<size_t>(node.count()));
    for (int32_t i = 0; i < node.count(); ++i)
        positions[static_cast<size_t>(i)] = i;
    if (!node.isArray()) {
        std::stable_sort(positions.begin(), positions.end(),
            [&node](int32_t a, int32_t b) { return node.EntryAt(a).key() < node.EntryAt(b).key(); });
    }
    return positions;
}

namespace {

const char* FormatName(Format format)
{
    switch (format) {
    case Format::Xml:
        return "xml1";
    case Format::Binary:
        return "binary1";
    case Format::Json:
        return "json";
    case Format::OpenStep:
        return "openstep";
    case Format::Raw:
        break;
    }
    return "raw";
}

// The keys from `node` down to its first null, the deepest first; the walk builds no text
// until it finds one.
bool FindNull(const plistDict& node, std::vector<std::string>& keys)
{
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = node.EntryAt(i);
        const bool found
            = IsNull(entry) || (entry.isContainer() && entry.child() && FindNull(*entry.child(), keys));
        if (!found)
            continue;
        const std::string key = node.isArray() ? std::to_string(i) : entry.key();
        std::string escaped;
        for (char c : key) {
            if (c == '.' || c == '\\')
                escaped += '\\';
            escaped += c;
        }
        keys.push_back(std::move(escaped));
        return true;
    }
    return false;
}

} // namespace

bool NullsFit(const plistDict& node, Format format, std::string& why)
{
    std::vector<std::string> keys;
    if (format == Format::Json || !FindNull(node, keys))
        return true;
    std::string path;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        path = path.empty() ? *key : path + "." + *key;
    why = plistmessage::Format(kNullHasNoForm, { path, FormatName(format) });
    return false;
}

bool EncodeTree(const plistDict& root, Format format, bool pretty, std::string& bytes, std::string& why)
{
    if (format != Format::Raw && !NullsFit(root, format, why))
        return false;
    switch (format) {
    case Format::Xml:
        bytes = xmlformat::Write(root, xmlformat::kNewDocumentHead);
        return true;
    case Format::Binary:
        return binaryformat::Write(root, bytes, why);
    case Format::Json:
        if (!WritePlainJson(root, pretty, bytes, why))
            return false;
        bytes += '\n';
        return true;
    case Format::OpenStep:
        return openstepformat::Write(root, bytes, why);
    case Format::Raw:
        break;
    }
    why = Localized(kRawNeedsScalar);
    return false;
}

bool EncodeEntry(
    const plistDict& node, int32_t position, Format format, bool pretty, std::string& bytes, std::string& why)
{
    const plistDict::Entry& entry = node.EntryAt(position);
    if (entry.isContainer()) {
        if (format == Format::Raw) {
            // As plutil(1) prints them: an array's count, a dict's keys in sorted order, a line each.
            const plistDict& child = *entry.child();
            bytes.clear();
            if (child.isArray()) {
                bytes = std::to_string(child.count()) + "\n";
                return true;
            }
            for (int32_t position : SortedPositions(child))
                bytes += child.EntryAt(position).key() + "\n";
            return true;
        }
        return EncodeTree(*entry.child(), format, pretty, bytes, why);
    }
    if (IsNull(entry) && format != Format::Json) {
        why = plistmessage::Format(kNullHasNoForm,
            { entry.key().empty() ? Localized(kNullKeyPathTop) : entry.key(), FormatName(format) });
        return false;
    }
    switch (format) {
    case Format::Xml: {
        // A one-value document: the writer lays out the entry as an array's element would stand.
        plistDict holder;
        holder.Clear(true);
        holder.LoadScalar({}, entry.type(), entry.value());
        const std::string text = xmlformat::Write(holder, xmlformat::kNewDocumentHead);
        const size_t open = text.find("<array>\n");
        const size_t close = text.rfind("</array>\n");
        std::string value = text.substr(open + 8, close - open - 8);
        // The element lines lose the one tab of the array's level.
        std::string unindented;
        for (size_t at = 0; at < value.size();) {
            size_t end = value.find('\n', at);
            end = end == std::string::npos ? value.size() : end + 1;
            std::string_view line(value.data() + at, end - at);
            if (!line.empty() && line.front() == '\t')
                line.remove_prefix(1);
            unindented += line;
            at = end;
        }
        bytes = text.substr(0, open) + unindented + text.substr(close + 9);
        return true;
    }
    case Format::Binary:
        return binaryformat::WriteValue(entry, bytes, why);
    case Format::Json:
        if (!WritePlainJsonValue(entry, pretty, bytes, why))
            return false;
        bytes += '\n';
        return true;
    case Format::OpenStep:
        // A value alone, as old-style text may hold one at the top.
        bytes.clear();
        if (!openstepformat::writer::AppendValue(entry, {}, '\0', bytes, why))
            return false;
        bytes += '\n';
        return true;
    case Format::Raw:
        if (!RawText(entry, bytes, why))
            return false;
        bytes += '\n';
        return true;
    }
    return false;
}

} // namespace olv::plisttool

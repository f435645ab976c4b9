#include "tools/olv-plist/json_writer.h"

#include "base/utf8.h"
#include "olvander/plist/plist_dict.h"
#include "olvander/plist/plist_values.h"
#include "plist/base64.h"
#include "plist/plist_messages.h"
#include "plist/text_output_stream.h"
#include "plist/value_text.h"
#include "tools/olv-plist/formats.h"
#include "tools/olv-plist/json_reader.h"
#include "tools/olv-plist/texts.h"

#include <cmath>
#include <cstdlib>
#include <optional>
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
        } else if (const size_t length = unicode::Utf8SequenceLength(text, i)) {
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

namespace {

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A number as JSON spells it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][-+]?[0-9]+)?
bool IsJsonNumber(std::string_view text)
{
    const auto digits = [&](size_t at) {
        size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end - at;
    };
    size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t whole = digits(at);
    if (whole == 0 || (whole > 1 && text[at] == '0'))
        return false;
    at += whole;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = digits(at + 1);
        if (fraction == 0)
            return false;
        at += 1 + fraction;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        const size_t exponent = digits(at);
        if (exponent == 0)
            return false;
        at += exponent;
    }
    return at == text.size();
}

// The entry's value as JSON (numbers, booleans, strings) or as raw text; false with `why`.
bool ScalarText(const plistDict::Entry& entry, bool json, std::string& out, std::string& why)
{
    const std::string& value = entry.value();
    switch (entry.kind()) {
    case plistDict::Kind::Boolean:
        out += value == "true" ? "true" : "false";
        return true;
    case plistDict::Kind::Integer: {
        const std::string text = Trim(value);
        const std::optional<valuetext::IntegerText> integer = valuetext::ReadInteger(text);
        if (integer && !integer->hex) {
            if (integer->negative)
                out += '-';
            out += integer->digits;
            return true;
        }
        if (integer && integer->digits.size() <= 16) {
            const unsigned long long magnitude
                = std::strtoull(std::string(integer->digits).c_str(), nullptr, 16);
            if (integer->negative)
                out += '-';
            out += std::to_string(magnitude);
            return true;
        }
        break;
    }
    case plistDict::Kind::Real: {
        const std::string text = Trim(value);
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(number))
            break;
        std::string number_text = IsJsonNumber(text) ? text : plistnumber::DoubleText(number);
        // A real stays a real when read back: "3" and "-0" would come back as integers.
        if (json && number_text.find_first_of(".eE") == std::string::npos)
            number_text += ".0";
        out += number_text;
        return true;
    }
    case plistDict::Kind::Date:
        if (const auto date = PlistDate::FromText(Trim(value))) {
            const std::string text = date->PlistDateTime();
            out += json ? JsonString(text) : text;
            return true;
        }
        break;
    case plistDict::Kind::Data:
        if (const auto bytes = base64::DecodeExactly(value)) {
            const std::string text = base64::Encode(*bytes);
            out += json ? JsonString(text) : text;
            return true;
        }
        break;
    case plistDict::Kind::Other:
        if (IsNull(entry)) {
            if (!json) {
                why = plistmessage::Format(kNullHasNoForm, { entry.key(), "raw" });
                return false;
            }
            out += "null";
            return true;
        }
        [[fallthrough]];
    default:
        if (json && !unicode::IsUtf8(value))
            break;
        out += json ? JsonString(value) : value;
        return true;
    }
    why = plistmessage::Format(kNoJsonForm, { entry.key(), std::string(entry.type()), value });
    return false;
}

void NewLine(bool pretty, int depth, std::string& out)
{
    if (!pretty)
        return;
    out += '\n';
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

bool PlainNode(const plistDict& node, bool pretty, int depth, std::string& out, std::string& why);

bool PlainValue(const plistDict::Entry& entry, bool pretty, int depth, std::string& out, std::string& why)
{
    if (entry.isContainer())
        return PlainNode(*entry.child(), pretty, depth, out, why);
    return ScalarText(entry, true, out, why);
}

// Nesting is bounded by the reader's depth limit, so the walk may recurse.
bool PlainNode(const plistDict& node, bool pretty, int depth, std::string& out, std::string& why)
{
    const bool array = node.isArray();
    out += array ? '[' : '{';
    // Indented JSON sorts a dict's keys, as plutil -r does ("sort the keys like -p does").
    std::vector<int32_t> order;
    if (pretty)
        order = SortedPositions(node);
    for (int32_t at = 0; at < node.count(); ++at) {
        const int32_t i = pretty ? order[static_cast<size_t>(at)] : at;
        const plistDict::Entry& entry = node.EntryAt(i);
        if (at > 0)
            out += ',';
        NewLine(pretty, depth + 1, out);
        if (!array) {
            if (!unicode::IsUtf8(entry.key())) {
                why = plistmessage::Format(kNoJsonKey, { entry.key() });
                return false;
            }
            out += JsonString(entry.key());
            out += pretty ? " : " : ":";
        }
        if (!PlainValue(entry, pretty, depth + 1, out, why))
            return false;
    }
    if (node.count() > 0)
        NewLine(pretty, depth, out);
    out += array ? ']' : '}';
    return true;
}

} // namespace

bool WritePlainJson(const plistDict& node, bool pretty, std::string& out, std::string& why)
{
    out.clear();
    return PlainNode(node, pretty, 0, out, why);
}

bool WritePlainJsonValue(const plistDict::Entry& entry, bool pretty, std::string& out, std::string& why)
{
    out.clear();
    return PlainValue(entry, pretty, 0, out, why);
}

bool RawText(const plistDict::Entry& entry, std::string& out, std::string& why)
{
    out.clear();
    return ScalarText(entry, false, out, why);
}

} // namespace olv::plisttool

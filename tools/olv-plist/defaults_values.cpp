#include "tools/olv-plist/defaults_values.h"

#include "base/case_folding.h"
#include "olvander/plist/openstep_format.h"
#include "olvander/plist/plist_dict.h"
#include "olvander/plist/plist_values.h"
#include "plist/base64.h"
#include "tools/olv-plist/buddy_values.h"
#include "tools/olv-plist/tree_edit.h"
#include "tools/olv-plist/xml_text.h"

namespace olv::plisttool {
namespace {

// The library's type for a scalar flag; empty for a flag that is none.
std::string ScalarElement(const std::string& flag)
{
    if (flag == "-string")
        return "string";
    if (flag == "-int" || flag == "-integer")
        return "integer";
    if (flag == "-float")
        return "real";
    if (flag == "-bool" || flag == "-boolean")
        return "boolean";
    if (flag == "-date")
        return "date";
    if (flag == "-data")
        return "data";
    return {};
}

bool HexBytes(const std::string& text, std::string& bytes)
{
    std::string digits;
    for (char c : text) {
        if (c != ' ' && c != '<' && c != '>')
            digits += c;
    }
    if (digits.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < digits.size(); i += 2) {
        unsigned value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = digits[j];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0)
                return false;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        bytes += static_cast<char>(value);
    }
    return true;
}

// Stores the scalar `text` of `element` type in `node` under `key`; false with why.
bool StoreScalar(plistDict& node, const std::string& key, const std::string& element, const std::string& text,
    std::string& why)
{
    std::string stored;
    bool valid = false;
    if (element == "data") {
        std::string bytes;
        valid = HexBytes(text, bytes);
        stored = base64::Encode(bytes);
    } else if (element == "boolean") {
        // defaults takes these words alone.
        for (const char* word : { "yes", "true", "1", "no", "false", "0" }) {
            if (unicode::EqualsIgnoringCase(text, word))
                valid = BuddyScalarText(element, true, text, stored);
        }
    } else if (element == "date") {
        // defaults prints dates as "2009-03-05 07:08:09 +0000" and takes them back so.
        std::string date = text;
        if (date.size() > 6 && date.compare(date.size() - 6, 6, " +0000") == 0)
            date.resize(date.size() - 6);
        valid = BuddyScalarText(element, true, date, stored);
    } else {
        valid = BuddyScalarText(element, true, text, stored);
    }
    if (!valid) {
        why = "Could not read \"" + text + "\" as a value of type " + element;
        return false;
    }
    if (element == "string") {
        if (const std::string bad = NotXmlText(text); !bad.empty()) {
            why = "A property list cannot hold " + bad;
            return false;
        }
    }
    node.LoadScalar(key, element, stored);
    return true;
}

// A plain value, as defaults takes one: old-style text when it reads as such ("(a, b)", "{k = v;}",
// "<0a0b>", a quoted string), else the text itself as a string. A text that opens as old-style
// text but does not read is refused, as defaults refuses it; so is one with a backslash, since
// what its escapes were meant to say is not known.
bool StorePlain(plistDict& node, const std::string& key, const std::string& text, std::string& why)
{
    plistDict parsed;
    const openstepformat::ReadResult read
        = openstepformat::Read(text, parsed, openstepformat::TopLevel::AnyValue);
    if (read.read && !read.tooDeep) {
        if (!read.loneValue) {
            CopyEntries(parsed, node.LoadContainer(key, parsed.isArray()));
            return true;
        }
        const plistDict::Entry& value = parsed.EntryAt(0);
        if (!value.isContainer()) {
            node.LoadScalar(key, value.type(), value.value());
            return true;
        }
        CopyEntries(*value.child(), node.LoadContainer(key, value.child()->isArray()));
        return true;
    }
    const bool looksOldStyle
        = !text.empty() && std::string_view("{(<\"").find(text[0]) != std::string_view::npos;
    if (looksOldStyle) {
        why = "Could not parse: " + text + ".  Try single-quoting it. (" + read.why + ")";
        return false;
    }
    if (text.find('\\') != std::string::npos) {
        why = "Could not read " + text + " as old-style text: " + read.why;
        return false;
    }
    return StoreScalar(node, key, "string", text, why);
}

// One item of an array or a dict, at `at`: "-TYPE VALUE" or a plain string. Advances `at`.
bool StoreItem(plistDict& node, const std::string& key, const std::vector<std::string>& args, size_t& at,
    std::string& why)
{
    const std::string element = ScalarElement(args[at]);
    if (!element.empty()) {
        if (at + 1 >= args.size()) {
            why = "The " + args[at] + " of an item has no value";
            return false;
        }
        at += 2;
        return StoreScalar(node, key, element, args[at - 1], why);
    }
    return StorePlain(node, key, args[at++], why);
}

} // namespace

bool ParseDefaultsValue(
    const std::vector<std::string>& args, plistDict& holder, DefaultsWriteMode& mode, std::string& why)
{
    holder.Clear(true);
    mode = DefaultsWriteMode::Replace;
    if (args.empty()) {
        why = "No value given";
        return false;
    }
    const std::string& flag = args[0];
    const std::string element = ScalarElement(flag);
    if (!element.empty()) {
        if (args.size() != 2) {
            why = flag + " takes one value";
            return false;
        }
        return StoreScalar(holder, {}, element, args[1], why);
    }
    if (flag == "-array" || flag == "-array-add") {
        mode = flag == "-array" ? DefaultsWriteMode::Replace : DefaultsWriteMode::ArrayAdd;
        plistDict& array = holder.LoadContainer({}, true);
        for (size_t at = 1; at < args.size();) {
            if (!StoreItem(array, {}, args, at, why))
                return false;
        }
        return true;
    }
    if (flag == "-dict" || flag == "-dict-add") {
        mode = flag == "-dict" ? DefaultsWriteMode::Replace : DefaultsWriteMode::DictAdd;
        plistDict& dict = holder.LoadContainer({}, false);
        for (size_t at = 1; at < args.size();) {
            const std::string key = args[at++];
            if (at >= args.size()) {
                why = "The key " + key + " of " + flag + " has no value";
                return false;
            }
            if (!StoreItem(dict, key, args, at, why))
                return false;
        }
        return true;
    }
    if (args.size() != 1) {
        why = "A plain value is one argument";
        return false;
    }
    return StorePlain(holder, {}, flag, why);
}

} // namespace olv::plisttool

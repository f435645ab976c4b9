// libplist 2.2 does the byte work. Where its API cannot say a value (an integer of 2^63 or more,
// and whether a 64-bit pattern is negative; a date outside 1933-2069), the one node goes through
// libplist's own XML form, which holds it. Every written form is read back and compared with the
// tree before it is handed out, so a value libplist cannot keep is refused, never changed.
#include "binary_format.h"

#include "base64.h"
#include "plist_text.h"
#include "plist_values.h"

#include LIBPLIST_HEADER

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace olv::binaryformat {
namespace {

using Kind = plistDict::Kind;

struct NodeFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeFree>;

constexpr std::string_view kUidKey = "CF$UID";
// 2001-01-01T00:00:00Z, where binary property lists count their dates from, in Unix seconds.
constexpr int64_t kEpoch2001 = 978307200;
constexpr int64_t kSecondsPerDay = 86400;

// ---- Calendar (proleptic Gregorian, any year)

int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

// "YYYY-MM-DDTHH:MM:SSZ" for whole seconds since 2001; years of four digits at least, as Apple
// writes them.
std::string DateText(int64_t seconds)
{
    const int64_t unix = seconds + kEpoch2001;
    int64_t days = unix / kSecondsPerDay;
    int64_t rest = unix % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    char text[64];
    std::snprintf(text, sizeof text, "%s%04lld-%02u-%02uT%02d:%02d:%02dZ", year < 0 ? "-" : "",
        static_cast<long long>(year < 0 ? -year : year), month, day, static_cast<int>(rest / 3600),
        static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

bool Digits(std::string_view text, size_t& at, size_t count, int64_t& value)
{
    value = 0;
    const size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && (count == 0 || at - start < count)) {
        if (at - start >= 15)
            return false;
        value = value * 10 + (text[at++] - '0');
    }
    return at > start && (count == 0 || at - start == count);
}

// Seconds since 2001 of a date text: "[-]Y...Y-MM-DD" with "THH:MM:SS" (or " HH:MM:SS", the
// form dates set by key are stored in) and an optional "Z".
std::optional<int64_t> DateSeconds(std::string_view text)
{
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    at += negative;
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    int64_t hour = 0;
    int64_t minute = 0;
    int64_t second = 0;
    if (!Digits(text, at, 0, year) || at >= text.size() || text[at++] != '-' || !Digits(text, at, 2, month)
        || at >= text.size() || text[at++] != '-' || !Digits(text, at, 2, day))
        return std::nullopt;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        ++at;
        if (!Digits(text, at, 2, hour) || at >= text.size() || text[at++] != ':'
            || !Digits(text, at, 2, minute) || at >= text.size() || text[at++] != ':'
            || !Digits(text, at, 2, second))
            return std::nullopt;
    }
    if (at < text.size() && text[at] == 'Z')
        ++at;
    if (at != text.size() || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59
        || second > 59)
        return std::nullopt;
    const int64_t days
        = DaysFromCivil(negative ? -year : year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return (days * kSecondsPerDay + hour * 3600 + minute * 60 + second) - kEpoch2001;
}

// ---- Numbers as texts

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty()
        && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty()
        && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// An integer text: sign and magnitude, decimal or "0x" hexadecimal as XML readers take them;
// magnitudes up to 2^64 - 1.
struct Integer {
    bool negative = false;
    uint64_t magnitude = 0;
    bool operator==(const Integer& other) const
    {
        return magnitude == other.magnitude && (negative == other.negative || magnitude == 0);
    }
};

std::optional<Integer> ParseInteger(std::string_view text)
{
    text = Trimmed(text);
    Integer value;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        value.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value.magnitude, base);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    if (value.negative && value.magnitude > (uint64_t { 1 } << 63))
        return std::nullopt;
    return value;
}

// A real text, as XML readers take it: a decimal number, or nan and inf(inity) with a sign.
std::optional<double> ParseReal(std::string_view text)
{
    text = Trimmed(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (plisttext::EqualsIgnoringCase(body, "nan"))
        return negative ? -std::numeric_limits<double>::quiet_NaN()
                        : std::numeric_limits<double>::quiet_NaN();
    if (plisttext::EqualsIgnoringCase(body, "inf") || plisttext::EqualsIgnoringCase(body, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (body.empty() || body[0] == '-' || body[0] == '+')
        return std::nullopt;
    double value = 0;
    auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    if (result.ptr != body.data() + body.size())
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range)
        value = plistnumber::TextToDouble(body); // saturates, as readers do
    else if (result.ec != std::errc())
        return std::nullopt;
    return negative ? -value : value;
}

bool SameReal(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- One node through libplist's XML form

std::string NodeXmlText(plist_t node, std::string_view tag)
{
    Node copy(plist_copy(node));
    char* xml = nullptr;
    uint32_t length = 0;
    if (copy)
        plist_to_xml(static_cast<plist_t>(copy.get()), &xml, &length);
    if (!xml)
        return {};
    std::string text(xml, length);
    plist_to_xml_free(xml);
    const std::string open = "<" + std::string(tag) + ">";
    const size_t from = text.find(open);
    const size_t to = text.find("</" + std::string(tag) + ">");
    if (from == std::string::npos || to == std::string::npos || to < from + open.size())
        return {};
    return text.substr(from + open.size(), to - from - open.size());
}

Node NodeFromXml(std::string_view element)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
        + std::string(element) + "\n</plist>\n";
    plist_t node = nullptr;
    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &node);
    return Node(node);
}

// ---- Reading

std::optional<std::string> IntegerOf(plist_t node)
{
    uint64_t bits = 0;
    plist_get_uint_val(node, &bits);
    if ((bits >> 63) == 0)
        return std::to_string(bits);
    // The same 64 bits are -1 or 2^64 - 1: libplist's XML form tells which.
    const std::string text = NodeXmlText(node, "integer");
    if (text.empty())
        return std::nullopt;
    return std::string(Trimmed(text));
}

std::optional<std::string> DateOf(plist_t node)
{
    int32_t seconds = 0;
    int32_t micro = 0;
    plist_get_date_val(node, &seconds, &micro);
    if (seconds != std::numeric_limits<int32_t>::min())
        return DateText(static_cast<int64_t>(std::floor(seconds + micro / 1e6)));
    // Outside what the API's 32-bit seconds hold: libplist's XML form has the date, its year
    // unpadded.
    const std::string text = NodeXmlText(node, "date");
    const std::optional<int64_t> parsed = text.empty() ? std::nullopt : DateSeconds(Trimmed(text));
    if (!parsed)
        return std::nullopt;
    return DateText(*parsed);
}

// Whether some string of the binary property list holds a NUL character. libplist 2.2 cuts such a
// string short when it reads it, and aborts on such a key; so the bytes are looked at first. A
// walk over the object table, every bound checked: what it cannot follow is left to libplist's
// own checks.
bool AStringHoldsNul(std::string_view bytes)
{
    constexpr size_t kTrailer = 32;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n < 8 + kTrailer)
        return false;
    const auto number = [p](size_t at, unsigned size) {
        uint64_t value = 0;
        for (unsigned i = 0; i < size; ++i)
            value = (value << 8) | p[at + i];
        return value;
    };
    const unsigned char* trailer = p + n - kTrailer;
    const unsigned offsetSize = trailer[6];
    const uint64_t objects = number(n - kTrailer + 8, 8);
    const uint64_t table = number(n - kTrailer + 24, 8);
    if (offsetSize == 0 || offsetSize > 8 || table >= n || objects > (n - table) / offsetSize)
        return false;
    for (uint64_t i = 0; i < objects; ++i) {
        const uint64_t at = number(static_cast<size_t>(table + i * offsetSize), offsetSize);
        if (at >= n)
            continue;
        const unsigned kind = p[at] & 0xF0;
        if (kind != 0x50 && kind != 0x60 && kind != 0x70)
            continue;
        // The length: in the marker, or in an integer object after it.
        uint64_t units = p[at] & 0x0F;
        uint64_t text = at + 1;
        if (units == 0x0F) {
            if (text >= n || (p[text] & 0xF0) != 0x10 || (p[text] & 0x0F) > 3)
                continue;
            const unsigned size = 1u << (p[text] & 0x0F);
            if (text + 1 + size > n)
                continue;
            units = number(static_cast<size_t>(text + 1), size);
            text += 1 + size;
        }
        const uint64_t width = kind == 0x60 ? 2 : 1;
        if (units > (n - text) / width)
            continue;
        for (uint64_t u = 0; u < units; ++u) {
            const size_t unit = static_cast<size_t>(text + u * width);
            if (p[unit] == 0 && (width == 1 || p[unit + 1] == 0))
                return true;
        }
    }
    return false;
}

// Frees a dict iterator of libplist 2.2 (plain malloc) when it goes.
struct IterFree {
    void operator()(void* iter) const { std::free(iter); }
};

struct ReadFrame {
    plist_t node;
    plistDict* target;
    int depth;
    uint32_t next = 0;
    std::unique_ptr<void, IterFree> iter;
};

const char* TypeName(plist_type type)
{
    switch (type) {
    case PLIST_BOOLEAN:
        return "boolean";
    case PLIST_UINT:
        return "integer";
    case PLIST_REAL:
        return "real";
    case PLIST_STRING:
        return "string";
    case PLIST_ARRAY:
        return "array";
    case PLIST_DICT:
        return "dict";
    case PLIST_DATE:
        return "date";
    case PLIST_DATA:
        return "data";
    case PLIST_UID:
        return "UID";
    default:
        return "unknown object";
    }
}

// Stores `value` under `key` in `target`; a container comes back for the walk to fill.
plistDict* Store(plist_t value, const std::string& key, plistDict& target, std::string& why)
{
    const plist_type type = plist_get_node_type(value);
    switch (type) {
    case PLIST_DICT:
    case PLIST_ARRAY:
        return &target.LoadContainer(key, type == PLIST_ARRAY);
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(value, &flag);
        target.LoadScalar(key, "boolean", flag ? "true" : "false");
        return nullptr;
    }
    case PLIST_UINT:
        if (std::optional<std::string> text = IntegerOf(value))
            target.LoadScalar(key, "integer", std::move(*text));
        else
            why = "an integer libplist cannot tell";
        return nullptr;
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(value, &number);
        target.LoadScalar(key, "real", plistnumber::DoubleText(number));
        return nullptr;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(value, &length);
        target.LoadScalar(key, "string", text ? std::string(text, length) : std::string());
        return nullptr;
    }
    case PLIST_DATE:
        if (std::optional<std::string> text = DateOf(value))
            target.LoadScalar(key, "date", std::move(*text));
        else
            why = "a date out of range";
        return nullptr;
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(value, &length);
        target.LoadScalar(
            key, "data", base64::Encode(std::string_view(bytes ? bytes : "", bytes ? length : 0)));
        return nullptr;
    }
    case PLIST_UID: {
        uint64_t id = 0;
        plist_get_uid_val(value, &id);
        target.LoadContainer(key, false).LoadScalar(kUidKey, "integer", std::to_string(id));
        return nullptr;
    }
    default:
        why = std::string("an object of a kind the tree cannot hold (") + TypeName(type) + ")";
        return nullptr;
    }
}

// ---- Writing

// "a:b:0" for the entry `key` of `node`, as olv-plist names entries.
std::string EntryPath(const plistDict& node, std::string_view key)
{
    std::vector<const std::string*> names;
    for (const plistDict* at = &node; at && at->parent(); at = at->parent())
        names.push_back(&at->name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += **it + ":";
    path += key;
    return path.empty() ? "\"\"" : path; // the key "" at the top
}

bool IsUidReference(const plistDict& node)
{
    return !node.isArray() && node.count() == 1 && node.EntryAt(0).key() == kUidKey
        && node.EntryAt(0).kind() == Kind::Integer && ParseInteger(node.EntryAt(0).value())
        && !ParseInteger(node.EntryAt(0).value())->negative;
}

Node IntegerNode(const Integer& value)
{
    if (!value.negative && value.magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return NodeFromXml("<integer>" + std::to_string(value.magnitude) + "</integer>");
    const uint64_t bits = value.negative ? ~value.magnitude + 1 : value.magnitude;
    return Node(plist_new_uint(bits));
}

Node DateNode(int64_t seconds)
{
    if (seconds > std::numeric_limits<int32_t>::min() && seconds <= std::numeric_limits<int32_t>::max())
        return Node(plist_new_date(static_cast<int32_t>(seconds), 0));
    return NodeFromXml("<date>" + DateText(seconds) + "</date>");
}

// The libplist node of a scalar entry; nil, with `why`, when it has none.
Node ScalarNode(const plistDict::Entry& entry, std::string& why)
{
    const std::string& text = entry.value();
    switch (entry.kind()) {
    case Kind::String:
        if (text.find('\0') != std::string::npos) {
            why = "holds a NUL character, which libplist cannot store";
            return nullptr;
        }
        return Node(plist_new_string(text.c_str()));
    case Kind::Integer:
        if (const std::optional<Integer> value = ParseInteger(text))
            return IntegerNode(*value);
        why = "is no integer from -2^63 to 2^64-1";
        return nullptr;
    case Kind::Real:
        if (const std::optional<double> value = ParseReal(text))
            return Node(plist_new_real(*value));
        why = "is no number";
        return nullptr;
    case Kind::Boolean:
        return Node(plist_new_bool(plisttext::EqualsIgnoringCase(text, "true")));
    case Kind::Date:
        if (const std::optional<int64_t> seconds = DateSeconds(text))
            return DateNode(*seconds);
        why = "is no date";
        return nullptr;
    case Kind::Data:
        if (const std::optional<std::string> bytes = base64::DecodeExactly(text))
            return Node(plist_new_data(bytes->data(), bytes->size()));
        why = "is no Base64 text";
        return nullptr;
    default:
        why = "is of type " + std::string(entry.type()) + ", which binary property lists do not know";
        return nullptr;
    }
}

struct WriteFrame {
    const plistDict* node;
    plist_t target;
    int32_t next = 0;
};

bool Attach(plist_t container, const plistDict& node, const std::string& key, Node value)
{
    if (!value)
        return false;
    if (node.isArray())
        plist_array_append_item(container, value.release());
    else
        plist_dict_set_item(container, key.c_str(), value.release());
    return true;
}

Node Build(const plistDict& root, std::string& why)
{
    Node top(root.isArray() ? plist_new_array() : plist_new_dict());
    std::vector<WriteFrame> stack;
    stack.push_back({ &root, static_cast<plist_t>(top.get()) });
    while (!stack.empty()) {
        WriteFrame& frame = stack.back();
        if (frame.next == frame.node->count()) {
            stack.pop_back();
            continue;
        }
        const plistDict& node = *frame.node;
        const plist_t target = frame.target;
        const plistDict::Entry& entry = node.EntryAt(frame.next++);
        if (!node.isArray() && entry.key().find('\0') != std::string::npos) {
            why = EntryPath(node, entry.key())
                + ": its key holds a NUL character, which libplist cannot store";
            return nullptr;
        }
        if (entry.isContainer() && entry.child()) {
            const plistDict& child = *entry.child();
            if (IsUidReference(child)) {
                Attach(target, node, entry.key(),
                    Node(plist_new_uid(ParseInteger(child.EntryAt(0).value())->magnitude)));
                continue;
            }
            Node container(child.isArray() ? plist_new_array() : plist_new_dict());
            const plist_t into = static_cast<plist_t>(container.get());
            Attach(target, node, entry.key(), std::move(container));
            stack.push_back({ &child, into });
            continue;
        }
        std::string problem;
        if (!Attach(target, node, entry.key(), ScalarNode(entry, problem))) {
            why = EntryPath(node, entry.key()) + ": " + (problem.empty() ? "cannot be stored" : problem);
            return nullptr;
        }
    }
    return top;
}

// The scalar texts `a` and `b` stand for the same value of their kind.
bool SameValue(const plistDict::Entry& a, const plistDict::Entry& b)
{
    switch (a.kind()) {
    case Kind::Integer:
        return ParseInteger(a.value()) == ParseInteger(b.value());
    case Kind::Real: {
        const std::optional<double> x = ParseReal(a.value());
        const std::optional<double> y = ParseReal(b.value());
        return x && y && SameReal(*x, *y);
    }
    case Kind::Date:
        return DateSeconds(a.value()) == DateSeconds(b.value());
    case Kind::Data:
        return base64::DecodeExactly(a.value()) == base64::DecodeExactly(b.value());
    case Kind::Boolean:
        return plisttext::EqualsIgnoringCase(a.value(), "true")
            == plisttext::EqualsIgnoringCase(b.value(), "true");
    default:
        return a.value() == b.value();
    }
}

// Where `read` (the tree read back from the bytes written) differs from `written` (an entry's
// path, which is empty for the key "" at the top); nothing when it holds every entry with the
// same value.
std::optional<std::string> FirstDifference(const plistDict& written, const plistDict& read)
{
    std::vector<std::pair<const plistDict*, const plistDict*>> stack { { &written, &read } };
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (a->count() != b->count() || a->isArray() != b->isArray())
            return a->parent() ? EntryPath(*a->parent(), a->name()) : "the top level";
        for (int32_t i = 0; i < a->count(); ++i) {
            const plistDict::Entry& x = a->EntryAt(i);
            const plistDict::Entry& y = b->EntryAt(i);
            if (x.key() != y.key() || x.isContainer() != y.isContainer()
                || (!x.isContainer() && (x.kind() != y.kind() || !SameValue(x, y))))
                return EntryPath(*a, x.key());
            if (x.isContainer() && x.child() && y.child())
                stack.push_back({ x.child(), y.child() });
        }
    }
    return std::nullopt;
}

} // namespace

bool IsBinary(std::string_view bytes)
{
    return bytes.substr(0, 6) == "bplist";
}

ReadResult Read(std::string_view bytes, plistDict& root, TopLevel accept)
{
    ReadResult result;
    root.Clear(false);
    if (AStringHoldsNul(bytes)) {
        result.why = "a string in it holds a NUL character, which libplist cannot read";
        return result;
    }
    plist_t parsed = nullptr;
    if (bytes.size() <= std::numeric_limits<uint32_t>::max())
        plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    const Node top(parsed);
    if (!top) {
        result.why = "it is damaged or no binary property list";
        return result;
    }
    const plist_type type = plist_get_node_type(parsed);
    if (type != PLIST_DICT && type != PLIST_ARRAY) {
        if (accept == TopLevel::Container) {
            result.why = std::string("its top level is a ") + TypeName(type) + ", not a dict or an array";
            return result;
        }
        root.Clear(true);
        Store(parsed, {}, root, result.why);
        if (!result.why.empty()) {
            result.why = "its top-level value: " + result.why;
            root.Clear(false);
            return result;
        }
        result.read = true;
        result.loneValue = true;
        return result;
    }
    root.Clear(type == PLIST_ARRAY);

    // A walk with its own stack: the bytes may nest deeper than the call stack would allow.
    std::vector<ReadFrame> stack;
    stack.push_back({ parsed, &root, 0, 0, nullptr });
    while (!stack.empty()) {
        ReadFrame& frame = stack.back();
        plist_t value = nullptr;
        std::string key;
        if (plist_get_node_type(frame.node) == PLIST_DICT) {
            if (!frame.iter) {
                plist_dict_iter iter = nullptr;
                plist_dict_new_iter(frame.node, &iter);
                frame.iter.reset(iter);
            }
            if (frame.next >= plist_dict_get_size(frame.node)) {
                stack.pop_back();
                continue;
            }
            ++frame.next;
            // The value alone: libplist 2.2 asserts (and aborts) when asked for a key that is no
            // string, which damaged bytes can make. The key is checked here instead.
            plist_dict_next_item(frame.node, frame.iter.get(), nullptr, &value);
            const plist_t keyNode = value ? plist_dict_item_get_key(value) : nullptr;
            if (!keyNode || plist_get_node_type(keyNode) != PLIST_KEY) {
                result.why
                    = EntryPath(*frame.target, std::to_string(frame.next - 1)) + ": a key that is no string";
                root.Clear(false);
                return result;
            }
            char* name = nullptr;
            plist_get_key_val(keyNode, &name);
            key = name ? name : "";
            std::free(name);
        } else {
            if (frame.next >= plist_array_get_size(frame.node)) {
                stack.pop_back();
                continue;
            }
            value = plist_array_get_item(frame.node, frame.next++);
        }
        if (!value)
            continue;
        const int depth = frame.depth;
        plistDict* child = Store(value, key, *frame.target, result.why);
        if (!result.why.empty()) {
            result.why = EntryPath(*frame.target,
                             frame.target->isArray() ? std::to_string(frame.target->count()) : key)
                + ": " + result.why;
            root.Clear(false);
            return result;
        }
        if (!child)
            continue;
        if (depth + 1 < plistDict::kMaxDepth)
            stack.push_back({ value, child, depth + 1, 0, nullptr });
        else
            result.tooDeep = true;
    }
    result.read = true;
    return result;
}

namespace {

bool Serialize(const Node& top, std::string& bytes, std::string& why)
{
    char* written = nullptr;
    uint32_t length = 0;
    plist_to_bin(static_cast<plist_t>(top.get()), &written, &length);
    if (!written) {
        why = "libplist wrote nothing";
        return false;
    }
    bytes.assign(written, length);
    plist_to_bin_free(written);
    return true;
}

} // namespace

bool Write(const plistDict& root, std::string& bytes, std::string& why)
{
    const Node top = Build(root, why);
    if (!top || !Serialize(top, bytes, why))
        return false;

    plistDict check;
    const ReadResult reread = Read(bytes, check);
    const std::optional<std::string> difference
        = reread.read ? FirstDifference(root, check) : std::optional<std::string>("the whole tree");
    if (difference) {
        why = *difference + ": its binary form does not read back as the same value";
        bytes.clear();
        return false;
    }
    return true;
}

bool WriteValue(const plistDict::Entry& entry, std::string& bytes, std::string& why)
{
    if (entry.isContainer() && entry.child())
        return Write(*entry.child(), bytes, why);
    std::string problem;
    const Node top = ScalarNode(entry, problem);
    if (!top) {
        why = "the value " + problem;
        return false;
    }
    if (!Serialize(top, bytes, why))
        return false;
    plistDict check;
    const ReadResult reread = Read(bytes, check, TopLevel::AnyValue);
    if (!reread.read || !reread.loneValue || check.count() != 1 || check.EntryAt(0).kind() != entry.kind()
        || !SameValue(entry, check.EntryAt(0))) {
        why = "the value: its binary form does not read back as the same value";
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace olv::binaryformat

#include "tree_json.h"

#include "base/case_folding.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace olv::test {
namespace {

class JsonParser {
public:
    explicit JsonParser(const std::string& text)
        : text_(text)
    {
    }

    Json Parse()
    {
        Json value = Value();
        Blanks();
        if (at_ != text_.size())
            Fail("trailing text");
        return value;
    }

private:
    [[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string("JSON: ") + what); }
    void Blanks()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }
    void Expect(char c)
    {
        Blanks();
        if (at_ >= text_.size() || text_[at_] != c)
            Fail("unexpected character");
        ++at_;
    }
    bool Peek(char c)
    {
        Blanks();
        return at_ < text_.size() && text_[at_] == c;
    }
    uint32_t Hex4()
    {
        if (at_ + 4 > text_.size())
            Fail("short \\u escape");
        uint32_t code = static_cast<uint32_t>(std::stoul(text_.substr(at_, 4), nullptr, 16));
        at_ += 4;
        return code;
    }
    std::string String()
    {
        Expect('"');
        std::string out;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size())
                Fail("bad escape");
            char e = text_[at_++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                uint32_t code = Hex4();
                if (code >= 0xD800 && code < 0xDC00 && text_.compare(at_, 2, "\\u") == 0) {
                    at_ += 2;
                    code = 0x10000 + ((code - 0xD800) << 10) + (Hex4() - 0xDC00);
                }
                olv::unicode::AppendUtf8(out, code);
                break;
            }
            default:
                out += e;
                break;
            }
        }
        Expect('"');
        return out;
    }
    Json Value()
    {
        Json value;
        Blanks();
        if (Peek('{')) {
            Expect('{');
            value.kind = Json::Kind::Object;
            if (!Peek('}')) {
                do {
                    std::string key = String();
                    Expect(':');
                    value.fields.emplace_back(key, Value());
                } while (Peek(',') && (Expect(','), true));
            }
            Expect('}');
        } else if (Peek('[')) {
            Expect('[');
            value.kind = Json::Kind::Array;
            if (!Peek(']')) {
                do {
                    value.items.push_back(Value());
                } while (Peek(',') && (Expect(','), true));
            }
            Expect(']');
        } else if (Peek('"')) {
            value.kind = Json::Kind::String;
            value.string = String();
        } else if (text_.compare(at_, 4, "true") == 0) {
            value.kind = Json::Kind::Boolean;
            value.boolean = true;
            at_ += 4;
        } else if (text_.compare(at_, 5, "false") == 0) {
            value.kind = Json::Kind::Boolean;
            at_ += 5;
        } else if (text_.compare(at_, 4, "null") == 0) {
            at_ += 4;
        } else {
            Fail("unexpected value");
        }
        return value;
    }

    const std::string& text_;
    size_t at_ = 0;
};

std::string WithoutBlanks(std::string text)
{
    std::string out;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    }
    return out;
}

bool SameReal(const std::string& a, const std::string& b)
{
    double x = std::strtod(a.c_str(), nullptr);
    double y = std::strtod(b.c_str(), nullptr);
    return x == y || (std::isnan(x) && std::isnan(y));
}

bool SameScalar(std::string_view type, const std::string& expected, const std::string& actual)
{
    if (type == "integer")
        return std::strtoll(expected.c_str(), nullptr, 10) == std::strtoll(actual.c_str(), nullptr, 10)
            && !actual.empty();
    if (type == "real")
        return SameReal(expected, actual);
    if (type == "data")
        return WithoutBlanks(expected) == WithoutBlanks(actual);
    if (type == "date") {
        auto x = PlistDate::FromText(expected);
        auto y = PlistDate::FromText(actual);
        return x && y && *x == *y;
    }
    return expected == actual;
}

std::string CompareEntry(const Json& expected, const plistDict::Entry& entry, const std::string& where)
{
    if (expected.kind != Json::Kind::Object || expected.fields.size() != 1)
        return where + ": malformed expectation";
    const std::string& type = expected.fields[0].first;
    const Json& value = expected.fields[0].second;
    if (entry.type() != type)
        return where + ": type " + std::string(entry.type()) + ", expected " + type;
    if (entry.isContainer()) {
        std::string difference = CompareTree(expected, *entry.child());
        return difference.empty() ? difference : where + "/" + difference;
    }
    if (type == "boolean")
        return (entry.value() == "true") == value.boolean ? std::string()
                                                          : where + ": boolean " + entry.value();
    if (!SameScalar(type, value.string, entry.value()))
        return where + ": \"" + entry.value() + "\", expected \"" + value.string + "\"";
    return {};
}

} // namespace

Json ParseJson(const std::string& text)
{
    return JsonParser(text).Parse();
}

std::string CompareTree(const Json& expected, const plistDict& node)
{
    if (expected.kind != Json::Kind::Object || expected.fields.size() != 1)
        return "malformed expectation";
    const bool array = expected.fields[0].first == "array";
    const Json& body = expected.fields[0].second;
    if (array != node.isArray())
        return node.name() + ": container kind differs";
    if (static_cast<size_t>(node.count()) != body.items.size())
        return node.name() + ": " + std::to_string(node.count()) + " entries, expected "
            + std::to_string(body.items.size());
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = node.EntryAt(i);
        const Json* value = &body.items[static_cast<size_t>(i)];
        if (!array) {
            const Json& pair = *value;
            if (pair.items.size() != 2 || pair.items[0].string != entry.key())
                return node.name() + ": key \"" + entry.key() + "\" at " + std::to_string(i) + ", expected \""
                    + (pair.items.empty() ? "" : pair.items[0].string) + "\"";
            value = &pair.items[1];
        } else if (entry.key() != std::to_string(i)) {
            return node.name() + ": element " + std::to_string(i) + " keyed " + entry.key();
        }
        std::string difference = CompareEntry(*value, entry, node.name() + "[" + entry.key() + "]");
        if (!difference.empty())
            return difference;
    }
    return {};
}

std::string CompareTrees(const plistDict& expected, const plistDict& actual)
{
    if (expected.isArray() != actual.isArray() || expected.count() != actual.count())
        return actual.name() + ": shape differs (" + std::to_string(actual.count()) + " entries, expected "
            + std::to_string(expected.count()) + ")";
    for (int32_t i = 0; i < expected.count(); ++i) {
        const plistDict::Entry& x = expected.EntryAt(i);
        const plistDict::Entry& y = actual.EntryAt(i);
        std::string where = actual.name() + "[" + y.key() + "]";
        if (x.key() != y.key() || x.type() != y.type())
            return where + ": key or type differs from " + x.key() + "/" + std::string(x.type());
        if (x.isContainer()) {
            std::string difference = CompareTrees(*x.child(), *y.child());
            if (!difference.empty())
                return difference;
        } else if (x.kind() == plistDict::Kind::Date ? !SameScalar("date", x.value(), y.value())
                                                     : x.value() != y.value()) {
            return where + ": \"" + y.value() + "\", expected \"" + x.value() + "\"";
        }
    }
    return {};
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace olv::test

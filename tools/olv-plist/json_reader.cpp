#include "tools/olv-plist/json_reader.h"

#include "base/case_folding.h"
#include "base/utf8.h"
#include "olvander/plist/plist_values.h"
#include "plist/plist_messages.h"
#include "tools/olv-plist/texts.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace olv::plisttool {
namespace {

class JsonReader {
public:
    JsonReader(std::string_view text, JsonNull null)
        : text_(text)
        , null_(null)
    {
    }

    bool Read(plistDict& tree, bool& lone, std::string& why)
    {
        SkipBlanks();
        const char first = at_ < text_.size() ? text_[at_] : '\0';
        lone = first != '{' && first != '[';
        bool done = false;
        if (lone) {
            tree.Clear(true);
            done = Value(tree, {}, 0);
        } else {
            tree.Clear(first == '[');
            ++at_;
            done = first == '[' ? ArrayBody(tree, 1) : ObjectBody(tree, 1);
        }
        if (done) {
            SkipBlanks();
            if (at_ < text_.size())
                Fail(Localized(kJsonAfterValue));
        }
        why = why_;
        return why_.empty();
    }

private:
    bool Fail(std::string why)
    {
        if (why_.empty())
            why_ = plistmessage::Format(kJsonFaultAt, { std::to_string(at_ + 1), why });
        return false;
    }

    void SkipBlanks()
    {
        while (at_ < text_.size()
            && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    bool Literal(std::string_view word)
    {
        if (text_.substr(at_, word.size()) != word)
            return Fail(Localized(kJsonNoValue));
        at_ += word.size();
        return true;
    }

    // One value, stored under `key` in `node` (an array appends it).
    bool Value(plistDict& node, const std::string& key, int depth)
    {
        SkipBlanks();
        if (at_ >= text_.size())
            return Fail(Localized(kJsonEndsEarly));
        const char c = text_[at_];
        if (c == '{' || c == '[') {
            if (depth >= plistDict::kMaxDepth)
                return Fail(plistmessage::Format(kLintTooDeep, { std::to_string(plistDict::kMaxDepth) }));
            ++at_;
            plistDict& child = node.LoadContainer(key, c == '[');
            return c == '[' ? ArrayBody(child, depth + 1) : ObjectBody(child, depth + 1);
        }
        if (c == '"') {
            std::string value;
            if (!String(value))
                return false;
            node.LoadScalar(key, "string", std::move(value));
            return true;
        }
        if (c == 't' || c == 'f') {
            if (!Literal(c == 't' ? "true" : "false"))
                return false;
            node.LoadScalar(key, "boolean", c == 't' ? "true" : "false");
            return true;
        }
        if (c == 'n') {
            if (!Literal("null"))
                return false;
            if (null_ == JsonNull::Kept) {
                node.LoadScalar(key, kNullType, {});
                return true;
            }
            at_ -= 4;
            return Fail(Localized(kJsonNull));
        }
        return Number(node, key);
    }

    bool ArrayBody(plistDict& array, int depth)
    {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            if (!Value(array, {}, depth))
                return false;
            SkipBlanks();
            if (at_ >= text_.size())
                return Fail(Localized(kJsonEndsEarly));
            const char c = text_[at_++];
            if (c == ']')
                return true;
            if (c != ',') {
                --at_;
                return Fail(Localized(kJsonExpectedCommaOrEnd));
            }
        }
    }

    bool ObjectBody(plistDict& dict, int depth)
    {
        std::unordered_set<std::string> keys;
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            SkipBlanks();
            if (at_ >= text_.size() || text_[at_] != '"')
                return Fail(Localized(kJsonExpectedKey));
            const size_t keyAt = at_;
            std::string key;
            if (!String(key))
                return false;
            if (!keys.insert(key).second) {
                at_ = keyAt;
                return Fail(plistmessage::Format(kJsonKeyTwice, { key }));
            }
            SkipBlanks();
            if (at_ >= text_.size() || text_[at_] != ':')
                return Fail(Localized(kJsonExpectedColon));
            ++at_;
            if (!Value(dict, key, depth))
                return false;
            SkipBlanks();
            if (at_ >= text_.size())
                return Fail(Localized(kJsonEndsEarly));
            const char c = text_[at_++];
            if (c == '}')
                return true;
            if (c != ',') {
                --at_;
                return Fail(Localized(kJsonExpectedCommaOrEnd));
            }
        }
    }

    unsigned Hex4()
    {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = at_ < text_.size() ? text_[at_] : '\0';
            const int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                                   : -1;
            if (digit < 0)
                return 0x110000;
            code = code * 16 + static_cast<unsigned>(digit);
            ++at_;
        }
        return code;
    }

    bool String(std::string& out)
    {
        ++at_; // the opening quote
        for (;;) {
            if (at_ >= text_.size())
                return Fail(Localized(kJsonEndsEarly));
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail(Localized(kJsonControlInString));
            if (c != '\\') {
                const size_t length = unicode::Utf8SequenceLength(text_, at_);
                if (length == 0)
                    return Fail(Localized(kNotUtf8));
                out.append(text_.substr(at_, length));
                at_ += length;
                continue;
            }
            const size_t escapeAt = at_++;
            const char e = at_ < text_.size() ? text_[at_++] : '\0';
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = Hex4();
                if (code >= 0xD800 && code <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
                    at_ += 2;
                    const unsigned low = Hex4();
                    code = low >= 0xDC00 && low <= 0xDFFF ? 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00)
                                                          : 0x110000;
                }
                if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                    at_ = escapeAt;
                    return Fail(Localized(kJsonBadEscape));
                }
                olv::unicode::AppendUtf8(out, code);
                break;
            }
            default:
                at_ = escapeAt;
                return Fail(Localized(kJsonBadEscape));
            }
        }
    }

    bool Number(plistDict& node, const std::string& key)
    {
        const size_t start = at_;
        const auto digits = [this] {
            const size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
                ++at_;
            return at_ - from;
        };
        if (at_ < text_.size() && text_[at_] == '-')
            ++at_;
        const size_t intStart = at_;
        const size_t intDigits = digits();
        if (intDigits == 0 || (intDigits > 1 && text_[intStart] == '0')) {
            at_ = start;
            return Fail(Localized(kJsonNoValue));
        }
        bool real = false;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            real = true;
            if (digits() == 0)
                return Fail(Localized(kJsonNoValue));
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            real = true;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'))
                ++at_;
            if (digits() == 0)
                return Fail(Localized(kJsonNoValue));
        }
        const std::string number(text_.substr(start, at_ - start));
        if (real) {
            const double value = std::strtod(number.c_str(), nullptr);
            if (!std::isfinite(value)) {
                at_ = start;
                return Fail(plistmessage::Format(kNotAReal, { number }));
            }
            node.LoadScalar(key, "real", plistnumber::DoubleText(value));
            return true;
        }
        const bool negative = number[0] == '-';
        const std::string magnitude = number.substr(negative ? 1 : 0);
        // From -2^63 to 2^64-1, the integers property lists hold.
        const std::string limit = negative ? "9223372036854775808" : "18446744073709551615";
        if (magnitude.size() > limit.size() || (magnitude.size() == limit.size() && magnitude > limit)) {
            at_ = start;
            return Fail(plistmessage::Format(kNotAnInteger, { number }));
        }
        node.LoadScalar(key, "integer", magnitude == "0" ? magnitude : number);
        return true;
    }

    std::string_view text_;
    JsonNull null_;
    size_t at_ = 0;
    std::string why_;
};

} // namespace

bool ReadJsonValue(std::string_view text, plistDict& tree, bool& lone, std::string& why, JsonNull null)
{
    return JsonReader(text, null).Read(tree, lone, why);
}

} // namespace olv::plisttool

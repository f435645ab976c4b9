#include "tools/olv-plist/lint.h"

#include "base/case_folding.h"
#include "base/local_text.h"
#include "olvander/plist/binary_format.h"
#include "olvander/plist/plist_dict.h"
#include "olvander/plist/plist_values.h"
#include "plist/base64.h"
#include "plist/plist_messages.h"
#include "plist/plist_tokenizer.h"
#include "plist/value_text.h"
#include "plist/xml_encoding.h"
#include "tools/olv-plist/input_format.h"
#include "tools/olv-plist/text_input.h"
#include "tools/olv-plist/texts.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace olv::plisttool {
namespace {

using Token = PlistTokenizer::Token;
using Kind = PlistTokenizer::Kind;

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A character XML 1.0 allows in a document.
bool IsXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

std::string CodePointName(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// One of XML's five named references, or a character reference by number to a character XML
// allows (no NUL, no surrogate).
bool IsReference(std::string_view name)
{
    for (const char* named : { "lt", "gt", "amp", "quot", "apos" }) {
        if (name == named)
            return true;
    }
    if (name.size() < 2 || name[0] != '#')
        return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t value = 0;
    const auto [end, error]
        = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    return !digits.empty() && digits[0] != '-' && digits[0] != '+' && error == std::errc()
        && end == digits.data() + digits.size() && IsXmlCharacter(value);
}

// Every "&" starts a reference XML knows.
bool ReferencesValid(std::string_view text)
{
    for (size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        const size_t end = text.find(';', at);
        if (end == std::string_view::npos || end - at > 12 || !IsReference(text.substr(at + 1, end - at - 1)))
            return false;
    }
    return true;
}

// The content is a valid text of the scalar type `name`; false with `why` otherwise.
bool ScalarValid(std::string_view name, const std::string& content, std::string& why)
{
    const std::string_view value = valuetext::TrimBlanks(content);
    if (name == "integer" && !valuetext::ReadInteger(value))
        why = plistmessage::Format(kLintBadInteger, { content });
    else if (name == "real" && !valuetext::IsReal(value))
        why = plistmessage::Format(kLintBadReal, { content });
    else if (name == "date" && !valuetext::IsDate(value))
        why = plistmessage::Format(kLintBadDate, { content });
    else if (name == "data" && !base64::DecodeExactly(content))
        why = plistmessage::Format(kLintBadData, { content });
    else if ((name == "true" || name == "false") && !IsBlank(content))
        why = plistmessage::Format(kLintNotEmpty, { std::string(name) });
    return why.empty();
}

bool IsScalar(std::string_view name)
{
    for (const char* type : { "string", "integer", "real", "date", "data", "true", "false" }) {
        if (name == type)
            return true;
    }
    return false;
}

class XmlLint {
public:
    explicit XmlLint(std::string_view text)
        : text_(text)
        , tokens_(text)
    {
    }

    LintResult Run()
    {
        for (;;) {
            const Token token = tokens_.Next();
            if (token.kind == Kind::End)
                return AtEnd();
            if (!Step(token))
                return result_;
        }
    }

private:
    struct Frame {
        bool dict;
        bool haveKey;
    };

    bool Fault(size_t offset, std::string why)
    {
        result_.ok = false;
        result_.line = PlistTokenizer::LineAt(text_, offset);
        result_.why = std::move(why);
        return false;
    }

    LintResult AtEnd()
    {
        if (!stack_.empty() || (inPlist_ && !plistClosed_))
            Fault(text_.size(), Localized(kLintEndsEarly));
        else if (!haveTop_)
            Fault(text_.size(), Localized(kLintNoValue));
        return result_;
    }

    bool Step(const Token& token)
    {
        if (token.kind == Kind::Text) {
            if (!IsBlank(token.text))
                return Fault(token.offset, Localized(kLintStrayText));
            return true;
        }
        if (token.kind == Kind::CData)
            return Fault(token.offset, Localized(kLintStrayText));
        if (token.kind == Kind::EndTag)
            return EndTag(token);

        const std::string name(token.name);
        if (stack_.empty() && !haveTop_ && !inPlist_ && name == "plist" && token.kind == Kind::StartTag) {
            inPlist_ = true;
            return true;
        }
        if (stack_.empty() && (haveTop_ || plistClosed_))
            return Fault(token.offset, Localized(kLintSecondValue));
        Frame* frame = stack_.empty() ? nullptr : &stack_.back();
        if (name == "key") {
            if (!frame || !frame->dict)
                return Fault(token.offset, Localized(kLintKeyOutsideDict));
            if (frame->haveKey)
                return Fault(token.offset, Localized(kLintKeyWithoutValue));
            std::string content;
            if (token.kind == Kind::StartTag && !Content(token, content))
                return false;
            frame->haveKey = true;
            return true;
        }
        if (frame && frame->dict && !frame->haveKey)
            return Fault(token.offset, plistmessage::Format(kLintValueWithoutKey, { name }));
        if (name == "dict" || name == "array") {
            if (token.kind == Kind::StartTag) {
                if (stack_.size() >= static_cast<size_t>(plistDict::kMaxDepth))
                    return Fault(token.offset,
                        plistmessage::Format(kLintTooDeep, { std::to_string(plistDict::kMaxDepth) }));
                stack_.push_back({ name == "dict", false });
                return true;
            }
            return ValueDone();
        }
        if (!IsScalar(name))
            return Fault(token.offset, plistmessage::Format(kLintUnknownElement, { name }));
        std::string content;
        if (token.kind == Kind::StartTag && !Content(token, content))
            return false;
        std::string why;
        if (!ScalarValid(name, content, why))
            return Fault(token.offset, why);
        return ValueDone();
    }

    // The character data of the element `start` opened, up to its end tag.
    bool Content(const Token& start, std::string& content)
    {
        for (;;) {
            const Token token = tokens_.Next();
            if (token.kind == Kind::End)
                return Fault(text_.size(), Localized(kLintEndsEarly));
            if (token.kind == Kind::Text) {
                if (!ReferencesValid(token.text))
                    return Fault(token.offset, Localized(kLintBadReference));
                PlistTokenizer::AppendDecoded(token.text, content);
            } else if (token.kind == Kind::CData) {
                PlistTokenizer::AppendLiteral(token.text, content);
            } else if (token.kind == Kind::EndTag && token.name == start.name) {
                return true;
            } else {
                return Fault(token.offset, plistmessage::Format(kLintTagInside, { std::string(start.name) }));
            }
        }
    }

    bool EndTag(const Token& token)
    {
        const std::string name(token.name);
        if (!stack_.empty()) {
            const Frame frame = stack_.back();
            if (name != (frame.dict ? "dict" : "array"))
                return Fault(token.offset, plistmessage::Format(kLintUnexpectedEnd, { name }));
            if (frame.haveKey)
                return Fault(token.offset, Localized(kLintKeyWithoutValue));
            stack_.pop_back();
            return ValueDone();
        }
        if (inPlist_ && !plistClosed_ && name == "plist" && haveTop_) {
            plistClosed_ = true;
            return true;
        }
        return Fault(token.offset, plistmessage::Format(kLintUnexpectedEnd, { name }));
    }

    bool ValueDone()
    {
        if (stack_.empty())
            haveTop_ = true;
        else
            stack_.back().haveKey = false;
        return true;
    }

    std::string_view text_;
    PlistTokenizer tokens_;
    std::vector<Frame> stack_;
    LintResult result_;
    bool inPlist_ = false;
    bool plistClosed_ = false;
    bool haveTop_ = false;
};

// The first character of `text` XML does not take: a byte that is no UTF-8, or a character
// outside XML's set. Its offset, or npos.
size_t FirstBadCharacter(std::string_view text, std::string& why)
{
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c < 0x80) {
            ++at;
            continue;
        }
        const unicode::Decoded decoded = unicode::DecodeAt(text, at);
        if (decoded.codePoint >= unicode::kRawByte) {
            why = Localized(kLintNotUtf8);
            return at;
        }
        if (!IsXmlCharacter(decoded.codePoint)) {
            why = plistmessage::Format(kLintBadCharacter, { CodePointName(decoded.codePoint) });
            return at;
        }
        at += decoded.length;
    }
    return std::string_view::npos;
}

} // namespace

LintResult Lint(std::string_view bytes)
{
    // No byte at all is no property list; blanks alone are an empty dict, as Apple reads them.
    if (bytes.empty() || SniffFormat(bytes) != InputFormat::Text)
        return LintXmlOrBinary(bytes);
    plistDict tree;
    const TextRead read = ReadText(bytes, tree);
    LintResult result;
    if (!read.read) {
        result.ok = false;
        result.why = plistmessage::Format(kLintNoFormat, { read.why });
    } else if (read.tooDeep) {
        result.ok = false;
        result.why = plistmessage::Format(kLintTooDeep, { std::to_string(plistDict::kMaxDepth) });
    }
    return result;
}

LintResult LintXmlOrBinary(std::string_view bytes)
{
    if (binaryformat::IsBinary(bytes)) {
        plistDict root;
        // A lone value at the top is a well-formed property list, as plutil judges it.
        const binaryformat::ReadResult read
            = binaryformat::Read(bytes, root, binaryformat::TopLevel::AnyValue);
        LintResult result;
        if (!read.read) {
            result.ok = false;
            result.why = read.why;
        } else if (read.tooDeep) {
            result.ok = false;
            result.why = plistmessage::Format(kLintTooDeep, { std::to_string(plistDict::kMaxDepth) });
        }
        return result;
    }
    // Checked as XML readers read it: in its encoding, every character one XML allows.
    std::string text;
    std::string why;
    LintResult result;
    if (!xmlencoding::ToUtf8(bytes, xmlencoding::Detect(bytes), text, why)) {
        result.ok = false;
        result.why = plistmessage::Format(kLintBadEncoding, { why });
        return result;
    }
    if (const size_t bad = FirstBadCharacter(text, why); bad != std::string_view::npos) {
        result.ok = false;
        result.line = PlistTokenizer::LineAt(text, bad);
        result.why = why;
        return result;
    }
    return XmlLint(text).Run();
}

} // namespace olv::plisttool

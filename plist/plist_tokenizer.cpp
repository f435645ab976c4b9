#include "plist_tokenizer.h"

#include "base/case_folding.h"

#include <algorithm>
#include <cstring>

namespace olv {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes that end a tag's name.
struct NameEndTable {
    bool stops[256] = {};
    constexpr NameEndTable()
    {
        for (unsigned char c : { ' ', '\t', '\n', '\r', '>', '/' })
            stops[c] = true;
    }
};
constexpr NameEndTable kNameEnd;

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'
        || static_cast<unsigned char>(c) >= 0x80;
}

bool StartsWith(std::string_view text, size_t at, std::string_view prefix)
{
    return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// The reference "&...;" at the start of `text`: its length and what it stands for appended to
// `out`; 0 (nothing appended) when it is none. A character reference may have any number of
// leading zeros; one that names no character XML allows (a surrogate, beyond U+10FFFF) is none.
size_t DecodeReference(std::string_view text, std::string& out)
{
    if (text.size() > 2 && text[1] == '#') {
        const bool hex = text[2] == 'x';
        const size_t first = hex ? 3 : 2;
        size_t at = first;
        uint32_t code = 0;
        for (; at < text.size() && text[at] != ';'; ++at) {
            const char c = text[at];
            uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                digit = static_cast<uint32_t>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                digit = static_cast<uint32_t>(c - 'A' + 10);
            else
                return 0;
            code = code * (hex ? 16 : 10) + digit;
            if (code > 0x10FFFF)
                return 0;
        }
        if (at == first || at >= text.size())
            return 0;
        // "&#0;" is no XML, but it is how the writer keeps a NUL byte, so it reads back as one.
        if (code >= 0xD800 && code <= 0xDFFF)
            return 0;
        olv::unicode::AppendUtf8(out, code);
        return at + 1;
    }
    static constexpr struct {
        std::string_view reference;
        char value;
    } kNamed[]
        = { { "&lt;", '<' }, { "&gt;", '>' }, { "&amp;", '&' }, { "&quot;", '"' }, { "&apos;", '\'' } };
    for (const auto& named : kNamed) {
        if (text.substr(0, named.reference.size()) == named.reference) {
            out += named.value;
            return named.reference.size();
        }
    }
    return 0;
}

} // namespace

void PlistTokenizer::AppendDecoded(std::string_view text, std::string& out, bool normalizeLineEnds)
{
    const char cr = normalizeLineEnds ? '\r' : '&';
    if (text.empty())
        return;
    // Most texts hold neither: one copy.
    if (!std::memchr(text.data(), '&', text.size()) && !std::memchr(text.data(), cr, text.size())) {
        out.append(text.data(), text.size());
        return;
    }
    size_t at = 0;
    while (at < text.size()) {
        size_t special = at;
        while (special < text.size() && text[special] != '&' && text[special] != cr)
            ++special;
        if (special == text.size()) {
            out.append(text.data() + at, text.size() - at);
            return;
        }
        out.append(text.data() + at, special - at);
        if (text[special] == '\r') {
            out += '\n';
            at = special + 1;
            if (at < text.size() && text[at] == '\n')
                ++at;
            continue;
        }
        size_t length = DecodeReference(text.substr(special), out);
        if (length == 0) {
            out += '&';
            length = 1;
        }
        at = special + length;
    }
}

void PlistTokenizer::AppendLiteral(std::string_view text, std::string& out)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t cr = text.find('\r', at);
        if (cr == std::string_view::npos) {
            out.append(text.data() + at, text.size() - at);
            return;
        }
        out.append(text.data() + at, cr - at);
        out += '\n';
        at = cr + 1;
        if (at < text.size() && text[at] == '\n')
            ++at;
    }
}

PlistTokenizer::Token PlistTokenizer::Next()
{
    while (position_ < text_.size()) {
        if (text_[position_] != '<') {
            const void* found = std::memchr(text_.data() + position_, '<', text_.size() - position_);
            size_t end
                = found ? static_cast<size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
            Token token;
            token.kind = Kind::Text;
            token.offset = position_;
            token.text = text_.substr(position_, end - position_);
            position_ = end;
            return token;
        }
        Token token = Markup();
        if (token.kind != Kind::End || position_ >= text_.size())
            return token;
        // A comment, processing instruction or declaration: skipped.
    }
    return Token { Kind::End, {}, {}, text_.size() };
}

PlistTokenizer::Token PlistTokenizer::NextTag()
{
    for (;;) {
        if (position_ < text_.size() && text_[position_] != '<') {
            const void* found = std::memchr(text_.data() + position_, '<', text_.size() - position_);
            position_
                = found ? static_cast<size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
        }
        if (position_ >= text_.size())
            return Token { Kind::End, {}, {}, text_.size() };
        Token token = Markup();
        if (token.kind == Kind::StartTag || token.kind == Kind::EmptyTag || token.kind == Kind::EndTag)
            return token;
        if (token.kind == Kind::End && position_ >= text_.size())
            return token;
    }
}

// At a "<": the tag or CDATA section there, or End with the position moved past something to
// skip (or to the end of the text when it is not terminated).
PlistTokenizer::Token PlistTokenizer::Markup()
{
    const size_t start = position_;
    const char second = start + 1 < text_.size() ? text_[start + 1] : '\0';
    if (second != '!' && second != '?')
        return Tag(start);
    auto skipPast = [&](std::string_view terminator, size_t from) {
        size_t end = text_.find(terminator, from);
        position_ = end == std::string_view::npos ? text_.size() : end + terminator.size();
        return end != std::string_view::npos;
    };

    if (StartsWith(text_, start, "<!--")) {
        skipPast("-->", start + 4);
        return Token { Kind::End, {}, {}, start };
    }
    if (StartsWith(text_, start, "<![CDATA[")) {
        size_t from = start + 9;
        if (!skipPast("]]>", from))
            return Token { Kind::End, {}, {}, start };
        return Token { Kind::CData, {}, text_.substr(from, position_ - 3 - from), start };
    }
    if (StartsWith(text_, start, "<?")) {
        skipPast("?>", start + 2);
        return Token { Kind::End, {}, {}, start };
    }
    if (StartsWith(text_, start, "<!")) {
        // A declaration such as DOCTYPE: up to its ">", past quoted texts and an internal subset.
        size_t at = start + 2;
        int brackets = 0;
        while (at < text_.size()) {
            char c = text_[at];
            // Comments and processing instructions of the internal subset are passed whole: a
            // quotation mark in them opens no quoted text.
            if (brackets > 0 && (StartsWith(text_, at, "<!--") || StartsWith(text_, at, "<?"))) {
                const bool comment = text_[at + 1] == '!';
                const size_t close = text_.find(comment ? "-->" : "?>", at + (comment ? 4 : 2));
                at = close == std::string_view::npos ? text_.size() : close + (comment ? 3 : 2);
                continue;
            }
            if (c == '"' || c == '\'') {
                size_t close = text_.find(c, at + 1);
                at = close == std::string_view::npos ? text_.size() : close + 1;
                continue;
            }
            if (c == '[')
                ++brackets;
            else if (c == ']' && brackets > 0)
                --brackets;
            else if (c == '>' && brackets == 0)
                break;
            ++at;
        }
        position_ = at < text_.size() ? at + 1 : text_.size();
        return Token { Kind::End, {}, {}, start };
    }
    return Tag(start);
}

// At a "<" that opens a start, empty or end tag.
PlistTokenizer::Token PlistTokenizer::Tag(size_t start)
{
    bool closing = start + 1 < text_.size() && text_[start + 1] == '/';
    size_t nameStart = start + (closing ? 2 : 1);
    if (nameStart >= text_.size() || !IsNameStart(text_[nameStart])) {
        // A "<" that opens no tag is a character of the text around it.
        const void* found = std::memchr(text_.data() + start + 1, '<', text_.size() - start - 1);
        position_
            = found ? static_cast<size_t>(static_cast<const char*>(found) - text_.data()) : text_.size();
        return Token { Kind::Text, {}, text_.substr(start, position_ - start), start };
    }
    size_t at = nameStart;
    while (at < text_.size() && !kNameEnd.stops[static_cast<unsigned char>(text_[at])])
        ++at;
    std::string_view name = text_.substr(nameStart, at - nameStart);
    if (at < text_.size() && text_[at] == '>') { // the usual tag: no attributes, no blanks
        position_ = at + 1;
        return Token { closing ? Kind::EndTag : Kind::StartTag, name, {}, start };
    }
    // The rest of the tag: attributes, whose quoted values may hold ">".
    char last = 0;
    while (at < text_.size() && text_[at] != '>') {
        char c = text_[at];
        if (c == '"' || c == '\'') {
            size_t close = text_.find(c, at + 1);
            at = close == std::string_view::npos ? text_.size() : close + 1;
            last = c;
            continue;
        }
        if (!IsBlank(c))
            last = c;
        ++at;
    }
    if (at >= text_.size()) {
        position_ = text_.size();
        return Token { Kind::End, {}, {}, start };
    }
    position_ = at + 1;
    Kind kind = closing ? Kind::EndTag : (last == '/' ? Kind::EmptyTag : Kind::StartTag);
    return Token { kind, name, {}, start };
}

size_t PlistTokenizer::LineAt(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    size_t line = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    if (offset == text.size() && offset > 0 && (text[offset - 1] == '\n' || text[offset - 1] == '\r'))
        --line;
    return line;
}

} // namespace olv

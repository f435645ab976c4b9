#include "olvander/plist/openstep_format.h"

#include "base/case_folding.h"
#include "base64.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

namespace olv::openstepformat {
namespace {

// NeXTSTEP's encoding above ASCII, which octal escapes are written in; 0 where it has no character.
constexpr char16_t kNextStepLatin[128] = {
    0x00A0, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C7, //
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, //
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D9, //
    0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00B5, 0x00D7, 0x00F7, //
    0x00A9, 0x00A1, 0x00A2, 0x00A3, 0x2044, 0x00A5, 0x0192, 0x00A7, //
    0x00A4, 0x2019, 0x201C, 0x00AB, 0x2039, 0x203A, 0xFB01, 0xFB02, //
    0x00AE, 0x2013, 0x2020, 0x2021, 0x00B7, 0x00A6, 0x00B6, 0x2022, //
    0x201A, 0x201E, 0x201D, 0x00BB, 0x2026, 0x2030, 0x00AC, 0x00BF, //
    0x00B9, 0x02CB, 0x00B4, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, //
    0x00A8, 0x00B2, 0x02DA, 0x00B8, 0x00B3, 0x02DD, 0x02DB, 0x02C7, //
    0x2014, 0x00B1, 0x00BC, 0x00BD, 0x00BE, 0x00E0, 0x00E1, 0x00E2, //
    0x00E3, 0x00E4, 0x00E5, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, //
    0x00EC, 0x00C6, 0x00ED, 0x00AA, 0x00EE, 0x00EF, 0x00F0, 0x00F1, //
    0x0141, 0x00D8, 0x0152, 0x00BA, 0x00F2, 0x00F3, 0x00F4, 0x00F5, //
    0x00F6, 0x00E6, 0x00F9, 0x00FA, 0x00FB, 0x0131, 0x00FC, 0x00FD, //
    0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x00FF, 0x0000, 0x0000, //
};

// What each byte is to the tokenizer, looked up once per byte of a token.
enum : uint8_t { kUnquoted = 1, kStopsQuoted = 2 };
constexpr std::array<uint8_t, 256> kByteClass = [] {
    std::array<uint8_t, 256> table {};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
            || c == '/' || c == ':' || c == '.' || c == '-')
            table[static_cast<size_t>(c)] |= kUnquoted;
        // The end of a quoted run without escapes: a quote, an escape, or the start of a
        // character beyond ASCII, which is checked to be UTF-8.
        if (c == '"' || c == '\'' || c == '\\' || c >= 0x80)
            table[static_cast<size_t>(c)] |= kStopsQuoted;
    }
    return table;
}();

bool IsUnquoted(unsigned char c)
{
    return (kByteClass[c] & kUnquoted) != 0;
}

bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "line L, column C" of a byte offset: columns count characters, and CR LF, CR and LF each end a line.
std::string PlaceOf(std::string_view text, size_t offset)
{
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The character at `offset` as a message shows it: 'x', or U+XXXX when it is no visible ASCII.
std::string CharacterAt(std::string_view text, size_t offset)
{
    if (offset >= text.size())
        return "the end of the text";
    const auto c = static_cast<unsigned char>(text[offset]);
    if (c > ' ' && c < 0x7F)
        return std::string("'") + static_cast<char>(c) + "'";
    const unicode::Decoded decoded = unicode::DecodeAt(text, offset);
    char name[16];
    if (decoded.codePoint >= unicode::kRawByte)
        std::snprintf(name, sizeof name, "byte 0x%02X", c);
    else
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(decoded.codePoint));
    return name;
}

// Text with a UTF-16 byte-order mark (not included in `bytes`) as UTF-8. False, with the offset
// in `out` where it stopped, at a lone surrogate or an odd last byte.
bool FromUtf16(std::string_view bytes, bool bigEndian, std::string& out, std::string& what)
{
    out.reserve(bytes.size() + bytes.size() / 2);
    const auto unitAt = [&bytes, bigEndian](size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? static_cast<uint32_t>(first << 8 | second)
                         : static_cast<uint32_t>(second << 8 | first);
    };
    size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        uint32_t unit = unitAt(at);
        if (IsHighSurrogate(unit) && at + 3 < bytes.size() && IsLowSurrogate(unitAt(at + 2))) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(at + 2) - 0xDC00);
            at += 2;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            char name[64];
            std::snprintf(name, sizeof name, "a lone UTF-16 surrogate (0x%04X), which UTF-8 cannot hold",
                static_cast<unsigned>(unit));
            what = name;
            return false;
        }
        unicode::AppendUtf8(out, unit);
    }
    if (at < bytes.size()) {
        what = "an odd number of bytes in UTF-16 text";
        return false;
    }
    return true;
}

} // namespace

class Reader {
public:
    explicit Reader(std::string_view text, Layout* layout = nullptr)
        : text_(text)
        , layout_(layout)
    {
    }

    ReadResult Read(plistDict& root, TopLevel accept)
    {
        root.Clear(false);
        SkipBlanks();
        if (at_ >= text_.size()) {
            result_.read = true; // nothing but blanks and comments: an empty dict, as Apple reads it
            if (layout_)
                layout_->strings
                    = true; // written as a .strings file's entries, the one text that is often empty
            return result_;
        }
        const size_t start = at_;
        const char first = text_[at_];
        if (first == '{' || first == '(') {
            root.Clear(first == '(');
            Open(&root, first);
            if (Run() && !MoreText("more text after the property list"))
                result_.read = true;
        } else {
            root.Clear(true);
            if (Value(&root, {})) {
                SkipBlanks();
                const bool text = root.EntryAt(0).kind() == plistDict::Kind::String;
                if (at_ >= text_.size()) {
                    if (accept == TopLevel::AnyValue) {
                        result_.read = true;
                        result_.loneValue = true;
                    } else {
                        result_.why = "its top level is a " + std::string(root.EntryAt(0).type())
                            + ", not a dict or an array";
                    }
                } else if (text) {
                    // A .strings file: a dict's entries without its braces.
                    root.Clear(false);
                    at_ = start;
                    if (layout_) {
                        layout_->strings = true;
                        layout_->containers.clear();
                    }
                    frames_.push_back({ &root, start, '\0', State::Key, 0 });
                    if (Run())
                        result_.read = true;
                } else {
                    MoreText("more text after the value");
                }
            }
        }
        if (!result_.read)
            root.Clear(false);
        return result_;
    }

private:
    friend class Tokens;

    // What a container expects next.
    enum class State : uint8_t {
        Key, // a key, or the dict's end
        AfterKey, // "=" and a value, or ";" (the key is its own value, as in .strings files)
        AfterDictValue, // ";"
        Element, // a value, or the array's end (after "(" or ",")
        AfterElement, // "," or the array's end
    };
    struct Frame {
        plistDict* node; // nil past the depth limit: read, and kept out of the tree
        size_t opened;
        char close; // '}', ')', or NUL for a .strings file's entries, which the text's end closes
        State state;
        size_t span; // its place in the layout's containers
        const PlistStore::Key* key = nullptr; // its key in its parent; nil at the top
    };

    // How many entries a container holds is known only when it closes. Its node gets room for as
    // many as the last container of its key and kind at its depth held, else the last of its kind
    // there: in an Xcode project nearly always right, since objects come in sections of one kind
    // with the same keys. Left to grow by doubling, nodes' entry arrays were 45% empty.
    struct Model {
        const PlistStore::Key* key = nullptr;
        bool array = false;
        uint32_t entries = 0;
    };
    struct Level {
        Model recent[8];
        size_t next = 0;
        uint32_t last[2] = { 0, 0 }; // dicts, arrays
    };
    // A wrong guess costs at most this many empty entries; larger containers grow from it.
    static constexpr uint32_t kLargestGuess = 1024;

    uint32_t Guess(const PlistStore::Key& key, bool array) const
    {
        const size_t depth = frames_.size();
        if (depth >= levels_.size())
            return 0;
        const Level& level = levels_[depth];
        for (const Model& model : level.recent) {
            if (model.key == &key && model.array == array)
                return model.entries;
        }
        return level.last[array];
    }

    void Remember(const Frame& frame)
    {
        const size_t depth = frames_.size() - 1;
        if (!frame.node || !frame.key)
            return;
        if (depth >= levels_.size())
            levels_.resize(depth + 1);
        Level& level = levels_[depth];
        const bool array = frame.close == ')';
        const auto entries = static_cast<uint32_t>(std::min<int32_t>(frame.node->count(), kLargestGuess));
        level.last[array] = entries;
        for (Model& model : level.recent) {
            if (model.key == frame.key && model.array == array) {
                model.entries = entries;
                return;
            }
        }
        level.recent[level.next] = { frame.key, array, entries };
        level.next = (level.next + 1) % std::size(level.recent);
    }

    bool Fail(size_t offset, const std::string& what)
    {
        if (result_.why.empty())
            result_.why = PlaceOf(text_, offset) + ": " + what;
        return false;
    }

    // False, after failing, when anything but blanks and comments follows.
    bool MoreText(const char* what)
    {
        SkipBlanks();
        if (at_ >= text_.size())
            return false;
        return !Fail(at_, what);
    }

    std::string Container(const Frame& frame) const
    {
        if (frame.close == '\0')
            return "the entries that begin at " + PlaceOf(text_, frame.opened);
        return std::string(frame.close == '}' ? "the dict" : "the array") + " opened at "
            + PlaceOf(text_, frame.opened);
    }

    // Blanks, line ends, and comments; a comment left open runs to the end of the text.
    void SkipBlanks()
    {
        const size_t n = text_.size();
        while (at_ < n) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                ++at_;
            } else if (c == 0xE2 && at_ + 2 < n && text_[at_ + 1] == '\x80'
                && (text_[at_ + 2] == '\xA8' || text_[at_ + 2] == '\xA9')) {
                at_ += 3; // the line and paragraph separators
            } else if (c == '/' && at_ + 1 < n && text_[at_ + 1] == '/') {
                const size_t end = text_.find_first_of("\n\r", at_ + 2);
                at_ = end == std::string_view::npos ? n : end;
            } else if (c == '/' && at_ + 1 < n && text_[at_ + 1] == '*') {
                const size_t end = text_.find("*/", at_ + 2);
                at_ = end == std::string_view::npos ? n : end + 2;
            } else {
                return;
            }
        }
    }

    void Open(plistDict* node, char bracket, const PlistStore::Key* key = nullptr)
    {
        size_t span = 0;
        if (layout_) {
            span = layout_->containers.size();
            layout_->containers.push_back({ at_, 0 });
        }
        frames_.push_back({ node, at_, bracket == '{' ? '}' : ')',
            bracket == '{' ? State::Key : State::Element, span, key });
        ++at_;
    }

    // The container on top of the stack ends at `at_`.
    void Close()
    {
        if (layout_ && frames_.back().close != '\0')
            layout_->containers[frames_.back().span].end = at_;
        Remember(frames_.back());
        frames_.pop_back();
    }

    // Reads containers until the one opened first is closed; the stack, not the call stack, holds
    // the nesting.
    bool Run()
    {
        while (!frames_.empty()) {
            SkipBlanks();
            Frame& frame = frames_.back();
            if (at_ >= text_.size()) {
                if (frame.close == '\0' && frame.state == State::Key) {
                    frames_.pop_back();
                    continue;
                }
                return Fail(at_, "the text ends inside " + Container(frame));
            }
            const char c = text_[at_];
            switch (frame.state) {
            case State::Key:
                // A .strings file's entries end with the text, not at a NUL.
                if (c == frame.close && c != '\0') {
                    ++at_;
                    Close();
                    break;
                }
                if (!String(key_, keyBuffer_))
                    return Fail(at_,
                        "expected a key (a string)" + std::string(frame.close ? " or '}'" : "") + " in "
                            + Container(frame) + ", found " + CharacterAt(text_, at_));
                frame.state = State::AfterKey;
                break;
            case State::AfterKey:
                if (c == ';') {
                    ++at_;
                    if (frame.node)
                        frame.node->LoadKept(
                            frame.node->InternKey(key_), plistDict::Kind::String, frame.node->KeepText(key_));
                    frame.state = State::Key;
                    break;
                }
                if (c != '=')
                    return Fail(at_,
                        "expected '=' or ';' after the key \"" + std::string(key_) + "\", found "
                            + CharacterAt(text_, at_));
                ++at_;
                frame.state = State::AfterDictValue;
                SkipBlanks();
                if (!Value(frame.node, key_)) // may push a frame: `frame` is not used after it
                    return false;
                break;
            case State::AfterDictValue:
                if (c != ';')
                    return Fail(at_,
                        "expected ';' after a value in " + Container(frame) + ", found "
                            + CharacterAt(text_, at_));
                ++at_;
                frame.state = State::Key;
                break;
            case State::Element:
                if (c == ')') {
                    ++at_;
                    Close();
                    break;
                }
                frame.state = State::AfterElement;
                if (!Value(frame.node, {}))
                    return false;
                break;
            case State::AfterElement:
                if (c == ',') {
                    ++at_;
                    frame.state = State::Element;
                } else if (c == ')') {
                    ++at_;
                    Close();
                } else {
                    return Fail(at_,
                        "expected ',' or ')' in " + Container(frame) + ", found " + CharacterAt(text_, at_));
                }
                break;
            }
        }
        return true;
    }

    // One value at `at_`, stored under `key` in `node` (nil: read and dropped). A dict or an array
    // is created and pushed for Run to fill.
    bool Value(plistDict* node, std::string_view key)
    {
        if (at_ >= text_.size())
            return Fail(at_, "the text ends where a value should be");
        const char c = text_[at_];
        if (c == '{' || c == '(') {
            plistDict* child = nullptr;
            const PlistStore::Key* interned = nullptr;
            if (node) {
                interned = &node->InternKey(key);
                // The container at the limit is kept, empty, as the other readers keep it.
                const bool kept = frames_.size() < static_cast<size_t>(plistDict::kMaxDepth);
                plistDict& made
                    = node->LoadKeptContainer(*interned, c == '(', kept ? Guess(*interned, c == '(') : 0);
                if (kept)
                    child = &made;
                else
                    result_.tooDeep = true;
            }
            Open(child, c, interned);
            return true;
        }
        plistDict::Kind kind = plistDict::Kind::String;
        std::string_view value;
        if (!Scalar(kind, value))
            return false;
        // Texts without escapes stay where they stand in the text, when the tree keeps it.
        if (node)
            node->LoadKept(node->InternKey(key), kind, node->KeepText(value));
        return true;
    }

    // A string, data or a typed value at `at_`, as the tree holds it: a view of the text, or of
    // a buffer the next value overwrites.
    bool Scalar(plistDict::Kind& kind, std::string_view& value)
    {
        if (text_[at_] == '<') {
            if (!Angled(kind, valueBuffer_))
                return false;
            value = valueBuffer_;
            return true;
        }
        if (!String(value, valueBuffer_))
            return Fail(at_, "expected a value, found " + CharacterAt(text_, at_));
        kind = plistDict::Kind::String;
        return true;
    }

    // A quoted or unquoted string at `at_` into `view`: the text itself, or `out` holding it
    // with its escapes decoded. False, without failing, when none starts there.
    bool String(std::string_view& view, std::string& out)
    {
        const char quote = text_[at_];
        if (quote != '"' && quote != '\'') {
            const size_t start = at_;
            const size_t n = text_.size();
            while (at_ < n && IsUnquoted(static_cast<unsigned char>(text_[at_])))
                ++at_;
            view = text_.substr(start, at_ - start);
            return at_ > start;
        }
        const size_t opened = at_++;
        out.clear();
        bool escaped = false;
        size_t run = at_;
        const size_t n = text_.size();
        for (;;) {
            while (at_ < n && (kByteClass[static_cast<unsigned char>(text_[at_])] & kStopsQuoted) == 0)
                ++at_;
            if (at_ >= n)
                return Fail(opened, "a quoted string that is never closed");
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == static_cast<unsigned char>(quote)) {
                if (escaped) {
                    out.append(text_.data() + run, at_ - run);
                    view = out;
                } else {
                    view = text_.substr(run, at_ - run);
                }
                ++at_;
                return true;
            }
            if (c == '\\') {
                escaped = true;
                out.append(text_.data() + run, at_ - run);
                if (!Escape(out))
                    return false;
                run = at_;
            } else if (c >= 0x80) {
                const unicode::Decoded decoded = unicode::DecodeAt(text_, at_);
                if (decoded.codePoint >= unicode::kRawByte)
                    return Fail(at_, "a string holds " + CharacterAt(text_, at_) + ", which is no UTF-8");
                at_ += decoded.length;
            } else {
                ++at_;
            }
        }
    }

    // The escape at `at_` (its backslash) appended to `out` as the character it stands for.
    bool Escape(std::string& out)
    {
        const size_t start = at_++;
        if (at_ >= text_.size())
            return Fail(start, "a quoted string that is never closed");
        const char c = text_[at_];
        if (c >= '0' && c <= '7') {
            unsigned code = 0;
            for (int digits = 0; digits < 3 && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '7';
                 ++digits)
                code = code * 8 + static_cast<unsigned>(text_[at_++] - '0');
            const char32_t character = code < 0x80 ? code : code <= 0xFF ? kNextStepLatin[code - 0x80] : 0;
            if (code >= 0x80 && character == 0)
                return Fail(start,
                    "the octal escape " + std::string(text_.substr(start, at_ - start))
                        + " names no character of NeXTSTEP's encoding");
            unicode::AppendUtf8(out, character);
            return true;
        }
        if (c == 'U') {
            uint32_t unit = UnicodeEscape();
            if (IsHighSurrogate(unit) && text_.substr(at_, 2) == "\\U") {
                const size_t rest = at_;
                at_ += 1;
                const uint32_t low = UnicodeEscape();
                if (IsLowSurrogate(low))
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                else
                    at_ = rest;
            }
            if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
                return Fail(start,
                    "the escape " + std::string(text_.substr(start, at_ - start))
                        + " is a lone UTF-16 surrogate, which UTF-8 cannot hold");
            unicode::AppendUtf8(out, unit);
            return true;
        }
        ++at_;
        switch (c) {
        case 'a':
            out += '\a';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'v':
            out += '\v';
            return true;
        default:
            break;
        }
        // Any other character stands for itself ("\\", "\"", "\'", a line end).
        --at_;
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
            ++at_;
            return true;
        }
        const unicode::Decoded decoded = unicode::DecodeAt(text_, at_);
        if (decoded.codePoint >= unicode::kRawByte)
            return Fail(at_, "a string holds " + CharacterAt(text_, at_) + ", which is no UTF-8");
        out.append(text_.data() + at_, decoded.length);
        at_ += decoded.length;
        return true;
    }

    // Up to four hex digits after the "U" at `at_`; none is U+0000, as Apple's reader has it.
    uint32_t UnicodeEscape()
    {
        ++at_;
        uint32_t unit = 0;
        for (int digits = 0; digits < 4 && at_ < text_.size(); ++digits) {
            const int digit = HexDigit(text_[at_]);
            if (digit < 0)
                break;
            unit = unit * 16 + static_cast<uint32_t>(digit);
            ++at_;
        }
        return unit;
    }

    // Data "<0fbd 7e>" or a GNUstep typed value "<*I12>" at `at_`.
    bool Angled(plistDict::Kind& kind, std::string& value)
    {
        const size_t opened = at_++;
        if (at_ < text_.size() && text_[at_] == '*')
            return Typed(kind, value, opened);
        std::string bytes;
        for (;;) {
            while (at_ < text_.size() && (text_[at_] == ' ' || (text_[at_] >= '\t' && text_[at_] <= '\r')))
                ++at_;
            if (at_ >= text_.size())
                return Fail(opened, "data that is never closed with '>'");
            if (text_[at_] == '>')
                break;
            const int high = HexDigit(text_[at_]);
            if (high < 0)
                return Fail(at_, "data holds " + CharacterAt(text_, at_) + ", not a hexadecimal digit");
            const int low = at_ + 1 < text_.size() ? HexDigit(text_[at_ + 1]) : -1;
            if (low < 0 && at_ + 1 < text_.size() && text_[at_ + 1] != '>' && text_[at_ + 1] != ' '
                && (text_[at_ + 1] < '\t' || text_[at_ + 1] > '\r'))
                return Fail(
                    at_ + 1, "data holds " + CharacterAt(text_, at_ + 1) + ", not a hexadecimal digit");
            if (low < 0)
                return Fail(at_, "data holds an odd number of hexadecimal digits in a group");
            bytes += static_cast<char>(high << 4 | low);
            at_ += 2;
        }
        ++at_;
        kind = plistDict::Kind::Data;
        value = base64::Encode(bytes);
        return true;
    }

    bool Typed(plistDict::Kind& kind, std::string& value, size_t opened)
    {
        const size_t end = text_.find('>', at_);
        if (end == std::string_view::npos)
            return Fail(opened, "a typed value that is never closed with '>'");
        const char type = at_ + 1 < end ? text_[at_ + 1] : '>';
        const std::string_view body
            = at_ + 2 <= end ? text_.substr(at_ + 2, end - at_ - 2) : std::string_view();
        const std::string shown(text_.substr(opened, end + 1 - opened));
        value.clear();
        const char* typeName = nullptr;
        switch (type) {
        case 'I':
            kind = plistDict::Kind::Integer;
            typeName = "integer";
            if (IsInteger(body))
                value = body;
            break;
        case 'R':
            kind = plistDict::Kind::Real;
            typeName = "real";
            if (IsReal(body))
                value = body;
            break;
        case 'B':
            kind = plistDict::Kind::Boolean;
            typeName = "boolean";
            if (body == "Y" || body == "N")
                value = body == "Y" ? "true" : "false";
            break;
        case 'D':
            kind = plistDict::Kind::Date;
            typeName = "date";
            value = UtcDate(body);
            break;
        default:
            return Fail(opened, shown + " is no typed value this reader knows (<*I…>, <*R…>, <*B…>, <*D…>)");
        }
        if (value.empty())
            return Fail(opened, shown + " holds no " + typeName);
        at_ = end + 1;
        return true;
    }

    // A whole number a property list holds: -2^63 to 2^64-1.
    static bool IsInteger(std::string_view text)
    {
        const char* first = text.data();
        const char* last = first + text.size();
        std::from_chars_result parsed {};
        if (!text.empty() && text[0] == '-') {
            int64_t number = 0;
            parsed = std::from_chars(first, last, number);
        } else {
            uint64_t number = 0;
            parsed = std::from_chars(first, last, number);
        }
        return !text.empty() && parsed.ptr == last && parsed.ec == std::errc();
    }

    // A decimal number with an optional exponent, or an infinity or NaN as printf writes them.
    static bool IsReal(std::string_view text)
    {
        size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        const std::string_view rest = text.substr(at);
        if (rest == "inf" || rest == "infinity" || rest == "nan" || rest == "INF" || rest == "NAN")
            return true;
        const auto digits = [&text, &at] {
            const size_t start = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            return at - start;
        };
        size_t mantissa = digits();
        if (at < text.size() && text[at] == '.') {
            ++at;
            mantissa += digits();
        }
        if (mantissa == 0)
            return false;
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '-' || text[at] == '+'))
                ++at;
            if (digits() == 0)
                return false;
        }
        return at == text.size();
    }

    // GNUstep's "YYYY-MM-DD HH:MM:SS +HHMM" as the tree's UTC form "YYYY-MM-DDTHH:MM:SSZ"; empty
    // for any other text.
    static std::string UtcDate(std::string_view text)
    {
        constexpr std::string_view kPattern = "0000-00-00 00:00:00 +0000";
        if (text.size() != kPattern.size() || (text[20] != '+' && text[20] != '-'))
            return {};
        for (size_t i = 0; i < text.size(); ++i) {
            if (i != 20 && (kPattern[i] == '0' ? text[i] < '0' || text[i] > '9' : text[i] != kPattern[i]))
                return {};
        }
        const auto number = [text](size_t at, size_t count) {
            int value = 0;
            for (size_t i = at; i < at + count; ++i)
                value = value * 10 + (text[i] - '0');
            return value;
        };
        std::tm fields {};
        fields.tm_year = number(0, 4) - 1900;
        fields.tm_mon = number(5, 2) - 1;
        fields.tm_mday = number(8, 2);
        fields.tm_hour = number(11, 2);
        fields.tm_min = number(14, 2);
        fields.tm_sec = number(17, 2);
        const int zoneMinutes = number(21, 2) * 60 + number(23, 2);
        if (fields.tm_mon < 0 || fields.tm_mon > 11 || fields.tm_mday < 1 || fields.tm_mday > 31
            || fields.tm_hour > 23 || fields.tm_min > 59 || fields.tm_sec > 59 || number(23, 2) > 59)
            return {};
        const std::time_t utc = timegm(&fields) - (text[20] == '-' ? -1 : 1) * zoneMinutes * 60;
        std::tm out {};
        if (!gmtime_r(&utc, &out))
            return {};
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02dZ", out.tm_year + 1900,
            out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec);
        return stamp;
    }

    std::string_view text_;
    Layout* layout_;
    size_t at_ = 0;
    std::vector<Frame> frames_;
    std::vector<Level> levels_; // by depth
    std::string_view key_;
    std::string keyBuffer_;
    std::string valueBuffer_;
    ReadResult result_;
};

bool LooksLikeOpenStep(std::string_view bytes)
{
    // The first characters in UTF-16 are enough to tell: each ASCII one is its low byte.
    std::string start;
    if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        const size_t low = bytes[0] == '\xFF' ? 0 : 1;
        for (size_t at = 2; at + 1 < bytes.size() && start.size() < 64; at += 2)
            start += bytes[at + 1 - low] == '\0' ? bytes[at + low] : '\x80';
        bytes = start;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    size_t at = 0;
    for (;;) {
        while (at < bytes.size() && (bytes[at] == ' ' || (bytes[at] >= '\t' && bytes[at] <= '\r')))
            ++at;
        if (bytes.substr(at, 2) == "//") {
            at = bytes.find_first_of("\n\r", at);
        } else if (bytes.substr(at, 2) == "/*") {
            const size_t end = bytes.find("*/", at + 2);
            at = end == std::string_view::npos ? end : end + 2;
        } else {
            break;
        }
        if (at == std::string_view::npos)
            return true;
    }
    if (at >= bytes.size())
        return true;
    const char first = bytes[at];
    if (first != '<')
        return first == '{' || first == '(' || first == '"' || first == '\'' || IsUnquoted(first);
    // Data runs to its ">" in hexadecimal digits and blanks; "<dict>" and "<array>" start as data
    // would, and are told apart where a letter follows.
    if (at + 1 < bytes.size() && bytes[at + 1] == '*')
        return true;
    size_t end = at + 1;
    while (end < bytes.size()
        && (HexDigit(bytes[end]) >= 0 || bytes[end] == ' ' || (bytes[end] >= '\t' && bytes[end] <= '\r')))
        ++end;
    return end >= bytes.size() || bytes[end] == '>';
}

std::string_view Layout::Text(std::string_view bytes) const
{
    switch (encoding) {
    case Encoding::Utf8:
        return bytes;
    case Encoding::Utf8WithMark:
        return bytes.substr(3);
    case Encoding::Utf16Little:
    case Encoding::Utf16Big:
        break;
    }
    return decoded;
}

Tokens::Tokens(std::string_view text)
    : reader_(std::make_unique<Reader>(text))
{
}

Tokens::~Tokens() = default;

size_t Tokens::SkipBlanks(size_t at)
{
    reader_->at_ = at;
    reader_->SkipBlanks();
    return reader_->at_;
}

size_t Tokens::String(size_t at, std::string_view& out)
{
    reader_->at_ = at;
    return at < reader_->text_.size() && reader_->String(out, reader_->keyBuffer_) ? reader_->at_
                                                                                   : std::string_view::npos;
}

size_t Tokens::Scalar(size_t at, plistDict::Kind& kind, std::string_view& value)
{
    reader_->at_ = at;
    return at < reader_->text_.size() && reader_->Scalar(kind, value) ? reader_->at_ : std::string_view::npos;
}

ReadResult Read(std::string_view bytes, plistDict& root, TopLevel accept, Layout* layout)
{
    Layout unused;
    Layout& kept = layout ? *layout : unused;
    kept = Layout();
    std::string& decoded = kept.decoded;
    std::string_view text = bytes;
    if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        std::string what;
        if (!FromUtf16(bytes.substr(2), bytes[0] == '\xFE', decoded, what)) {
            root.Clear(false);
            ReadResult result;
            result.why = PlaceOf(decoded, decoded.size()) + ": " + what;
            return result;
        }
        text = decoded;
        kept.encoding = bytes[0] == '\xFE' ? Layout::Encoding::Utf16Big : Layout::Encoding::Utf16Little;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
        kept.encoding = Layout::Encoding::Utf8WithMark;
    }
    return Reader(text, layout).Read(root, accept);
}

} // namespace olv::openstepformat

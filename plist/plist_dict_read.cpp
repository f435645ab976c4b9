// The reader: fills a node from the tags and texts of XML property-list text.
#include "olvander/plist/plist_dict.h"

#include "plist_text.h"
#include "plist_tokenizer.h"

namespace olv {
namespace {

using Token = PlistTokenizer::Token;
using TokenKind = PlistTokenizer::Kind;

bool Is(std::string_view name, std::string_view expected)
{
    return plisttext::EqualsIgnoringCase(name, expected);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The character data of the element just opened, up to its end tag named `name`; false when the
// text ends first. Tags inside it (not valid in a property list) are passed over, the first one's
// offset kept in `markup` (npos when there is none). A text that
// needs no change (no reference, no CR, one piece) is given as it stands in the buffer; any
// other is built in `scratch`, and `span` is then the part of the buffer it was made from.
bool ReadContent(PlistTokenizer& stream, std::string_view name, std::string& scratch, std::string_view& out,
    size_t& markup, std::string_view* span = nullptr)
{
    markup = std::string_view::npos;
    scratch.clear();
    std::string_view single;
    bool pieces = false;
    size_t first = std::string_view::npos;
    for (;;) {
        Token token = stream.Next();
        if (first == std::string_view::npos
            && (token.kind == TokenKind::Text || token.kind == TokenKind::CData))
            first = token.offset;
        switch (token.kind) {
        case TokenKind::Text:
            if (!pieces && token.text.find_first_of("&\r") == std::string_view::npos) {
                single = token.text;
            } else {
                scratch.append(single.data(), single.size());
                single = {};
                PlistTokenizer::AppendDecoded(token.text, scratch);
            }
            pieces = true;
            break;
        case TokenKind::CData:
            scratch.append(single.data(), single.size());
            single = {};
            PlistTokenizer::AppendLiteral(token.text, scratch);
            pieces = true;
            break;
        case TokenKind::EndTag:
            if (Is(token.name, name)) {
                out = single.data() ? single : std::string_view(scratch);
                if (span && first != std::string_view::npos)
                    *span = stream.buffer().substr(first, token.offset - first);
                return true;
            }
            if (markup == std::string_view::npos)
                markup = token.offset;
            break;
        case TokenKind::End:
            return false;
        default:
            if (markup == std::string_view::npos)
                markup = token.offset;
            break;
        }
    }
}

// Passes over the rest of an element whose start tag was just read; false when the text ends
// first.
bool SkipElement(PlistTokenizer& stream)
{
    int open = 1;
    while (open > 0) {
        Token token = stream.NextTag();
        if (token.kind == TokenKind::End)
            return false;
        if (token.kind == TokenKind::StartTag)
            ++open;
        else if (token.kind == TokenKind::EndTag)
            --open;
    }
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// `text` without blanks: itself when it holds none, else built in `scratch`.
std::string_view WithoutBlanks(std::string_view text, std::string& scratch)
{
    size_t at = 0;
    while (at < text.size() && !IsBlank(text[at]))
        ++at;
    if (at == text.size())
        return text;
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (!IsBlank(c))
            kept += c;
    }
    scratch.swap(kept);
    return scratch;
}

} // namespace

void plistDict::Load(PlistTokenizer* stream, std::string_view name, bool isArray, plistDict* parent,
    plist* rootClass, bool readNow)
{
    Reset(name, isArray, parent, rootClass);
    if (readNow && stream) {
        ReadEnd end;
        LoadEntries(*stream, 0, end);
    }
}

plistDict::ReadEnd plistDict::LoadWhole(
    PlistTokenizer& stream, std::string_view name, bool isArray, plistDict* parent, plist* rootClass)
{
    Reset(name, isArray, parent, rootClass);
    ReadEnd end;
    LoadEntries(stream, 0, end);
    // Only "</plist>" may follow the top-level value: another element would be dropped.
    for (Token token = stream.NextTag(); end.kind == ReadEnd::Kind::Whole && token.kind != TokenKind::End;
         token = stream.NextTag()) {
        if (token.kind == TokenKind::StartTag || token.kind == TokenKind::EmptyTag)
            NoteFault(ReadEnd::Kind::SecondTopLevelValue, token.offset, end);
    }
    return end;
}

void plistDict::NoteEndedEarly(const PlistTokenizer& stream, ReadEnd& end)
{
    NoteFault(ReadEnd::Kind::EndedEarly, stream.buffer().size(), end);
}

void plistDict::NoteFault(ReadEnd::Kind kind, size_t offset, ReadEnd& end)
{
    if (end.kind == ReadEnd::Kind::Whole)
        end = { kind, offset };
}

void plistDict::LoadEntries(PlistTokenizer& stream, int depth, ReadEnd& end, const plistDict* model)
{
    PlistStore& store = Store();
    const PlistStore::Key* key
        = &store.Intern({}); // the current key; in a dict it stays until the next key element
    std::string scratch;
    std::string_view text;
    // Siblings tend to be alike (a library's tracks): each child starts with room for as many
    // entries as the one before it had, which saves growing and the room growing leaves unused.
    size_t siblingCount = 0;
    const plistDict* lastChild = nullptr;
    bool keyWaits = false; // a dict's key has come, its value not yet
    size_t markup = std::string_view::npos;
    for (;;) {
        Token token = stream.NextTag(); // text between elements is blanks, or stray
        if (token.kind == TokenKind::End) {
            NoteEndedEarly(stream, end); // this node's end tag never came
            break;
        }
        if (token.kind == TokenKind::EndTag) {
            // Our own end tag; a mismatched container end tag or "</plist>" also ends the node,
            // so that a parent goes on with what follows.
            if (Is(token.name, "dict") || Is(token.name, "array") || Is(token.name, "plist")) {
                if (keyWaits)
                    NoteFault(ReadEnd::Kind::KeyWithoutValue, token.offset, end);
                break;
            }
            continue;
        }
        if (token.kind != TokenKind::StartTag && token.kind != TokenKind::EmptyTag)
            continue; // blanks between elements, and stray text
        if (token.name.empty())
            continue;
        const bool empty = token.kind == TokenKind::EmptyTag;

        if (Is(token.name, "key")) {
            text = {};
            if (!empty && !ReadContent(stream, "key", scratch, text, markup)) {
                NoteEndedEarly(stream, end);
                break;
            }
            if (!empty && markup != std::string_view::npos)
                NoteFault(ReadEnd::Kind::MarkupInValue, markup, end);
            if (!isArray_) {
                // The key before this one would have no entry: its value never came.
                if (keyWaits)
                    NoteFault(ReadEnd::Kind::KeyWithoutValue, token.offset, end);
                keyWaits = true;
                // Siblings tend to hold the same keys in the same order: the key at this place in
                // the one before saves looking the text up.
                const size_t at = entries_.size();
                if (model && !model->isArray_ && at < model->entries_.size()
                    && model->entries_[at].key_->text == text)
                    key = model->entries_[at].key_;
                else
                    key = &store.Intern(text);
            }
            continue;
        }

        // Array elements are numbered by element, whatever stands between them. A dict keeps
        // every spelling of a key; the same spelling twice is one entry, the later value.
        bool created = false;
        Entry& entry = isArray_ ? AppendElement() : ExactEntryFor(*key, created);
        keyWaits = false;
        if (lastChild && entry.child() == lastChild)
            lastChild = nullptr; // a key given twice: its first node is replaced

        if (Is(token.name, "dict") || Is(token.name, "array")) {
            plistDict& child = SetContainer(entry, Is(token.name, "array"));
            if (empty)
                continue;
            child.entries_.Reserve(child.Store(), siblingCount);
            if (depth + 1 < kMaxDepth) {
                child.LoadEntries(stream, depth + 1, end, lastChild);
            } else {
                if (end.kind == ReadEnd::Kind::Whole)
                    end = { ReadEnd::Kind::TooDeep, token.offset };
                if (!SkipElement(stream))
                    break;
            }
            siblingCount = child.entries_.size();
            lastChild = &child;
            continue;
        }
        if (Is(token.name, "true") || Is(token.name, "false")) {
            SetScalarKept(entry, "boolean", Is(token.name, "true") ? "true" : "false");
            if (!empty && !SkipElement(stream)) {
                NoteEndedEarly(stream, end);
                break;
            }
            continue;
        }

        // Any other element is a scalar of that type name, its text exactly as between its tags.
        const Kind kind = KindOf(token.name);
        if (empty) {
            SetScalarKept(entry, token.name, kind, {});
            continue;
        }
        std::string_view span;
        if (!ReadContent(stream, token.name, scratch, text, markup, &span)) {
            // Cut off by the end of the text: the entry keeps its type but holds no value.
            SetScalarKept(entry, token.name, kind, {});
            entry.DropValue();
            NoteEndedEarly(stream, end);
            break;
        }
        if (markup != std::string_view::npos)
            NoteFault(ReadEnd::Kind::MarkupInValue, markup, end);
        switch (kind) {
        case Kind::Data:
            text = WithoutBlanks(text, scratch); // Base64 lines join without their indentation
            break;
        case Kind::Integer:
        case Kind::Real:
        case Kind::Date:
            text = Trimmed(text);
            break;
        default:
            break;
        }
        // The text stays where it stands in the buffer the tree was read from; a changed one
        // takes the place of what it was made from where it can, else the store keeps a copy.
        SetScalarKept(entry, token.name, kind, store.Holds(text) ? text : store.KeepInPlaceOf(span, text));
    }
    if (isArray_)
        indexOf_ = count();
    if (entries_.capacity() - entries_.size() > entries_.size() / 4 + 1)
        entries_.ShrinkToFit();
}

void plistDict::Clear(bool isArray)
{
    Reset(name(), isArray, parent_, rootClass_);
}

void plistDict::LoadScalar(std::string_view key, std::string_view type, std::string value)
{
    bool created = false;
    Entry& entry = isArray_ ? AppendElement() : ExactEntryFor(key, created);
    SetScalar(entry, type, value);
    if (isArray_)
        indexOf_ = count();
}

plistDict& plistDict::LoadContainer(std::string_view key, bool isArray)
{
    bool created = false;
    Entry& entry = isArray_ ? AppendElement() : ExactEntryFor(key, created);
    plistDict& child = SetContainer(entry, isArray);
    if (isArray_)
        indexOf_ = count();
    if (isArray)
        child.indexOf_ = 0;
    return child;
}

std::string plistDict::CodeToBrackets(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    PlistTokenizer::AppendDecoded(text, out, false);
    return out;
}

std::string plistDict::LStripNonPrintingChars(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 32)
        ++at;
    return std::string(text.substr(at));
}

} // namespace olv

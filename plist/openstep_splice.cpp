// The edited tree written back into the text it was read from. Each container is walked with the
// text beside it: entries that kept their key, position and value keep their bytes; a changed
// value is written where the old one stood; a removed entry takes its line with it; new entries
// follow the last one in its style. Comments and blank lines between entries always stay.
#include "binary_scalars.h"
#include "openstep_writer.h"
#include "text_output_stream.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace olv::openstepformat {
namespace {

constexpr size_t kNone = std::string_view::npos;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Where the written text goes; it remembers the last character, which a new entry's spacing
// follows.
class Sink {
public:
    explicit Sink(TextOutputStream& stream)
        : stream_(stream)
    {
    }
    Sink& operator+=(std::string_view text)
    {
        if (!text.empty()) {
            stream_.Write(text);
            last_ = text.back();
        }
        return *this;
    }
    Sink& operator+=(char c) { return *this += std::string_view(&c, 1); }
    void append(const char* data, size_t size) { *this += std::string_view(data, size); }
    void append(std::string_view text) { *this += text; }
    bool empty() const { return last_ == '\0'; }
    char back() const { return last_; }

private:
    TextOutputStream& stream_;
    char last_ = '\0';
};

class Splicer {
public:
    Splicer(std::string_view text, const Layout& layout, TextOutputStream& out, std::string& why)
        : text_(text)
        , spans_(layout.containers)
        , tokens_(text)
        , out_(out)
        , why_(why)
    {
        const size_t newline = text.find('\n');
        if (newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r')
            lineEnd_ = "\r\n";
        else if (newline == std::string_view::npos && text.find('\r') != std::string_view::npos)
            lineEnd_ = "\r";
    }

    bool Document(const plistDict& root, bool strings)
    {
        if (strings && !root.isArray())
            return Entries(root, kNone, text_.size()).written;
        const size_t open = tokens_.SkipBlanks(0);
        const bool container = !spans_.empty() && spans_.front().open == open;
        out_.append(text_.data(), open);
        if (container && text_[open] == (root.isArray() ? '(' : '{')) {
            if (!Container(root, open).written)
                return false;
        } else if (!Written(writer::AppendContainer(root, {}, scratch_, why_))) {
            // A text of blanks and comments, or a top level of another kind now: written anew.
            return false;
        } else if (!container) {
            out_ += lineEnd_;
        }
        out_.append(text_.substr(container ? spans_.front().end : open));
        return true;
    }

private:
    // One entry of a dict or element of an array as it stands in the text.
    struct Item {
        size_t start; // where its line starts when only blanks precede it there, else its first byte
        size_t keyStart;
        size_t keyEnd;
        size_t valueStart; // a key alone ("k";) has an empty value span at its key's end
        size_t valueEnd;
        size_t stop; // past its ";" or ",", the blanks after it and the line end that follows them
        bool separated; // its ";" or "," stands
        bool container;
        bool keyOnly;
        std::string_view key;
        plistDict::Kind kind; // a scalar's, as the tree holds it
        std::string_view value;
    };
    struct Outcome {
        bool written = true; // false: why_ says why
        bool unchanged = true;
    };

    // The container whose bracket is at `open`: its place among the spans, looked for onwards
    // from the last one found (in steps that double), since the walks go forward through the text.
    size_t SpanAt(size_t open) const
    {
        const size_t n = spans_.size();
        size_t low = hint_ < n && spans_[hint_].open <= open ? hint_ : 0;
        size_t high = low;
        if (low < n && spans_[low].open < open) {
            for (size_t step = 1;; step *= 2) {
                high = low + step;
                if (high >= n || spans_[high].open >= open)
                    break;
                low = high;
            }
            high = std::min(high, n);
        }
        const auto span = std::lower_bound(spans_.begin() + static_cast<std::ptrdiff_t>(low),
            spans_.begin() + static_cast<std::ptrdiff_t>(high), open,
            [](const Layout::Span& s, size_t at) { return s.open < at; });
        hint_ = static_cast<size_t>(span - spans_.begin());
        return hint_;
    }

    size_t EndOf(size_t open) const { return spans_[SpanAt(open)].end; }

    // Whether `node` is what the text holds in the container spans_[index], entry for entry: the
    // same keys in the same order, each scalar of the same kind and value, each container the same
    // in turn. Entries() would then write its bytes back as they stand, one by one; here they go
    // in one piece. The answer is kept with the node it is for, so no container is looked at twice
    // (a check that fails deep inside is not repeated by each container around it).
    bool Unchanged(const plistDict& node, size_t index)
    {
        if (answers_.empty())
            answers_.assign(spans_.size(), 0);
        const auto self = reinterpret_cast<uintptr_t>(&node);
        if ((answers_[index] & ~uintptr_t(1)) == self)
            return (answers_[index] & 1) == 0;
        const bool same = Same(node, index);
        answers_[index] = self | (same ? 0 : 1);
        return same;
    }

    bool Same(const plistDict& node, size_t index)
    {
        const bool dict = !node.isArray();
        const Layout::Span span = spans_[index];
        if (text_[span.open] != (dict ? '{' : '('))
            return false;
        const size_t close = span.end - 1;
        size_t at = span.open + 1;
        const int32_t n = node.count();
        for (int32_t i = 0; i < n; ++i) {
            const plistDict::Entry& entry = node.EntryAt(i);
            at = tokens_.SkipBlanks(at);
            if (at >= close)
                return false;
            if (dict) {
                std::string_view key;
                at = tokens_.String(at, key);
                if (at == kNone || key != entry.key())
                    return false;
                at = tokens_.SkipBlanks(at);
                if (text_[at] == ';') { // a key alone is its own value
                    if (entry.isContainer() || entry.kind() != plistDict::Kind::String
                        || entry.value() != key)
                        return false;
                    ++at;
                    continue;
                }
                if (text_[at] != '=')
                    return false;
                at = tokens_.SkipBlanks(at + 1);
            }
            if (text_[at] == '{' || text_[at] == '(') {
                const size_t next = SpanAt(at);
                if (next >= spans_.size() || spans_[next].open != at || !entry.child()
                    || !Unchanged(*entry.child(), next))
                    return false;
                at = spans_[next].end;
            } else {
                plistDict::Kind kind = plistDict::Kind::String;
                std::string_view value;
                at = tokens_.Scalar(at, kind, value);
                if (at == kNone || entry.isContainer() || kind != entry.kind() || value != entry.value())
                    return false;
            }
            at = tokens_.SkipBlanks(at);
            if (at < close && text_[at] == (dict ? ';' : ','))
                ++at;
            else if (dict || i + 1 < n)
                return false;
        }
        return tokens_.SkipBlanks(at) == close;
    }

    // The blanks that start the line `at` stands on, when nothing else precedes it there.
    size_t LineStart(size_t from, size_t at) const
    {
        size_t i = at;
        while (i > from && IsBlank(text_[i - 1]))
            --i;
        return (i == 0 || IsLineEnd(text_[i - 1])) ? i : at;
    }

    size_t LineStop(size_t at) const
    {
        size_t i = at;
        while (i < text_.size() && IsBlank(text_[i]))
            ++i;
        if (i < text_.size() && text_[i] == '\r')
            ++i;
        if (i < text_.size() && text_[i] == '\n')
            ++i;
        return i;
    }

    std::string_view Indent(size_t at) const
    {
        size_t start = at;
        while (start > 0 && !IsLineEnd(text_[start - 1]))
            --start;
        size_t end = start;
        while (end < at && IsBlank(text_[end]))
            ++end;
        return text_.substr(start, end - start);
    }

    // The items of the container whose body runs from `at` to `close`.
    // The item after `at` (where the one before it stopped, or the body's start) into `item`, `at`
    // then where it stops; false at the end of the container's body, `close`.
    bool ScanItem(size_t& at, size_t close, bool dict, Item& item)
    {
        const size_t previous = at;
        at = tokens_.SkipBlanks(at);
        if (at >= close)
            return false;
        item = Item {};
        item.start = LineStart(previous, at);
        if (dict) {
            item.keyStart = at;
            at = item.keyEnd = tokens_.String(at, item.key);
            item.key = Own(item.key);
            at = tokens_.SkipBlanks(at);
            if (text_[at] == ';') {
                item.keyOnly = true;
                item.valueStart = item.valueEnd = item.keyEnd;
                item.kind = plistDict::Kind::String;
                item.value = item.key;
            } else {
                at = tokens_.SkipBlanks(at + 1); // past "="
            }
        } else {
            item.keyStart = item.keyEnd = at;
        }
        if (!item.keyOnly) {
            item.valueStart = at;
            item.container = text_[at] == '{' || text_[at] == '(';
            at = item.valueEnd = item.container ? EndOf(at) : tokens_.Scalar(at, item.kind, item.value);
            item.value = Own(item.value);
            at = tokens_.SkipBlanks(at);
        }
        if (at < close && text_[at] == (dict ? ';' : ',')) {
            item.separated = true;
            ++at;
        }
        item.stop = at = LineStop(at);
        return true;
    }

    // The items of the container whose body runs from `at` to `close`.
    void Scan(size_t at, size_t close, bool dict, size_t expected, std::vector<Item>& items)
    {
        items.clear();
        items.reserve(expected); // as many as the tree holds, mostly: no copy while they grow
        for (Item item; ScanItem(at, close, dict, item);)
            items.push_back(item);
    }

    // Whether the text holds the node's entries one for one in their order, each item the entry
    // matching finds for it (a dict's by its key; an array's each the same kind of value, as
    // MatchElements first tries): then the entries are written in one walk with the text, its
    // items never gathered, which a project's objects dict needs when one object in it changed.
    bool InStep(const plistDict& node, size_t at, size_t close, bool dict)
    {
        const int32_t n = node.count();
        int32_t s = 0;
        for (Item item; ScanItem(at, close, dict, item); ++s) {
            if (s >= n)
                return false;
            const plistDict::Entry& entry = node.EntryAt(s);
            const bool same = dict ? entry.key() == item.key
                : entry.isContainer()
                ? item.container
                : !item.container && entry.kind() == item.kind && entry.value() == item.value;
            if (!same)
                return false;
        }
        return s == n;
    }

    // The entries of a container InStep() found in step with the text, written in that walk.
    Outcome InStepEntries(const plistDict& node, size_t bodyStart, size_t close, bool dict)
    {
        Outcome outcome;
        const int32_t n = node.count();
        ++depth_;
        size_t at = bodyStart;
        Item item;
        for (int32_t s = 0; s < n; ++s) {
            const size_t from = at;
            if (!ScanItem(at, close, dict, item))
                break; // not met: InStep() counted them
            out_.append(text_.data() + from, item.start - from);
            const Outcome kept = Existing(node.EntryAt(s), item, dict, !dict && s + 1 < n);
            if (!kept.written)
                return { false, false };
            outcome.unchanged = outcome.unchanged && kept.unchanged;
        }
        --depth_;
        out_.append(text_.data() + at, close - at);
        return outcome;
    }

    // The quote a token opens with, NUL for a bare one.
    char QuoteAt(size_t at) const { return text_[at] == '"' || text_[at] == '\'' ? text_[at] : '\0'; }

    std::string_view LineEndOf(const Item& item) const
    {
        size_t from = item.stop;
        while (from > item.start && IsLineEnd(text_[from - 1]))
            --from;
        return text_.substr(from, item.stop - from);
    }

    // An entry's value where `item` held one.
    Outcome Value(const plistDict::Entry& entry, const Item& item)
    {
        const bool array = item.container && text_[item.valueStart] == '(';
        if (item.container && entry.isContainer() && entry.child() && entry.child()->isArray() == array)
            return Container(*entry.child(), item.valueStart);
        Outcome outcome;
        if (!item.container && !entry.isContainer() && entry.kind() == item.kind
            && entry.value() == item.value) {
            out_.append(text_.data() + item.valueStart, item.valueEnd - item.valueStart);
            return outcome;
        }
        outcome.unchanged = false;
        if (item.keyOnly)
            out_ += " = ";
        const char quote = item.container ? '\0' : QuoteAt(item.keyOnly ? item.keyStart : item.valueStart);
        outcome.written = Written(writer::AppendValue(entry, Indent(item.start), quote, scratch_, why_));
        return outcome;
    }

    // `item` holding `entry` now.
    Outcome Existing(const plistDict::Entry& entry, const Item& item, bool dict, bool commaAfter)
    {
        Outcome outcome;
        if (dict && entry.key() != item.key) {
            out_.append(text_.data() + item.start, item.keyStart - item.start);
            writer::AppendString(entry.key(), QuoteAt(item.keyStart), scratch_);
            Written(true);
            outcome.unchanged = false;
            out_.append(text_.data() + item.keyEnd, item.valueStart - item.keyEnd);
        } else {
            out_.append(text_.data() + item.start, item.valueStart - item.start);
        }
        const Outcome value = Value(entry, item);
        outcome.written = value.written;
        outcome.unchanged = outcome.unchanged && value.unchanged;
        if (commaAfter && !item.separated) {
            out_ += ',';
            outcome.unchanged = false;
        }
        out_.append(text_.data() + item.valueEnd, item.stop - item.valueEnd);
        return outcome;
    }

    // A new entry after what is written so far, in the style of `model` (nil: Xcode's, inside the
    // container whose bracket is at `open`, kNone for a .strings file's entries).
    bool New(const plistDict::Entry& entry, const Item* model, bool dict, size_t open, bool last)
    {
        std::string indent;
        std::string_view lineEnd = lineEnd_;
        std::string_view assign = " = ";
        char keyQuote = '\0';
        char valueQuote = '\0';
        bool ownLine = true;
        if (model) {
            indent = Indent(model->keyStart);
            const std::string_view own = LineEndOf(*model);
            if (!own.empty())
                lineEnd = own;
            ownLine = !own.empty() || model->start == 0 || IsLineEnd(text_[model->start - 1]);
            if (dict) {
                keyQuote = QuoteAt(model->keyStart);
                const std::string_view between
                    = text_.substr(model->keyEnd, model->valueStart - model->keyEnd);
                if (!model->keyOnly && between.find_first_not_of(" \t=") == std::string_view::npos)
                    assign = between;
            }
            if (!model->container && !model->keyOnly)
                valueQuote = QuoteAt(model->valueStart);
        } else if (open == kNone) {
            keyQuote = valueQuote = '"';
        } else {
            indent = std::string(Indent(open)) + '\t';
        }
        if (ownLine && !out_.empty() && !IsLineEnd(out_.back()))
            out_ += lineEnd;
        if (ownLine)
            out_ += indent;
        else if (!out_.empty() && !IsBlank(out_.back()) && out_.back() != '{' && out_.back() != '(')
            out_ += ' ';
        if (dict) {
            writer::AppendString(entry.key(), keyQuote, scratch_);
            Written(true);
            out_ += assign;
        }
        if (!Written(writer::AppendValue(entry, indent, valueQuote, scratch_, why_)))
            return false;
        if (dict || ownLine || !last)
            out_ += dict ? ';' : ',';
        if (ownLine)
            out_ += lineEnd;
        else if (dict || !last)
            out_ += ' ';
        return true;
    }

    Outcome Container(const plistDict& node, size_t open)
    {
        const size_t index = SpanAt(open);
        const size_t end = spans_[index].end;
        if (Unchanged(node, index)) {
            out_.append(text_.data() + open, end - open);
            return {};
        }
        return Entries(node, open, end);
    }

    // The container written anew where it stood.
    Outcome Anew(const plistDict& node, size_t open)
    {
        return { Written(writer::AppendContainer(node, Indent(open), scratch_, why_)), false };
    }

    // A container that held no entry in the text and holds some now: its body, if only blanks,
    // gives way to Xcode's layout.
    Outcome Filled(const plistDict& node, size_t open, size_t bodyStart, size_t close)
    {
        const bool strings = open == kNone;
        const std::string_view body = text_.substr(bodyStart, close - bodyStart);
        const bool blank = body.find_first_not_of(" \t\r\n") == std::string_view::npos;
        if (!blank || strings)
            out_ += body;
        if (strings && EndsInsideComment(body))
            out_ += " */"; // else the new entries would be read as the rest of the comment
        if (blank && !strings)
            out_ += lineEnd_;
        for (int32_t t = 0; t < node.count(); ++t) {
            if (!New(node.EntryAt(t), nullptr, !node.isArray(), open, t + 1 == node.count()))
                return { false, false };
        }
        if (blank && !strings)
            out_ += Indent(open);
        return { true, false };
    }

    // Whether a text of blanks and comments ends inside a "/*" comment, left open.
    static bool EndsInsideComment(std::string_view body)
    {
        for (size_t at = 0; at < body.size();) {
            if (body.compare(at, 2, "//") == 0) {
                at = body.find_first_of("\r\n", at);
            } else if (body.compare(at, 2, "/*") == 0) {
                const size_t end = body.find("*/", at + 2);
                if (end == std::string_view::npos)
                    return true;
                at = end + 2;
            } else {
                ++at;
            }
        }
        return false;
    }

    // Which entry of a dict each item is, by its exact key. A key the text holds twice is one
    // entry where it first stood, with the later value (`source` names the first item, `effective`
    // the last): all of them are written back, the last one as the entry is now. False when the
    // entries kept are in another order now.
    bool MatchKeys(const plistDict& node, const std::vector<Item>& items, std::vector<int32_t>& match,
        std::vector<int32_t>& source, std::vector<int32_t>& effective) const
    {
        const auto n = static_cast<size_t>(node.count());
        size_t guess = 0;
        for (size_t s = 0; s < items.size(); ++s) {
            // Most entries stand where they stood: looked for there first.
            const plistDict::Entry* entry
                = guess < n && node.EntryAt(static_cast<int32_t>(guess)).key() == items[s].key
                ? &node.EntryAt(static_cast<int32_t>(guess))
                : node.Find(items[s].key);
            if (!entry || entry->key() != items[s].key)
                continue;
            const auto p = static_cast<size_t>(entry - &node.EntryAt(0));
            guess = p + 1;
            if (source[p] < 0)
                source[p] = static_cast<int32_t>(s);
            effective[p] = static_cast<int32_t>(s);
            match[s] = static_cast<int32_t>(p);
        }
        int32_t last = -1;
        for (size_t s = 0; s < items.size(); ++s) {
            const int32_t p = match[s];
            if (p < 0 || source[static_cast<size_t>(p)] != static_cast<int32_t>(s))
                continue;
            if (p < last)
                return false;
            last = p;
        }
        return true;
    }

    // Which element of an array each item is: each scalar element is the next item of its value,
    // each container the next container.
    static void MatchElements(const plistDict& node, const std::vector<Item>& items,
        std::vector<int32_t>& match, std::vector<int32_t>& source)
    {
        if (static_cast<size_t>(node.count()) == items.size()) {
            // Most arrays are as they were.
            bool same = true;
            for (size_t s = 0; s < items.size() && same; ++s) {
                const plistDict::Entry& entry = node.EntryAt(static_cast<int32_t>(s));
                same = entry.isContainer()
                    ? items[s].container
                    : !items[s].container && entry.kind() == items[s].kind && entry.value() == items[s].value;
            }
            if (same) {
                for (size_t s = 0; s < items.size(); ++s)
                    match[s] = source[s] = static_cast<int32_t>(s);
                return;
            }
        }
        std::unordered_map<std::string_view, std::vector<size_t>> byValue;
        for (size_t s = 0; s < items.size(); ++s) {
            if (!items[s].container)
                byValue[items[s].value].push_back(s);
        }
        std::unordered_map<std::string_view, size_t> used;
        size_t next = 0;
        for (int32_t t = 0; t < node.count() && next < items.size(); ++t) {
            const plistDict::Entry& entry = node.EntryAt(t);
            size_t found = items.size();
            if (entry.isContainer()) {
                for (size_t s = next; s < items.size() && found == items.size(); ++s) {
                    if (items[s].container)
                        found = s;
                }
            } else if (const auto candidates = byValue.find(entry.value()); candidates != byValue.end()) {
                size_t& from = used[candidates->first];
                while (from < candidates->second.size() && candidates->second[from] < next)
                    ++from;
                for (size_t k = from; k < candidates->second.size() && found == items.size(); ++k) {
                    if (items[candidates->second[k]].kind == entry.kind())
                        found = candidates->second[k];
                }
            }
            if (found == items.size())
                continue;
            match[found] = t;
            source[static_cast<size_t>(t)] = static_cast<int32_t>(found);
            next = found + 1;
        }
    }

    // A dict whose "{" is at `open` (kNone: a .strings file's entries, up to `end`), or an array.
    Outcome Entries(const plistDict& node, size_t open, size_t end)
    {
        const bool strings = open == kNone;
        const bool dict = !node.isArray();
        const size_t bodyStart = strings ? 0 : open + 1;
        const size_t close = strings ? end : end - 1;
        if (InStep(node, bodyStart, close, dict)) {
            if (!strings)
                out_ += text_[open];
            const Outcome outcome = InStepEntries(node, bodyStart, close, dict);
            if (outcome.written && !strings)
                out_ += text_[end - 1];
            return outcome;
        }
        std::vector<Item>& items = Level();
        Scan(bodyStart, close, dict, static_cast<size_t>(node.count()), items);
        const auto n = static_cast<size_t>(node.count());
        std::vector<int32_t> match(items.size(), -1);
        std::vector<int32_t> source(n, -1);
        std::vector<int32_t> effective;
        if (!dict) {
            MatchElements(node, items, match, source);
            effective = source;
        } else if (effective.assign(n, -1); !MatchKeys(node, items, match, source, effective)) {
            if (!strings)
                return Anew(node, open);
            // Reordered: each entry on a line of its own.
            for (int32_t t = 0; t < node.count(); ++t) {
                if (!New(node.EntryAt(t), nullptr, true, kNone, false))
                    return { false, false };
            }
            return { true, false };
        }
        if (!strings)
            out_ += text_[open];
        Outcome outcome;
        if (items.empty() && n > 0) {
            outcome = Filled(node, open, bodyStart, close);
        } else {
            outcome.unchanged = n == items.size();
            ++depth_;
            size_t at = bodyStart;
            size_t t = 0;
            const Item* model = items.empty() ? nullptr : &items.front();
            const auto addUpTo = [&](size_t upTo) {
                for (; t < upTo; ++t) {
                    outcome.unchanged = false;
                    if (!New(node.EntryAt(static_cast<int32_t>(t)), model, dict, open, t + 1 == n))
                        return false;
                }
                return true;
            };
            for (size_t s = 0; s < items.size(); ++s) {
                const Item& item = items[s];
                int32_t p = match[s];
                const bool first = p < 0 || source[static_cast<size_t>(p)] == static_cast<int32_t>(s);
                const bool last = p < 0 || effective[static_cast<size_t>(p)] == static_cast<int32_t>(s);
                if (p >= 0 && first && !addUpTo(static_cast<size_t>(p)))
                    return { false, false };
                out_.append(text_.data() + at, item.start - at);
                at = item.stop;
                if (!last) {
                    // An earlier spelling of a key the text holds again: the last one says its value.
                    out_.append(text_.data() + item.start, item.stop - item.start);
                    if (first)
                        t = static_cast<size_t>(p) + 1;
                    continue;
                }
                if (!first) {
                    const Outcome kept = Existing(node.EntryAt(p), item, dict, false);
                    if (!kept.written)
                        return { false, false };
                    outcome.unchanged = outcome.unchanged && kept.unchanged;
                    continue;
                }
                if (p < 0 && t < n && source[t] < 0) {
                    // Renamed or changed in place, or taking the place of a removed entry.
                    p = static_cast<int32_t>(t);
                } else if (p < 0) {
                    outcome.unchanged = false;
                    continue;
                }
                t = static_cast<size_t>(p) + 1;
                const Outcome kept = Existing(node.EntryAt(p), item, dict, !dict && t < n);
                if (!kept.written)
                    return { false, false };
                outcome.unchanged = outcome.unchanged && kept.unchanged;
                model = &item;
            }
            if (!addUpTo(n))
                return { false, false };
            --depth_;
            out_.append(text_.data() + at, close - at);
        }
        if (!strings)
            out_ += text_[end - 1];
        return outcome;
    }

    // What the writer put in scratch_, passed on.
    bool Written(bool ok)
    {
        if (ok)
            out_ += scratch_;
        scratch_.clear();
        return ok;
    }

    // A text the tokens decoded, kept while the items are; one of the text as it stands.
    std::string_view Own(std::string_view part)
    {
        if (part.empty() || (part.data() >= text_.data() && part.data() < text_.data() + text_.size()))
            return part;
        return decoded_.emplace_back(part);
    }

    std::vector<Item>& Level()
    {
        while (levels_.size() <= depth_)
            levels_.emplace_back();
        return levels_[depth_];
    }

    std::string_view text_;
    const std::vector<Layout::Span>& spans_;
    Tokens tokens_;
    Sink out_;
    std::string& why_;
    std::string scratch_;
    std::deque<std::string> decoded_;
    // The items of each level being written; a deque, so a deeper level's do not move them.
    std::deque<std::vector<Item>> levels_;
    size_t depth_ = 0;
    // Per span, the node Unchanged() answered for, its low bit set when the answer was no.
    std::vector<uintptr_t> answers_;
    mutable size_t hint_ = 0; // where SpanAt found the last span
    std::string_view lineEnd_ = "\n"; // the text's own
};

void AppendUtf16(std::string_view text, bool bigEndian, std::string& out)
{
    const size_t from = out.size();
    binaryscalars::AppendUtf16(text, out);
    if (!bigEndian) {
        for (size_t at = from; at + 1 < out.size(); at += 2)
            std::swap(out[at], out[at + 1]);
    }
}

} // namespace

bool Splice(const plistDict& root, std::string_view bytes, const Layout& layout, TextOutputStream& out,
    std::string& why)
{
    const std::string_view text = layout.Text(bytes);
    const bool utf16
        = layout.encoding == Layout::Encoding::Utf16Little || layout.encoding == Layout::Encoding::Utf16Big;
    if (!utf16) {
        if (layout.encoding == Layout::Encoding::Utf8WithMark)
            out.Write("\xEF\xBB\xBF");
        return Splicer(text, layout, out, why).Document(root, layout.strings);
    }
    std::string utf8;
    {
        TextOutputStream stream(utf8);
        if (!Splicer(text, layout, stream, why).Document(root, layout.strings))
            return false;
    }
    const bool big = layout.encoding == Layout::Encoding::Utf16Big;
    std::string units = big ? "\xFE\xFF" : "\xFF\xFE";
    AppendUtf16(utf8, big, units);
    out.Write(units);
    return true;
}

bool Splice(
    const plistDict& root, std::string_view bytes, const Layout& layout, std::string& out, std::string& why)
{
    out.clear();
    TextOutputStream stream(out);
    return Splice(root, bytes, layout, stream, why) && stream.Flush();
}

} // namespace olv::openstepformat

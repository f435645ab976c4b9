// The search: values that contain a text, reported one per call in walk order. Each scalar entry
// carries a mark telling whether it has been reported; the document keeps the point where the
// last call stopped, so that finding every match costs one walk.
#include "olvander/plist/plist.h"

#include "plist_text.h"

#include "base/case_folding.h"

#include <array>
#include <string>

namespace olv {
namespace {

// The search text with its letters folded once, and a containment test that runs on every
// value a walk passes. An ASCII text is looked for byte by byte: a table marks the bytes a match
// can start with (its first letter in either case), and, when the text holds an "s" or a "k",
// the first bytes of the long s and the Kelvin sign, which fold to them; a value holding one of
// those is folded into a buffer the test keeps, as is every value when the text is not ASCII.
class SearchText {
public:
    explicit SearchText(std::string_view text)
        : text_(text)
        , folded_(unicode::Folded(text))
    {
        asciiText_ = unicode::IsAscii(folded_);
        for (size_t at = 0; at < text.size();) {
            const unicode::Decoded d = unicode::DecodeAt(text, at);
            rawBytes_ = rawBytes_ || d.codePoint >= unicode::kRawByte;
            at += d.length;
        }
        if (folded_.empty())
            return;
        const char first = folded_[0];
        starts_[static_cast<unsigned char>(first)] = true;
        if (first >= 'a' && first <= 'z')
            starts_[static_cast<unsigned char>(first - ('a' - 'A'))] = true;
        foldingLetters_ = asciiText_ && folded_.find_first_of("sk") != std::string::npos;
        if (foldingLetters_) {
            for (unsigned char lead : unicode::kLeadsFoldingToAscii)
                starts_[lead] = true;
        }
    }

    bool empty() const { return folded_.empty(); }

    // Inlined into the walks: a call per value costs more than the test of most values.
    [[gnu::always_inline]] bool In(std::string_view value) const
    {
        if (!asciiText_)
            return !unicode::IsAscii(value) && FoldedIn(value);
        if (folded_.size() > value.size())
            return false; // folding makes no text longer in ASCII letters
        const size_t last = value.size() - folded_.size();
        for (size_t at = 0; at <= last; ++at) {
            const auto c = static_cast<unsigned char>(value[at]);
            if (!starts_[c])
                continue;
            if (c >= 0x80) {
                if (unicode::FoldsToAsciiAt(value, at))
                    return FoldedIn(value);
                continue;
            }
            size_t j = 1;
            while (j < folded_.size() && plisttext::FoldCase(value[at + j]) == folded_[j])
                ++j;
            if (j == folded_.size())
                return true;
        }
        // Folded, a long s or Kelvin sign in the last bytes makes the value shorter: the text may
        // end in it though it could not start there.
        if (foldingLetters_ && !unicode::IsAscii(value.substr(last + 1))) {
            for (size_t at = last + 1; at < value.size(); ++at) {
                if (unicode::FoldsToAsciiAt(value, at))
                    return FoldedIn(value);
            }
        }
        return false;
    }

private:
    bool FoldedIn(std::string_view value) const
    {
        // A byte that is no character must not match part of one: compared character by character.
        if (rawBytes_)
            return unicode::ContainsIgnoringCase(value, text_);
        foldedValue_.clear();
        unicode::AppendFolded(foldedValue_, value);
        return foldedValue_.find(folded_) != std::string::npos;
    }

    std::string text_;
    std::string folded_;
    bool asciiText_ = true;
    bool rawBytes_ = false;
    bool foldingLetters_ = false;
    std::array<bool, 256> starts_ {};
    mutable std::string foldedValue_;
};

} // namespace

void plistDict::SetMark(Entry& entry, bool reported)
{
    // An entry reported before may be reported again: a search in progress must see it.
    if (!reported && entry.mark_ == Entry::Mark::Reported)
        Touch();
    entry.mark_ = reported ? Entry::Mark::Reported : Entry::Mark::Unreported;
}

bool plist::Find(std::string_view text)
{
    foundDict_ = nullptr;
    foundKey_.clear();
    foundValue_.clear();
    foundType_.clear();
    RecordError(false, {});
    ClearSearch(*root_);
    lastSearch_.assign(text);
    RestartSearch();
    return ReadStructure(text);
}

bool plist::FindNext(std::string_view text)
{
    RecordError(false, {});
    if (!plisttext::EqualsIgnoringCase(text, lastSearch_)) {
        ClearSearch(*root_);
        lastSearch_.assign(text);
        RestartSearch();
    }
    // When nothing further is found, the found properties keep describing the last match.
    return ReadStructure(text);
}

void plist::ClearSearch(plistDict& node)
{
    for (plistDict::Entry& entry : node.entries_) {
        if (entry.child())
            ClearSearch(*entry.child());
        else
            node.SetMark(entry, false);
    }
    // Whatever was reported below `node` may be reported again.
    NoteEdit();
}

void plist::RestartSearch()
{
    searchPath_.clear();
    searchPath_.push_back({ root_.get(), 0 });
    searchEdits_ = edits_;
}

// Every call goes on from where the last one stopped: every entry before that point in walk
// order holds no match or has been reported. A change to the tree since (a value set, an entry
// added or removed, a mark cleared) may break that, and the walk then starts again from the root,
// passing over what is reported as every walk does. The walk leaves the nodes' cursors alone,
// so a caller may search in the middle of its own walk over the entries.
bool plist::ReadStructure(std::string_view text)
{
    // The empty text is in every value; it names nothing to look for, so it finds nothing.
    const SearchText search(text);
    if (search.empty())
        return false;
    if (searchEdits_ != edits_)
        RestartSearch();
    while (!searchPath_.empty()) {
        SearchStep& step = searchPath_.back();
        if (step.position >= step.node->entries_.size()) {
            searchPath_.pop_back();
            if (!searchPath_.empty())
                ++searchPath_.back().position;
            continue;
        }
        plistDict::Entry& entry = step.node->entries_[step.position];
        if (entry.isContainer()) {
            if (entry.child())
                searchPath_.push_back({ entry.child(), 0 });
            else
                ++step.position;
            continue;
        }
        // A reported entry is passed over before its value is looked at.
        if (entry.searched().value_or(false) || !entry.hasValue() || !search.In(entry.value())) {
            ++step.position;
            continue;
        }
        // The path stays on the entry: reported now, the next call passes over it.
        step.node->SetMark(entry, true);
        foundDict_ = step.node;
        foundKey_ = step.node->KeyAt(step.position);
        foundType_.assign(entry.type());
        foundValue_ = entry.value();
        return true;
    }
    return false;
}

namespace {

void CollectMatches(const plistDict& node, const SearchText& search, std::vector<plist::SearchMatch>& matches)
{
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = node.EntryAt(i);
        if (entry.isContainer()) {
            if (entry.child())
                CollectMatches(*entry.child(), search, matches);
        } else if (entry.hasValue() && search.In(entry.value())) {
            matches.push_back({ &node, entry.key(), std::string(entry.type()), entry.value() });
        }
    }
}

} // namespace

std::vector<plist::SearchMatch> plist::FindAll(std::string_view text) const
{
    // The same walk and the same test as Find and FindNext, in one pass and without marks.
    std::vector<SearchMatch> matches;
    const SearchText search(text);
    if (!search.empty())
        CollectMatches(*root_, search, matches);
    return matches;
}

void plist::ForgetNode(const plistDict* node)
{
    if (foundDict_ == node)
        foundDict_ = nullptr;
}

} // namespace olv

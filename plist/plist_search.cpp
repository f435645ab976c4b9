// The search: values that contain a text, reported one per call in walk order. The only state
// of a search in progress is the mark each scalar entry carries, so every call walks again
// from the root and passes over what it has reported.
#include "plist.h"

#include "plist_text.h"

namespace olv {
namespace {

// The search text with its letters folded once, and a containment test that looks for its
// first character before comparing the rest: the test runs on every value a walk passes.
class SearchText {
public:
    explicit SearchText(std::string_view text)
        : folded_(text.size(), '\0')
    {
        for (size_t i = 0; i < text.size(); ++i)
            folded_[i] = plisttext::FoldCase(text[i]);
        if (!folded_.empty()) {
            first_ = folded_[0];
            firstUpper_ = (first_ >= 'a' && first_ <= 'z') ? static_cast<char>(first_ - ('a' - 'A')) : first_;
        }
    }

    bool empty() const { return folded_.empty(); }

    bool In(std::string_view value) const
    {
        if (folded_.size() > value.size())
            return false;
        const size_t last = value.size() - folded_.size();
        for (size_t at = 0; at <= last; ++at) {
            if (value[at] != first_ && value[at] != firstUpper_)
                continue;
            size_t j = 1;
            while (j < folded_.size() && plisttext::FoldCase(value[at + j]) == folded_[j])
                ++j;
            if (j == folded_.size())
                return true;
        }
        return false;
    }

private:
    std::string folded_;
    char first_ = 0;
    char firstUpper_ = 0;
};

} // namespace

void plistDict::SetMark(Entry& entry, bool reported)
{
    entry.flags_ |= Entry::kHasMark;
    if (reported)
        entry.flags_ |= Entry::kMarkTrue;
    else
        entry.flags_ &= static_cast<uint8_t>(~Entry::kMarkTrue);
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
    return ReadStructure(*root_, text);
}

bool plist::FindNext(std::string_view text)
{
    RecordError(false, {});
    if (!plisttext::EqualsIgnoringCase(text, lastSearch_)) {
        ClearSearch(*root_);
        lastSearch_.assign(text);
    }
    // When nothing further is found, the found properties keep describing the last match.
    return ReadStructure(*root_, text);
}

void plist::ClearSearch(plistDict& node)
{
    for (plistDict::Entry& entry : node.entries_) {
        if (entry.child())
            ClearSearch(*entry.child());
        else
            plistDict::SetMark(entry, false);
    }
}

// The walk leaves the nodes' cursors alone, so a caller may search in the middle of its own
// walk over the entries.
bool plist::ReadStructure(plistDict& node, std::string_view text)
{
    // The empty text is in every value; it names nothing to look for, so it finds nothing.
    const SearchText search(text);
    if (search.empty())
        return false;
    auto walk = [&](auto& self, plistDict& at) -> bool {
        for (plistDict::Entry& entry : at.entries_) {
            if (entry.isContainer()) {
                if (entry.child() && self(self, *entry.child()))
                    return true;
                continue;
            }
            // A reported entry is passed over before its value is looked at.
            if (entry.searched().value_or(false) || !entry.hasValue() || !search.In(entry.value()))
                continue;
            plistDict::SetMark(entry, true);
            foundDict_ = &at;
            foundKey_ = entry.key();
            foundType_.assign(entry.type());
            foundValue_ = entry.value();
            return true;
        }
        return false;
    };
    return walk(walk, node);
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

// The search: values that contain a text, reported one per call in walk order. The only state
// of a search in progress is the mark each scalar entry carries, so every call walks again
// from the root and passes over what it has reported.
#include "plist.h"

#include "plist_text.h"

namespace olv {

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
    if (text.empty())
        return false;
    for (plistDict::Entry& entry : node.entries_) {
        if (entry.isContainer()) {
            if (entry.child() && ReadStructure(*entry.child(), text))
                return true;
            continue;
        }
        if (entry.searched().value_or(false) || !entry.hasValue()
            || !plisttext::ContainsIgnoringCase(entry.value(), text))
            continue;
        plistDict::SetMark(entry, true);
        foundDict_ = &node;
        foundKey_ = entry.key();
        foundType_.assign(entry.type());
        foundValue_ = entry.value();
        return true;
    }
    return false;
}

namespace {

void CollectMatches(const plistDict& node, std::string_view text, std::vector<plist::SearchMatch>& matches)
{
    for (int32_t i = 0; i < node.count(); ++i) {
        const plistDict::Entry& entry = node.EntryAt(i);
        if (entry.isContainer()) {
            if (entry.child())
                CollectMatches(*entry.child(), text, matches);
        } else if (entry.hasValue() && plisttext::ContainsIgnoringCase(entry.value(), text)) {
            matches.push_back({&node, entry.key(), std::string(entry.type()), entry.value()});
        }
    }
}

} // namespace

std::vector<plist::SearchMatch> plist::FindAll(std::string_view text) const
{
    // The same walk and the same test as Find and FindNext, in one pass and without marks.
    std::vector<SearchMatch> matches;
    if (!text.empty())
        CollectMatches(*root_, text, matches);
    return matches;
}

void plist::ForgetNode(const plistDict* node)
{
    if (foundDict_ == node)
        foundDict_ = nullptr;
}

} // namespace olv

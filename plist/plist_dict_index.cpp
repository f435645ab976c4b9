// The key index of a node. Keys that differ only in letter case are distinct entries (a file may
// hold Name, name and NAME); a lookup prefers the entry spelt exactly as asked, else the first
// of its letter-case group.
//
// Nodes of up to kIndexThreshold entries are searched in place. Larger ones keep one
// open-addressing table over the letter-case groups (one slot per group, naming its first entry)
// and, once some group holds more than one spelling, a second table over the exact keys. Both
// lookups then stay O(1) however many spellings a group holds.
#include "olvander/plist/plist_dict.h"

#include "plist_text.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace olv {
namespace {

// The slot count for n keys: a power of two, at most two thirds full, so probe runs stay short.
size_t SlotsFor(size_t n)
{
    size_t size = 16;
    while (size * 2 < n * 3)
        size *= 2;
    return size;
}

} // namespace

size_t plistDict::GroupSlot(std::string_view key, bool& found) const
{
    return GroupSlot(key, plisttext::HashIgnoringCase(key), found);
}

size_t plistDict::GroupSlot(std::string_view key, uint64_t foldedHash, bool& found) const
{
    assert(!isArray_ && index_ && (index_->groups.size() & (index_->groups.size() - 1)) == 0);
    const size_t mask = index_->groups.size() - 1;
    size_t slot = foldedHash & mask;
    for (; index_->groups[slot] != 0; slot = (slot + 1) & mask) {
        const std::string& stored = entries_[index_->groups[slot] - 1].key_->text;
        if (stored == key || plisttext::EqualsIgnoringCase(stored, key)) {
            found = true;
            return slot;
        }
    }
    found = false;
    return slot;
}

uint32_t plistDict::ExactPosition(std::string_view key) const
{
    assert(index_ && !index_->exact.empty() && (index_->exact.size() & (index_->exact.size() - 1)) == 0);
    const size_t mask = index_->exact.size() - 1;
    for (size_t slot = plisttext::ExactHash(key) & mask; index_->exact[slot] != 0; slot = (slot + 1) & mask) {
        if (entries_[index_->exact[slot] - 1].key_->text == key)
            return index_->exact[slot] - 1;
    }
    return kNoPosition;
}

void plistDict::ExactInsert(uint32_t position)
{
    assert(index_ && position < entries_.size() && entries_[position].key_);
    const size_t mask = index_->exact.size() - 1;
    size_t slot = plisttext::ExactHash(entries_[position].key_->text) & mask;
    while (index_->exact[slot] != 0)
        slot = (slot + 1) & mask;
    index_->exact[slot] = position + 1;
}

void plistDict::BuildExactIndex() noexcept
{
    try {
        index_->exact.assign(SlotsFor(entries_.size()), 0);
    } catch (const std::bad_alloc&) {
        index_.reset();
        return;
    }
    for (uint32_t i = 0; i < entries_.size(); ++i)
        ExactInsert(i);
}

uint32_t plistDict::PositionOf(std::string_view key) const
{
    if (isArray_)
        return ElementPosition(key);
    if (!index_) {
        uint32_t first = kNoPosition;
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].key_->text == key)
                return i;
            if (first == kNoPosition && plisttext::EqualsIgnoringCase(entries_[i].key_->text, key))
                first = i;
        }
        return first;
    }
    bool found = false;
    const size_t slot = GroupSlot(key, found);
    if (!found)
        return kNoPosition;
    if (!index_->exact.empty()) {
        const uint32_t exact = ExactPosition(key);
        if (exact != kNoPosition)
            return exact;
    }
    return index_->groups[slot] - 1;
}

uint32_t plistDict::ExactPositionOf(std::string_view key) const
{
    if (isArray_)
        return ElementPosition(key);
    if (!index_) {
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].key_->text == key)
                return i;
        }
        return kNoPosition;
    }
    if (!index_->exact.empty())
        return ExactPosition(key);
    bool found = false;
    const size_t slot = GroupSlot(key, found);
    return found && entries_[index_->groups[slot] - 1].key_->text == key ? index_->groups[slot] - 1
                                                                         : kNoPosition;
}

bool plistDict::HasCaseVariants() const
{
    if (isArray_)
        return false;
    if (index_)
        return !index_->exact.empty();
    for (size_t i = 0; i < entries_.size(); ++i) {
        for (size_t j = i + 1; j < entries_.size(); ++j) {
            if (plisttext::EqualsIgnoringCase(entries_[i].key_->text, entries_[j].key_->text))
                return true;
        }
    }
    return false;
}

void plistDict::RebuildIndex() noexcept
{
    index_.reset();
    if (isArray_ || entries_.size() <= kIndexThreshold) // an array is found by position
        return;
    try {
        index_ = std::make_unique<KeyIndex>();
        index_->groups.assign(SlotsFor(entries_.size()), 0);
    } catch (const std::bad_alloc&) {
        index_.reset();
        return;
    }
    bool variants = false;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        bool found = false;
        const size_t slot = GroupSlot(entries_[i].key_->text, entries_[i].key_->foldedHash, found);
        if (found)
            variants = true;
        else
            index_->groups[slot] = i + 1;
    }
    if (variants)
        BuildExactIndex();
}

plistDict::Entry& plistDict::AppendEntry(std::string_view key)
{
    return isArray_ ? AppendElement() : AppendEntry(Store().Intern(key));
}

plistDict::Entry& plistDict::AppendEntry(const PlistStore::Key& key)
{
    if (isArray_)
        return AppendElement();
    Touch();
    entries_.Append(Store()).key_ = &key;
    const size_t n = entries_.size();
    if (!index_ || n * 3 > index_->groups.size() * 2) {
        RebuildIndex();
        return entries_.back();
    }
    const auto position = static_cast<uint32_t>(n - 1);
    bool found = false;
    const size_t slot = GroupSlot(key.text, key.foldedHash, found);
    if (!found)
        index_->groups[slot] = position + 1;
    if (!index_->exact.empty())
        ExactInsert(position);
    else if (found)
        BuildExactIndex(); // the first second spelling of a key
    return entries_.back();
}

plistDict::Entry& plistDict::EntryFor(std::string_view key, bool& created)
{
    const uint32_t position = PositionOf(key);
    created = position == kNoPosition;
    if (!created)
        return entries_[position];
    return AppendEntry(key);
}

plistDict::Entry& plistDict::ExactEntryFor(std::string_view key, bool& created)
{
    return isArray_ ? EntryFor(key, created) : ExactEntryFor(Store().Intern(key), created);
}

plistDict::Entry& plistDict::ExactEntryFor(const PlistStore::Key& key, bool& created)
{
    if (isArray_)
        return EntryFor(key.text, created);
    created = false;
    if (index_ && index_->exact.empty() && (entries_.size() + 1) * 3 <= index_->groups.size() * 2) {
        // The usual case while reading: one probe run finds the key or the slot for it. Keys
        // are the store's one copies, so the same spelling is the same key.
        bool found = false;
        const size_t slot = GroupSlot(key.text, key.foldedHash, found);
        if (found && entries_[index_->groups[slot] - 1].key_ == &key)
            return entries_[index_->groups[slot] - 1];
        created = true;
        Touch();
        entries_.Append(Store()).key_ = &key;
        if (found)
            BuildExactIndex();
        else
            index_->groups[slot] = static_cast<uint32_t>(entries_.size());
        return entries_.back();
    }
    if (!index_) {
        for (Entry& entry : entries_) {
            if (entry.key_ == &key)
                return entry;
        }
        created = true;
        return AppendEntry(key);
    }
    const uint32_t position = ExactPositionOf(key.text);
    if (position != kNoPosition)
        return entries_[position];
    created = true;
    return AppendEntry(key);
}

plistDict::TakeBack::~TakeBack()
{
    if (node_)
        node_->EraseEntry(static_cast<uint32_t>(node_->entries_.size() - 1));
}

void plistDict::EraseEntry(uint32_t position) noexcept
{
    assert(position < entries_.size());
    Touch();
    entries_.Erase(position);
    if (isArray_)
        Renumber(position, entries_.size());
    else
        RebuildIndex();
}

// ---- Arrays: elements in order, found by position; their keys are only spelt for callers.

uint32_t plistDict::ElementPosition(std::string_view key) const
{
    // The decimal text of a position, without leading zeros, as the element's key is spelt.
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0'))
        return kNoPosition;
    uint64_t value = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return kNoPosition;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value < entries_.size() ? static_cast<uint32_t>(value) : kNoPosition;
}

plistDict::Entry& plistDict::AppendElement()
{
    assert(isArray_);
    Touch();
    Entry& entry = entries_.Append(Store());
    return entry;
}

void plistDict::Renumber(size_t from, size_t to)
{
    assert(isArray_ && from <= to && to <= entries_.size());
    for (size_t i = from; i < to; ++i) {
        if (plistDict* child = entries_[i].child())
            child->position_ = static_cast<uint32_t>(i);
    }
}

const std::string& plistDict::KeyAt(size_t position) const
{
    assert(position < entries_.size());
    const Entry& entry = entries_[position];
    if (isArray_)
        entry.key_ = &store_->Number(position); // spelt when asked: elements move
    return entry.key();
}

} // namespace olv

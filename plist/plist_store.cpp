#include "olvander/plist/plist_store.h"

#include "plist_text.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>

namespace olv {
namespace {

// Blocks grow with the tree, from a size that suits a preferences file to whole huge pages, so
// that the unused end of the last block is a small part of the whole.
constexpr size_t kFirstBlock = 16 * 1024;
constexpr size_t kLargestBlock = 32 * 1024 * 1024;
constexpr size_t kAlign = alignof(void*); // all that nodes, entries and tables need

size_t Rooms(size_t bytes)
{
    return bytes == 0 ? 1 : (bytes + kAlign - 1) / kAlign; // a freed room holds a pointer
}

} // namespace

// Under the address sanitizer, the room of the blocks that no one holds is poisoned, so that
// reading or writing past a node or an entry array is caught as on the heap.
PlistStore::~PlistStore()
{
    for (size_t i = 0; i < slotCount_; ++i) {
        if (slots_[i])
            slots_[i]->~Key();
    }
    for (const TextBuffer& block : blocks_)
        ASAN_UNPOISON_MEMORY_REGION(block.data(), block.capacity());
}

char* PlistStore::NewBlock(size_t bytes)
{
    blocks_.emplace_back();
    blocks_.back().Reserve(bytes);
    taken_ += bytes;
    return blocks_.back().data();
}

char* PlistStore::Take(size_t bytes, size_t align)
{
    size_t skip = (align - reinterpret_cast<uintptr_t>(free_) % align) % align;
    if (!free_ || bytes + skip > left_) {
        const size_t size = std::max(std::min(std::max(taken_, kFirstBlock), kLargestBlock), bytes);
        free_ = NewBlock(size);
        left_ = size;
        skip = 0; // a block starts aligned for anything
        ASAN_POISON_MEMORY_REGION(free_, left_);
    }
    char* at = free_ + skip;
    free_ = at + bytes;
    left_ -= bytes + skip;
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
    return at;
}

std::string_view PlistStore::Keep(std::string_view part)
{
    if (part.empty() || Holds(part))
        return part;
    // Large texts get a block of their own, leaving the current one to small ones.
    char* at = part.size() > kLargestRoom ? NewBlock(part.size()) : Take(part.size(), 1);
    std::memcpy(at, part.data(), part.size());
    return { at, part.size() };
}

std::string_view PlistStore::KeepInPlaceOf(std::string_view span, std::string_view text)
{
    // Only where no line end changes kind: the span's line feeds that the text no longer holds
    // are written after it, blanks fill the rest.
    if (text.empty() || !Holds(span) || Holds(text) || text.size() > span.size()
        || span.find('\r') != std::string_view::npos || text.find('\r') != std::string_view::npos)
        return Keep(text);
    const auto spanLines = static_cast<size_t>(std::count(span.begin(), span.end(), '\n'));
    const auto textLines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    if (textLines > spanLines || span.size() - text.size() < spanLines - textLines)
        return Keep(text);
    assert(span.data() >= text_.data() && span.data() + span.size() <= text_.data() + text_.size());
    char* at = text_.data() + (span.data() - text_.data());
    std::memcpy(at, text.data(), text.size());
    std::memset(at + text.size(), '\n', spanLines - textLines);
    std::memset(
        at + text.size() + spanLines - textLines, ' ', span.size() - text.size() - (spanLines - textLines));
    return { at, text.size() };
}

void* PlistStore::Allocate(size_t bytes)
{
    if (HasBlockOfItsOwn(bytes)) {
        // The arrays of large nodes, which grow by doubling: each freed one goes back to the
        // system at once instead of waiting for a node of the same size.
        large_.emplace_back();
        large_.back().Reserve(bytes);
        return large_.back().data();
    }
    const size_t rooms = Rooms(bytes);
    if (rooms >= freed_.size()) // here, so that Free never needs to allocate
        freed_.resize(std::min(std::max(rooms + 1, freed_.size() * 2), Rooms(kLargestRoom) + 1), nullptr);
    if (void* at = freed_[rooms]) {
        ASAN_UNPOISON_MEMORY_REGION(at, sizeof(void*));
        freed_[rooms] = *static_cast<void**>(at);
        ASAN_UNPOISON_MEMORY_REGION(at, bytes);
        return at;
    }
    return Take(rooms * kAlign, kAlign);
}

void PlistStore::Free(void* at, size_t bytes)
{
    if (!at)
        return;
    if (HasBlockOfItsOwn(bytes)) {
        for (TextBuffer& block : large_) {
            if (block.data() == at) {
                std::swap(block, large_.back());
                large_.pop_back();
                return;
            }
        }
        return;
    }
    const size_t rooms = Rooms(bytes);
    // A size Allocate never gave would index past the lists.
    assert(rooms < freed_.size() && "freed with the size it was given");
    if (rooms >= freed_.size())
        return; // kept unused until the store goes, rather than written past the lists
    ASAN_UNPOISON_MEMORY_REGION(at, sizeof(void*)); // a room of under 8 bytes
    *static_cast<void**>(at) = freed_[rooms];
    freed_[rooms] = at;
    ASAN_POISON_MEMORY_REGION(at, rooms * kAlign);
}

const PlistStore::Key** PlistStore::NewTable(size_t count)
{
    auto** table = static_cast<const Key**>(Allocate(count * sizeof(const Key*)));
    std::fill_n(table, count, nullptr);
    return table;
}

const PlistStore::Key& PlistStore::Intern(std::string_view key)
{
    if (!slots_) {
        slots_ = NewTable(64);
        slotCount_ = 64;
    }
    size_t mask = slotCount_ - 1;
    size_t slot = plisttext::ExactHash(key) & mask;
    for (; slots_[slot]; slot = (slot + 1) & mask) {
        if (slots_[slot]->text == key)
            return *slots_[slot];
    }
    if ((keyCount_ + 1) * 3 > slotCount_ * 2) {
        const size_t count = slotCount_ * 2;
        const Key** grown = NewTable(count);
        mask = count - 1;
        for (size_t i = 0; i < slotCount_; ++i) {
            if (const Key* k = slots_[i]) {
                size_t at = plisttext::ExactHash(k->text) & mask;
                while (grown[at])
                    at = (at + 1) & mask;
                grown[at] = k;
            }
        }
        Free(slots_, slotCount_ * sizeof(const Key*));
        slots_ = grown;
        slotCount_ = count;
        for (slot = plisttext::ExactHash(key) & mask; slots_[slot];)
            slot = (slot + 1) & mask;
    }
    assert(!slots_[slot] && (keyCount_ + 1) * 3 <= slotCount_ * 2);
    const Key* added = new (Allocate(sizeof(Key))) Key { std::string(key), plisttext::HashIgnoringCase(key) };
    slots_[slot] = added;
    ++keyCount_;
    return *added;
}

const PlistStore::Key& PlistStore::Number(size_t i)
{
    assert(numbers_.size() <= keyCount_);
    while (numbers_.size() <= i)
        numbers_.push_back(&Intern(std::to_string(numbers_.size())));
    return *numbers_[i];
}

} // namespace olv

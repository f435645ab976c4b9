#include "plist_store.h"

#include "plist_text.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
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

} // namespace

PlistStore::~PlistStore()
{
    for (size_t i = 0; i < slotCount_; ++i) {
        if (slots_[i])
            slots_[i]->~Key();
    }
}

// Under the address sanitizer, the room of the blocks that no one holds is poisoned, so that
// reading or writing past a text kept here, or into a freed room, is caught as on the heap.
PlistStore::Blocks::~Blocks()
{
    // A mapping given back keeps its poison, which would fall on the next one at its address.
    for (const TextBuffer& block : blocks_)
        ASAN_UNPOISON_MEMORY_REGION(block.data(), block.capacity());
    for (const TextBuffer& block : large_)
        ASAN_UNPOISON_MEMORY_REGION(block.data(), block.capacity());
}

char* PlistStore::Blocks::NewBlock(size_t bytes)
{
    blocks_.emplace_back();
    try {
        blocks_.back().Reserve(bytes);
    } catch (...) {
        blocks_.pop_back();
        throw;
    }
    taken_ += bytes;
    return blocks_.back().data();
}

char* PlistStore::Blocks::Take(size_t bytes, size_t align)
{
    assert(align != 0 && (align & (align - 1)) == 0);
    size_t skip = (align - reinterpret_cast<uintptr_t>(free_) % align) % align;
    if (!free_ || bytes + skip > left_) {
        // The pools ask for chunks aligned beyond what a new block promises.
        const size_t size = std::max(std::min(std::max(taken_, kFirstBlock), kLargestBlock), bytes + align);
        free_ = NewBlock(size);
        left_ = size;
        skip = (align - reinterpret_cast<uintptr_t>(free_) % align) % align;
        ASAN_POISON_MEMORY_REGION(free_, left_);
    }
    assert(bytes + skip <= left_);
    char* at = free_ + skip;
    free_ = at + bytes;
    left_ -= bytes + skip;
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
    return at;
}

void* PlistStore::Blocks::do_allocate(size_t bytes, size_t align)
{
    if (!HasBlockOfItsOwn(bytes))
        return Take(bytes, align);
    // The arrays of large nodes, which grow by doubling: each freed one goes back to the
    // system at once instead of waiting for a node of the same size.
    large_.emplace_back();
    try {
        large_.back().Reserve(bytes);
    } catch (...) {
        large_.pop_back();
        throw;
    }
    return large_.back().data();
}

void PlistStore::Blocks::do_deallocate(void* at, size_t bytes, size_t)
{
    if (!HasBlockOfItsOwn(bytes))
        return; // the pools' chunks, which go back with the blocks
    for (TextBuffer& block : large_) {
        if (block.data() == at) {
            ASAN_UNPOISON_MEMORY_REGION(block.data(), block.capacity());
            std::swap(block, large_.back());
            large_.pop_back();
            return;
        }
    }
    assert(!"a large room that is not this store's");
}

std::string_view PlistStore::Keep(std::string_view part)
{
    if (part.empty() || Holds(part))
        return part;
    // Large texts get a block of their own, leaving the current one to small ones.
    char* at = part.size() > kLargestRoom ? blocks_.NewBlock(part.size()) : blocks_.Take(part.size(), 1);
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
    void* at = pool_.allocate(bytes == 0 ? 1 : bytes, kAlign);
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#ifndef NDEBUG
    try {
        rooms_.emplace(at, bytes);
    } catch (...) {
        pool_.deallocate(at, bytes == 0 ? 1 : bytes, kAlign);
        throw;
    }
#endif
    return at;
}

void PlistStore::Free(void* at, size_t bytes) noexcept
{
    if (!at)
        return;
#ifndef NDEBUG
    const auto room = rooms_.find(at);
    assert(room != rooms_.end() && "a room this store gave");
    assert(room->second == bytes && "freed with the size it was given");
    rooms_.erase(room);
#endif
    ASAN_POISON_MEMORY_REGION(at, bytes);
    pool_.deallocate(at, bytes == 0 ? 1 : bytes, kAlign);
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

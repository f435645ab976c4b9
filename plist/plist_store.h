// What the texts of a tree are kept in: the text the tree was read from, the texts the reader
// had to change (references decoded, line ends normalized, Base64 without its blanks), and one
// copy of every key, shared by all the entries that use it (a library's 50,000 tracks use 17).
// Entries point into it and every node of a tree holds it, so it lives as long as any of them.
// A value set later is owned by its entry instead, so that setting values never makes it grow.
//
// It also gives the tree's nodes, entry arrays and key tables their memory, from blocks that
// grow with the tree, in huge pages once large: a 50,000-track library then takes a few dozen
// page faults instead of ten thousand, and all of it goes back at once with the tree.
#pragma once

#include "text_buffer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace olv {

class PlistStore {
public:
    struct Key {
        std::string text;
        uint64_t foldedHash; // plisttext::HashIgnoringCase(text), asked for on every lookup
    };

    PlistStore() = default;
    ~PlistStore();
    PlistStore(const PlistStore&) = delete;
    PlistStore& operator=(const PlistStore&) = delete;

    // Keeps `text`, which the tree is then read from: its unchanged texts stay where they are.
    void Adopt(TextBuffer text) { text_ = std::move(text); }
    std::string_view text() const { return text_.view(); }
    // `part` lies inside the adopted text.
    bool Holds(std::string_view part) const
    {
        return !part.empty() && part.data() >= text_.data()
            && part.data() + part.size() <= text_.data() + text_.size();
    }
    // `part` itself when it lies inside the adopted text, else a copy kept here.
    std::string_view Keep(std::string_view part);
    // `text`, made from `span` of the adopted text (references decoded, blanks dropped), written
    // over it, so that the copy costs no memory; else a copy kept here. The adopted text keeps
    // its line ends and its length, so every other place in it keeps its offset and line.
    std::string_view KeepInPlaceOf(std::string_view span, std::string_view text);

    // The one copy of `key`.
    const Key& Intern(std::string_view key);
    // The key of array element `i`: its decimal text.
    const Key& Number(size_t i);

    // Room for `bytes`, aligned for any node, entry or table; throws std::bad_alloc. Freed room
    // is reused for the same size; it goes back to the system with the store.
    void* Allocate(size_t bytes);
    // `bytes` as given to Allocate. Never throws.
    void Free(void* at, size_t bytes);
    // Such a room is a block of its own, whose unused end takes no memory until written.
    static bool HasBlockOfItsOwn(size_t bytes) { return bytes > kLargestRoom; }

private:
    // Rooms up to this size come from the blocks and are kept in lists by size when freed.
    static constexpr size_t kLargestRoom = 64 * 1024;

    // Room for `bytes` at `align` in the current block, a new block when it is full.
    char* Take(size_t bytes, size_t align);
    char* NewBlock(size_t bytes);
    // An array of `count` key pointers, all nil.
    const Key** NewTable(size_t count);

    TextBuffer text_;
    std::vector<TextBuffer> blocks_;
    char* free_ = nullptr;
    size_t left_ = 0;
    size_t taken_ = 0; // all blocks' size, which the next block follows
    std::vector<void*> freed_; // per size, the first of a list of freed rooms
    std::vector<TextBuffer> large_; // rooms with a block of their own

    // Open addressing by exact text; a power of two in size, at most two thirds full.
    const Key** slots_ = nullptr;
    size_t slotCount_ = 0;
    size_t keyCount_ = 0;
    std::vector<const Key*> numbers_; // Number(i), made in order
};

} // namespace olv

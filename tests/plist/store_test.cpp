// The memory a tree's store gives its nodes, entry arrays and tables: rooms of any size, reused
// when freed, and arrays in it that keep their elements through growing, erasing and clearing.
#include "plist/plist.h"
#include "plist/plist_store.h"
#include "plist/plist_store_array.h"
#include "plist/text_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace olv {
namespace {

TEST(PlistStore, RoomsOfEverySizeHoldWhatIsWrittenAndFreedOnesAreReused)
{
    PlistStore store;
    // From a node's size through the largest reused room to blocks of their own, and past
    // the size of the first blocks.
    const std::vector<size_t> sizes
        = { 1, 8, 24, 88, 480, 4096, 64 * 1024, 64 * 1024 + 1, 1 << 20, (3 << 20) + 5 };
    std::vector<char*> rooms;
    for (size_t i = 0; i < sizes.size(); ++i) {
        auto* room = static_cast<char*>(store.Allocate(sizes[i]));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(room) % alignof(void*), 0u) << sizes[i];
        std::memset(room, static_cast<int>('a' + i), sizes[i]);
        rooms.push_back(room);
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::string expected(sizes[i], static_cast<char>('a' + i));
        EXPECT_EQ(std::string(rooms[i], sizes[i]), expected) << sizes[i];
    }
    for (size_t i = 0; i < sizes.size(); ++i) {
        store.Free(rooms[i], sizes[i]);
        if (sizes[i] <= 64 * 1024) { // up to there, a room of the same size is the freed one
            EXPECT_EQ(store.Allocate(sizes[i]), rooms[i]) << sizes[i];
        }
    }
    store.Free(nullptr, 24); // as free() does
}

// Rows: the first room a store gives, of each size up to the largest it keeps lists for. The
// list of freed rooms is sized for it then, exactly: a list one short is read and written past
// its end, which the sanitizer build reports.
TEST(PlistStore, AFreshStoreFreesAndReusesARoomOfEverySize)
{
    for (const size_t size : { size_t(1), size_t(8), size_t(9), size_t(24), size_t(4096),
             size_t(64 * 1024 - 1), size_t(64 * 1024) }) {
        PlistStore store;
        void* room = store.Allocate(size);
        std::memset(room, 'x', size);
        store.Free(room, size);
        EXPECT_EQ(store.Allocate(size), room) << size;
        void* other = store.Allocate(size);
        EXPECT_NE(other, room) << size;
        store.Free(other, size);
        EXPECT_EQ(store.Allocate(size), other) << size;
    }
}

// Rows: a text buffer's large blocks are mapped in whole huge pages, never fewer than it holds.
TEST(TextBuffer, HugePagesAreCountedUp)
{
    const size_t page = kHugePage;
    const struct {
        size_t bytes;
        size_t mapped;
    } rows[] = { { 1, page }, { page - 1, page }, { page, page }, { page + 1, 2 * page },
        { 3 * page - 1, 3 * page }, { 3 * page, 3 * page } };
    for (const auto& row : rows)
        EXPECT_EQ(WholeHugePages(row.bytes), row.mapped) << row.bytes;
    TextBuffer buffer;
    buffer.Reserve(page + 1);
    std::memset(buffer.data(), 'x', buffer.capacity()); // all of it is writable
    EXPECT_EQ(buffer.capacity(), page + 1);
}

#if defined(__SANITIZE_ADDRESS__)
// The rooms live in the store's blocks, not on the heap: the sanitizer still sees a write past
// one or into a freed one.
TEST(PlistStoreDeathTest, TheAddressSanitizerSeesPastARoomAndIntoAFreedOne)
{
    PlistStore store;
    auto* room = static_cast<volatile char*>(store.Allocate(24));
    room[23] = 1;
    EXPECT_DEATH(room[24] = 1, "use-after-poison");
    store.Free(const_cast<char*>(room), 24);
    EXPECT_DEATH(room[16] = 1, "use-after-poison");
}
#endif

TEST(PlistStore, ARemovedNodeMakesRoomForTheNextSoEditingDoesNotGrowTheTree)
{
    plist doc;
    plistDict& root = doc.root();
    root.AddChild("first");
    const plistDict* first = root.child("first");
    root.Remove("first");
    root.AddChild("second");
    EXPECT_EQ(root.child("second"), first);
}

// Counts its lives, so that an array that loses or doubles an element shows it. As large as
// an entry.
struct Counted {
    static inline int alive = 0;
    int value = -1;
    char rest[20] = {};
    Counted() { ++alive; }
    Counted(Counted&& other) noexcept
        : value(other.value)
    {
        ++alive;
    }
    Counted& operator=(Counted&& other) noexcept
    {
        value = other.value;
        return *this;
    }
    ~Counted() { --alive; }
};

std::vector<int> Values(const PlistStoreArray<Counted>& array)
{
    std::vector<int> values;
    for (const Counted& c : array)
        values.push_back(c.value);
    return values;
}

TEST(PlistStoreArray, KeepsItsElementsInOrderThroughGrowingErasingAndShrinking)
{
    PlistStore store;
    {
        PlistStoreArray<Counted> array;
        std::vector<int> expected;
        for (int i = 0; i < 5000; ++i) { // from the reused rooms to a block of its own
            array.Append(store).value = i;
            expected.push_back(i);
        }
        EXPECT_EQ(Values(array), expected);
        for (size_t position : { size_t(4999), size_t(0), size_t(2500) }) {
            array.Erase(position);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(position));
        }
        EXPECT_EQ(Values(array), expected);
        EXPECT_EQ(Counted::alive, 4997);
        array.Reserve(store, 10000);
        EXPECT_EQ(array.capacity(), 10000u);
        array.ShrinkToFit(); // a block of its own keeps its room: what is never written costs nothing
        EXPECT_EQ(array.capacity(), 10000u);
        EXPECT_EQ(Values(array), expected);

        PlistStoreArray<Counted> small;
        for (int i = 0; i < 20; ++i)
            small.Append(store).value = i;
        small.ShrinkToFit();
        EXPECT_EQ(small.capacity(), 20u);
        EXPECT_EQ(small.back().value, 19);
        small.Clear();
        EXPECT_TRUE(small.empty());
        EXPECT_EQ(Counted::alive, 4997);
    }
    EXPECT_EQ(Counted::alive, 0);
}

} // namespace
} // namespace olv

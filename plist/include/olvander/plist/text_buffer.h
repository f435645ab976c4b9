// Room for the whole text of a file, as one block that is not cleared first (the read fills it).
// Large blocks come straight from the system, in huge pages where it offers them: a large file
// is then taken in with a few hundred page faults instead of one per 4 KiB.
#pragma once

#include <cstddef>
#include <string_view>

namespace olv {

// The size of a huge page, and `bytes` rounded up to whole ones: a large block's mapping.
inline constexpr size_t kHugePage = size_t(2) << 20;
size_t WholeHugePages(size_t bytes);

class TextBuffer {
public:
    TextBuffer() = default;
    ~TextBuffer();
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // An empty buffer with room for `capacity` bytes, all zero: a fresh mapping is zero already,
    // and its pages are cleared only where they are touched.
    static TextBuffer Zeroed(size_t capacity);
    // Room for at least `capacity` bytes, keeping the first size() of them. Throws
    // std::bad_alloc when there is no room.
    void Reserve(size_t capacity);
    void Resize(size_t size) { size_ = size; } // at most capacity()
    char* data() { return data_; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    std::string_view view() const { return { data_ ? data_ : "", size_ }; }

private:
    void Free();

    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    void* mapping_ = nullptr; // when the block came from mmap
    size_t mappingSize_ = 0;
};

} // namespace olv

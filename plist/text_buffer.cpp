/*
 * TextBuffer owns one block of characters. Blocks under 1 MiB come from new[]. Larger ones come
 * from an anonymous mmap, aligned to a huge-page boundary and advised for huge pages. A non-null
 * mapping_ marks the second kind, and Free uses it to choose munmap or delete[]. Reserve only
 * grows the block, carrying the first size_ bytes over. Moves leave the source empty.
 */
#include "olvander/plist/text_buffer.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace olv {
namespace {

// Below this a block comes from the heap.
constexpr size_t kMappedFrom = size_t(1) << 20;

} // namespace

size_t WholeHugePages(size_t bytes)
{
    // Rounds up to a multiple of kHugePage. For example, with 2 MiB pages, 3 MiB becomes 4 MiB and
    // 4 MiB stays 4 MiB.
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

TextBuffer::~TextBuffer()
{
    Free();
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr))
    , size_(std::exchange(other.size_, 0))
    , capacity_(std::exchange(other.capacity_, 0))
    , mapping_(std::exchange(other.mapping_, nullptr))
    , mappingSize_(std::exchange(other.mappingSize_, 0))
{
}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept
{
    // Without this check, a self-move would free the block and then take back the freed pointers.
    if (this != &other) {
        Free();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappingSize_ = std::exchange(other.mappingSize_, 0);
    }
    return *this;
}

void TextBuffer::Free()
{
    if (mapping_)
        ::munmap(mapping_, mappingSize_);
    else
        delete[] data_;
    data_ = nullptr;
    mapping_ = nullptr;
    size_ = capacity_ = mappingSize_ = 0;
}

TextBuffer TextBuffer::Zeroed(size_t capacity)
{
    TextBuffer buffer;
    buffer.Reserve(capacity);
    // Anonymous mappings start out zero-filled, so only a heap block needs clearing.
    if (!buffer.mapping_ && capacity > 0)
        std::memset(buffer.data_, 0, capacity);
    return buffer;
}

void TextBuffer::Reserve(size_t capacity)
{
    if (capacity <= capacity_)
        return;
    char* data = nullptr;
    void* mapping = nullptr;
    size_t mappingSize = 0;
    if (capacity < kMappedFrom) {
        data = new char[capacity];
    } else {
        // Whole huge pages, and one more so that the block can start on a huge-page boundary;
        // pages never touched cost nothing.
        if (capacity > SIZE_MAX - 2 * kHugePage)
            throw std::bad_alloc();
        const size_t wholePages = WholeHugePages(capacity);
        mappingSize = wholePages + kHugePage;
        mapping = ::mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<uintptr_t>(mapping);
        // Moves the start up to the next huge-page boundary. The extra page in mappingSize leaves
        // room for wholePages after the skipped bytes.
        data = reinterpret_cast<char*>((start + kHugePage - 1) & ~(kHugePage - 1));
#ifdef MADV_HUGEPAGE
        ::madvise(data, wholePages, MADV_HUGEPAGE);
#endif
    }
    // The copy must happen before Free, which releases the old block and zeroes size_; that is
    // also why size_ is saved on the next line.
    if (size_ > 0)
        std::memcpy(data, data_, size_);
    const size_t size = size_;
    Free();
    data_ = data;
    size_ = size;
    capacity_ = capacity;
    mapping_ = mapping;
    mappingSize_ = mappingSize;
}

} // namespace olv

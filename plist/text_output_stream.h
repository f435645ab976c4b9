// Buffered text output into a string or onto a file descriptor.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace olv {

class TextOutputStream {
public:
    // Appends everything to `target` (on Flush and at the end of the stream's life).
    explicit TextOutputStream(std::string& target);
    // Writes to `fd` in large blocks; the descriptor stays the caller's.
    explicit TextOutputStream(int fd);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    // The writer makes many small writes: a copy into the block while it has room.
    void Write(std::string_view text)
    {
        if (text.size() <= blockSize_ - used_) {
            std::memcpy(block_.get() + used_, text.data(), text.size());
            used_ += text.size();
        } else {
            WriteLarge(text);
        }
    }
    // `line` followed by the line end of the files the store writes (LF).
    void WriteLine(std::string_view line)
    {
        Write(line);
        Write("\n");
    }
    // Hands what is buffered to the target; false once any write has failed.
    bool Flush();
    bool ok() const { return ok_; }

private:
    // Large blocks for files; small ones for strings, which are often short.
    static constexpr size_t kFileBlockSize = 1 << 20;
    static constexpr size_t kStringBlockSize = 1 << 14;

    void WriteLarge(std::string_view text);

    size_t blockSize_;
    std::unique_ptr<char[]> block_;
    size_t used_ = 0;
    std::string* target_ = nullptr;
    int fd_ = -1;
    bool ok_ = true;
};

} // namespace olv

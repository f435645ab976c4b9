// Buffered text output into a string or onto a file descriptor.
#pragma once

#include <string>
#include <string_view>

namespace olv {

class TextOutputStream {
public:
    // Appends everything to `target`.
    explicit TextOutputStream(std::string& target);
    // Writes to `fd` in large blocks; the descriptor stays the caller's.
    explicit TextOutputStream(int fd);
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    void Write(std::string_view text);
    // `line` followed by the line end of the files the store writes (LF).
    void WriteLine(std::string_view line);
    // Hands what is buffered to the descriptor; false once any write has failed.
    bool Flush();
    bool ok() const { return ok_; }

private:
    static constexpr size_t kBlockSize = 1 << 20;

    std::string own_;
    std::string& buffer_;
    int fd_ = -1;
    bool ok_ = true;
};

} // namespace olv

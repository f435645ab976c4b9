#include "text_output_stream.h"

#include <cerrno>
#include <unistd.h>

namespace olv {

TextOutputStream::TextOutputStream(std::string& target) : buffer_(target) {}

TextOutputStream::TextOutputStream(int fd) : buffer_(own_), fd_(fd) { own_.reserve(kBlockSize + 4096); }

TextOutputStream::~TextOutputStream() { Flush(); }

void TextOutputStream::Write(std::string_view text)
{
    buffer_.append(text.data(), text.size());
    if (fd_ >= 0 && buffer_.size() >= kBlockSize)
        Flush();
}

void TextOutputStream::WriteLine(std::string_view line)
{
    buffer_.append(line.data(), line.size());
    buffer_ += '\n';
    if (fd_ >= 0 && buffer_.size() >= kBlockSize)
        Flush();
}

bool TextOutputStream::Flush()
{
    if (fd_ < 0)
        return ok_;
    size_t done = 0;
    while (ok_ && done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            ok_ = false;
    }
    buffer_.clear();
    return ok_;
}

} // namespace olv

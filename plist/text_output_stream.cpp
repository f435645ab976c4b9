/*
 * Collects writes in one block, 16 KiB for a string and 1 MiB for a descriptor, and hands the
 * block over on Flush or destruction. Writes to a descriptor loop over partial writes and EINTR.
 * Any other failure clears ok_ for good, and later descriptor writes are skipped.
 */
#include "text_output_stream.h"

#include <cerrno>
#include <unistd.h>

namespace olv {

TextOutputStream::TextOutputStream(std::string& target)
    : blockSize_(kStringBlockSize)
    , block_(new char[kStringBlockSize])
    , target_(&target)
{
}

TextOutputStream::TextOutputStream(int fd)
    : blockSize_(kFileBlockSize)
    , block_(new char[kFileBlockSize])
    , fd_(fd)
{
}

TextOutputStream::~TextOutputStream()
{
    Flush();
}

void TextOutputStream::WriteLarge(std::string_view text)
{
    Flush();
    // After the flush the block is empty, so any text up to a block's size is buffered rather than
    // written.
    if (text.size() <= blockSize_) {
        std::memcpy(block_.get(), text.data(), text.size());
        used_ = text.size();
        return;
    }
    // Larger than a block: straight through.
    if (target_) {
        target_->append(text.data(), text.size());
        return;
    }
    size_t done = 0;
    while (ok_ && done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            ok_ = false;
    }
}

bool TextOutputStream::Flush()
{
    if (target_) {
        target_->append(block_.get(), used_);
        used_ = 0;
        return ok_;
    }
    size_t done = 0;
    while (ok_ && done < used_) {
        ssize_t n = ::write(fd_, block_.get() + done, used_ - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            ok_ = false;
    }
    // Reset even after a failure, so text that was not written is dropped, not retried.
    used_ = 0;
    return ok_;
}

} // namespace olv

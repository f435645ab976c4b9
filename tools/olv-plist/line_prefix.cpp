#include "line_prefix.h"

#include <utility>

namespace olv::plisttool {

LinePrefixStream::Buffer::Buffer(std::ostream& target, std::string prefix)
    : target_(target)
    , prefix_(std::move(prefix))
{
}

LinePrefixStream::Buffer::int_type LinePrefixStream::Buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (atLineStart_)
        target_ << prefix_;
    const char character = traits_type::to_char_type(c);
    target_.put(character);
    atLineStart_ = character == '\n';
    return target_ ? c : traits_type::eof();
}

int LinePrefixStream::Buffer::sync()
{
    target_.flush();
    return target_ ? 0 : -1;
}

LinePrefixStream::LinePrefixStream(std::ostream& target, std::string prefix)
    : std::ostream(nullptr)
    , buffer_(target, std::move(prefix))
{
    rdbuf(&buffer_);
}

} // namespace olv::plisttool

// Messages that begin every line with the program's name, as command-line tools name
// themselves on standard error.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace olv::plisttool {

// An ostream that writes to `target`, putting `prefix` (for example "olv-plist: ") before the
// first character of each line.
class LinePrefixStream final : public std::ostream {
public:
    LinePrefixStream(std::ostream& target, std::string prefix);

private:
    class Buffer final : public std::streambuf {
    public:
        Buffer(std::ostream& target, std::string prefix);

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        std::ostream& target_;
        std::string prefix_;
        bool atLineStart_ = true;
    };
    Buffer buffer_;
};

} // namespace olv::plisttool

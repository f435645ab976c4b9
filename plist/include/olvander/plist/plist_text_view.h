// A text of a tree seen where it is kept: most values are never copied out of the text they
// were read from. It reads like std::string_view and joins std::string like a string.
#pragma once

#include <string>
#include <string_view>

namespace olv {

class PlistText : public std::string_view {
public:
    constexpr PlistText() = default;
    constexpr PlistText(const char* text, size_t size)
        : std::string_view(text, size)
    {
    }
    // So that a text and a literal can stand on either side of ?:.
    constexpr PlistText(const char* text)
        : std::string_view(text)
    {
    }
    explicit constexpr PlistText(std::string_view text)
        : std::string_view(text)
    {
    }
    operator std::string() const { return std::string(data(), size()); }
    PlistText substr(size_t position, size_t count = npos) const
    {
        return PlistText(std::string_view::substr(position, count));
    }
};

inline std::string operator+(std::string left, PlistText right)
{
    left.append(right.data(), right.size());
    return left;
}

inline std::string operator+(PlistText left, std::string_view right)
{
    std::string joined(left.data(), left.size());
    joined.append(right.data(), right.size());
    return joined;
}

} // namespace olv

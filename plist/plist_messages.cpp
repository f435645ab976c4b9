#include "plist_messages.h"

#include <vector>

namespace olv::plistmessage {

std::string Format(const LocalText& text, std::initializer_list<std::string_view> args)
{
    return FormatPattern(Localized(text), args);
}

std::string FormatPattern(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::vector<std::string_view> values(args);
    std::string result;
    result.reserve(pattern.size() + 32);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            size_t n = static_cast<size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                result += values[n];
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

} // namespace olv::plistmessage

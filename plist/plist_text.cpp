#include "plist_text.h"

namespace olv::plisttext {

bool ContainsIgnoringCase(std::string_view text, std::string_view part)
{
    if (part.empty())
        return true;
    if (part.size() > text.size())
        return false;
    for (size_t at = 0; at + part.size() <= text.size(); ++at) {
        if (EqualsIgnoringCase(text.substr(at, part.size()), part))
            return true;
    }
    return false;
}

} // namespace olv::plisttext

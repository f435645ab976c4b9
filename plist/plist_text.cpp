#include "plist_text.h"

namespace olv::plisttext {

bool ContainsIgnoringCase(std::string_view text, std::string_view part)
{
    return unicode::ContainsIgnoringCase(text, part);
}

} // namespace olv::plisttext

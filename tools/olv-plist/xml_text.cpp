#include "tools/olv-plist/xml_text.h"

#include "base/local_text.h"
#include "base/utf8.h"
#include "tools/olv-plist/texts.h"

#include <cstdio>

namespace olv::plisttool {

std::string NotXmlText(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = unicode::Utf8SequenceLength(text, i);
        if (length == 0)
            return Localized(kNotUtf8);
        const uint32_t code = unicode::Utf8CodePoint(text, i, length);
        const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
            || (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
        if (!allowed) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
            return name;
        }
        i += length;
    }
    return {};
}

} // namespace olv::plisttool

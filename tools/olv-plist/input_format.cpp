#include "tools/olv-plist/input_format.h"

#include "olvander/plist/binary_format.h"
#include "olvander/plist/openstep_format.h"

namespace olv::plisttool {

std::string_view WithoutUtf8Mark(std::string_view bytes)
{
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
}

InputFormat SniffFormat(std::string_view bytes)
{
    const std::string_view original = bytes;
    if (binaryformat::IsBinary(bytes))
        return InputFormat::Binary;
    // UTF-16 with its byte-order mark: the first character is every second byte.
    size_t step = 1;
    size_t at = 0;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        step = 2;
        at = bytes[0] == '\xFF' ? 2 : 3;
    } else {
        bytes = WithoutUtf8Mark(bytes);
    }
    for (; at < bytes.size(); at += step) {
        const char c = bytes[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        // "<" opens XML, or old-style data ("<0fbd>", "<*I5>").
        return c == '<' && !openstepformat::LooksLikeOpenStep(original) ? InputFormat::Xml
                                                                        : InputFormat::Text;
    }
    return InputFormat::Text;
}

} // namespace olv::plisttool
